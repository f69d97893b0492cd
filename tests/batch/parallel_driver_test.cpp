// The batch driver with several files at once, over scripted engines: how many run, that each
// file keeps the rules of the one-at-a-time batch (booked by its own end, source deleted only after
// its own success, failed rows to the end, one output name written by one engine at a time, its
// own script), the stop commands, and the batch progress over every file in flight.
#include "driver_fixture.h"
#include "engine/batch_command.h"
#include "engine/batch_driver.h"
#include "engine_pool.h"
#include "lang/strings.h"
#include "recording_view.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A conversion of ten seconds in six blocks: names and duration, then 2, 4, 6, 8 and 10 seconds.
TScriptedRun goodRun(const QString& name) {
    TScriptedRun run;
    // Block 0 names the input and its ten seconds. Blocks 1 to 5 report 2, 4, 6, 8 and 10 seconds,
    // which makes six blocks.
    run.blocks << ("Input #0, avi, from '/in/" + name + "':\n  Duration: 00:00:10.00, start: 0.0\n").toUtf8();
    for (int s = 2; s <= 10; s += 2)
        run.blocks << QStringLiteral("size= 10kB time=%1.00 bitrate= 1.0kbits/s\n").arg(s).toUtf8();
    return run;
}

TScriptedRun failingRun(const QString& name) {
    TScriptedRun run = goodRun(name);
    // The failure line goes in after the 2-second block, and the progress lines after it still
    // arrive. The driver must book the failure from that line, the exit code and the missing
    // output, not from the progress.
    run.blocks.insert(2, QByteArray("Could not open codec libfoo\n"));
    run.exitCode = 1;
    run.output = TScriptedRun::Output::Missing;
    return run;
}

class ParallelDriverTest : public TDriverFixture {
  protected:
    TScriptedEngine first;
    TScriptedEnginePool pool;

