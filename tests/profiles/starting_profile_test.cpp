// The starting profile of each format and profiles named across languages, over the shipped
// profile folders of the four languages.
#include "app/errors.h"
#include "profile_fixture.h"
#include "profiles/optiondetails.h"
#include "profiles/profile_identity.h"
#include "profiles/profiles.h"
#include "support/program_folder.h"

#include <QDir>
#include <QDirIterator>

#include <set>

namespace {

constexpr int Mp3 = 13;

struct Language {
    const char* File;
    const char* DefaultName; // the translation of "Default"
};

const Language Languages[] = {
    {"English.ini", "Default"},
    {"German.ini", "Standard"},
    {"French.ini", "Par défaut"},
    {"Spanish.ini", "Predeterminado"},
};

class StartingProfileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_program.isValid());
        ResetStringTable();
        Options = TOptions();
        useLanguage("English.ini");
    }
    static void useLanguage(const char* file) {
        LanguageFileName = LanguageFilePath(QString::fromUtf8(file));
        InitProfileFolders();
    }
    TProgramFolder m_program;
};

// Removes the identity lines of every profile below a folder, as in profiles copied to a user's
// folder before identities existed.
void StripIdentities(const QString& folder) {
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        const qsizetype at = text.indexOf("ProfileID=");
        if (at < 0)
            continue;
        text.remove(at, text.indexOf('\n', at) + 1 - at);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
}

} // namespace

// In every language each format starts on the translation of "Default", which builds the options
// of the English one; the list keeps its order.
TEST_F(StartingProfileTest, EveryFormatStartsOnItsDefaultInEveryLanguage) {
    std::vector<QString> english;
    for (const TFormatInfo& f : FormatCatalogue())
        english.push_back(GetProfileOptions(f.Index, QStringLiteral("Default")));
    for (const Language& language : Languages) {
        useLanguage(language.File);
        for (const TFormatInfo& f : FormatCatalogue()) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(language.File), f.Format).toStdString());
            const QString start = StartingProfile(f.Index);
            EXPECT_EQ(start, QString::fromUtf8(language.DefaultName));
            EXPECT_EQ(GetProfileOptions(f.Index, start), english[size_t(f.Index)]);
            EXPECT_EQ(ProfileNames(f.Index), FillProfileList(Options.ProfileFolders[f.Index] +
                                                             QStringLiteral("*.") + f.ProfileExtension));
        }
    }
}

// Every shipped profile has an identity of its own within its format, exactly one of them
// "default"; the translations share them (ProfilesAreTheEnglishOnesUnderTranslatedNames pairs
// the files with their identities).
TEST_F(StartingProfileTest, EveryShippedProfileHasAnIdentityOfItsOwn) {
    for (const Language& language : Languages) {
        useLanguage(language.File);
        for (const TFormatInfo& f : FormatCatalogue()) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(language.File), f.Format).toStdString());
            std::set<QString> identities;
            int defaults = 0;
            for (const QString& name : ProfileNames(f.Index)) {
                const QString identity = ProfileIdentity(ProfileFileName(f.Index, name));
                EXPECT_FALSE(identity.isEmpty()) << name.toStdString();
                EXPECT_TRUE(identities.insert(identity).second) << identity.toStdString();
                defaults += identity == DefaultProfileID;
            }
            EXPECT_EQ(defaults, 1);
        }
    }
}

