// The batch driver with a scripted engine: booking of converted and failed files, the checks
// that a conversion really happened, the command line, the stop commands and the convert checks.
#include "app/paths.h"
#include "driver_fixture.h"
#include "engine/batch_command.h"
#include "engine/batch_driver.h"
#include "engine/cmdline.h"
#include "lang/strings.h"
#include "recording_view.h"
#include "scripted_engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

namespace {

// What the engine says about a good conversion, as blocks; the progress line is split.
TScriptedRun goodRun(const QString& name) {
    TScriptedRun run;
    // The first block names the input and gives a ten-second duration. The next two blocks make
    // one progress line at 4 s only when joined, ending in a carriage return rather than a
    // newline, so a reader that parses each block on its own would miss it. The last block reports
    // 10 s of 10, the whole file.
    run.blocks = {("Input #0, avi, from '/in/" + name + "':\n  Duration: 00:00:10.00, start: 0.0\n").toUtf8(),
                  QByteArray("size=  512kB ti"), QByteArray("me=4.00 bitrate= 838.9kbits/s\r"),
                  QByteArray("size= 1024kB time=10.00 bitrate= 838.9kbits/s\n")};
    return run;
}

// This run fails in three ways at once: the given line follows the input line, the exit code is 1
// and no output is left. The case table below shows that any one of these alone books a file
// failed.
TScriptedRun failingRun(const QByteArray& line) {
    TScriptedRun run;
    run.blocks = {QByteArray("Input #0, avi, from '/in/x':\n"), line + "\n"};
    run.exitCode = 1;
    run.output = TScriptedRun::Output::Missing;
    return run;
}

class DriverTest : public TDriverFixture {
  protected:
    TScriptedEngine engine;
    QString profileOptions = QStringLiteral("-y -f avi -vcodec msmpeg4 -b 1080k ");

