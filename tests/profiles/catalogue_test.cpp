// The format catalogue, the profile folders, the profile lists and the output extension.
#include "profile_fixture.h"
#include "profiles/profiles.h"

#include <QDir>
#include <QSet>

#include <algorithm>
#include <numeric>

// Each row holds eight space-separated fields in catalogue order: the name (underscores stand for
// its spaces, since the row is split on spaces), the kind, the folder word, the profile extension,
// the output extension, the settings record, the chooser list and the editor. Row n must describe
// FormatInfo(n).
TEST(Catalogue, RowsByFormatIndex) {
    const char* const rows[] = {
        "AVI video avi avo .avi TAVISettings cmbAVI TfrmAVIProfile",
        "MP4 video mp4 mpo .mp4 TMP4Settings cmbMP4 TfrmMp4Profile",
        "3GP video 3gp 3go .3gp TTGPSettings cmb3GP TfrmTGPProfile",
        "MPEG video mpg mpo .mpg TMPEGSettings cmbMPEG TfrmMPEGProfile",
        "MOV video mov moo .mov TMovSettings cmbMOV TfrmMovProfile",
        "WMV video wmv wmo .wmv TWmvSettings cmbWMV TfrmWmvProfile",
        "RM video rm rmo .rm TRmSettings cmbRM TfrmRMProfile",
        "SWF_(Flash_video) video swf swo .swf TSwfSettings cmbSWF TfrmSwfProfile",
        "VOB video vob voo .vob TVobSettings cmbVOB TfrmVobProfile",
        "ASF video asf aso .asf TAsfSettings cmbASF TfrmAsfProfile",
        "AAC audio aac aao .aac TAacSettings cmbAAC TfrmAacProfile",
        "AC3 audio ac3 aco .ac3 TAc3Settings cmbAC3 TfrmAc3Profile",
        "MP2 audio mp2 mpo .mp2 TMp2Settings cmbMP2 TfrmMp2Profile",
        "MP3 audio mp3 mpo .mp3 TMp3Settings cmbMP3 TfrmMp3Profile",
        "AMR audio amr amo .amr TAmrSettings cmbAMR TfrmAmrProfile",
        "WAV audio wav wao .wav TWavSettings cmbWAV TfrmWavProfile",
        "MKV video mkv mko .mkv TMkvSettings cmbMKV TfrmMkvProfile",
        "WebM video webm weo .webm TWebmSettings cmbWEBM TfrmWebmProfile",
        "M4A audio m4a m4o .m4a TM4aSettings cmbM4A TfrmM4aProfile",
        "FLAC audio flac flo .flac TFlacSettings cmbFLAC TfrmFlacProfile",
        "Opus audio opus opo .opus TOpusSettings cmbOPUS TfrmOpusProfile",
        "OGG audio ogg ogo .ogg TOggSettings cmbOGG TfrmOggProfile",
    };
    // The table length is tied to FormatCount at compile time, so a format added to the catalogue
    // without a row here stops the build instead of going unchecked.
    static_assert(std::size(rows) == FormatCount);
    for (int index = 0; index < FormatCount; ++index) {
        const TFormatInfo& f = *FormatInfo(index);
        // Splitting a row gives eight strings. The first two are checked one by one, and
        // row.mid(2) gives the six that remain.
        const QStringList row = QString::fromLatin1(rows[index]).split(' ');
        EXPECT_EQ(f.Index, index);
        // "SWF_(Flash_video)" becomes "SWF (Flash video)" here.
        EXPECT_EQ(f.Format, QString(row[0]).replace('_', ' '));
        EXPECT_EQ(f.Kind, row[1] == "video" ? TFormatKind::Video : TFormatKind::Audio);
        // The six string fields are compared as one list, so a mismatch prints the whole row next
        // to the catalogue's values.
        EXPECT_EQ((QStringList{f.FolderWord, f.ProfileExtension, f.OutputExtension, f.Record, f.ChooserList,
                               f.Editor}),
                  row.mid(2));
    }
    // With 22 rows, valid indexes run from 0 to 21, and FormatInfo gives null on both sides of
    // that range.
    EXPECT_EQ(FormatInfo(-1), nullptr);
    EXPECT_EQ(FormatInfo(22), nullptr);
    // The word "rm" gives the RM row's profile extension "rmo".
    EXPECT_EQ(ProfileExtension(QStringLiteral("rm")), QStringLiteral("rmo"));
}

