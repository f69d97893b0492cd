// The source list kept on disk: its file format, what happens to a file that cannot be read, the
// writer thread, and the keeper that follows the window's list and its batches.
#include "sources/kept_list.h"
#include "sources/list_keeper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TKeptEntry Entry(const QString& source, TRowState state, const QString& detail = QString()) {
    TKeptEntry entry;
    entry.source = source;
    entry.state = state;
    entry.detail = detail;
    entry.item = NewFileItem(source);
    entry.item.FileSize = QStringLiteral("1234");
    entry.item.Format = QStringLiteral("Matroska");
    entry.item.Width = QStringLiteral("320");
    entry.item.SamplingRate = QStringLiteral("48000");
    return entry;
}

TKeptList Sample() {
    TKeptList list;
    list.choice = {16, QStringLiteral("Default\tlike"), QStringLiteral("/out/fold\\er")};
    list.entries.push_back(
        Entry(QStringLiteral("/m/done.mkv"), TRowState::Done, QStringLiteral("/out/done.mkv")));
    list.entries.push_back(Entry(QStringLiteral("/m/with\ttab\nand line\r.mkv"), TRowState::Converting));
    list.entries.push_back(Entry(QStringLiteral("/m/failed \\n.mp4"), TRowState::Failed,
                                 QStringLiteral("Error: no streams\nat all")));
    list.entries.push_back(Entry(QStringLiteral("/m/Grüße ☃.wav"), TRowState::Waiting));
    list.entries.push_back(Entry(QStringLiteral("file:///m/caf%E9.ogg"), TRowState::Waiting));
    return list;
}

void ExpectSame(const TKeptList& a, const TKeptList& b) {
    EXPECT_EQ(a.endedNormally, b.endedNormally);
    EXPECT_EQ(a.choice, b.choice);
    ASSERT_EQ(a.entries.size(), b.entries.size());
    for (size_t i = 0; i < a.entries.size(); ++i) {
        const TKeptEntry& x = a.entries[i];
        const TKeptEntry& y = b.entries[i];
        EXPECT_EQ(x.source, y.source) << i;
        EXPECT_EQ(x.state, y.state) << i;
        EXPECT_EQ(x.detail, y.detail) << i;
        EXPECT_EQ(x.item.FullPath(), y.item.FullPath()) << i;
        EXPECT_EQ(x.item.FileSize, y.item.FileSize) << i;
        EXPECT_EQ(x.item.Format, y.item.Format) << i;
        EXPECT_EQ(x.item.Width, y.item.Width) << i;
        EXPECT_EQ(x.item.SamplingRate, y.item.SamplingRate) << i;
    }
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// Every state, the choice and the end mark come back, also from names with tabs, line breaks,
// backslashes and letters beyond ASCII; the file is written as options.ini is (no temporary left).
TEST(KeptList, RoundTripThroughTheFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sourcelist.txt"));
    for (const bool ended : {false, true}) {
        TKeptList list = Sample();
        list.endedNormally = ended;
        ASSERT_TRUE(SaveKeptList(file, list));
        const TKeptListLoad load = LoadKeptList(file);
        EXPECT_TRUE(load.problem.isEmpty()) << load.problem.toStdString();
        EXPECT_TRUE(load.setAsidePath.isEmpty());
        ExpectSame(load.list, list);
        EXPECT_EQ(load.list.NotConverted(), 4);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("sourcelist.txt")});
    // No file: an empty list and nothing to say.
    const TKeptListLoad none = LoadKeptList(dir.filePath(QStringLiteral("none.txt")));
    EXPECT_TRUE(none.list.entries.empty());
    EXPECT_TRUE(none.problem.isEmpty());
    EXPECT_TRUE(none.setAsidePath.isEmpty());
}