    void SetUp() override {
        SetUpDriver(engine);
        // The settings give the out/ folder, the .avi extension, a callback for the engine options
        // and the extensions of sources that go through a script. The callback captures this, so
        // it reads profileOptions at each call and a test that changes the member reaches the next
        // command line.
        driver->SetSettings({dir.filePath(QStringLiteral("out")),
                             QStringLiteral(".avi"),
                             [this] { return profileOptions; },
                             {QStringLiteral(".avs"), QStringLiteral(".vob")}});
    }
    // This wraps the fixture's listSource with a default size of 100, the size the batch progress
    // weighs the file by.
    QString source(const QString& name, int64_t size = 100) { return listSource(name, size); }
};

TEST_F(DriverTest, ThreeFilesWhereTheSecondFails) {
    const QString a = source(QStringLiteral("a.mpg")), b = source(QStringLiteral("b.mpg")),
                  c = source(QStringLiteral("c.mpg"));
    // The engine hands out these runs in order, one per started file, so the second run is the one
    // that meets b.mpg.
    engine.runs = {goodRun(QStringLiteral("a.mpg")), failingRun("Error opening input file"),
                   goodRun(QStringLiteral("c.mpg"))};
    // StartBatch still returns true although one file failed, because the batch itself ran to its
    // end.
    ASSERT_TRUE(driver->StartBatch());

    // Only the failed row stays listed, while converted rows leave the queue.
    EXPECT_EQ(queue.captions(), QStringList{b});
    EXPECT_EQ(driver->Run().DoneCount, 2);
    EXPECT_EQ(driver->Run().FailedCount, 1);
    ASSERT_EQ(engine.commandLines.size(), 3);
    // The second and third command lines name b and c, so a failure does not stop the batch and
    // the next file starts after it.
    EXPECT_TRUE(engine.commandLines[1].contains(QStringLiteral("b.mpg")));
    EXPECT_TRUE(engine.commandLines[2].contains(QStringLiteral("c.mpg")));
    // The engine's failure line reaches the view as it stands, with no prefix added.
    EXPECT_EQ(view.errors, QStringList{QStringLiteral("Error opening input file")});
    ASSERT_EQ(view.booked.size(), 3);
    EXPECT_FALSE(view.booked[1].converted);
    EXPECT_EQ(view.booked[1].reason, QStringLiteral("Error opening input file"));
    EXPECT_TRUE(view.reported);
    // The report carries the error while its result is still mrOk: a failed file is not a
    // cancelled batch.
    EXPECT_TRUE(view.reportHadError);
    EXPECT_EQ(view.reportResult, mrOk);
    // The scripted engine records that no run was started from within its end handling.
    EXPECT_FALSE(engine.executedInsideEndHandler);
    EXPECT_EQ(view.trayHint, QStringLiteral("Finished converting"));
}

TEST_F(DriverTest, AFailedFirstFileDoesNotRunTwice) {
    source(QStringLiteral("a.mpg"));
    source(QStringLiteral("b.mpg"));
    source(QStringLiteral("c.mpg"));
    engine.runs = {failingRun("Could not open codec"), goodRun(QStringLiteral("b.mpg")),
                   goodRun(QStringLiteral("c.mpg"))};
    driver->StartBatch();
    // A failed row goes to the end of the list (see the full-disk test, where b ends up behind c
    // and d). A driver that simply took the first row again would then meet a.mpg a second time,
    // so exactly three command lines in list order show that each file ran once.
    ASSERT_EQ(engine.commandLines.size(), 3);
    EXPECT_TRUE(engine.commandLines[0].contains(QStringLiteral("a.mpg")));
    EXPECT_TRUE(engine.commandLines[1].contains(QStringLiteral("b.mpg")));
    EXPECT_TRUE(engine.commandLines[2].contains(QStringLiteral("c.mpg")));
    EXPECT_EQ(queue.rows.size(), 1);
}

TEST_F(DriverTest, AFileCountsAsConvertedOnlyWhenTheEngineSucceededAndLeftAnOutput) {
    struct Case {
        const char* name;
        int exitCode;
        TScriptedRun::Output output;
        QByteArray lastBlock; // a failure line split over two blocks, or a harmless line
        bool converted;
        const char* reasonStart;
    };
    // In the "ok" case an "Error while decoding" line appears and yet the file converts, so such a
    // line alone is no failure. In the "line" case, "Error writing trailer" fails the file
    // although the exit code is 0 and the output was written. The other cases each break a single
    // check: the exit code, a missing output or an empty output.
    const Case cases[] = {
        {"ok", 0, TScriptedRun::Output::Written, "Error while decoding stream #0.0\n", true, ""},
        {"exit", 1, TScriptedRun::Output::Written, "done\n", false, "Error: the conversion of"},
        {"missing", 0, TScriptedRun::Output::Missing, "done\n", false, "Error: the conversion of"},
        {"empty", 0, TScriptedRun::Output::Empty, "done\n", false, "Error: the conversion of"},
        {"line", 0, TScriptedRun::Output::Written, "Error writing trailer\n", false, "Error writing trailer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's queue and view live for the whole test, so each case clears what the last
        // one recorded before its expectations count entries.
        queue.rows.clear();
        view.errors.clear();
        view.booked.clear();
        const QString src = source(QString::fromLatin1(c.name) + QStringLiteral(".mpg"));
        // The name passed here only appears in the engine's input line, so leaving off .mpg
        // changes nothing the driver checks.
        TScriptedRun run = goodRun(QString::fromLatin1(c.name));
        run.exitCode = c.exitCode;
        run.output = c.output;
        // The last block is cut after three characters, for example "Err" and "or writing
        // trailer\n". The rest is in drain, so the "line" case fails only if the driver joins the
        // text of drain to the cut line.
        run.blocks.append(c.lastBlock.left(3));
        run.drain = {c.lastBlock.mid(3)};
        engine.runs = {run};
        driver->StartBatch();
        ASSERT_EQ(view.booked.size(), 1);
        EXPECT_EQ(view.booked[0].converted, c.converted);
        if (c.converted)
            EXPECT_TRUE(view.booked[0].reason.isEmpty());
        else
            EXPECT_TRUE(view.booked[0].reason.startsWith(QString::fromLatin1(c.reasonStart)));
        // Exactly one error per failed file: a file failing several checks is still reported once.
        EXPECT_EQ(view.errors.size(), c.converted ? 0 : 1);
        EXPECT_EQ(queue.rows.size(), c.converted ? 0 : 1);
        EXPECT_EQ(view.reportHadError, !c.converted);
        // A failed run leaves no zero-length output behind; a non-empty partial one stays.
        const QString out = output(QString::fromLatin1(c.name) + QStringLiteral(".avi"));
        // In the "exit" case the run failed and yet its written output remains, while in the
        // "empty" case no file is left.
        EXPECT_EQ(QFile::exists(out), c.output == TScriptedRun::Output::Written);
    }
}

TEST_F(DriverTest, SourcesAreDeletedOnlyAfterAVerifiedConversion) {
    options.DeleteFileAfterProcessing = true;
    const QString good = source(QStringLiteral("good.mpg"));
    const QString bad = source(QStringLiteral("bad.mpg"));
    const QString silent = source(QStringLiteral("silent.mpg")); // no failure line, but no output
    TScriptedRun noOutput = goodRun(QStringLiteral("silent.mpg"));
    noOutput.output = TScriptedRun::Output::Missing;
    engine.runs = {goodRun(QStringLiteral("good.mpg")), failingRun("Error: cannot read"), noOutput};
    driver->StartBatch();
    // Only the file whose run succeeded and left an output loses its source. The silent run exits
    // with 0 and prints no failure line, yet with no output its source stays.
    EXPECT_FALSE(QFile::exists(good));
    EXPECT_TRUE(QFile::exists(bad));
    EXPECT_TRUE(QFile::exists(silent));
}

// While each source converts, another file takes its name: moved over it, or the same file
// rewritten in place. Either is kept; an untouched source is disposed of as the driver is told
// (deleted by default, as the terminal converter does; the window moves it to the trash), and
// each outcome says where its source went.
TEST_F(DriverTest, OnlyTheVeryFileThatWasConvertedIsDisposedOf) {
    struct Case {
        const char* name;
        std::optional<TDisposal> how; // none: the driver's default
        // This is the fate expected for the untouched source, the only one of the three the driver
        // may remove.
        TSourceFate fate;
    };
    const Case cases[] = {
        {"default", std::nullopt, TSourceFate::Deleted},
        {"trash", TDisposal::Trash, TSourceFate::Trashed},
    };
    options.DeleteFileAfterProcessing = true;
    // The freedesktop trash keeps trashed files under Trash/files in the user's data folder. The
    // test looks there to tell a trashed source from a deleted one.
    const QString trashFiles = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                               QStringLiteral("/Trash/files/");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The driver, queue and engine carry over between cases. The engine keeps numbering its
        // runs, so firstRun is found again for each case.
        queue.rows.clear();
        view.booked.clear();
        engine.commandLines.clear();
        // A disposer set here stays on the driver for later cases. The "default" case therefore
        // has to come first, or it would run with the trash disposer of the case before it.
        if (c.how) {
            // The disposer receives the identity that the driver took of the source, which is what
            // lets it tell a replaced or rewritten file from the one that was converted.
            driver->SetSourceDisposer([how = *c.how](const QString& source, const TFileIdentity& identity) {
                return DisposeOfSource(source, identity, how);
            });
        }
        const QString tag = QString::fromLatin1(c.name);
        const QString moved = source(tag + QStringLiteral(" moved.mpg"));
        const QString rewritten = source(tag + QStringLiteral(" rewritten.mpg"));
        const QString untouched = source(tag + QStringLiteral(" untouched.mpg"));
        const QString other = dir.filePath(QStringLiteral("other.mpg"));
        // The file is touched anew for each case, because the rename of the case before moved it
        // away.
        touch(other, "another file");
        int firstRun = -1; // the engine numbers its runs across batches
        // Block 1 is the first block after the input line, so both changes happen while the file
        // is being converted and before the driver decides what to do with its source.
        engine.beforeBlock = [&](int run, int block) {
            if (firstRun < 0)
                firstRun = run;
            if (block != 1)
                return;
            if (run == firstRun) {
                // On POSIX, std::rename replaces the existing destination, so the source path now
                // holds a different file with different content.
                ASSERT_EQ(
                    std::rename(QFile::encodeName(other).constData(), QFile::encodeName(moved).constData()),
                    0);
            }
            if (run == firstRun + 1) {
                // Appending keeps the same file in place but changes its size and content.
                QFile f(rewritten);
                ASSERT_TRUE(f.open(QIODevice::Append));
                f.write(" and more");
            }
        };
        engine.runs = {goodRun(QStringLiteral("moved.mpg")), goodRun(QStringLiteral("rewritten.mpg")),
                       goodRun(QStringLiteral("untouched.mpg"))};
        driver->StartBatch();
        ASSERT_EQ(view.booked.size(), 3);
        QFile kept(moved);
        // The path of the moved source still holds the other file's bytes, so the file that took
        // its place was neither deleted nor trashed.
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("another file"));
        EXPECT_TRUE(QFile::exists(rewritten));
        EXPECT_FALSE(QFile::exists(untouched));
        EXPECT_EQ(QFile::exists(trashFiles + QFileInfo(untouched).fileName()),
                  c.fate == TSourceFate::Trashed);
        EXPECT_FALSE(QFile::exists(trashFiles + QFileInfo(moved).fileName()));
        // A source that is kept is booked as NotRemoved, and only the untouched one carries the
        // disposer's fate.
        EXPECT_EQ(view.booked[0].sourceFate, TSourceFate::NotRemoved);
        EXPECT_EQ(view.booked[1].sourceFate, TSourceFate::NotRemoved);
        EXPECT_EQ(view.booked[2].sourceFate, c.fate);
    }
}

