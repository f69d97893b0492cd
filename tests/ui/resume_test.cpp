// The list kept on disk, seen from the main window: after an interruption the list comes back with
// the bar that offers to resume it; Resume converts the rest through the real engine with the
// choice of the interrupted batch, never a done file again; Discard drops what came back; a
// normal end starts empty; an unreadable kept list is set aside with a note.
#include "app/inifile.h"
#include "main_fixture.h"
#include "sources/kept_list.h"
#include "ui/main/sourcelistview.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <sys/stat.h>

namespace {

class ResumeTest : public MainFixture {
  protected:
    // A kept list as a program killed during a batch leaves it.
    void KeepList(const std::vector<std::tuple<QString, TRowState, QString>>& rows, const TKeptChoice& choice,
                  bool ended = false) {
        TKeptList kept;
        kept.endedNormally = ended;
        kept.choice = choice;
        for (const auto& [path, state, detail] : rows) {
            TKeptEntry entry;
            entry.source = path;
            entry.state = state;
            entry.detail = detail;
            entry.item = NewFileItem(path);
            entry.item.FileSize = QString::number(QFileInfo(path).size());
            kept.entries.push_back(entry);
        }
        ASSERT_TRUE(SaveKeptList(SourceListFileName, kept));
    }
    QFrame* Bar() { return Child<QFrame>("pnlResume"); }
    QPushButton* Button(const char* name) { return Child<QPushButton>(name); }
    QStringList Rows() { return Main().SourceList().Captions(); }
};

struct Stamp {
    ino_t inode = 0;
    timespec mtime{};
};
Stamp StampOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return {st.st_ino, st.st_mtim};
}

// The channel count and sample rate of a WAV file's format chunk.
std::pair<int, int> WavFormat(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = f.read(4096);
    const qsizetype fmt = head.indexOf("fmt ");
    if (!head.startsWith("RIFF") || fmt < 0 || head.size() < fmt + 16)
        return {};
    const auto u16 = [&](qsizetype at) { return uchar(head[at]) | uchar(head[at + 1]) << 8; };
    return {u16(fmt + 10), u16(fmt + 12) | u16(fmt + 14) << 16};
}