// A file that is not a whole kept list of this version is never taken in part: it is set aside
// under another name with its bytes as they were, the list comes back empty, and the reason is
// given.
TEST(KeptList, AnUnreadableFileIsSetAsideNotTakenInPart) {
    const QByteArray good = EncodeKeptList(Sample());
    QByteArray flipped = good;
    flipped[good.indexOf("done.mkv")] = 'D';
    QByteArray otherVersion = good;
    otherVersion.replace("VaridSourceList\t1\n", "VaridSourceList\t2\n");
    const struct {
        const char* name;
        QByteArray data;
        const char* problem;
    } cases[] = {
        {"empty", QByteArray(), "empty"},
        {"garbage", QByteArray("\x00\x01\xff binary\n", 11), "not a source list"},
        {"options.ini", "[VideoConvertoptions]\nOutputFormat=1\n", "not a source list"},
        {"cut in a line", good.left(good.size() / 2), "cut off"},
        {"cut at a line", good.left(good.indexOf("file\t", good.indexOf("file\t") + 1)), "cut off"},
        {"end line lost", good.left(good.lastIndexOf("end\t")), "cut off"},
        {"one byte changed", flipped, "changed or damaged"},
        {"another version", otherVersion, "version 2"},
        {"a line appended", good + "file\tW\t/x\n", "cut off"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("sourcelist.txt"));
        ASSERT_TRUE(WriteAll(file, c.data));
        const TKeptListLoad load = LoadKeptList(file);
        EXPECT_TRUE(load.list.entries.empty()) << c.name;
        EXPECT_TRUE(load.problem.contains(QLatin1String(c.problem)))
            << c.name << ": " << load.problem.toStdString();
        EXPECT_FALSE(QFile::exists(file)) << c.name;
        ASSERT_TRUE(load.setAsidePath.startsWith(file + QStringLiteral(".unreadable-"))) << c.name;
        EXPECT_EQ(ReadAll(load.setAsidePath), c.data) << c.name;
        // A second unreadable file in the same second does not replace the first one set aside.
        ASSERT_TRUE(WriteAll(file, c.data));
        const TKeptListLoad again = LoadKeptList(file);
        EXPECT_NE(again.setAsidePath, load.setAsidePath) << c.name;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << c.name;
    }
}

// Ten thousand files come back whole and in order, also when written by the writer's thread, which
// writes only the newest of the lists handed to it while it was busy.
TEST(KeptList, TenThousandEntriesThroughTheWriter) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sourcelist.txt"));
    TKeptList list;
    list.choice = {0, QStringLiteral("Default"), QStringLiteral("/out")};
    for (int i = 0; i < 10000; ++i)
        list.entries.push_back(Entry(QStringLiteral("/media/clip %1.mkv").arg(i, 5, 10, QLatin1Char('0')),
                                     i < 3000 ? TRowState::Done : TRowState::Waiting,
                                     i < 3000 ? QStringLiteral("/out/clip %1.avi").arg(i) : QString()));
    {
        TKeptListWriter writer(file);
        for (int round = 0; round < 5; ++round) {
            list.entries[0].detail = QStringLiteral("/out/round %1.avi").arg(round);
            writer.Submit(list);
        }
        EXPECT_TRUE(writer.Flush());
        EXPECT_GE(writer.Written(), 1);
        EXPECT_LE(writer.Written(), 5);
    }
    const TKeptListLoad load = LoadKeptList(file);
    ASSERT_TRUE(load.problem.isEmpty()) << load.problem.toStdString();
    ExpectSame(load.list, list);
    EXPECT_EQ(load.list.entries[0].detail, QStringLiteral("/out/round 4.avi"));
    EXPECT_EQ(load.list.NotConverted(), 7000);
}

TSourceRow Row(const QString& path) {
    TSourceRow row;
    row.Caption = path;
    row.Item = NewFileItem(path);
    row.Item.FileSize = QStringLiteral("10");
    return row;
}

class KeeperTest : public ::testing::Test {
  protected:
    QStringList States(const TKeptList& kept) {
        QStringList out;
        for (const TKeptEntry& e : kept.entries)
            out << QStringLiteral("%1:%2:%3")
                       .arg(QFileInfo(e.source).fileName())
                       .arg("WCDF"[int(e.state)])
                       .arg(e.detail);
        return out;
    }
    TKeptList OnDisk() { return LoadKeptList(file).list; }

    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("sourcelist.txt"));
    TSourceList list;
};

