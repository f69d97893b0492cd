// The four profile actions and the profile name rule, with a scripted editor and name dialog.
#include "chooser_fixture.h"

#include "profiles/profile_identity.h"
#include "profiles/profiles.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Index of the AVI format, used both to pick its folder from Options.ProfileFolders and as the
// format argument of every profile action below.
constexpr int Avi = 0;

using Kind = TScriptedDialogs::Kind;

// Google Test builds a fresh fixture for each test, so every test starts with an untouched forms
// script and its own dialog record.
class ProfileManagerTest : public ProfileFolderFixture {
  protected:
    // Loads the file into the shared AVISettings and reads the description back, so calling it
    // overwrites whatever a test had put into AVISettings before.
    QString Description(const QString& path) {
        LoadAVISettings(path);
        return AVISettings.Description;
    }
    // Scripted forms: an editor whose script decides Save or Cancel, and a queue of names for the
    // name dialog. Once the queue is empty the dialog counts as cancelled. askedWith records the
    // text each name dialog was opened with.
    TScriptedForms forms;
};

} // namespace

TEST_F(ProfileManagerTest, ProfileNamesRefuseWhatCannotBeAFileOfTheFolder) {
    struct Case {
        const char* name;
        bool valid;
    };
    const Case cases[] = {
        {"My Profile", true}, {" padded ", true}, {".hidden", true}, {"...", true},  {"a.b", true},
        {"", false},          {"   ", false},     {"\t", false},     {".", false},   {"..", false},
        {" .. ", false},      {"a/b", false},     {"a\\b", false},   {"a:b", false}, {"a*b", false},
        {"a?b", false},       {"a\"b", false},    {"a<b", false},    {"a>b", false}, {"a|b", false},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        // Cleared per case so the dialog count below belongs to this name alone.
        dialogs.shown.clear();
        EXPECT_EQ(IsValidProfileName(name), c.valid) << c.name;
        // ConfirmProfileName must agree with IsValidProfileName. For a valid name it stays silent;
        // for an invalid one it shows exactly one warning.
        EXPECT_EQ(ConfirmProfileName(name), c.valid) << c.name;
        if (c.valid) {
            EXPECT_TRUE(dialogs.shown.isEmpty()) << c.name;
            continue;
        }
        ASSERT_EQ(dialogs.shown.size(), 1) << c.name;
        const auto& box = dialogs.shown[0];
        EXPECT_EQ(box.kind, Kind::Question);
        EXPECT_EQ(box.text, Str(Ids::IDS_PROFILE_MESSAGEBOX_InvalidFileName));
        EXPECT_EQ(box.caption, QStringLiteral("Invalid File Name"));
        EXPECT_EQ(box.type, TMsgDlgType::mtWarning);
        EXPECT_EQ(box.buttonCaptions, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
        EXPECT_EQ(box.buttons, TMsgDlgBtn::mbOK | TMsgDlgBtn::mbCancel);
    }
}

TEST_F(ProfileManagerTest, EditShowsTheProfileAndSavesItOnlyOnOk) {
    const QString path = Profile(Avi, QStringLiteral("XviD High Quality"));
    const QString before = Description(path);
    const QByteArray original = ReadBytes(path);
    // Changed only after loading, so the check on shownDescription proves the editor is filled
    // from the file again, not from settings left in memory.
    AVISettings.Description = QStringLiteral("something else");

    // With save off the editor answers Cancel. Its call list then ends at Execute, with no
    // ControlsToProfile, and the byte comparison proves the file was not rewritten.
    forms.editor.save = false;
    TProfileListChange change = EditProfile(forms, Avi, QStringLiteral("XviD High Quality"));
    EXPECT_EQ(forms.editor.shownDescription, before); // the file was loaded before showing
    EXPECT_EQ(forms.editor.calls,
              (QStringList{QStringLiteral("ProfileToControls"), QStringLiteral("Execute")}));
    EXPECT_FALSE(change.refill);
    EXPECT_EQ(ReadBytes(path), original);

    // A default TEditorScript saves and sets the description to "Edited", which later checks read
    // back from disk.
    forms.editor = TEditorScript();
    change = EditProfile(forms, Avi, QStringLiteral("XviD High Quality"));
    EXPECT_EQ(forms.editor.calls.last(), QStringLiteral("ControlsToProfile"));
    EXPECT_FALSE(change.refill); // an existing profile stays where it is in the list
    EXPECT_EQ(Description(path), QStringLiteral("Edited"));
    EXPECT_TRUE(forms.askedWith.isEmpty());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// A name with no file behind it opens the editor on defaults and creates the file. Refill and
// select then make the list show and pick the new entry.
TEST_F(ProfileManagerTest, EditOfANameWithoutFileShowsDefaultsAndAddsTheProfile) {
    const TProfileListChange change = EditProfile(forms, Avi, QStringLiteral("Typed"));
    EXPECT_EQ(forms.editor.shownDescription, QStringLiteral("No Description"));
    EXPECT_EQ(Description(Profile(Avi, QStringLiteral("Typed"))), QStringLiteral("Edited"));
    EXPECT_TRUE(change.refill);
    EXPECT_EQ(change.select, QStringLiteral("Typed"));
}

TEST_F(ProfileManagerTest, EditWithoutAUsableNameAsksForOneBeforeSaving) {
    const QString folderPath = Options.ProfileFolders[Avi];
    // Empty list: the name is asked for instead of writing a hidden ".avo".
    forms.names.enqueue(QStringLiteral("Fresh"));
    // An empty current name opens the name dialog with empty text, and the queued "Fresh" becomes
    // the file name.
    TProfileListChange change = EditProfile(forms, Avi, QString());
    EXPECT_EQ(forms.askedWith, QStringList{QString()});
    EXPECT_EQ(forms.editor.shownDescription, QStringLiteral("No Description"));
    // folderPath + ".avo" is where an empty name would have written. Its absence shows the empty
    // name was never used as a file name.
    EXPECT_FALSE(QFile::exists(folderPath + QStringLiteral(".avo")));
    EXPECT_EQ(Description(Profile(Avi, QStringLiteral("Fresh"))), QStringLiteral("Edited"));
    EXPECT_TRUE(change.refill);
    EXPECT_EQ(change.select, QStringLiteral("Fresh"));

    // A typed name that would leave the folder is offered for correction; cancelling saves nothing.
    forms.askedWith.clear();
    const QStringList before = QDir(Options.ProfileRoot).entryList(QDir::Files);
    // "../escape" fails the name rule, so the dialog opens prefilled with it. The names queue is
    // empty by now, so the dialog cancels and nothing is saved.
    change = EditProfile(forms, Avi, QStringLiteral("../escape"));
    EXPECT_EQ(forms.askedWith, QStringList{QStringLiteral("../escape")});
    EXPECT_FALSE(change.refill);
    // The listing of the root, one level above the AVI folder, must be unchanged, proving no file
    // escaped the folder.
    EXPECT_EQ(QDir(Options.ProfileRoot).entryList(QDir::Files), before);
    EXPECT_FALSE(QFile::exists(Options.ProfileRoot + QStringLiteral("escape.avo")));
}

TEST_F(ProfileManagerTest, FailedSaveIsReportedAndChangesNothing) {
    // A folder where the profile file should be: the write cannot replace it.
    ASSERT_TRUE(QDir().mkpath(Profile(Avi, QStringLiteral("Blocked"))));
    const TProfileListChange change = EditProfile(forms, Avi, QStringLiteral("Blocked"));
    EXPECT_FALSE(change.refill);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].type, TMsgDlgType::mtError);
    // The error names the full path of the profile file. The directory is still in place
    // afterwards, so a failed save removes nothing.
    EXPECT_EQ(dialogs.shown[0].text,
              QStringLiteral("Unable to write to %1").arg(Profile(Avi, QStringLiteral("Blocked"))));
    EXPECT_TRUE(QFileInfo(Profile(Avi, QStringLiteral("Blocked"))).isDir());
}

