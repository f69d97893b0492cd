// varid-convert given odd input: names it must take as they are, things that are not files, a
// file given more than once, an output folder that cannot be made, an engine that cannot run.
#include "cli_fixture.h"
#include "support/byte_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class CliInputTest : public TCliFixture {
  protected:
    // Creates the file in the working folder and returns its full path. A failed open is only
    // recorded by EXPECT, so the test goes on and its later checks fail instead.
    QString write(const QString& name, const QByteArray& content) {
        const QString path = work.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
};

// Reads the format names from the --help text, so a name that help shows but --format refuses
// fails here. --list-profiles needs no source file, so every spelling can be tried without
// converting anything.
TEST_F(CliInputTest, EveryFormatNameTheHelpListsWorksInAnyLetterCase) {
    const TCliResult help = convert({QStringLiteral("--help")});
    // The capture runs from "output format:" up to the first "(", which opens "(default".
    // simplified() first joins help lines wrapped over several lines, so one match sees the whole
    // list.
    const QRegularExpression list(QStringLiteral("output format: ([^(]*)\\(default"));
    const QRegularExpressionMatch m = list.match(help.out.simplified());
    ASSERT_TRUE(m.hasMatch()) << help.out.toStdString();
    // "A, B or C" becomes "A, B, C", so one split on commas yields every name. Blanks left around
    // each name are trimmed in the loop below.
    QStringList names = m.captured(1)
                            .replace(QStringLiteral(" or "), QStringLiteral(", "))
                            .split(QStringLiteral(","), Qt::SkipEmptyParts);
    // The same count that --list-formats prints, so the help text and the catalogue must stay in
    // step.
    ASSERT_EQ(names.size(), 22);
    for (QString name : names) {
        name = name.trimmed();
        // Each name is tried both fully upper-case and fully lower-case.
        for (const QString& spelled : {name.toUpper(), name.toLower()}) {
            const TCliResult r =
                convert({QStringLiteral("--format"), spelled, QStringLiteral("--list-profiles")});
            EXPECT_EQ(r.exitCode, 0) << spelled.toStdString() << ": " << r.err.toStdString();
        }
    }
}

TEST_F(CliInputTest, AFileGivenThreeTimesIsOneFile) {
    // 4000 bytes of 'x' are no media, so the conversion fails. That is enough here, since only the
    // count of distinct files is checked.
    const QString broken = write(QStringLiteral("broken.mp3"), QByteArray(4000, 'x'));
    // An absolute path, a bare name and a "./" name all resolve against the working folder the
    // fixture sets, so all three name one file.
    const TCliResult r = convert({QStringLiteral("--format"), QStringLiteral("WAV"),
                                  QStringLiteral("--output"), QStringLiteral("out"), broken,
                                  QStringLiteral("broken.mp3"), QStringLiteral("./broken.mp3")});
    EXPECT_EQ(r.exitCode, 1);
    // "0 of 1" rather than "0 of 3" shows the three names were merged before counting.
    EXPECT_TRUE(r.out.contains(QStringLiteral("0 of 1 files converted."))) << r.out.toStdString();
}

TEST_F(CliInputTest, AnOutputFolderNameEndingInABlankIsTheFolderConvertedInto) {
    const TCliResult r =
        convert({QStringLiteral("--format"), QStringLiteral("WAV"), QStringLiteral("--output"),
                 QStringLiteral("dir "), media + QStringLiteral("viper.ogg")});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // The trailing blank is kept as part of the folder name: the output lands in "dir ", and no
    // folder "dir" appears.
    EXPECT_GT(sizeOf(work.filePath(QStringLiteral("dir /viper.wav"))), 1000);
    EXPECT_FALSE(QFileInfo::exists(work.filePath(QStringLiteral("dir"))));
}

// --dry-run means nothing is converted; each of the first three sources is refused for the kind of
// thing it is, and the missing one as not found.
TEST_F(CliInputTest, SourcesThatAreNoFilesAreNamedForWhatTheyAre) {
    const QString fifo = work.filePath(QStringLiteral("pipe.mp4"));
    // A FIFO named like a video, so its extension alone cannot be what rejects it. mkfifo returns
    // 0 on success.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = work.filePath(QStringLiteral("folder.mp4"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString missing = work.filePath(QStringLiteral("missing.mp4"));
    const TCliResult r = convert({QStringLiteral("--dry-run"), QStringLiteral("--format"),
                                  QStringLiteral("MP4"), fifo, folder, QStringLiteral("/dev/null"), missing});
    // Any refused source makes the run exit with 1, even in a dry run.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains(fifo + QStringLiteral(": a named pipe (FIFO), not a file")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(folder + QStringLiteral(": a folder, not a file")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("/dev/null: a device, not a file")));
    EXPECT_TRUE(r.out.contains(missing + QStringLiteral(": not found")));
}