// The list on disk follows the list: adds, moves, a batch's states (a converted file, gone from
// the list, stays in the kept list marked done with its output until the batch ends), removals and
// clearing. Many changes in a row make one save.
TEST_F(KeeperTest, TheFileFollowsTheListAndItsBatch) {
    TListKeeper keeper(list, file);
    QSignalSpy saving(&keeper, &TListKeeper::saving);
    list.AppendRows({Row(QStringLiteral("/m/a.mkv")), Row(QStringLiteral("/m/b.mkv")),
                     Row(QStringLiteral("/m/c.mkv")), Row(QStringLiteral("/m/d.mkv"))});
    list.MoveRow(3, 0); // d a b c
    ASSERT_TRUE(saving.wait(5000));
    EXPECT_EQ(saving.count(), 1);
    ASSERT_TRUE(keeper.SaveNow());
    EXPECT_EQ(States(OnDisk()), (QStringList{"d.mkv:W:", "a.mkv:W:", "b.mkv:W:", "c.mkv:W:"}));
    EXPECT_EQ(OnDisk().choice.formatIndex, -1);

    const TKeptChoice choice{3, QStringLiteral("Default"), QStringLiteral("/out")};
    keeper.BatchStarting(choice);
    keeper.FileStarted(QStringLiteral("/m/d.mkv"));
    list.RemoveSourceRow(QStringLiteral("/m/d.mkv")); // as the driver does with a converted file
    keeper.FileBooked(QStringLiteral("/m/d.mkv"), true, QStringLiteral("/out/d.mpg"), QString());
    keeper.FileStarted(QStringLiteral("/m/a.mkv"));
    list.MoveSourceRowToEnd(QStringLiteral("/m/a.mkv"));
    keeper.FileBooked(QStringLiteral("/m/a.mkv"), false, QStringLiteral("/out/a.mpg"),
                      QStringLiteral("no streams"));
    keeper.FileStarted(QStringLiteral("/m/b.mkv"));
    ASSERT_TRUE(keeper.SaveNow());
    const TKeptList during = OnDisk();
    EXPECT_FALSE(during.endedNormally);
    EXPECT_EQ(during.choice, choice);
    EXPECT_EQ(States(during),
              (QStringList{"d.mkv:D:/out/d.mpg", "b.mkv:C:", "c.mkv:W:", "a.mkv:F:no streams"}));
    EXPECT_EQ(during.entries[0].item.FileSize, QStringLiteral("10")) << "the done file keeps its facts";

    // Stopped: the cut-off file waits again; the converted one has left the list for good.
    keeper.BatchEnded();
    ASSERT_TRUE(keeper.SaveNow());
    EXPECT_EQ(States(OnDisk()), (QStringList{"b.mkv:W:", "c.mkv:W:", "a.mkv:F:no streams"}));

    list.SelectSourceRow(0);
    list.DeleteSelectedRows();
    ASSERT_TRUE(keeper.SaveNow());
    EXPECT_EQ(States(OnDisk()), (QStringList{"c.mkv:W:", "a.mkv:F:no streams"}));
    list.Clear();
    ASSERT_TRUE(keeper.EndNormally());
    EXPECT_TRUE(OnDisk().endedNormally);
    EXPECT_TRUE(OnDisk().entries.empty());
}

// A kept list put back: done files with the done mark and their output, failed ones with the error
// mark and their reason, a file cut off while converting waiting again, the order as it was; a
// path already listed is not listed twice. The choice of its batch comes back with it.
TEST_F(KeeperTest, RestorePutsTheRowsBackWithTheirMarks) {
    TKeptList kept = Sample();
    kept.entries.pop_back(); // the file: URL names a file that is not here
    list.AppendRows({Row(QStringLiteral("/m/Grüße ☃.wav"))});
    TListKeeper keeper(list, file);
    const QStringList restored = keeper.Restore(kept);
    EXPECT_EQ(restored.size(), 3);
    ASSERT_EQ(list.Count(), 4);
    const struct {
        int row;
        TRowState state;
        int image;
        const char* detail;
    } expected[] = {
        {1, TRowState::Done, 2, "/out/done.mkv"},
        {2, TRowState::Waiting, 0, ""},
        {3, TRowState::Failed, 1, "Error: no streams\nat all"},
    };
    for (const auto& e : expected) {
        const TSourceRow& row = list.Row(e.row);
        EXPECT_EQ(row.Caption, kept.entries[size_t(e.row - 1)].source);
        EXPECT_EQ(row.State, e.state) << e.row;
        EXPECT_EQ(row.ImageIndex, e.image) << e.row;
        EXPECT_EQ(row.Detail, QString::fromUtf8(e.detail)) << e.row;
        EXPECT_EQ(row.Item.FullPath(), row.Caption);
        EXPECT_EQ(row.Item.Format, QStringLiteral("Matroska"));
    }
    EXPECT_EQ(keeper.Choice(), kept.choice);
}

} // namespace