TEST_F(ProfileManagerTest, AddSavesTheEditedDefaultsUnderTheAskedName) {
    // Set before Add to show that Add starts the editor from defaults and ignores whatever is in
    // AVISettings.
    AVISettings.Description = QStringLiteral("left over");
    forms.names.enqueue(QStringLiteral("My New"));
    const TProfileListChange change = AddProfile(forms, Avi);
    EXPECT_EQ(forms.editor.shownDescription, QStringLiteral("No Description"));
    // Add opens the name dialog with empty text rather than suggesting a name.
    EXPECT_EQ(forms.askedWith, QStringList{QString()});
    EXPECT_EQ(Description(Profile(Avi, QStringLiteral("My New"))), QStringLiteral("Edited"));
    EXPECT_TRUE(change.refill);
    EXPECT_EQ(change.select, QStringLiteral("My New"));
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(ProfileManagerTest, AddCancelledInTheEditorOrTheNameDialogWritesNothing) {
    const QStringList before = ProfileNames(Avi);
    forms.editor.save = false;
    // After Cancel in the editor, Add returns at once without asking for a name.
    EXPECT_FALSE(AddProfile(forms, Avi).refill);
    EXPECT_TRUE(forms.askedWith.isEmpty()); // no name asked after the editor's Cancel

    forms.editor = TEditorScript();
    // The editor saves, but with an empty names queue the name dialog cancels. ControlsToProfile
    // is never called, so the controls are only copied into the profile once a name has been
    // accepted.
    EXPECT_FALSE(AddProfile(forms, Avi).refill); // name dialog cancelled
    EXPECT_EQ(forms.askedWith.size(), 1);
    EXPECT_FALSE(forms.editor.calls.contains(QStringLiteral("ControlsToProfile")));
    EXPECT_EQ(ProfileNames(Avi), before);
}

TEST_F(ProfileManagerTest, AddOverAnExistingNameReplacesItOnlyOnYes) {
    const QString path = Profile(Avi, QStringLiteral("MJPEG Editing"));
    const QByteArray original = ReadBytes(path);
    // No, and closing the question (no answer), keep the old file and drop the new settings.
    for (int answer : {int(mrNo), int(mrNone), int(mrCancel)}) {
        dialogs.shown.clear();
        // Each queued result answers the next question shown, here the overwrite question.
        dialogs.results.enqueue(answer);
        forms.names.enqueue(QStringLiteral("MJPEG Editing"));
        EXPECT_FALSE(AddProfile(forms, Avi).refill) << answer;
        EXPECT_EQ(ReadBytes(path), original) << answer;
        ASSERT_EQ(dialogs.shown.size(), 1);
        const auto& question = dialogs.shown[0];
        EXPECT_EQ(question.kind, Kind::Question);
        EXPECT_EQ(question.text, QStringLiteral("File \"%1\" already exists.\n\nAre you sure you want to "
                                                "overwrite it?")
                                     .arg(path));
        EXPECT_EQ(question.caption, QStringLiteral("Overwrite file?"));
        EXPECT_EQ(question.type, TMsgDlgType::mtConfirmation);
        EXPECT_EQ(question.buttonCaptions, (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
        EXPECT_EQ(question.defaultButton, TMsgDlgBtn::mbNo); // Enter keeps the old file
    }
    // Only Yes replaces the existing file with the edited settings and asks for a refill.
    dialogs.results.enqueue(mrYes);
    forms.names.enqueue(QStringLiteral("MJPEG Editing"));
    const TProfileListChange change = AddProfile(forms, Avi);
    EXPECT_TRUE(change.refill);
    EXPECT_EQ(Description(path), QStringLiteral("Edited"));
}

// Only a shipped profile has an identity: saving it in its own file or renaming it keeps it the
// same profile, while every profile the user makes, also over an existing file, has none, so none
// becomes the format's starting profile.
TEST_F(ProfileManagerTest, OnlyTheShippedProfileKeepsItsIdentity) {
    // Reads the identity stored in a profile file of the AVI folder by name.
    const auto identity = [](const QString& name) { return ProfileIdentity(Profile(Avi, name)); };
    // Saving the shipped Default in place keeps DefaultProfileID.
    EditProfile(forms, Avi, QStringLiteral("Default"));
    EXPECT_EQ(Description(Profile(Avi, QStringLiteral("Default"))), QStringLiteral("Edited"));
    EXPECT_EQ(identity(QStringLiteral("Default")), DefaultProfileID);

    forms.names.enqueue(QStringLiteral("A first"));
    AddProfile(forms, Avi);
    EXPECT_EQ(identity(QStringLiteral("A first")), QString());
    // A new profile has an empty identity, so the starting profile is still Default.
    EXPECT_EQ(StartingProfile(Avi), QStringLiteral("Default"));

    // Yes overwrites a shipped file through Add. The rewritten file carries an empty identity even
    // though it took over a shipped file's name.
    dialogs.results.enqueue(mrYes);
    forms.names.enqueue(QStringLiteral("XviD High Quality"));
    AddProfile(forms, Avi);
    EXPECT_EQ(Description(Profile(Avi, QStringLiteral("XviD High Quality"))), QStringLiteral("Edited"));
    EXPECT_EQ(identity(QStringLiteral("XviD High Quality")), QString());

    // "../Default" is refused by the name rule, so the name is asked for. The file saved as
    // "Asked" gets no identity from the Default the typed text points at.
    forms.names.enqueue(QStringLiteral("Asked"));
    EditProfile(forms, Avi, QStringLiteral("../Default"));
    EXPECT_EQ(identity(QStringLiteral("Asked")), QString());

    forms.names.enqueue(QStringLiteral("Mine"));
    // Renaming keeps the file's content, identity included, so the starting profile follows the
    // new name "Mine".
    RenameProfile(forms, Avi, QStringLiteral("Default"));
    EXPECT_EQ(identity(QStringLiteral("Mine")), DefaultProfileID);
    EXPECT_EQ(StartingProfile(Avi), QStringLiteral("Mine"));
}

TEST_F(ProfileManagerTest, RenameMovesTheFileAndNeverReplacesAnother) {
    const QString oldPath = Profile(Avi, QStringLiteral("MJPEG Editing"));
    const QByteArray content = ReadBytes(oldPath);
    forms.names.enqueue(QStringLiteral("Editing"));
    TProfileListChange change = RenameProfile(forms, Avi, QStringLiteral("MJPEG Editing"));
    // The rename dialog opens prefilled with the current name.
    EXPECT_EQ(forms.askedWith, QStringList{QStringLiteral("MJPEG Editing")});
    EXPECT_TRUE(change.refill);
    EXPECT_EQ(change.select, QStringLiteral("Editing"));
    EXPECT_FALSE(QFile::exists(oldPath));
    EXPECT_EQ(ReadBytes(Profile(Avi, QStringLiteral("Editing"))), content);
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // Onto an existing profile: refused, both files untouched.
    const QString taken = Profile(Avi, QStringLiteral("Default"));
    const QByteArray takenContent = ReadBytes(taken);
    forms.names.enqueue(QStringLiteral("Default"));
    // The rename target Default already exists, so the rename is refused with an information
    // message and neither file changes.
    change = RenameProfile(forms, Avi, QStringLiteral("Editing"));
    EXPECT_FALSE(change.refill);
    EXPECT_EQ(ReadBytes(taken), takenContent);
    EXPECT_EQ(ReadBytes(Profile(Avi, QStringLiteral("Editing"))), content);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text,
              QStringLiteral("Rename faild! Please check if the profile name is already exist!"));
    EXPECT_EQ(dialogs.shown[0].caption, QStringLiteral("Rename Faild"));
    EXPECT_EQ(dialogs.shown[0].type, TMsgDlgType::mtInformation);
}

TEST_F(ProfileManagerTest, RenameEdgeCases) {
    // The same name again is no failure.
    forms.names.enqueue(QStringLiteral("Default"));
    // Renaming to the same name still reports a refill and shows no message.
    EXPECT_TRUE(RenameProfile(forms, Avi, QStringLiteral("Default")).refill);
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // Cancelled name dialog: nothing happens.
    EXPECT_FALSE(RenameProfile(forms, Avi, QStringLiteral("Default")).refill);
    // No name was queued, so the dialog cancelled and Default is still there.
    EXPECT_TRUE(QFile::exists(Profile(Avi, QStringLiteral("Default"))));

    // No file of the current name (empty list, or a typed name): the rename fails with its message.
    // A typed name reaching outside the folder is never renamed.
    QFile outside(Options.ProfileRoot + QStringLiteral("victim.avo"));
    // An empty victim.avo in the root, one level above the AVI folder, is the file "../victim"
    // would reach.
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    // The three current names are an empty list entry, a name with no file, and a name pointing
    // outside the folder. Each must fail with the rename message and touch nothing.
    for (const QString& current : {QString(), QStringLiteral("Nothing here"), QStringLiteral("../victim")}) {
        dialogs.shown.clear();
        forms.names.enqueue(QStringLiteral("Renamed"));
        EXPECT_FALSE(RenameProfile(forms, Avi, current).refill) << current.toStdString();
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0].caption, QStringLiteral("Rename Faild"));
    }
    // The file outside the folder survives, and the queued new name never became a file.
    EXPECT_TRUE(outside.exists());
    EXPECT_FALSE(QFile::exists(Profile(Avi, QStringLiteral("Renamed"))));
}