    void SetUp() override {
        // The fixture's own engine is attached to the pool, so its runs count in started and
        // mostRunning, while the factory makes the further engines.
        pool.attach(first);
        SetUpDriver(first);
        driver->SetEngineFactory([this] { return pool.make(); });
        atOnce(3);
    }
    // The fifth settings field is how many files may convert at once.
    void atOnce(int files) {
        driver->SetSettings({dir.filePath(QStringLiteral("out")),
                             QStringLiteral(".avi"),
                             [] { return QStringLiteral("-y -f avi "); },
                             {QStringLiteral(".vob")},
                             files});
    }
    // A source in in/ with a good run scripted for it.
    QString source(const QString& name, int64_t size = 100) {
        // The good run is keyed by file name, so a test can replace pool.runs[name] after listing
        // the source.
        pool.runs.insert(name, goodRun(name));
        return listSource(name, size);
    }
    QStringList outFolder() const {
        // Hidden and system entries are listed too, so a stray partial or temporary file would
        // show. QDir sorts by name by default, so the expectations list names alphabetically.
        return QDir(dir.filePath(QStringLiteral("out")))
            .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};

TEST_F(ParallelDriverTest, ThreeAtOnceConvertEveryFileOnceAndNeverMoreAtATime) {
    for (const char* name : {"a.mpg", "b.mpg", "c.mpg", "d.mpg", "e.mpg"})
        source(QString::fromLatin1(name));
    // With Priority set to 2, each engine is expected to receive High, once.
    options.Priority = 2;
    ASSERT_TRUE(driver->Convert());

    EXPECT_EQ(driver->FilesAtOnce(), 3);
    EXPECT_EQ(view.filesAtOnce, 3);
    // Five files with three at once never had more than three engines running, and they started in
    // list order.
    EXPECT_EQ(pool.mostRunning, 3);
    EXPECT_EQ(pool.started,
              (QStringList{QStringLiteral("a.mpg"), QStringLiteral("b.mpg"), QStringLiteral("c.mpg"),
                           QStringLiteral("d.mpg"), QStringLiteral("e.mpg")}));
    EXPECT_TRUE(queue.rows.isEmpty());
    EXPECT_EQ(driver->Run().DoneCount, 5);
    EXPECT_EQ(outFolder(),
              (QStringList{QStringLiteral("a.avi"), QStringLiteral("b.avi"), QStringLiteral("c.avi"),
                           QStringLiteral("d.avi"), QStringLiteral("e.avi")}));
    // Only three engines serve five files, so a free engine is used again for the next file.
    ASSERT_EQ(pool.engines.size(), 3U);
    for (const TScriptedEngine* engine : pool.engines)
        EXPECT_EQ(engine->priorities, QList<TEnginePriority>{TEnginePriority::High});
    EXPECT_EQ(view.closeResult, mrOk);
    EXPECT_EQ(view.batchPercent, 100);
    EXPECT_FALSE(view.reportHadError);
    EXPECT_FALSE(first.executedInsideEndHandler);
}

TEST_F(ParallelDriverTest, AFailingFileAloneFailsAndGoesToTheEnd) {
    source(QStringLiteral("a.mpg"));
    const QString b = source(QStringLiteral("b.mpg")), c = source(QStringLiteral("c.mpg"));
    source(QStringLiteral("d.mpg"));
    pool.runs[QStringLiteral("b.mpg")] = failingRun(QStringLiteral("b.mpg"));
    pool.runs[QStringLiteral("c.mpg")].failToStart = true;
    // With two at once, b fails mid-run while c cannot start at all.
    atOnce(2);
    ASSERT_TRUE(driver->Convert());

    // c could not start while b still converted: c was booked first.
    EXPECT_EQ(queue.captions(), (QStringList{c, b}));
    EXPECT_EQ(driver->Run().DoneCount, 2);
    EXPECT_EQ(driver->Run().FailedCount, 2);
    EXPECT_EQ(pool.started.size(), 4); // each file once
    EXPECT_EQ(outFolder(), (QStringList{QStringLiteral("a.avi"), QStringLiteral("d.avi")}));
    // With several files at once, each failure line is shown prefixed by its source path.
    EXPECT_TRUE(view.fileErrors.contains(b + QStringLiteral(": Could not open codec libfoo")))
        << view.fileErrors.join(QLatin1Char('|')).toStdString();
    // Failed() lists files in the order they were booked, so c, whose start failed, comes before
    // b, which failed later during its run.
    const QList<TNotConverted> failed = driver->Report().Failed();
    ASSERT_EQ(failed.size(), 2);
    EXPECT_EQ(failed[0].source, c);
    EXPECT_TRUE(failed[0].reason.startsWith(QStringLiteral("Error creating process")))
        << failed[0].reason.toStdString();
    EXPECT_EQ(failed[1].source, b);
    EXPECT_EQ(failed[1].lines, QStringList{QStringLiteral("Could not open codec libfoo")});
    EXPECT_TRUE(view.reportHadError);
    EXPECT_EQ(view.reportResult, mrOk);
}

// With several files at once, a file failing because the disk is full lets the files in flight
// end as they will (here they convert) and starts no other.
TEST_F(ParallelDriverTest, AFullDiskLetsTheFilesInFlightEndAndStartsNoOther) {
    for (const char* name : {"a.mpg", "b.mpg", "c.mpg", "d.mpg", "e.mpg", "f.mpg"})
        source(QString::fromLatin1(name));
    // b fails at its second second, while a and c are still in flight.
    TScriptedRun full = goodRun(QStringLiteral("b.mpg"));
    // Blocks 0 and 1 are kept: the input and 2 s. The disk-full line follows, so b fails while a
    // and c are still at their early blocks.
    full.blocks = full.blocks.mid(0, 2);
    full.blocks << QByteArray("Error: the disk is full; 'b.avi' could not be written completely\n");
    full.exitCode = 1;
    full.output = TScriptedRun::Output::Missing;
    pool.runs[QStringLiteral("b.mpg")] = full;
    ASSERT_TRUE(driver->Convert());

    // Three places were in use when b failed, and no fourth file started. a and c were left to
    // finish and converted.
    EXPECT_EQ(pool.started,
              (QStringList{QStringLiteral("a.mpg"), QStringLiteral("b.mpg"), QStringLiteral("c.mpg")}));
    EXPECT_EQ(outFolder(), (QStringList{QStringLiteral("a.avi"), QStringLiteral("c.avi")}));
    EXPECT_EQ(view.halts.size(), 1);
    const TBatchReport report = driver->Report();
    EXPECT_EQ(report.converted, 2);
    // The failed b comes first. d, e and f follow as not converted, with a reason that names the
    // full disk.
    ASSERT_EQ(report.notConverted.size(), 4);
    EXPECT_EQ(report.notConverted[0].kind, TNotConverted::Kind::Failed);
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(report.notConverted[i].reason.contains(QStringLiteral("the disk is full")))
            << report.notConverted[i].reason.toStdString();
    EXPECT_EQ(view.closeResult, mrOk);
}

TEST_F(ParallelDriverTest, ASourceIsDeletedOnlyAfterItsOwnFileConverted) {
    const QString a = source(QStringLiteral("a.mpg")), b = source(QStringLiteral("b.mpg")),
                  c = source(QStringLiteral("c.mpg")), d = source(QStringLiteral("d.mpg"));
    pool.runs[QStringLiteral("c.mpg")] = failingRun(QStringLiteral("c.mpg"));
    options.DeleteFileAfterProcessing = true;
    // Whenever any engine works, every source being converted is still there.
    int looks = 0;
    // The hook runs before every block of any engine and checks the source of every file then in
    // flight, so a source deleted by another file's success would show up.
    pool.beforeBlock = [&](const QString&, int) {
        for (const QString& name : std::as_const(pool.running)) {
            ++looks;
            EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("in/") + name))) << name.toStdString();
        }
    };
    ASSERT_TRUE(driver->Convert());

    // The lower bound shows that the check really ran across many blocks and did not pass without
    // looking.
    EXPECT_GT(looks, 12);
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_FALSE(QFile::exists(b));
    EXPECT_TRUE(QFile::exists(c));
    EXPECT_FALSE(QFile::exists(d));
}

