// The command line's batch plan: one file's problem stops only that file. Each source that cannot
// be converted as given is skipped and named with why; every other source converts.
#include "batch/batch_setup.h"
#include "lang/strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CommandLinePlanTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;

    void SetUp() override {
        ResetStringTable();
        ASSERT_TRUE(dir.isValid());
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    QString make(const QString& name) {
        const QString file = path(name);
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("data");
        return file;
    }
    // Every source to out/ with its extension replaced by .mp3, as the batch names outputs.
    QString outputOf(const QString& source) const {
        return path(QStringLiteral("out/") + QFileInfo(source).completeBaseName() + QStringLiteral(".mp3"));
    }
    static QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }
};

TEST_F(CommandLinePlanTest, EachProblemSkipsOnlyItsOwnFilesAndNamesEveryOneOfThem) {
    // Three sources of one output name, and a pair of another; one output there already, one a
    // link that points nowhere; a source that is its own output, and one whose output name is a
    // link to it.
    const QString clipA = make(QStringLiteral("a/clip.wav")), clipB = make(QStringLiteral("b/clip.wav")),
                  clipC = make(QStringLiteral("c/clip.ogg"));
    const QString songFlac = make(QStringLiteral("song.flac")), songMp3 = make(QStringLiteral("song.mp3"));
    const QString good = make(QStringLiteral("good.wav"));
    const QString kept = make(QStringLiteral("kept.wav"));
    make(QStringLiteral("out/kept.mp3"));
    const QString dangling = make(QStringLiteral("dangling.wav"));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("nowhere")), outputOf(dangling)));
    const QString self = make(QStringLiteral("out/self.mp3"));
    const QString linked = make(QStringLiteral("linked.wav"));
    ASSERT_TRUE(QFile::link(linked, outputOf(linked)));
    const QStringList sources = {clipA, songFlac, good, clipB, kept, dangling, self, songMp3, linked, clipC};

    const QString sameOutput =
        QStringLiteral("not converted: it and %1 would be converted to the same output file \"%2\"");
    const QString isSource = QStringLiteral("not converted: its output file \"%1\" is the source itself");
    const QString exists =
        QStringLiteral("not converted: the output file \"%1\" exists (give --overwrite to replace it)");
    for (const bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite ? "--overwrite" : "without --overwrite");
        const TCommandLinePlan plan = PlanCommandLineBatch(
            sources, [this](const QString& s) { return outputOf(s); }, overwrite);

        QStringList expected = {
            clipA + QLatin1Char('|') +
                sameOutput.arg(quoted(clipB) + QStringLiteral(", ") + quoted(clipC), outputOf(clipA)),
            songFlac + QLatin1Char('|') + sameOutput.arg(quoted(songMp3), outputOf(songFlac)),
            clipB + QLatin1Char('|') +
                sameOutput.arg(quoted(clipA) + QStringLiteral(", ") + quoted(clipC), outputOf(clipB)),
        };
        if (!overwrite)
            expected << kept + QLatin1Char('|') + exists.arg(outputOf(kept))
                     << dangling + QLatin1Char('|') + exists.arg(outputOf(dangling));
        expected << self + QLatin1Char('|') + isSource.arg(self)
                 << songMp3 + QLatin1Char('|') + sameOutput.arg(quoted(songFlac), outputOf(songMp3))
                 << linked + QLatin1Char('|') + isSource.arg(outputOf(linked))
                 << clipC + QLatin1Char('|') +
                        sameOutput.arg(quoted(clipA) + QStringLiteral(", ") + quoted(clipB), outputOf(clipC));
        QStringList skipped;
        for (const TNotConverted& file : plan.skipped) {
            skipped << file.source + QLatin1Char('|') + file.reason;
            EXPECT_EQ(file.lines, QStringList{file.reason});
        }
        EXPECT_EQ(skipped, expected);
        EXPECT_EQ(plan.convert, overwrite ? (QStringList{good, kept, dangling}) : QStringList{good});
        EXPECT_EQ(plan.outputExists, !overwrite);
    }
}

} // namespace