// A regular file stands where a folder of the output path would have to be, so the folder cannot
// be made.
TEST_F(CliInputTest, AnOutputFolderThatCannotBeMadeSaysWhy) {
    const QString file = write(QStringLiteral("file.txt"), "text");
    const TCliResult r =
        convert({QStringLiteral("--format"), QStringLiteral("WAV"), QStringLiteral("--output"),
                 QStringLiteral("file.txt/out"), media + QStringLiteral("viper.ogg")});
    EXPECT_EQ(r.exitCode, 1);
    // The message names the full folder that was asked for and the part of it that is a file, both
    // resolved against the working folder.
    EXPECT_TRUE(r.err.contains(QStringLiteral("Cannot create the output folder \"") + file +
                               QStringLiteral("/out\": \"") + file + QStringLiteral("\" is not a folder.")))
        << r.err.toStdString();
}

TEST_F(CliInputTest, NamesWithLineBreaksOrEscapesArePrintedOnOneLineAndHarmless) {
    // A name may hold any control character: one converts, one is refused, each at once with
    // the other; both are reported on lines of their own, and no escape reaches the terminal.
    const QString song = QStringLiteral("new\nline\x1b[31m.ogg");
    ASSERT_TRUE(QFile::copy(media + QStringLiteral("viper.ogg"), work.filePath(song)));
    const QString junk = QStringLiteral("junk\x1b]0;title\x07.mp3");
    write(junk, QByteArray(4000, 'x'));
    const TCliResult r =
        convert({QStringLiteral("--format"), QStringLiteral("WAV"), QStringLiteral("--jobs"),
                 QStringLiteral("2"), QStringLiteral("--output"), QStringLiteral("out"), song, junk});
    // Exit 1 because one of the two files is refused.
    EXPECT_EQ(r.exitCode, 1) << r.out.toStdString() << r.err.toStdString();
    // On disk the output keeps the real characters of its source's name.
    EXPECT_GT(sizeOf(work.filePath(QStringLiteral("out/new\nline\x1b[31m.wav"))), 1000);
    const QStringList lines = r.out.split(QLatin1Char('\n'));
    // In printed names each control character, newline and escape alike, shows as "?".
    EXPECT_TRUE(lines.contains(QStringLiteral("Converted: ") +
                               work.filePath(QStringLiteral("new?line?[31m.ogg")) + QStringLiteral(" -> ") +
                               work.filePath(QStringLiteral("out/new?line?[31m.wav"))))
        << r.out.toStdString();
    // The two leading blanks are the indent of lines in the "Not converted:" summary.
    EXPECT_TRUE(lines.contains(QStringLiteral("  junk?]0;title?.mp3: not a media file")))
        << r.out.toStdString();
    // Both streams are checked, since the engine's reasons reach the error stream.
    for (const QString& text : {r.out, r.err}) {
        EXPECT_FALSE(text.contains(QChar(0x1b)) || text.contains(QChar(0x07))) << text.toStdString();
    }
}

TEST_F(CliInputTest, ANameThatIsNotUtf8Converts) {
    // "caf\xE9.ogg": a Latin-1 name, as bytes. QProcess takes texts, so a shell passes the bytes.
    const QByteArray name("caf\xE9.ogg");
    // The path is built as raw bytes, so the name is not re-encoded as a QString would be.
    const QByteArray real = QFile::encodeName(work.path()) + '/' + name;
    ASSERT_TRUE(WriteByteNamedFile(real, FileContent(media + QStringLiteral("viper.ogg"))));

    QProcess p;
    p.setWorkingDirectory(work.path());
    // The shell's printf turns the octal escape into the raw byte, and exec hands it on untouched.
    // "$0" is the converter path passed as the argument after the script.
    p.start(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("exec \"$0\" --format WAV --output out --delete-source \"$(printf 'caf\\351.ogg')\""),
         prog.file(QStringLiteral("varid-convert"))});
    ASSERT_TRUE(p.waitForFinished(300000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0) << out.toStdString() << p.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("1 of 1 files converted."))) << out.toStdString();
    // The output is named with the readable form of the name; the source, deleted on request, is
    // the file of that very name.
    EXPECT_GT(sizeOf(work.filePath(QStringLiteral("out/caf\uFFFD.wav"))), 1000);
    // stat failing shows the file with the raw-byte name is gone, so the deletion hit the real
    // source and not a file named by its readable form.
    struct stat st {};
    EXPECT_NE(::stat(real.constData(), &st), 0);
}