TEST_F(DriverTest, ASourceThatIsItsOwnOutputIsNeverDeleted) {
    options.DeleteFileAfterProcessing = true;
    const QString src = source(QStringLiteral("same.avi"));
    // The output folder is in/ with the .avi extension, so the output path of in/same.avi is the
    // source itself. The empty callback and extension list leave no options and no script sources.
    driver->SetSettings({dir.filePath(QStringLiteral("in")), QStringLiteral(".avi"), {}, {}});
    engine.runs = {goodRun(QStringLiteral("same.avi"))};
    driver->StartBatch();
    ASSERT_EQ(view.booked.size(), 1);
    // The file is booked as converted, yet DeleteFileAfterProcessing does not remove a source that
    // is its own output.
    EXPECT_TRUE(view.booked[0].converted);
    EXPECT_TRUE(QFile::exists(src));
}

TEST_F(DriverTest, EveryPathReachesTheEngineAsOneQuotedArgument) {
    // The name starts with a dash and holds double quotes, a shell variable, backticks and
    // non-ASCII letters. Each of these would split or change the argument if it were not quoted.
    const QString name = QStringLiteral("-my \"best\" $HOME `x` Grüße.mpg");
    source(name);
    driver->SetSettings({dir.filePath(QStringLiteral("out 100%")),
                         QStringLiteral(".avi"),
                         [this] { return profileOptions; },
                         {}});
    // The folder is made here because StartBatch is called directly, without Convert's check that
    // offers to create it.
    QDir().mkpath(dir.filePath(QStringLiteral("out 100%")));
    engine.runs = {goodRun(name)};
    driver->StartBatch();
    ASSERT_EQ(engine.commandLines.size(), 1);
    const QString line = engine.commandLines[0];
    const QString expectedOutput = dir.filePath(QStringLiteral("out 100%/-my \"best\" $HOME `x` Grüße.avi"));
    // The options keep their trailing space and a space is added after them. So with
    // profileOptions ending in a space, two spaces come before the quoted output.
    EXPECT_EQ(line, AppDir + QStringLiteral("avcore.dll -p 4170352 -i ") +
                        QuoteArgument(dir.filePath(QStringLiteral("in/")) + name) + QLatin1Char(' ') +
                        profileOptions + QLatin1Char(' ') + QuoteArgument(expectedOutput));
    // outputOf reads the output path back out of the line, and the scripted engine writes its
    // output there, which is why the file exists.
    EXPECT_EQ(TScriptedEngine::outputOf(line), expectedOutput);
    EXPECT_TRUE(QFile::exists(expectedOutput));
    EXPECT_TRUE(view.booked.value(0).converted);
}