TEST_F(ParallelDriverTest, StopNowStopsEveryEngineAndLeavesNoOutput) {
    for (const char* name : {"a.mpg", "b.mpg", "c.mpg", "d.mpg", "e.mpg"})
        source(QString::fromLatin1(name));
    const QStringList before = queue.captions();
    pool.beforeBlock = [&](const QString& source, int block) {
        // At c's block 2, a, b and c are all in flight, which is why three engines are terminated.
        if (source == QStringLiteral("c.mpg") && block == 2)
            driver->StopNow();
    };
    ASSERT_TRUE(driver->Convert());

    EXPECT_EQ(view.closeResult, mrCancel);
    EXPECT_EQ(view.reportResult, mrCancel);
    int terminations = 0;
    for (const TScriptedEngine* engine : pool.engines)
        terminations += engine->terminations;
    EXPECT_EQ(terminations, 3);
    // Nothing is booked, the list is as before and no output is left, not even a partial one from
    // the three stopped files.
    EXPECT_TRUE(view.booked.isEmpty());
    EXPECT_EQ(queue.captions(), before);
    EXPECT_TRUE(outFolder().isEmpty()) << outFolder().join(QLatin1Char(' ')).toStdString();
    const TBatchReport report = driver->Report();
    ASSERT_EQ(report.notConverted.size(), 5);
    for (const TNotConverted& file : report.notConverted) {
        EXPECT_EQ(file.kind, TNotConverted::Kind::NotReached);
        EXPECT_EQ(file.reason, QStringLiteral("stopped before it was converted"));
    }
}

TEST_F(ParallelDriverTest, WhenDoneLetsTheFilesInFlightFinishAndStartsNoOther) {
    for (const char* name : {"a.mpg", "b.mpg", "c.mpg", "d.mpg"})
        source(QString::fromLatin1(name));
    atOnce(2);
    pool.beforeBlock = [&](const QString& source, int block) {
        // Stop-when-done is set during b while a and b are running. Both finish and are booked,
        // and c and d stay listed.
        if (source == QStringLiteral("b.mpg") && block == 1)
            driver->SetStopWhenDone(true);
    };
    ASSERT_TRUE(driver->Convert());

    EXPECT_EQ(pool.started, (QStringList{QStringLiteral("a.mpg"), QStringLiteral("b.mpg")}));
    ASSERT_EQ(view.booked.size(), 2);
    EXPECT_TRUE(view.booked[0].converted);
    EXPECT_TRUE(view.booked[1].converted);
    EXPECT_EQ(queue.rows.size(), 2);
    EXPECT_EQ(view.closeResult, mrOk);
}

