#!/usr/bin/python3
"""The window killed (SIGKILL) in the middle of a batch of six files with two done: the engine
ends with it and leaves no temporary file. Started again, the window shows the list as it was,
the two done files marked, and the bar above the list offers to resume the four files not
converted. Resume converts each of them once, in the same order and to the same format and folder;
the two outputs done before the kill are not touched (same inode, same modification time). The
third file reaches FFmpeg through a named pipe the test feeds, so that the batch is surely in the
middle of it when the window is killed. Which files the resumed batch converts is read from its
engines' command lines, each engine converting one file."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import varid_e2e  # noqa: E402

NAMES = ["clip%d.mkv" % i for i in range(1, 7)]


def make_clip(path, seconds):
    """A test picture with a tone, its index in front so that FFmpeg converts it from a pipe as the
    data comes."""
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y",
                    "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=%d" % seconds,
                    "-f", "lavfi", "-i", "sine=frequency=440:duration=%d" % seconds,
                    "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-shortest",
                    "-cues_to_front", "1", path],
                   check=True, timeout=300, stdin=subprocess.DEVNULL)


def kept_states(s):
    """The states of the kept list's files by name ("D" done, "C" converting, "W", "F")."""
    states = {}
    try:
        with open(os.path.join(s.program_dir, "sourcelist.txt"), encoding="utf-8") as f:
            for line in f:
                fields = line.rstrip("\n").split("\t")
                if fields[0] == "file":
                    states[os.path.basename(fields[2])] = fields[1]
    except OSError:
        pass
    return states


class EngineWatch:
    """Notes, every few milliseconds, each engine the program runs and the file it converts."""

    def __init__(self, pid):
        self.pid = pid
        self.files = {}  # engine pid -> the clip on its command line
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._watch, daemon=True)
        self._thread.start()

    def _watch(self):
        while not self._stop.is_set():
            for engine in varid_e2e.child_processes(self.pid):
                if engine in self.files:
                    continue
                try:
                    with open("/proc/%d/cmdline" % engine, "rb") as f:
                        args = f.read().decode(errors="replace").split("\0")
                except OSError:
                    continue
                if not any(a.endswith("avcore.dll") for a in args):
                    continue
                self.files[engine] = [n for n in NAMES if any(a.endswith("/" + n) for a in args)]
            time.sleep(0.01)

    def stop(self):
        self._stop.set()
        self._thread.join()
        return [names for _, names in sorted(self.files.items())]


def stamp(path):
    st = os.stat(path)
    return st.st_ino, st.st_mtime_ns


def test(program_dir, media_dir, shots_dir):
    scratch = tempfile.mkdtemp(prefix="varid-resume-")
    try:
        run(program_dir, shots_dir, scratch)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def run(program_dir, shots_dir, scratch):
    clips = [os.path.join(scratch, "clips", n) for n in NAMES]
    os.makedirs(os.path.dirname(clips[0]))
    for clip in clips:
        make_clip(clip, 2 if clip != clips[2] else 8)
    out_dir = os.path.join(scratch, "out")
    os.makedirs(out_dir)

    def one_at_a_time_to_avi(s):
        with open(os.path.join(s.program_dir, "options.ini"), "w") as f:
            f.write("[VideoConvertoptions]\nOutputFormat=0\nFilesAtOnce=1\nLastOutputOpenDir=%s\n" % out_dir)

    with varid_e2e.Session(program_dir, shots_dir=shots_dir, timeout=30, args=clips,
                           prepare=one_at_a_time_to_avi) as s:
        main = s.window(varid_e2e.MAIN_TITLE)
        s.wait_for(lambda: varid_e2e.summary(s, main) == "Summary: 6 files", "the six files given at start")
        third = varid_e2e.PipedSource(clips[2])
        third.send(len(third.data) // 4)
        varid_e2e.start_convert(s, main)

        # Two files done and the third converting, as the kept list says.
        def third_converting():
            third.send_more(4096, len(third.data) // 2)
            states = kept_states(s)
            return [states.get(n) for n in NAMES[:3]] == ["D", "D", "C"]
        s.wait_for(third_converting, "two files done and the third converting", timeout=120)
        engines = varid_e2e.child_processes(s.pid)
        done = {n: stamp(os.path.join(out_dir, n.replace(".mkv", ".avi"))) for n in NAMES[:2]}
        s.screenshot("before-the-kill")

        os.kill(s.pid, signal.SIGKILL)
        s.proc.wait(timeout=30)
        for engine in engines:
            s.wait_for(lambda: not varid_e2e.process_running(engine), "the engine's end", timeout=60)
        assert sorted(os.listdir(out_dir)) == ["clip1.avi", "clip2.avi"], os.listdir(out_dir)
        # The third file as it was, for the resumed batch.
        os.unlink(clips[2])
        with open(clips[2], "wb") as f:
            f.write(third.data)

        s.start_program()
        main = s.window(varid_e2e.MAIN_TITLE)
        s.find(main, role="label",
               name="The program ended before the list was done: 4 files were not converted.")
        files = s.find(main, role="list", name="Source files")
        rows = [s.name(c) for c in s.children(files) if s.role(c) == "list item"]
        assert rows == clips, rows
        assert varid_e2e.summary(s, main) == "Summary: 6 files"
        resume = s.find(main, role="push button", name="Resume")
        s.find(main, role="push button", name="Discard")
        s.screenshot("resume-bar", s.extents(main))

        watch = EngineWatch(s.pid)
        s.press(resume)
        varid_e2e.wait_batch_end(s, timeout=600)
        s.wait_for(lambda: varid_e2e.summary(s, main) == "Summary: No files", "the list converted")
        converted = watch.stop()
        # Each file not converted, once, in the list's order; neither file done before.
        assert converted == [[n] for n in NAMES[2:]], converted
        assert sorted(os.listdir(out_dir)) == [n.replace(".mkv", ".avi") for n in NAMES], os.listdir(out_dir)
        for name, before in done.items():
            assert stamp(os.path.join(out_dir, name.replace(".mkv", ".avi"))) == before, name
        for name in NAMES:
            facts = varid_e2e.ffprobe(os.path.join(out_dir, name.replace(".mkv", ".avi")))
            assert facts.get("format.format_name") == "avi", (name, facts)
        s.screenshot("resumed")


if __name__ == "__main__":
    varid_e2e.main_guard(test)