TEST(EngineCommandLine, EveryPathSplitsBackUnchanged) {
    const QStringList names = {QStringLiteral("/in/a b.mpg"),
                               QStringLiteral("/in/say \"hi\".mpg"),
                               QStringLiteral("/in/$HOME `id` ; rm.mpg"),
                               QStringLiteral("/in/-y.mpg"),
                               QStringLiteral("/in/Grüße\\\".mpg"),
                               QStringLiteral("/in/trailing\\")};
    // For each name, splitting the line must give back the input and the output unchanged. This
    // includes a trailing backslash and an escaped quote, which could otherwise swallow the
    // closing quote.
    for (const QString& name : names) {
        const QString line = EngineCommandLine(QStringLiteral("/opt/my conv/avcore.dll"), name,
                                               QStringLiteral("-y -f avi "), name + QStringLiteral(".avi"));
        EXPECT_EQ(SplitCommandLine(line),
                  QStringList({QStringLiteral("/opt/my conv/avcore.dll"), QStringLiteral("-p"),
                               QStringLiteral("4170352"), QStringLiteral("-i"), name, QStringLiteral("-y"),
                               QStringLiteral("-f"), QStringLiteral("avi"), name + QStringLiteral(".avi")}))
            << line.toStdString();
    }
    // With empty options the line keeps both separating spaces, so two spaces stand between the
    // input and the output. Even a plain path with no special characters is quoted.
    EXPECT_EQ(EngineCommandLine(QStringLiteral("/opt/avcore.dll"), QStringLiteral("/i.mpg"), QString(),
                                QStringLiteral("/o.avi")),
              QStringLiteral("/opt/avcore.dll -p 4170352 -i \"/i.mpg\"  \"/o.avi\""));
}