TEST_F(CliInputTest, ANameThatIsNotUtf8IsShownInItsReadableFormInEveryMessage) {
    // The engine works with a private alias of such a name; no message may show that alias.
    const QByteArray folder = QFile::encodeName(work.path()) + '/';
    ASSERT_TRUE(WriteByteNamedFile(folder + "caf\xE9.ogg", FileContent(media + QStringLiteral("viper.ogg"))));
    // The first 100000 bytes of a real MP4, so the engine starts reading it and then reports that
    // it ended early.
    ASSERT_TRUE(WriteByteNamedFile(folder + "d\xE9g\xE2t.mp4",
                                   FileContent(media + QStringLiteral("rabbit320.mp4")).left(100000)));
    QProcess p;
    p.setWorkingDirectory(work.path());
    p.start(QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"),
             QStringLiteral("exec \"$0\" --format WAV --output out \"$(printf 'caf\\351.ogg')\" "
                            "\"$(printf 'd\\351g\\342t.mp4')\""),
             prog.file(QStringLiteral("varid-convert"))});
    ASSERT_TRUE(p.waitForFinished(300000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // Exit 1 because the damaged file fails while the other converts.
    EXPECT_EQ(p.exitCode(), 1) << out.toStdString() << err.toStdString();
    // U+FFFD stands in the readable form for each byte that is not valid UTF-8; every expected
    // message uses this form.
    const QString cafe = work.filePath(QStringLiteral("caf\uFFFD.ogg"));
    const QString damaged = work.filePath(QStringLiteral("d\uFFFDg\uFFFDt.mp4"));
    const QStringList lines = out.split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Converted: ") + cafe + QStringLiteral(" -> ") +
                               work.filePath(QStringLiteral("out/caf\uFFFD.wav"))))
        << out.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Failed: ") + damaged)) << out.toStdString();
    // The engine's own reason, in the error stream and in the summary, names the file too.
    EXPECT_TRUE(err.contains(QStringLiteral("'") + damaged + QStringLiteral("' ended early")))
        << err.toStdString();
    // The summary repeats the engine's reason after "Error:", and that reason names the input by
    // its readable form too.
    EXPECT_TRUE(
        out.contains(QStringLiteral("  ") + damaged + QStringLiteral(": Error: the input file '") + damaged))
        << out.toStdString();
    // Neither stream may contain the alias's prefix anywhere, whatever the message.
    EXPECT_FALSE((out + err).contains(QStringLiteral("varid-names-")))
        << out.toStdString() << err.toStdString();
    // The work folder is removed by names as texts, which cannot reach these two.
    ::unlink((folder + "caf\xE9.ogg").constData());
    ::unlink((folder + "d\xE9g\xE2t.mp4").constData());
}

TEST_F(CliInputTest, AnEngineThatIsNotExecutableIsNamedSo) {
    const QString engine = prog.file(QStringLiteral("avcore.dll"));
    // Only owner read and write remain, so the engine file exists and can be read but not
    // executed.
    ASSERT_TRUE(QFile::setPermissions(engine, QFile::ReadOwner | QFile::WriteOwner));
    const TCliResult r =
        convert({QStringLiteral("--format"), QStringLiteral("WAV"), QStringLiteral("--output"),
                 QStringLiteral("out"), media + QStringLiteral("viper.ogg")});
    // Exit 1, a failed run, not 2, which is kept for usage errors.
    EXPECT_EQ(r.exitCode, 1);
    // Both streams are searched together, since either one may carry the message.
    const QString all = r.out + r.err;
    EXPECT_TRUE(all.contains(QStringLiteral("the program \"") + engine + QStringLiteral("\" may not be run")))
        << all.toStdString();
}

// A clip cut in half falls short by far less than a second, and still is no whole conversion:
// it fails, and --delete-source keeps it.
TEST_F(CliInputTest, AShortClipCutInHalfFailsAndIsKept) {
    const QString whole = work.filePath(QStringLiteral("whole.webm"));
    QProcess ffmpeg;
    // Makes a one-second 320x240 clip at 25 frames per second, VP8 video with a sine tone in
    // Vorbis. Its length is known and short, so half of it falls short by well under a second.
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
                  "testsrc=size=320x240:rate=25:duration=1", "-f", "lavfi", "-i", "sine=duration=1", "-c:v",
                  "libvpx", "-b:v", "400k", "-c:a", "libvorbis", whole});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
    const QByteArray bytes = FileContent(whole);
    // The first half of the bytes keeps the container's header, so decoding starts and then ends
    // early instead of being refused at once.
    const QString cut = write(QStringLiteral("cut.webm"), bytes.left(bytes.size() / 2));

    const TCliResult r =
        convert({QStringLiteral("--format"), QStringLiteral("MP3"), QStringLiteral("--delete-source"),
                 QStringLiteral("--output"), QStringLiteral("out"), cut});
    // Exit 1: a shortfall, however small, counts as a failed conversion.
    EXPECT_EQ(r.exitCode, 1) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.split(QLatin1Char('\n')).contains(QStringLiteral("Failed: ") + cut))
        << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("ended early"))) << r.err.toStdString();
    // The source stays despite --delete-source, because only converted files are deleted; the next
    // line checks that no output is left either.
    EXPECT_TRUE(QFile::exists(cut));
    EXPECT_FALSE(QFile::exists(work.filePath(QStringLiteral("out/cut.mp3"))));
}

} // namespace