TEST_F(ParallelDriverTest, AWithdrawnWhenDoneStartsTheFreePlacesAgain) {
    for (const char* name : {"a.mpg", "b.mpg", "c.mpg", "d.mpg"})
        source(QString::fromLatin1(name));
    // Only the input and 2-second blocks are kept for a, so a ends while b still has blocks to go.
    pool.runs[QStringLiteral("a.mpg")].blocks.resize(2); // a ends while b still converts
    atOnce(2);
    pool.beforeBlock = [&](const QString& source, int block) {
        if (source == QStringLiteral("a.mpg") && block == 1)
            driver->SetStopWhenDone(true);
        // a's place stayed empty after a ended, because stop-when-done was set. Withdrawing it at
        // b's block 4 lets c start before b's next block.
        if (source == QStringLiteral("b.mpg") && block == 4) {
            EXPECT_EQ(pool.running, QSet<QString>{QStringLiteral("b.mpg")}); // a's place stayed free
            driver->SetStopWhenDone(false);
        }
        if (source == QStringLiteral("b.mpg") && block == 5) { // c took the free place at once
            EXPECT_EQ(pool.running, (QSet<QString>{QStringLiteral("b.mpg"), QStringLiteral("c.mpg")}));
        }
    };
    ASSERT_TRUE(driver->Convert());

    EXPECT_EQ(pool.started.size(), 4);
    EXPECT_TRUE(queue.rows.isEmpty());
    EXPECT_EQ(view.closeResult, mrOk);
}

TEST_F(ParallelDriverTest, TwoFilesOfOneOutputNameNeverConvertAtOnce) {
    // The list's check would refuse such a batch; the driver keeps the rule on its own too.
    source(QStringLiteral("a.mpg"));
    source(QStringLiteral("a.mkv"));
    source(QStringLiteral("c.mpg"));
    pool.beforeBlock = [&](const QString&, int) {
        EXPECT_FALSE(pool.running.contains(QStringLiteral("a.mpg")) &&
                     pool.running.contains(QStringLiteral("a.mkv")));
    };
    ASSERT_TRUE(driver->Convert());

    // a.mkv waits until a.mpg has ended while c.mpg takes the free place, so at most two of the
    // three places are used.
    EXPECT_EQ(pool.started,
              (QStringList{QStringLiteral("a.mpg"), QStringLiteral("c.mpg"), QStringLiteral("a.mkv")}));
    EXPECT_EQ(driver->Run().DoneCount, 3);
    EXPECT_EQ(pool.mostRunning, 2);
}

TEST_F(ParallelDriverTest, EachFileHasItsOwnScriptWhileTheyConvertTogether) {
    touch(AvsTemplateFileName(), "DirectShowSource(\"<%InputFile%>\")\n");
    const QString a = source(QStringLiteral("a.vob")), b = source(QStringLiteral("b.vob"));
    // The engines name their scripts, not the sources: every run gets the same script.
    TScriptedRun run = goodRun(QStringLiteral("x.vob"));
    // Every engine gets the same run whatever its command line, so the input lines name no source,
    // and only the scripts tell the files apart.
    first.runFor = [run](const QString&) { return run; };
    // This factory bypasses pool.make and pool.runs but still records each engine in pool.engines
    // for the hook below.
    driver->SetEngineFactory([&] {
        auto engine = std::make_unique<TScriptedEngine>();
        engine->runFor = [run](const QString&) { return run; };
        pool.engines.push_back(engine.get());
        return engine;
    });
    QMap<QString, QByteArray> seen; // source -> its script while both run
    // At block 1 of the first engine, both files are converting. Each engine's script is read and
    // filed under its output path.
    first.beforeBlock = [&](int, int block) {
        if (block != 1)
            return;
        for (const TScriptedEngine* engine : pool.engines) {
            QFile script(SplitCommandLine(engine->GetCommandLine()).value(4));
            if (script.open(QIODevice::ReadOnly))
                seen.insert(TScriptedEngine::outputOf(engine->GetCommandLine()), script.readAll());
        }
    };
    ASSERT_TRUE(driver->Convert());

    EXPECT_EQ(seen.value(output(QStringLiteral("a.avi"))), ("DirectShowSource(\"" + a + "\")\r\n").toUtf8());
    EXPECT_EQ(seen.value(output(QStringLiteral("b.avi"))), ("DirectShowSource(\"" + b + "\")\r\n").toUtf8());
    // No script is left once the batch has ended.
    EXPECT_TRUE(QDir(LangsDir).entryList({QStringLiteral("DirectShow-*")}).isEmpty());
}