TEST(EngineCommandLine, FixedPatches) {
    struct Case {
        const char* options;
        const char* patched;
    };
    // ac3 options without -ab get "-ab 256" inserted before "-ac", while ones that already set -ab
    // are left alone. ffvhuff gets "-strict -2" right after its codec name, and other options pass
    // unchanged.
    const Case cases[] = {
        {"-y -f ac3 -acodec ac3 -ac 5:1 -ar 48000 ", "-y -f ac3 -acodec ac3 -ab 256 -ac 5:1 -ar 48000 "},
        {"-y -f ac3 -acodec ac3 -ab 192 -ac 5:1 ", "-y -f ac3 -acodec ac3 -ab 192 -ac 5:1 "},
        {"-y -f avi -vcodec ffvhuff -acodec pcm_s16le ",
         "-y -f avi -vcodec ffvhuff -strict -2 -acodec pcm_s16le "},
        {"-y -f avi -vcodec msmpeg4 ", "-y -f avi -vcodec msmpeg4 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PatchEngineOptions(QString::fromLatin1(c.options)), QString::fromLatin1(c.patched));
}

TEST_F(DriverTest, OutputPathsAndTheScriptInput) {
    // The folder is trimmed and only the last extension is replaced, so " /x/out " with a.b.mpg
    // gives /x/out/a.b.avi.
    EXPECT_EQ(
        EngineOutputPath(QStringLiteral(" /x/out "), QStringLiteral("/in/a.b.mpg"), QStringLiteral(".avi")),
        QStringLiteral("/x/out/a.b.avi"));
    // A trailing slash on the folder is not doubled.
    EXPECT_EQ(
        EngineOutputPath(QStringLiteral("/x/out/"), QStringLiteral("/in/a.mpg"), QStringLiteral(".avi")),
        QStringLiteral("/x/out/a.avi"));
    // A relative folder is resolved under AppDir.
    EXPECT_EQ(EngineOutputPath(QStringLiteral("rel"), QStringLiteral("/in/a.mpg"), QStringLiteral(".mp3")),
              AppDir + QStringLiteral("rel/a.mp3"));

    const QStringList exts{QStringLiteral(".vob")};
    // With the second argument false the extension match is case-sensitive, so a.VOB does not
    // match .vob. With true, the upper-case name is taken too.
    EXPECT_TRUE(UsesAvsScript(QStringLiteral("/in/a.vob"), false, exts));
    EXPECT_FALSE(UsesAvsScript(QStringLiteral("/in/a.VOB"), false, exts));
    EXPECT_TRUE(UsesAvsScript(QStringLiteral("/in/a.VOB"), true, exts));
}

TEST_F(DriverTest, ScriptSourcesGoThroughAScriptOfTheirOwn) {
    // Each file gets a script of its own name, deleted after its file; the source path stands in it
    // as it is, double quotes included. A script left by an ended process is cleared away, the
    // script of a running one is not.
    touch(AvsTemplateFileName(), "# script\nDirectShowSource(\"<%inputfile%>\")\n");
    const QString a = source(QStringLiteral("clip \"a\".vob"));
    const QString b = source(QStringLiteral("clip b.vob"));
    // Both leftovers follow the DirectShow-<process>-<n>.avs pattern of the driver's scripts, with
    // process numbers that are not running and running.
    const QString stale = LangsDir + QStringLiteral("DirectShow-999999999-1.avs");
    const QString running = LangsDir + QStringLiteral("DirectShow-1-1.avs"); // process 1 never ends
    touch(stale, "old");
    touch(running, "theirs");
    QStringList scripts;
    QList<QByteArray> texts;
    engine.beforeBlock = [&](int, int block) {
        if (block != 0)
            return;
        // Argument 4 is the input path, after the engine, -p, its number and -i. For a script
        // source this is the script, read here while the engine runs because it is gone
        // afterwards.
        scripts << SplitCommandLine(engine.GetCommandLine()).value(4);
        QFile f(scripts.last());
        texts << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    };
    // The engine names the script it reads; the progress shows the source's name instead.
    TScriptedRun run = goodRun(QStringLiteral("x.vob"));
    // The first block is replaced with the engine's own input line for both runs.
    run.blocks[0] =
        QByteArray("Input #0, avs, from '") + QFile::encodeName(LangsDir) + "DirectShow-7-1.avs':\n";
    engine.runs = {run, run};
    driver->StartBatch();
    ASSERT_EQ(scripts.size(), 2);
    // The two files get scripts of different names, so the second script never overwrites a script
    // still in use.
    EXPECT_NE(scripts[0], scripts[1]);
    for (const QString& script : scripts) {
        EXPECT_TRUE(script.startsWith(LangsDir + QStringLiteral("DirectShow-"))) << script.toStdString();
        EXPECT_TRUE(script.endsWith(QStringLiteral(".avs")));
        // Each script is deleted after its file, so none is left behind.
        EXPECT_FALSE(QFile::exists(script));
    }
    // The source path stands in the script unescaped, quotes included, and the line ends become
    // \r\n.
    EXPECT_EQ(texts.value(0), ("# script\r\nDirectShowSource(\"" + a + "\")\r\n").toUtf8());
    EXPECT_EQ(texts.value(1), ("# script\r\nDirectShowSource(\"" + b + "\")\r\n").toUtf8());
    EXPECT_EQ(view.working, QStringLiteral("Working on file 2 of 2: clip b.vob"));
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(running));
}

// A second driver with its own queue, engine and view, but sharing the clock and options with the
// first.
TEST_F(DriverTest, TwoBatchesAtOnceNeverShareAScript) {
    // A second driver in the same process (as a second program would) writes its script while the
    // first one's file converts: each engine reads its own source.
    touch(AvsTemplateFileName(), "DirectShowSource(\"<%InputFile%>\")\n");
    const QString a = source(QStringLiteral("a.vob"));
    TFakeQueue otherQueue;
    const QString b = dir.filePath(QStringLiteral("in/b.vob"));
    touch(b, "source");
    otherQueue.rows.append({b, 100});
    TScriptedEngine otherEngine;
    TRecordingView otherView;
    TBatchDriver other(otherQueue, otherEngine, otherView, clock, options);
    other.SetSettings(driver->Settings());
    QByteArray seenByFirst;
    // At block 1 the first engine is mid-run. The second driver writes its own script at that
    // point, and the first script must still hold a's path.
    engine.beforeBlock = [&](int, int block) {
        if (block == 1) {
            other.StartFile(); // writes the second script
            QFile f(SplitCommandLine(engine.GetCommandLine()).value(4));
            seenByFirst = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }
    };
    engine.runs = {goodRun(QStringLiteral("a.vob"))};
    driver->StartBatch();
    EXPECT_EQ(seenByFirst, ("DirectShowSource(\"" + a + "\")\r\n").toUtf8());
    ASSERT_EQ(otherEngine.commandLines.size(), 1);
    // The two engines read scripts of different names.
    EXPECT_NE(SplitCommandLine(otherEngine.commandLines[0]).value(4),
              SplitCommandLine(engine.commandLines[0]).value(4));
}

TEST_F(DriverTest, StopNowLeavesTheStoppedFileAndTheRestInTheList) {
    source(QStringLiteral("a.mpg"));
    const QString b = source(QStringLiteral("b.mpg")), c = source(QStringLiteral("c.mpg"));
    engine.runs = {goodRun(QStringLiteral("a.mpg")), goodRun(QStringLiteral("b.mpg")),
                   goodRun(QStringLiteral("c.mpg"))};
    engine.beforeBlock = [&](int run, int block) {
        // Runs are numbered from 0 here, so run 1 block 2 stops the batch halfway through b.mpg.
        // Two command lines were started and only a was booked.
        if (run == 1 && block == 2)
            driver->StopNow();
    };
    driver->StartBatch();
    EXPECT_EQ(queue.captions(), QStringList({b, c}));
    // The running engine is terminated once, and the stopped b stays listed together with c, which
    // was never started.
    EXPECT_EQ(engine.terminations, 1);
    EXPECT_EQ(engine.commandLines.size(), 2);
    EXPECT_EQ(view.booked.size(), 1);
    // A stopped batch reports mrCancel, unlike a batch with failures, which reports mrOk.
    EXPECT_EQ(view.reportResult, mrCancel);
    QCoreApplication::processEvents(); // nothing queued may start another file afterwards
    EXPECT_EQ(engine.commandLines.size(), 2);
}

// A file that failed because the disk is full stops the batch: every later file would fail the
// same way, each after a while of work. Whichever words say it (the engine's own sentence, or the
// system's in a line passed on from FFmpeg), no further file starts, the view is told once, and
// the files never started are reported for that reason. Any other failure lets the batch go on;
// the next batch starts afresh.
TEST_F(DriverTest, AFullDiskStartsNoFurtherFile) {
    struct Case {
        const char* line;
        bool stops;
    };
    // Three wordings of a full disk stop the batch: the engine's own sentence, "No space left on
    // device" and "Disk quota exceeded". A permission error does not.
    const Case cases[] = {
        {"Error: the disk is full; '/out/b.avi' could not be written completely", true},
        {"Error writing trailer of /out/b.avi: No space left on device", true},
        {"Error: av_interleaved_write_frame(): Disk quota exceeded", true},
        {"Error: the output file '/out/b.avi' cannot be written: Permission denied", false},
    };
    const QString stopped = QStringLiteral("The disk is full: the batch stops, no further file is started.");
    const QString notStarted =
        QStringLiteral("not converted: the disk is full, the batch stopped before this file");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case starts a new batch on the same driver, so the queue, halts and command lines
        // are cleared. The sources are listed again.
        queue.rows.clear();
        view.halts.clear();
        engine.commandLines.clear();
        source(QStringLiteral("a.mpg"));
        const QString b = source(QStringLiteral("b.mpg")), c3 = source(QStringLiteral("c.mpg")),
                      d = source(QStringLiteral("d.mpg"));
        engine.runs = {goodRun(QStringLiteral("a.mpg")), failingRun(c.line), goodRun(QStringLiteral("c.mpg")),
                       goodRun(QStringLiteral("d.mpg"))};
        ASSERT_TRUE(driver->StartBatch());
        const TBatchReport report = driver->Report();
        EXPECT_TRUE(view.reportHadError);
        EXPECT_EQ(view.reportResult, mrOk);
        // The case that does not stop runs last, after three batches that halted, so four command
        // lines here also show that a new batch starts free of the earlier halt.
        if (!c.stops) {
            EXPECT_EQ(engine.commandLines.size(), 4);
            EXPECT_EQ(view.halts, QStringList());
            EXPECT_EQ(report.halted, QString());
            continue;
        }
        // Only a and b started. The failed b moved behind c and d, which were never reached.
        EXPECT_EQ(engine.commandLines.size(), 2);
        EXPECT_EQ(view.halts, QStringList{stopped});
        EXPECT_EQ(report.halted, stopped);
        EXPECT_EQ(queue.captions(), (QStringList{c3, d, b}));
        // The report lists the failed b first with its engine line, then c and d in list order as
        // not reached, with a shared reason.
        ASSERT_EQ(report.notConverted.size(), 3);
        EXPECT_EQ(report.notConverted[0].source, b);
        EXPECT_EQ(report.notConverted[0].kind, TNotConverted::Kind::Failed);
        EXPECT_EQ(report.notConverted[0].reason, QString::fromLatin1(c.line));
        for (int i : {1, 2}) {
            EXPECT_EQ(report.notConverted[i].source, i == 1 ? c3 : d);
            EXPECT_EQ(report.notConverted[i].kind, TNotConverted::Kind::NotReached);
            EXPECT_EQ(report.notConverted[i].reason, notStarted);
        }
        QCoreApplication::processEvents(); // nothing queued starts a file afterwards
        EXPECT_EQ(engine.commandLines.size(), 2);
    }
}