TEST_F(ResumeTest, AnInterruptedListComesBackAndResumeConvertsTheRestWithItsChoice) {
    ASSERT_TRUE(folder.copyEngine());
    const QString out = folder.file(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    // The choice stored now differs from the interrupted batch's: Resume takes the batch's.
    ASSERT_TRUE(folder.writeFile(QStringLiteral("options.ini"),
                                 "[VideoConvertoptions]\nOutputFormat=0\nLastOutputOpenDir=" +
                                     folder.file(QStringLiteral("elsewhere")).toUtf8() + "\n"));
    const QString a = Media(QStringLiteral("a.ogg"), QStringLiteral("viper.ogg"));
    const QString b = Media(QStringLiteral("b.ogg"), QStringLiteral("viper.ogg"));
    const QString c = Media(QStringLiteral("c.ogg"), QStringLiteral("viper.ogg"));
    const QString d = Media(QStringLiteral("d.ogg"), QStringLiteral("viper.ogg"));
    const QString e = Media(QStringLiteral("e.ogg"), QStringLiteral("viper.ogg"));
    const QString doneOutput = out + QStringLiteral("/a.wav");
    ASSERT_TRUE(folder.writeFile(QStringLiteral("out/a.wav"), "converted before the interruption"));
    const Stamp before = StampOf(doneOutput);
    KeepList({{a, TRowState::Done, doneOutput},
              {b, TRowState::Converting, QString()},
              {c, TRowState::Failed, QStringLiteral("Error: the disk is full")},
              {d, TRowState::Waiting, QString()}},
             {15, QStringLiteral("Voice 8 bit Mono 11025 Hz"), out});

    // The list as it was, the done file marked done, and the offer above the list.
    EXPECT_EQ(Rows(), (QStringList{a, b, c, d}));
    EXPECT_TRUE(Bar()->isVisible());
    EXPECT_EQ(Text("lblResume"),
              QStringLiteral("The program ended before the list was done: 3 files were not "
                             "converted."));
    EXPECT_EQ(Button("btnResume")->accessibleName(), QStringLiteral("Resume"));
    EXPECT_EQ(Button("btnDiscard")->accessibleName(), QStringLiteral("Discard"));
    EXPECT_FALSE(Child<QToolButton>("btnCloseNote")->isVisible());
    const QAbstractItemModel* model = Child<TSourceListView>("lsvFileName")->model();
    EXPECT_EQ(model->index(0, 0).data(Qt::AccessibleDescriptionRole).toString(),
              QStringLiteral("Converted: ") + doneOutput);
    EXPECT_EQ(model->index(2, 0).data(Qt::AccessibleDescriptionRole).toString(),
              QStringLiteral("Not converted: Error: the disk is full"));
    EXPECT_EQ(Main().SourceList().Row(0).ImageIndex, 2);
    EXPECT_EQ(Main().SourceList().Row(2).ImageIndex, 1);
    EXPECT_EQ(Main().SourceList().SelectedRows(), QList<int>{1}) << "the first file left to convert";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // A file given while the bar shows joins the kept list.
    Main().AddDroppedFiles({e});
    ASSERT_TRUE(Main().Keeper().SaveNow());
    EXPECT_EQ(LoadKeptList(SourceListFileName).list.entries.size(), 5u);
    EXPECT_EQ(Text("lblResume"),
              QStringLiteral("The program ended before the list was done: 3 files were not "
                             "converted."));

    Button("btnResume")->click();
    EXPECT_TRUE(Rows().isEmpty()) << Rows().join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(Bar()->isVisible());
    for (const auto& shown : dialogs.shown)
        ADD_FAILURE() << "asked: " << shown.text.toStdString();
    // The done file's output is untouched; the rest converted with the batch's profile.
    const Stamp after = StampOf(doneOutput);
    EXPECT_EQ(after.inode, before.inode);
    EXPECT_EQ(after.mtime.tv_sec, before.mtime.tv_sec);
    EXPECT_EQ(after.mtime.tv_nsec, before.mtime.tv_nsec);
    EXPECT_EQ(folder.readFile(QStringLiteral("out/a.wav")), "converted before the interruption");
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"}));
    for (const char* name : {"b.wav", "c.wav", "d.wav", "e.wav"})
        EXPECT_EQ(WavFormat(out + QLatin1Char('/') + QLatin1String(name)), std::make_pair(1, 11025)) << name;
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("elsewhere"))));
}

// Discard drops the files that came back and keeps those added since; the list on disk follows.
TEST_F(ResumeTest, DiscardDropsWhatCameBackAndKeepsWhatWasAddedSince) {
    const QString a = Media(QStringLiteral("a.mkv"));
    const QString b = Media(QStringLiteral("b.mkv"));
    const QString added = Media(QStringLiteral("added.mkv"));
    KeepList({{a, TRowState::Waiting, QString()}, {b, TRowState::Failed, QStringLiteral("why")}},
             {0, QStringLiteral("Default"), folder.file(QStringLiteral("out"))});
    ASSERT_EQ(Rows(), (QStringList{a, b}));
    EXPECT_EQ(Text("lblResume"),
              QStringLiteral("The program ended before the list was done: 2 files were not "
                             "converted."));
    Main().AddDroppedFiles({added});
    // Removing a file that came back counts it out.
    Main().SourceList().SelectSourceRow(0);
    Act("actDelete")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Text("lblResume"),
              QStringLiteral("The program ended before the list was done: one file was not "
                             "converted."));
    Button("btnDiscard")->click();
    EXPECT_EQ(Rows(), QStringList{added});
    EXPECT_FALSE(Bar()->isVisible());
    ASSERT_TRUE(Main().Keeper().SaveNow());
    const TKeptList kept = LoadKeptList(SourceListFileName).list;
    ASSERT_EQ(kept.entries.size(), 1u);
    EXPECT_EQ(kept.entries[0].source, added);
}