// The chooser offers each format once: a radio button in a cell of its own of the three by three
// grid (the last cell holds the Others button), or an item of the Others menu at a place of its
// own, the modern formats after one line; each with its own control and caption.
TEST(Catalogue, ChooserOffersEveryFormatOnce) {
    // Each set collapses duplicates, so the size checks after the loop catch two formats that
    // share a cell, a control, an action or a caption.
    QSet<QPair<int, int>> cells;
    QList<int> menu;
    QSet<QString> controls;
    QSet<QString> actions;
    QSet<Ids> captions;
    QStringList lines;
    for (const TFormatInfo& f : FormatCatalogue()) {
        SCOPED_TRACE(f.Format.toStdString());
        const TChooserPlace& place = f.ChooserPlace;
        // A menu item has no grid column (-1), and a radio button has no menu position (-1). Each
        // format sits in exactly one of the two places.
        if (place.InOthersMenu()) {
            EXPECT_EQ(place.Column, -1);
            menu << place.MenuPosition;
            // Only formats that want a separator line above their menu item are collected. The
            // check at the end expects MKV alone, the first of the modern formats.
            if (place.LineBefore)
                lines << f.Format;
            // Control names show their kind: "mi" for menu items and "rdo" for radio buttons.
            EXPECT_TRUE(f.ChooserControl.startsWith(QLatin1String("mi")));
        } else {
            EXPECT_EQ(place.MenuPosition, -1);
            EXPECT_FALSE(place.LineBefore);
            // The grid is three by three, with rows and columns from 0 to 2.
            EXPECT_TRUE(place.Row >= 0 && place.Row < 3 && place.Column >= 0 && place.Column < 3);
            // Cell (2,2) is kept for the Others button, so no format may take it.
            EXPECT_FALSE(place.Row == 2 && place.Column == 2);
            cells << QPair<int, int>{place.Row, place.Column};
            EXPECT_TRUE(f.ChooserControl.startsWith(QLatin1String("rdo")));
        }
        controls << f.ChooserControl;
        actions << f.ChooserAction;
        captions << f.Caption;
    }
    // Eight distinct cells means every grid cell except the Others one holds a format.
    EXPECT_EQ(cells.size(), 8);
    std::sort(menu.begin(), menu.end());
    // With 22 formats and 8 radio buttons, 14 formats go to the menu. Their sorted positions must
    // be exactly 0..13, with no gap and no repeat.
    QList<int> positions(FormatCount - 8);
    std::iota(positions.begin(), positions.end(), 0);
    EXPECT_EQ(menu, positions);
    EXPECT_EQ(lines, QStringList{"MKV"});
    // Sizes equal to FormatCount show that no two formats share a control, an action or a caption.
    EXPECT_EQ(controls.size(), FormatCount);
    EXPECT_EQ(actions.size(), FormatCount);
    EXPECT_EQ(captions.size(), FormatCount);
}

using ProfileFolders = ProfileFolderTest;