TEST_F(DriverTest, WhenDoneEndsTheBatchAfterTheCurrentFile) {
    source(QStringLiteral("a.mpg"));
    source(QStringLiteral("b.mpg"));
    const QString c = source(QStringLiteral("c.mpg"));
    engine.runs = {goodRun(QStringLiteral("a.mpg")), goodRun(QStringLiteral("b.mpg")),
                   goodRun(QStringLiteral("c.mpg"))};
    engine.beforeBlock = [&](int run, int block) {
        // Stop-when-done is set during b, the second run. b finishes and is booked, and only c
        // stays listed.
        if (run == 1 && block == 1)
            driver->SetStopWhenDone(true);
    };
    driver->StartBatch();
    EXPECT_EQ(queue.captions(), QStringList{c});
    // Nothing is terminated and the report shows no error, so ending after the current file counts
    // as a normal end.
    EXPECT_EQ(engine.terminations, 0);
    EXPECT_FALSE(view.reportHadError);
    EXPECT_EQ(view.reportResult, mrOk);
}

TEST_F(DriverTest, BatchProgressAndTheFinishedDisplay) {
    // The sizes add up to 400, and the batch percent is weighed by size.
    source(QStringLiteral("a.mpg"), 100);
    source(QStringLiteral("b.mpg"), 100);
    source(QStringLiteral("c.mpg"), 200);
    QStringList batchAtStart;
    // The batch status is read as each run begins. At the start of run 1, a's 100 of 400 are done,
    // which gives 25%; at run 2, 200 of 400 give 50%.
    engine.beforeBlock = [&](int, int block) {
        if (block == 0)
            batchAtStart << view.batchStatus;
    };
    engine.runs = {goodRun(QStringLiteral("a.mpg")), goodRun(QStringLiteral("b.mpg")),
                   goodRun(QStringLiteral("c.mpg"))};
    driver->StartBatch();
    EXPECT_EQ(batchAtStart.value(1), Str(Ids::IDS_ID_BATCH) + QStringLiteral("25%"));
    EXPECT_EQ(batchAtStart.value(2), Str(Ids::IDS_ID_BATCH) + QStringLiteral("50%"));
    EXPECT_EQ(view.caption, QStringLiteral("Encoding finished"));
    EXPECT_EQ(view.filePercent, 100);
    EXPECT_EQ(view.batchPercent, 100);
    EXPECT_EQ(view.stopWhenDoneText, QStringLiteral("Stopping encoding when done with current file..."));
    // The priority is set once for the engine, not once for each of the three files.
    EXPECT_EQ(engine.priorities, QList<TEnginePriority>{TEnginePriority::Normal});
}

