// The FFmpeg a user names in VARID_FFMPEG: wrapper scripts of every usual kind convert as FFmpeg
// itself does, and a program that fails is named with its own words, never the source.
#include "engine_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>

namespace avtest {
namespace {

const char* const kAviOptions = "-y -f avi -vcodec msmpeg4 -b 1080k -r 25 -acodec mp3 -ab 128 ";
const char* const kWavOptions = "-y -f wav -vn -acodec pcm_s16le ";

// The programs still running whose command line names the folder: anything the engine or a
// wrapper left behind.
QStringList ProcessesNaming(const QString& folder) {
    QStringList found;
    const QByteArray needle = folder.toLocal8Bit();
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        entry.toLongLong(&isPid);
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (isPid && cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(needle)) {
            found << entry;
        }
    }
    return found;
}

class EngineProgram : public EngineTest {
  protected:
    // A program made of the script text, executable.
    QString Program(const QString& name, const QByteArray& text) {
        const QString path = Out(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        EXPECT_TRUE(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
        return path;
    }

    // A 3 s MP3, made once per test in the test's folder.
    QString Mp3() {
        const QString path = Out(QStringLiteral("tone.mp3"));
        if (!QFile::exists(path)) {
            QProcess ffmpeg;
            ffmpeg.start(QStringLiteral("ffmpeg"),
                         {"-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
                          "sine=frequency=440:duration=3", "-c:a", "libmp3lame", "-b:a", "64k", path});
            EXPECT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
        }
        return path;
    }
};

struct WrapperCase {
    const char* name;
    const char* script; // "FFMPEG" stands for the real FFmpeg's path
};

// What people name in VARID_FFMPEG: a logging or version-picking wrapper in each usual shape.
const WrapperCase kWrappers[] = {
    {"BashWithExec", "#!/bin/bash\nexec FFMPEG \"$@\"\n"},
    {"BashWithChild", "#!/bin/bash\nFFMPEG \"$@\"\nstatus=$?\necho done >/dev/null\nexit $status\n"},
    {"ShWithExec", "#!/bin/sh\nexec FFMPEG \"$@\"\n"},
    {"EnvPython", "#!/usr/bin/env python3\nimport os, sys\nos.execv('FFMPEG', ['ffmpeg'] + sys.argv[1:])\n"},
    {"BashThatWaits", "#!/bin/bash\nsleep 2\nexec FFMPEG \"$@\"\n"},
};

class EngineWrapper : public EngineProgram, public ::testing::WithParamInterface<WrapperCase> {};

TEST_P(EngineWrapper, ConvertsTheWholeSource) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    ASSERT_FALSE(ffmpeg.isEmpty());
    const QString wrapper =
        Program(QStringLiteral("ffwrap"), QByteArray(GetParam().script).replace("FFMPEG", ffmpeg.toUtf8()));
    const QStringList env{QStringLiteral("VARID_FFMPEG=") + wrapper};
    struct Job {
        QString source, options, output;
        double length;
    };
    const Job jobs[] = {
        {Mp3(), kWavOptions, Out(QStringLiteral("tone.wav")), 3.0},
        {Sources::Get().AudioVideo(), kAviOptions, Out(QStringLiteral("av.avi")), 1.0},
    };
    for (const Job& job : jobs) {
        const EngineResult result = RunEngine(EngineArgs(job.source, job.options, job.output), env);
        EXPECT_EQ(result.exitCode, 0) << result.text.toStdString();
        const ProbedFile probed = Probe(job.output);
        ASSERT_TRUE(probed.ok) << result.text.toStdString();
        EXPECT_NEAR(probed.duration, job.length, 0.15) << job.output.toStdString();
    }
    EXPECT_EQ(ProcessesNaming(dir_.path()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Wrappers, EngineWrapper, ::testing::ValuesIn(kWrappers),
                         [](const auto& info) { return std::string(info.param.name); });

// The hold takes itself out of the environment before the program runs: a wrapper's children do
// not load it again.
TEST_F(EngineProgram, TheHoldLeavesNothingToTheProgramsChildren) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    const QString seen = Out(QStringLiteral("environment"));
    const QString wrapper = Program(QStringLiteral("ffwrap"), "#!/bin/bash\nenv > '" + seen.toUtf8() +
                                                                  "'\nexec " + ffmpeg.toUtf8() + " \"$@\"\n");
    const EngineResult result =
        RunEngine(EngineArgs(Sources::Get().AudioVideo(), kAviOptions, Out(QStringLiteral("av.avi"))),
                  {QStringLiteral("VARID_FFMPEG=") + wrapper});
    EXPECT_EQ(result.exitCode, 0) << result.text.toStdString();
    QFile file(seen);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray environment = file.readAll();
    EXPECT_FALSE(environment.contains("VARID_HOLD=")) << environment.toStdString();
    EXPECT_FALSE(environment.contains("avcore-hold")) << environment.toStdString();
}

// A program that finds the hold's variable without the engine's pipes (started by hand, or by a
// program that kept the variable) runs as it was started.
TEST_F(EngineProgram, AProgramNotStartedByTheEngineRunsAsStarted) {
    QProcess ffmpeg;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VARID_BIN_DIR "/avcore-hold.so"));
    env.insert(QStringLiteral("VARID_HOLD"), QStringLiteral("1:2,1:3"));
    ffmpeg.setProcessEnvironment(env);
    ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-version")});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    EXPECT_EQ(ffmpeg.exitCode(), 0);
    EXPECT_TRUE(ffmpeg.readAllStandardOutput().startsWith("ffmpeg version"));
}

// A program that ends without converting is named with its status and its last words; the
// source, which is fine, is not blamed.
TEST_F(EngineProgram, AProgramThatDoesNotConvertIsNamed) {
    struct Case {
        const char* script;
        const char* said;
    };
    const Case cases[] = {
        {"#!/bin/sh\necho 'this FFmpeg is broken' >&2\nexit 1\n",
         "ended with status 1 before converting '%1': \"this FFmpeg is broken\""},
        {"#!/bin/sh\nexit 0\n", "ended with status 0 before converting '%1'"},
    };
    const QString source = Sources::Get().AudioVideo();
    for (const Case& c : cases) {
        const QString program = Program(QStringLiteral("broken"), c.script);
        const EngineResult result = RunEngine(EngineArgs(source, kAviOptions, Out(QStringLiteral("o.avi"))),
                                              {QStringLiteral("VARID_FFMPEG=") + program});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.LastLine(), QStringLiteral("Error: ") + program + QLatin1Char(' ') +
                                         QString::fromUtf8(c.said).arg(source))
            << result.text.toStdString();
        EXPECT_FALSE(result.text.contains(QStringLiteral("ended early"))) << result.text.toStdString();
        EXPECT_FALSE(QFile::exists(Out(QStringLiteral("o.avi"))));
        QFile::remove(program);
    }
}

