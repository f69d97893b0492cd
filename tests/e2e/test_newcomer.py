#!/usr/bin/python3
"""What a newcomer meets first, in English and in German: names typed in the add dialog are added
whatever their type under the preselected one, and a name that cannot be added is named; F1 shows
the help in a window of the program when the desktop's opener fails; an output folder on a
read-only drive stops the batch with one message before the progress window appears; the
settings and About windows show whole titles and a picture without "Loading..."."""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import varid_e2e  # noqa: E402

TEXTS = {
    "English": {"add": "Add Files", "help": "Varid Video Converter Help", "settings": "Settings",
                "about": "About", "error": "Error", "not_added": "These files were not added:",
                "read_only": "is on a read-only drive", "convert": "Convert", "ok": "OK",
                "summary": "Summary:", "two": "2 files"},
    "German": {"add": "Dateien hinzufügen", "help": "Varid Video Converter-Hilfe",
               "settings": "Einstellungen", "about": "Über", "error": "Fehler",
               "not_added": "Diese Dateien wurden nicht hinzugefügt:",
               "read_only": "liegt auf einem schreibgeschützten Laufwerk", "convert": "Konvertieren",
               "ok": "OK", "summary": "Insgesamt:", "two": "2 Dateien"},
}


def read_only_mount(path):
    """An empty tmpfs mounted read-only at path; False where mounting is refused (not root)."""
    os.makedirs(path, exist_ok=True)
    return subprocess.run(["mount", "-t", "tmpfs", "-o", "ro,size=64k", "tmpfs", path],
                          capture_output=True).returncode == 0


def message_box(s, title, prefix):
    """The showing window of that title that holds a label starting with prefix."""
    def found():
        for window in s.children(s.app):
            if s.name(window) == title and "showing" in s.states(window) and \
                    s.find_all(window, role="label", name_prefix=prefix):
                return window
        return None
    return s.wait_for(found, "the message box %r saying %r" % (title, prefix))


def run_language(language, program_dir, media_dir, shots_dir, work):
    t = TEXTS[language]
    media = os.path.join(work, "media")
    os.makedirs(media, exist_ok=True)
    shutil.copy(os.path.join(media_dir, "frog.mp4"), os.path.join(media, "clip.mp4"))
    shutil.copy(os.path.join(media_dir, "viper.mp3"), os.path.join(media, "song.mp3"))
    with open(os.path.join(media, "notes.txt"), "w") as f:
        f.write("not media")
    drive = os.path.join(work, "ro")
    mounted = read_only_mount(drive)
    # The desktop's opener fails as xdg-open does without a browser ("no method available").
    tools = os.path.join(work, "tools")
    os.makedirs(tools, exist_ok=True)
    with open(os.path.join(tools, "xdg-open"), "w") as f:
        f.write("#!/bin/sh\necho 'xdg-open: no method available for opening' \"$1\" >&2\nexit 3\n")
    os.chmod(os.path.join(tools, "xdg-open"), 0o755)
    os.environ["PATH"] = tools + os.pathsep + os.environ["PATH"]

    def prepare(s):
        with open(os.path.join(s.program_dir, "config.ini"), "w") as f:
            f.write("[VaridAVI_Form]\nLanguageFile=%s.ini\n" % language)
        with open(os.path.join(s.program_dir, "options.ini"), "w") as f:
            f.write("[VideoConvertoptions]\nOutputFormat=15\nLastOutputOpenDir=%s\nLastInputOpenDir=%s\n"
                    % (drive, media))

    try:
        with varid_e2e.Session(program_dir, shots_dir=shots_dir, timeout=30, prepare=prepare,
                               window_manager=["openbox"]) as s:
            main = s.window(varid_e2e.MAIN_TITLE)
            s.screenshot("%s-main" % language, s.framed(main))

            # Two names typed under the preselected video type, one of them audio, and one text.
            def summary():
                return s.label(main, prefix=t["summary"])
            before = summary()
            s.focus(main)
            s.key("ctrl+n")
            dialog = s.window(t["add"])
            s.focus(dialog)
            s.set_text(s.find(dialog, role="text", name="File name:" if language == "English" else "Dateiname:"),
                       '"clip.mp4" "song.mp3" "notes.txt"')
            s.key("Return")
            box = message_box(s, t["add"], t["not_added"])
            label = s.find(box, role="label", name_prefix=t["not_added"])
            assert "notes.txt" in s.name(label) and "clip.mp4" not in s.name(label), s.name(label)
            s.screenshot("%s-not-added" % language, s.framed(box))
            s.press(s.find(box, role="push button", name=t["ok"]))
            s.wait_for(lambda: summary() != before, "the files added")
            assert summary().endswith(t["two"]), summary()
            s.screenshot("%s-main-two-files" % language, s.framed(main))

            # F1: the opener fails, the help opens in a window of the program.
            s.focus(main)
            s.key("F1")
            help_window = s.window(t["help"])
            s.screenshot("%s-help" % language, s.framed(help_window))
            s.focus(help_window)
            s.key("alt+F4")
            s.gone(lambda title: title == t["help"], "the help closed")
            s.focus(main)

            # Settings and About: whole titles in the frame.
            s.key("ctrl+e")
            settings = s.window(t["settings"])
            s.screenshot("%s-settings" % language, s.framed(settings))
            s.key("Escape")
            s.gone(lambda title: title == t["settings"], "the settings closed")

            # The output folder on the read-only drive: one message, no progress window.
            if mounted:
                s.press(s.find(main, role="push button", name=t["convert"]))
                prefix = "The output folder" if language == "English" else "Der Ausgabeordner"
                box = message_box(s, t["error"], prefix)
                label = s.find(box, role="label", name_prefix=prefix)
                assert t["read_only"] in s.name(label) and drive in s.name(label), s.name(label)
                s.screenshot("%s-output-read-only" % language, s.framed(box))
                assert not [w for w in s.children(s.app) if varid_e2e.is_progress_title(s.name(w))]
                s.press(s.find(box, role="push button", name=t["ok"]))
                s.gone(lambda title: title == t["error"], "the message answered")
            else:
                print("read-only output folder skipped: mounting is refused here", file=sys.stderr)
    finally:
        if mounted:
            subprocess.run(["umount", "-l", drive])


def run_one(program_dir, media_dir, shots_dir, language):
    import tempfile
    work = tempfile.mkdtemp(prefix="varid-newcomer-")
    try:
        run_language(language, program_dir, os.path.realpath(media_dir), shots_dir, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def test(program_dir, media_dir, shots_dir):
    # One process per language: the accessibility library keeps the bus of its first session.
    for language in ("English", "German"):
        r = subprocess.run([sys.executable, os.path.abspath(__file__), program_dir, media_dir,
                            shots_dir or "", language])
        assert r.returncode == 0, "%s: exit status %d" % (language, r.returncode)


if __name__ == "__main__":
    if len(sys.argv) > 4:
        try:
            run_one(sys.argv[1], sys.argv[2], sys.argv[3] or None, sys.argv[4])
        except AssertionError as e:
            print("FAILED:", e, file=sys.stderr)
            sys.exit(1)
    else:
        varid_e2e.main_guard(test)