// After a normal end the next start is empty, as it always was; the window's own end is one.
TEST_F(ResumeTest, ANormalEndStartsEmpty) {
    const QString a = Media(QStringLiteral("a.mkv"));
    KeepList({{a, TRowState::Waiting, QString()}}, {}, true);
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_FALSE(Bar()->isVisible());
    Main().AddDroppedFiles({a});
    ASSERT_EQ(Rows().size(), 1);
    main.reset();
    EXPECT_TRUE(LoadKeptList(SourceListFileName).list.endedNormally);
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_FALSE(Bar()->isVisible());
    // Only done files left: nothing to resume.
    main.reset();
    KeepList({{a, TRowState::Done, QStringLiteral("/out/a.avi")}}, {});
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_FALSE(Bar()->isVisible());
}

// A kept list that cannot be read is set aside, and the bar says so until it is closed; the
// window starts with an empty list. The bar follows a language switch.
TEST_F(ResumeTest, AnUnreadableKeptListIsSetAsideWithANote) {
    ASSERT_TRUE(
        folder.writeFile(QStringLiteral("sourcelist.txt"), "VaridSourceList\t1\nended\t0\nfile\tW\t/a"));
    EXPECT_TRUE(Rows().isEmpty());
    ASSERT_TRUE(Bar()->isVisible());
    const QStringList aside = QDir(folder.path()).entryList({QStringLiteral("sourcelist.txt.unreadable-*")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(folder.readFile(aside[0]), "VaridSourceList\t1\nended\t0\nfile\tW\t/a");
    EXPECT_EQ(Text("lblResume"),
              QStringLiteral("The list kept from the last time could not be read. It was set "
                             "aside as ") +
                  folder.file(aside[0]) + QLatin1Char('.'));
    EXPECT_FALSE(Button("btnResume")->isVisible());
    for (QAction* item : Child<QMenu>("mniLanguages")->actions())
        if (item->data().toString() == QStringLiteral("Deutsch"))
            item->trigger();
    EXPECT_TRUE(Text("lblResume").startsWith(QStringLiteral("Die vom letzten Mal aufbewahrte Liste")));
    EXPECT_EQ(Button("btnResume")->text(), QStringLiteral("Fortsetzen"));
    Child<QToolButton>("btnCloseNote")->click();
    EXPECT_FALSE(Bar()->isVisible());
}

// A choice is written to options.ini when it is made, not only at the end, with the keys of before.
TEST_F(ResumeTest, AChoiceIsWrittenWhenItIsMade) {
    const QString out = folder.file(QStringLiteral("chosen"));
    Act("actOutputSetting")->trigger();
    TfrmConvert* chooser = Main().Chooser();
    ASSERT_NE(chooser, nullptr);
    chooser->findChild<QRadioButton*>(QStringLiteral("rdoWMV"))->click();
    chooser->findChild<QLineEdit*>(QStringLiteral("txtOutputDir"))->setText(out);
    chooser->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    const TIniFile stored(OptionsFileName);
    EXPECT_EQ(stored.ReadInteger(OptionsSection, QStringLiteral("OutputFormat"), -1), 5);
    EXPECT_EQ(stored.ReadString(OptionsSection, QStringLiteral("LastOutputOpenDir"), QString()), out);
    EXPECT_EQ(stored.ReadSection(OptionsSection),
              (QStringList{"OutputFormat", "LastInputOpenDir", "LastOutputOpenDir", "Priority",
                           "ShutdownFlag", "DeleteFileAfterProcessing", "ShutdownWindowsWhenDone",
                           "ShowWindow", "UseDirectShow", "FilesAtOnce"}));
}

} // namespace