// With the fixture's default English language file, the profile root is langs/English_Profile/,
// and each format folder is the root plus its folder word.
TEST_F(ProfileFolders, RootFollowsTheLanguageFile) {
    EXPECT_EQ(Options.ProfileRoot, ProgramDir() + QStringLiteral("langs/English_Profile/"));
    // Index 8 is VOB, whose folder word is "vob".
    EXPECT_EQ(Options.ProfileFolders[8], Options.ProfileRoot + QStringLiteral("vob/"));
    for (const TFormatInfo& f : FormatCatalogue())
        EXPECT_TRUE(QFileInfo(Options.ProfileFolders[f.Index]).isDir()) << f.FolderWord.toStdString();

    // The language file's extension is cut, whatever its length; a name without one is kept whole.
    for (const auto& [language, root] : {std::pair{"W.ini", "langs/W_Profile/"},
                                         {"Deutsch.lng", "langs/Deutsch_Profile/"},
                                         {"Polski.i", "langs/Polski_Profile/"},
                                         {"Nederlands", "langs/Nederlands_Profile/"},
                                         {"Eesti.keel.ini", "langs/Eesti.keel_Profile/"}}) {
        // Each pass writes a config.ini that names only the language file, then reruns path setup
        // and folder setup in that order, so that the root is derived from the new name.
        QFile config(ProgramDir() + QStringLiteral("config.ini"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(QByteArray("[VaridAVI_Form]\nLanguageFile=") + language + "\n");
        config.close();
        InitPathsFor(ProgramDir());
        InitProfileFolders();
        // Only the last suffix is cut: "Eesti.keel.ini" gives "Eesti.keel_Profile", and
        // "Nederlands" has no suffix, so it is used whole.
        EXPECT_EQ(Options.ProfileRoot, ProgramDir() + QLatin1String(root));
        // Index 13 is MP3: the file goes in folder "mp3" with extension "mpo".
        EXPECT_EQ(ProfileFileName(13, QStringLiteral("x")), ProgramDir() + QLatin1String(root) + "mp3/x.mpo");
    }
}

TEST_F(ProfileFolders, CreationStopsAtTheFirstFolderThatCannotBeMade) {
    // A file in place of the mov folder: avi..mpg exist, wmv and the later ones are not made.
    Options.ProfileRoot = ProgramDir() + QStringLiteral("other/");
    for (const TFormatInfo& f : FormatCatalogue())
        Options.ProfileFolders[f.Index] = Options.ProfileRoot + f.FolderWord + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(Options.ProfileRoot));
    // A plain file named "mov" takes the path of the MOV folder (index 4), so that folder cannot
    // be made.
    QFile blocker(Options.ProfileRoot + QStringLiteral("mov"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Folders are made in catalogue order and creation stops at the failure. Indexes 0 to 3 (avi,
    // mp4, 3gp, mpg) exist, and index 5 (wmv) onward is never tried.
    EXPECT_FALSE(CreateProfileFolders());
    EXPECT_TRUE(QFileInfo(Options.ProfileFolders[3]).isDir());
    EXPECT_FALSE(QFileInfo::exists(Options.ProfileFolders[5]));

    // Once the blocker is gone, a second call makes every folder, up to ASF at index 9.
    ASSERT_TRUE(blocker.remove());
    EXPECT_TRUE(CreateProfileFolders());
    EXPECT_TRUE(QFileInfo(Options.ProfileFolders[9]).isDir());
}

// A file counts as a profile only if its extension matches ".avo" in lower case. The name is the
// file name with that last extension cut off, and the list is sorted without regard to case.
TEST_F(ProfileFolders, ListIsSortedIgnoringCaseAndOpensEveryName) {
    const QString folder = Options.ProfileFolders[0];
    // Other extensions, an extension in other letter case and a folder are not profiles.
    for (const char* name : {"zeta.avo", "Alpha.avo", "beta.avo", "alpha.avo", "my.preset.avo", "upper.AVO",
                             "other.mpo", "noext", "avo"}) {
        // Each QFile is opened and closed at the end of its scope, which leaves an empty file with
        // that name.
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A directory is not listed, even with a matching name.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("dir.avo")));
    // "my.preset" keeps its inner dot, and "upper.AVO", "other.mpo", "noext" and "avo" are all
    // left out. Ignoring case, "Alpha" and "alpha" compare equal, and the expected order puts
    // "Alpha" first.
    const QStringList expected = {"Alpha", "alpha", "beta", "my.preset", "zeta"};
    EXPECT_EQ(FillProfileList(folder + QStringLiteral("*.avo")), expected);
    // ProfileNames(0) lists the AVI folder with its own extension and must agree with the wildcard
    // listing.
    EXPECT_EQ(ProfileNames(0), expected);
    for (const QString& name : expected)
        EXPECT_TRUE(QFileInfo::exists(ProfileFileName(0, name)));
    // The MP4 folder holds no profile in this fixture, so its list is empty. An index out of range
    // also gives an empty list.
    EXPECT_EQ(ProfileNames(1), QStringList());
    EXPECT_EQ(ProfileNames(22), QStringList());
}

// Another language's copy of a profile is found by its settings: the name and the description
// may differ, every other value must agree.
TEST_F(ProfileFolders, MatchingProfileIgnoresNameAndDescriptionOnly) {
    const QString folder = Options.ProfileFolders[0];
    // The AVI folder is emptied so that only "Fast" and "Standard" can match.
    for (const QString& name : ProfileNames(0))
        ASSERT_TRUE(QFile::remove(ProfileFileName(0, name)));
    // The file is closed when f goes out of scope, which writes the text before MatchingProfile
    // reads it.
    const auto write = [](const QString& file, const QByteArray& text) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write(folder + QStringLiteral("Fast.avo"),
          "[General]\nDescription=Schnell\nVideoCodec=1\nAudioCodec=2\n");
    // "Standard" has a second section, [Extra], so matching must compare every section and not
    // only [General].
    write(folder + QStringLiteral("Standard.avo"),
          "[General]\nDescription=Keine\nVideoCodec=0\nAudioCodec=1\n[Extra]\nKey=3\n");
    const QString other = ProgramDir() + QStringLiteral("other/");
    ASSERT_TRUE(QDir().mkpath(other));
    struct Case {
        const char* text;
        const char* match;
    } cases[] = {
        {"[General]\nDescription=None\nAudioCodec=1\nVideoCodec=0\n[Extra]\nKey=3\n", "Standard"},
        {"[General]\nDescription=Quick\nVideoCodec=1\nAudioCodec=2\n", "Fast"},
        {"[General]\nDescription=None\nVideoCodec=0\nAudioCodec=1\n[Extra]\nKey=4\n", ""},
        {"[General]\nDescription=None\nVideoCodec=0\nAudioCodec=1\n", ""},
        {"[General]\nDescription=Only a description\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        write(other + QStringLiteral("Default.avo"), c.text);
        EXPECT_EQ(MatchingProfile(0, other + QStringLiteral("Default.avo")), QLatin1String(c.match));
    }
    // A missing file and an index out of range both give an empty name.
    EXPECT_EQ(MatchingProfile(0, other + QStringLiteral("missing.avo")), QString());
    EXPECT_EQ(MatchingProfile(22, other + QStringLiteral("Default.avo")), QString());
}

// MP4 (1), MPEG (3), MP2 (12) and MP3 (13) all use the extension "mpo". Only their separate
// folders keep four files named "Same" apart.
TEST_F(ProfileFolders, SameNameInTheFourMpoFormatsLivesSideBySide) {
    for (int index : {1, 3, 12, 13}) {
        FormatInfo(index)->Defaults();
        FormatInfo(index)->Save(ProfileFileName(index, QStringLiteral("Same")));
    }
    for (int index : {1, 3, 12, 13}) {
        EXPECT_EQ(ProfileNames(index), QStringList{"Same"});
        // Each file holds exactly its own format's keys, which shows no save landed on another
        // format's file.
        EXPECT_EQ(TIniFile(ProfileFileName(index, QStringLiteral("Same"))).ReadSection(ProfileSection),
                  FormatInfo(index)->KeyNames());
    }
}

TEST_F(ProfileFolders, OutputExtensionAndThe3gp2Form) {
    // No profile is named "none", so each format falls back on its catalogue extension.
    for (const TFormatInfo& f : FormatCatalogue())
        EXPECT_EQ(OutputExtension(f.Index, QStringLiteral("none")), f.OutputExtension);
    EXPECT_EQ(OutputExtension(22, QString()), QString());
    EXPECT_EQ(OutputExtension(-1, QString()), QString());

    // Only the TGPFormat key is written, so each profile differs from the others in that value
    // alone.
    WriteProfile(2, QStringLiteral("Sony 3g2"), "[General]\nTGPFormat=2\n");
    WriteProfile(2, QStringLiteral("Sony 3gp"), "[General]\nTGPFormat=1\n");
    WriteProfile(2, QStringLiteral("Wrapped"), "[General]\nTGPFormat=258\n");
    EXPECT_EQ(OutputExtension(2, QStringLiteral("Sony 3g2")), QStringLiteral(".3g2"));
    // As a side effect, OutputExtension loaded the profile into TGPSettings.
    EXPECT_EQ(TGPSettings.TGPFormat, 2);
    EXPECT_EQ(OutputExtension(2, QStringLiteral("Sony 3gp")), QStringLiteral(".3gp"));
    // 258 is 256 + 2 and gives ".3g2", the same as 2.
    EXPECT_EQ(OutputExtension(2, QStringLiteral("Wrapped")), QStringLiteral(".3g2"));
    // A 3GP profile that does not exist gives the plain ".3gp".
    EXPECT_EQ(OutputExtension(2, QStringLiteral("missing")), QStringLiteral(".3gp"));
    // Only the 3GP rule looks at a profile.
    EXPECT_EQ(OutputExtension(0, QStringLiteral("Sony 3g2")), QStringLiteral(".avi"));
}