TEST_F(ProfileManagerTest, DeleteAsksFirstAndRefusesTheLastProfile) {
    const QString path = Profile(Avi, QStringLiteral("MJPEG Editing"));
    // The only entry of the list: refused without a question.
    EXPECT_FALSE(DeleteProfile(Avi, QStringLiteral("MJPEG Editing"), 1).refill);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, Kind::Message);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("This is the last profile, can not be deleted!"));
    EXPECT_EQ(dialogs.shown[0].caption, QStringLiteral("Can not be delete!"));
    EXPECT_EQ(dialogs.shown[0].type, TMsgDlgType::mtInformation);
    EXPECT_TRUE(QFile::exists(path));

    // Anything but Yes keeps the file.
    for (int answer : {int(mrNo), int(mrNone)}) {
        // Cleared per answer so the single question checked below is this round's.
        dialogs.shown.clear();
        dialogs.results.enqueue(answer);
        // With 6 entries the delete is allowed to ask. Any answer but Yes keeps the file and
        // returns no refill.
        EXPECT_FALSE(DeleteProfile(Avi, QStringLiteral("MJPEG Editing"), 6).refill);
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0].kind, Kind::Question);
        EXPECT_EQ(dialogs.shown[0].text,
                  QStringLiteral("Are you sure you want to delete profile \"MJPEG Editing\"?"));
        EXPECT_EQ(dialogs.shown[0].caption, QStringLiteral("Delete file"));
        EXPECT_EQ(dialogs.shown[0].buttonCaptions,
                  (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
        EXPECT_TRUE(QFile::exists(path));
    }

    dialogs.results.enqueue(mrYes);
    // After Yes the file is gone. An empty select makes the list fall back to its first entry.
    const TProfileListChange change = DeleteProfile(Avi, QStringLiteral("MJPEG Editing"), 6);
    EXPECT_TRUE(change.refill);
    EXPECT_TRUE(change.select.isEmpty()); // the first entry
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ProfileManagerTest, DeleteOfANameWithoutFileFailsWithItsMessage) {
    // An empty list asks about the empty name, then cannot delete; so does a name outside the folder.
    QFile outside(Options.ProfileRoot + QStringLiteral("victim.avo"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    // Both names ask first and, after Yes, fail with a warning, giving two dialogs. The quoted
    // name in both texts is the current name unchanged.
    for (const QString& current : {QString(), QStringLiteral("../victim")}) {
        dialogs.shown.clear();
        dialogs.results.enqueue(mrYes);
        // A count of 0 stands for an empty list, yet the question is still shown before the
        // failure.
        EXPECT_FALSE(DeleteProfile(Avi, current, 0).refill);
        ASSERT_EQ(dialogs.shown.size(), 2);
        EXPECT_EQ(dialogs.shown[0].text,
                  QStringLiteral("Are you sure you want to delete profile \"%1\"?").arg(current));
        EXPECT_EQ(dialogs.shown[1].text,
                  QStringLiteral("The profile \"%1\" could not be deleted.").arg(current));
        EXPECT_EQ(dialogs.shown[1].type, TMsgDlgType::mtWarning);
    }
    // Deleting "../victim" never reached the file outside the folder.
    EXPECT_TRUE(outside.exists());
}
