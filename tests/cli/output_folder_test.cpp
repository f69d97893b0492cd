// varid-convert's output folder: one that cannot be written stops the batch before anything
// starts, with one message in the language chosen that names it; a batch that converts nothing
// leaves no folder behind.
#include "cli_fixture.h"
#include "support/read_only_mount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class OutputFolderTest : public TCliFixture {
  protected:
    // The engine replaced by a script that only leaves a mark: any engine started shows.
    void MarkingEngine() {
        const QString engine = prog.file(QStringLiteral("avcore.dll"));
        QFile::remove(engine);
        ASSERT_TRUE(prog.writeFile(QStringLiteral("avcore.dll"), "#!/bin/sh\ntouch \"$0.started\"\n"));
        ASSERT_TRUE(QFile::setPermissions(engine, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    bool EngineStarted() const { return QFileInfo::exists(prog.file(QStringLiteral("avcore.dll.started"))); }
};

// On a read-only drive (root is refused there too), whether the folder exists or would be made
// there: one message naming the folder, in the language chosen, exit status 1, and no engine.
TEST_F(OutputFolderTest, AFolderThatCannotBeWrittenStopsBeforeAnyEngineStarts) {
    const TReadOnlyMount drive(work.filePath(QStringLiteral("ro")));
    if (!drive.mounted())
        GTEST_SKIP() << drive.why().toStdString();
    MarkingEngine();
    struct Case {
        const char* language;
        QString output;
        QString says; // the message up to the folder's name and after it
        QString after;
    };
    const Case cases[] = {
        {"English.ini", drive.path(), QStringLiteral("The output folder \""),
         QStringLiteral("\" is on a read-only drive")},
        {"German.ini", drive.path() + QStringLiteral("/neu"), QStringLiteral("Der Ausgabeordner „"),
         QStringLiteral("“ liegt auf einem schreibgeschützten Laufwerk")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const TCliResult r =
            convert({QStringLiteral("--language"), QLatin1String(c.language), QStringLiteral("--format=WAV"),
                     QStringLiteral("--output"), c.output, media + QStringLiteral("viper.mp3")});
        EXPECT_EQ(r.exitCode, 1);
        const QString message = c.says + c.output + c.after;
        EXPECT_EQ(r.err.count(message), 1) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("Read-only file system"))) << r.err.toStdString();
        EXPECT_FALSE(EngineStarted());
    }
}

// Only missing or refused sources: no output folder is made.
TEST_F(OutputFolderTest, ABatchThatConvertsNothingCreatesNoFolder) {
    ASSERT_TRUE(prog.writeFile(QStringLiteral("notes.txt"), "not media"));
    const TCliResult r =
        convert({QStringLiteral("--format=WAV"), QStringLiteral("--output"), QStringLiteral("out/deeper"),
                 work.filePath(QStringLiteral("missing.mp3")), prog.file(QStringLiteral("notes.txt"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(QFileInfo::exists(work.filePath(QStringLiteral("out")))) << r.err.toStdString();
    // With a source to convert the folder is made, the parents with it.
    const TCliResult made = convert({QStringLiteral("--format=WAV"), QStringLiteral("--output"),
                                     QStringLiteral("out/deeper"), media + QStringLiteral("viper.mp3")});
    EXPECT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_GT(sizeOf(work.filePath(QStringLiteral("out/deeper/viper.wav"))), 1000);
}

} // namespace