TEST_F(StartingProfileTest, AProfileIsFoundByNameEnglishNameOrIdentity) {
    useLanguage("German.ini");
    const struct {
        const char* typed;
        const char* found;
    } cases[] = {
        {"Normal 192 kbps", "Normal 192 kbps"},   // the name in the language
        {"normal 192 KBPS", "Normal 192 kbps"},   // in any letter case
        {"Standard 192 kbps", "Normal 192 kbps"}, // the English name
        {"standard 192 kbps", "Normal 192 kbps"},
        {"standard-192-kbps", "Normal 192 kbps"}, // the identity
        {"Default", "Standard"},
        {"DEFAULT", "Standard"},
        {"Standard", "Standard"}, // the language's own name comes first
        {"High Quality 320 kbps", "Hohe Qualität 320 kbps"},
        {"Nope", ""},
        {"", ""},
        {"../English_Profile/mp3/Default", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(FindProfile(Mp3, QString::fromUtf8(c.typed)), QString::fromUtf8(c.found));
    }
    EXPECT_EQ(FindProfile(22, QStringLiteral("Default")), QString());

    EXPECT_EQ(EnglishProfileName(Mp3, QStringLiteral("Normal 192 kbps")),
              QStringLiteral("Standard 192 kbps"));
    EXPECT_EQ(EnglishProfileName(Mp3, QStringLiteral("Standard")), QStringLiteral("Default"));
    EXPECT_EQ(EnglishProfileName(Mp3, QStringLiteral("missing")), QString());

    // A profile of the user's is found by its name only: it has no identity, hence no English name.
    Mp3Settings = DefaultRecord<TMp3Settings>();
    SaveMp3Settings(ProfileFileName(Mp3, QStringLiteral("Meins")));
    EXPECT_EQ(FindProfile(Mp3, QStringLiteral("meins")), QStringLiteral("Meins"));
    EXPECT_EQ(EnglishProfileName(Mp3, QStringLiteral("Meins")), QString());
    EXPECT_EQ(StartingProfile(Mp3), QStringLiteral("Standard"));

    // A shipped profile the user changed and saved keeps its identity: its English name, and
    // after a language switch the English copy, still find it.
    LoadMp3Settings(ProfileFileName(Mp3, QStringLiteral("Normal 192 kbps")));
    Mp3Settings.Mp3.AudioBitRatePreset = 96;
    SaveMp3Settings(ProfileFileName(Mp3, QStringLiteral("Normal 192 kbps")));
    EXPECT_EQ(FindProfile(Mp3, QStringLiteral("Standard 192 kbps")), QStringLiteral("Normal 192 kbps"));
    EXPECT_EQ(MatchingProfile(Mp3, ShippedEnglishFolder(Mp3) + QStringLiteral("Standard 192 kbps.mpo")),
              QStringLiteral("Normal 192 kbps"));
}

// Profiles copied to a user's folder before identities existed: the starting profile is the one
// named as the language's shipped default, and an English name finds the profile whose settings
// the English one holds.
TEST_F(StartingProfileTest, ProfilesWithoutIdentitiesFallBackOnTheShippedOnes) {
    QTemporaryDir user;
    ASSERT_TRUE(user.isValid());
    InitPathsFor(m_program.path(), user.path() + QLatin1Char('/'));
    ASSERT_NE(LangsDir, ShippedLangsDir);
    StripIdentities(LangsDir);
    useLanguage("German.ini");
    ASSERT_TRUE(Options.ProfileRoot.startsWith(LangsDir));
    ASSERT_EQ(ProfileWithIdentity(Mp3, DefaultProfileID), QString());

    for (const TFormatInfo& f : FormatCatalogue())
        EXPECT_EQ(StartingProfile(f.Index), QStringLiteral("Standard")) << f.Format.toStdString();
    EXPECT_EQ(FindProfile(Mp3, QStringLiteral("Standard 192 kbps")), QStringLiteral("Normal 192 kbps"));
    EXPECT_EQ(FindProfile(Mp3, QStringLiteral("Default")), QStringLiteral("Standard"));

    // Without the shipped default's name either, the list's first profile.
    ASSERT_TRUE(QFile::rename(ProfileFileName(Mp3, QStringLiteral("Standard")),
                              ProfileFileName(Mp3, QStringLiteral("Zuletzt"))));
    EXPECT_EQ(StartingProfile(Mp3), ProfileNames(Mp3).first());
    QDir(Options.ProfileFolders[Mp3]).removeRecursively();
    EXPECT_EQ(StartingProfile(Mp3), QString());
}

// A new profile keeps nothing of the file it replaces, its identity least of all; a failed save
// leaves that file whole and no stray file behind.
TEST_F(StartingProfileTest, SaveAsNewProfileWritesTheRecordAlone) {
    const QString path = ProfileFileName(Mp3, QStringLiteral("Default"));
    ASSERT_EQ(ProfileIdentity(path), DefaultProfileID);
    Mp3Settings = DefaultRecord<TMp3Settings>();
    Mp3Settings.Description = QStringLiteral("mine");
    SaveAsNewProfile(Mp3, path);
    EXPECT_EQ(TIniFile(path).ReadSection(ProfileSection), FormatInfo(Mp3)->KeyNames());
    EXPECT_EQ(ProfileIdentity(path), QString());
    EXPECT_EQ(ProfileWithIdentity(Mp3, DefaultProfileID), QString());

    const QString blocked = ProfileFileName(Mp3, QStringLiteral("Blocked"));
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inside")));
    EXPECT_THROW(SaveAsNewProfile(Mp3, blocked), EVaridError);
    EXPECT_TRUE(QFileInfo(blocked + QStringLiteral("/inside")).isDir());
    EXPECT_EQ(QDir(Options.ProfileFolders[Mp3])
                  .entryList(QDir::Files | QDir::Hidden)
                  .filter(QStringLiteral(".new")),
              QStringList());
}