TEST_F(ParallelDriverTest, TheBatchProgressCountsEveryFileInFlight) {
    // The sizes add up to 800 bytes, and each file's share of the batch is weighed by its size.
    source(QStringLiteral("a.mpg"), 100);
    source(QStringLiteral("b.mpg"), 300);
    source(QStringLiteral("c.mpg"), 400);
    atOnce(2);
    for (const char* name : {"a.mpg", "b.mpg"}) {
        TScriptedRun& run = pool.runs[QString::fromLatin1(name)];
        // The first engine starts a step ahead of the second: both stay at 5 s for three blocks.
        for (int block = 2; block <= 4; ++block)
            run.blocks[block] = QByteArray("size= 10kB time=5.00 bitrate= 1.0kbits/s\n");
    }
    bool looked = false;
    pool.beforeBlock = [&](const QString& source, int block) {
        if (source == QStringLiteral("a.mpg") && block == 2)
            clock.advance(10000);
        if (source != QStringLiteral("b.mpg") || block != 3)
            return;
        // a and b at half each: 50 + 150 of 800 bytes, done in ten seconds.
        looked = true;
        EXPECT_EQ(view.batchStatus, QStringLiteral("Batch=25%"));
        // At 25% after ten seconds, the estimate is 10 / 0.25 = 40 seconds, which leaves 30 to go.
        EXPECT_EQ(view.batchEstimated, QStringLiteral("0:00:40"));
        EXPECT_EQ(view.batchRemaining, QStringLiteral("0:00:30"));
        EXPECT_EQ(view.batchElapsed, QStringLiteral("0:00:10"));
        EXPECT_EQ(view.trayHint, QStringLiteral("25% - Encoding in progress"));
        ASSERT_EQ(view.rows.size(), 2);
        EXPECT_EQ(view.rows[0].working, QStringLiteral("Working on file 1 of 3: a.mpg"));
        EXPECT_EQ(view.rows[0].status, QStringLiteral("Status= 50%"));
        EXPECT_EQ(view.rows[0].percent, 50);
        // a is at half after ten seconds, so its own estimate leaves another ten.
        EXPECT_EQ(view.rows[0].remaining, QStringLiteral("0:00:10"));
        EXPECT_EQ(view.rows[1].working, QStringLiteral("Working on file 2 of 3: b.mpg"));
        EXPECT_EQ(view.rows[1].percent, 50);
    };
    ASSERT_TRUE(driver->Convert());

    EXPECT_TRUE(looked);
    // The one-at-a-time displays of the current file are left alone.
    EXPECT_EQ(view.fileStatusWrites, 0);
    EXPECT_TRUE(view.working.isEmpty());
    EXPECT_EQ(view.batchPercent, 100);
}

TEST_F(ParallelDriverTest, WithoutFurtherEnginesTheBatchConvertsOneFileAtATime) {
    source(QStringLiteral("a.mpg"));
    source(QStringLiteral("b.mpg"));
    // This driver has no engine factory, so it has only the fixture's one engine.
    TBatchDriver single(queue, first, view, clock, options);
    single.SetSettings(driver->Settings()); // three at once asked for
    ASSERT_TRUE(single.Convert());

    EXPECT_EQ(single.FilesAtOnce(), 1);
    EXPECT_EQ(view.filesAtOnce, 1);
    // Three at once were asked for, yet with one engine the files run one at a time through the
    // single-file display rather than rows.
    EXPECT_EQ(pool.mostRunning, 1);
    EXPECT_TRUE(view.rows.isEmpty());
    EXPECT_EQ(view.working, QStringLiteral("Working on file 2 of 2: b.mpg"));
    EXPECT_TRUE(queue.rows.isEmpty());
}

TEST_F(ParallelDriverTest, NeverMorePlacesThanFiles) {
    source(QStringLiteral("a.mpg"));
    source(QStringLiteral("b.mpg"));
    // Sixteen places are asked for two files, so only two places are used and only two engines are
    // made.
    atOnce(16);
    ASSERT_TRUE(driver->Convert());
    EXPECT_EQ(driver->FilesAtOnce(), 2);
    EXPECT_EQ(pool.engines.size(), 2U);
}

} // namespace