// A program named in VARID_FFMPEG or VARID_FFPROBE that cannot be run is named back.
TEST_F(EngineProgram, AChosenProgramThatCannotRunIsNamed) {
    const QString missing = Out(QStringLiteral("no/ffmpeg"));
    const QString notExecutable = Out(QStringLiteral("plain"));
    QFile(notExecutable).open(QIODevice::WriteOnly);
    struct Case {
        QString variable, value, said;
    };
    const Case cases[] = {
        {"VARID_FFMPEG", missing, "the program '" + missing + "' named in VARID_FFMPEG does not exist"},
        {"VARID_FFPROBE", missing, "the program '" + missing + "' named in VARID_FFPROBE does not exist"},
        {"VARID_FFMPEG", notExecutable,
         "the program '" + notExecutable + "' named in VARID_FFMPEG is not an executable file"},
        {"VARID_FFMPEG", "no-such-ffmpeg",
         "the program no-such-ffmpeg named in VARID_FFMPEG was not found on the PATH"},
    };
    for (const Case& c : cases) {
        const EngineResult result =
            RunEngine(EngineArgs(Sources::Get().AudioVideo(), kAviOptions, Out(QStringLiteral("o.avi"))),
                      {c.variable + QLatin1Char('=') + c.value});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.LastLine(), QStringLiteral("Error: ") + c.said) << result.text.toStdString();
    }
}

// An FFmpeg killed from outside while it converts says so in plain words.
TEST_F(EngineProgram, AKilledFfmpegIsNamedWithItsSignal) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    const QString program = Program(QStringLiteral("killed"), "#!/bin/bash\n" + ffmpeg.toUtf8() +
                                                                  " \"$@\" &\nkill -KILL $!\nwait $!\n"
                                                                  "kill -KILL $$\n");
    const QString source = Sources::Get().AudioVideo();
    const EngineResult result = RunEngine(EngineArgs(source, kAviOptions, Out(QStringLiteral("o.avi"))),
                                          {QStringLiteral("VARID_FFMPEG=") + program});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.LastLine(),
              QStringLiteral("Error: %1 was stopped by a signal (SIGKILL) while converting '%2'")
                  .arg(program, source))
        << result.text.toStdString();
}

} // namespace
} // namespace avtest