TEST_F(DriverTest, EngineStartFailures) {
    source(QStringLiteral("a.mpg"));
    TScriptedRun cannot;
    cannot.failToStart = true;
    engine.runs = {cannot};
    // When the first file's engine cannot start, the batch does not start: no report is made and
    // the failure is shown as a message.
    EXPECT_FALSE(driver->StartBatch());
    EXPECT_FALSE(view.reported);
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Error creating process : 2")});

    // A later file that cannot be started is booked failed and the batch goes on.
    source(QStringLiteral("b.mpg"));
    source(QStringLiteral("c.mpg"));
    // a.mpg is still listed from the failed first try, so the list is a, b, c and the failed start
    // falls on b. A file that fails to start later in the batch is booked failed, with that
    // reason, and the batch goes on.
    engine.runs = {goodRun(QStringLiteral("a.mpg")), cannot, goodRun(QStringLiteral("c.mpg"))};
    EXPECT_TRUE(driver->StartBatch());
    EXPECT_EQ(driver->Run().DoneCount, 2);
    EXPECT_EQ(driver->Run().FailedCount, 1);
    EXPECT_EQ(view.booked.value(1).reason, QStringLiteral("Error creating process : 2"));
}

// The user's agreement to replace an existing output reaches the engine of that file, so that
// options without an overwrite flag (the disc presets) replace it too; a file whose output was not
// there when the user was asked gets no such word.
TEST_F(DriverTest, TheEngineLearnsWhichExistingOutputTheUserAgreedToReplace) {
    source(QStringLiteral("a.mpg"));
    source(QStringLiteral("b.mpg"));
    // An output already exists for a only, so Convert asks the user about replacing a and not
    // about b.
    touch(output(QStringLiteral("a.avi")), "old");
    engine.runs = {goodRun(QStringLiteral("a.mpg")), goodRun(QStringLiteral("b.mpg"))};
    EXPECT_TRUE(driver->Convert());
    // There is one entry per run, in order: a's existing output path, then an empty string for b,
    // which had no output when the user was asked.
    EXPECT_EQ(engine.confirmedReplacements, QStringList({output(QStringLiteral("a.avi")), QString()}));
}

TEST_F(DriverTest, ConvertChecksStopAtTheFirstFailure) {
    // No engine.
    QFile::remove(AppDir + QStringLiteral("avcore.dll"));
    EXPECT_FALSE(driver->Convert());
    EXPECT_EQ(dialogs.shown.value(0).text,
              QStringLiteral("The file \"%1avcore.dll\" couldn't be found.").arg(AppDir));
    EXPECT_EQ(dialogs.shown.value(0).caption, QStringLiteral("Hint"));
    touch(AppDir + QStringLiteral("avcore.dll"), "engine");

    // Empty list.
    EXPECT_FALSE(driver->Convert());
    EXPECT_EQ(dialogs.shown.value(1).text, QStringLiteral("There are no files to encode!"));

    // The list's checks, in order.
    source(QStringLiteral("a.mpg"));
    // The list's check for distinct files fails. checksRun shows that the "differ" check ran
    // before it, and Convert stops there.
    queue.distinct = false;
    EXPECT_FALSE(driver->Convert());
    EXPECT_EQ(queue.checksRun, QStringList({QStringLiteral("differ"), QStringLiteral("distinct")}));
    queue.distinct = true;

    // A missing output folder is created on request.
    const QString folder = dir.filePath(QStringLiteral("new/deep"));
    // The folder is given with surrounding spaces. It is trimmed, since LastOutputOpenDir ends up
    // as the bare path.
    driver->SetSettings({QStringLiteral("  ") + folder + QStringLiteral(" "),
                         QStringLiteral(".avi"),
                         [this] { return profileOptions; },
                         {}});
    // Answers are taken from the queue in order. A "no" leaves the folder uncreated and converts
    // nothing, and the following "yes" creates it and converts.
    dialogs.results.enqueue(mrNo);
    EXPECT_FALSE(driver->Convert());
    EXPECT_FALSE(QDir(folder).exists());
    dialogs.results.enqueue(mrYes);
    engine.runs = {goodRun(QStringLiteral("a.mpg"))};
    EXPECT_TRUE(driver->Convert());
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/a.avi")));
    EXPECT_EQ(options.LastOutputOpenDir, folder);
}

} // namespace
