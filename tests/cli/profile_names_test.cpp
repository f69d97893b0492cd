// varid-convert in the four shipped languages: the profile it starts on, the names --profile
// takes, the English names --list-profiles shows, and what --language takes.
#include "cli_fixture.h"

#include <gtest/gtest.h>

namespace {

using S = QString;

const char* const kLanguages[] = {"English", "German", "French", "Spanish"};

// Every format as --format names it, with a piece of the engine command its starting profile gives.
const struct {
    const char* format;
    const char* command;
} kFormats[] = {
    {"AVI", "-vcodec msmpeg4"},
    {"MP4", "-vcodec h264 -s 320x240"},
    {"3GP", "-vcodec h263"},
    {"MPEG", "-vcodec mpeg2video -b 2496k"},
    {"MOV", "-f mov -vcodec h264"},
    {"WMV", "-vcodec wmv2"},
    {"RM", "-vcodec rv10 -b 768k"},
    {"SWF", "-vcodec flv -b 768k"},
    {"VOB", "-s 720x576"},
    {"ASF", "-vcodec msmpeg4 "},
    {"AAC", "-ab 128"},
    {"AC3", "-ab 384"},
    {"MP2", "-ab 160"},
    {"MP3", "-ab 128"},
    {"AMR", "-acodec amr_nb"},
    {"WAV", "-ar 44100"},
    {"MKV", "-vcodec h264 -crf 23"},
    {"WebM", "-vcodec vp9"},
    {"M4A", "-acodec aac -ab 192"},
    {"FLAC", "-compression_level 5"},
    {"Opus", "-acodec opus -ab 128"},
    {"OGG", "-aq 5"},
};

class CliProfileNamesTest : public TCliFixture {
  protected:
    // The engine command of a dry run (exit code 0 expected).
    QString dryRun(const char* language, const char* format, const QString& profile = {}) {
        QStringList args = {S("--dry-run"), S("--language"),       S::fromLatin1(language),
                            S("--format"),  S::fromLatin1(format), S("--output"),
                            S("out")};
        if (!profile.isNull())
            args << S("--profile") << profile;
        const TCliResult r = convert(args << media + S("rabbit320.mp4"));
        EXPECT_EQ(r.exitCode, 0) << language << ' ' << format << ": " << r.err.toStdString();
        return r.out;
    }
};

} // namespace

// Without --profile, every format gives the same engine command in every language: that of its
// Default profile, which the MKV and WebM commands show to be H.264 with AAC and VP9 with Opus.
TEST_F(CliProfileNamesTest, EveryFormatStartsOnTheSameCommandInEveryLanguage) {
    ASSERT_EQ(std::size(kFormats), size_t(22));
    for (const auto& f : kFormats) {
        SCOPED_TRACE(f.format);
        const QString english = dryRun("English", f.format, S("Default"));
        EXPECT_TRUE(english.contains(S::fromLatin1(f.command))) << english.toStdString();
        for (const char* language : kLanguages)
            EXPECT_EQ(dryRun(language, f.format).toStdString(), english.toStdString()) << language;
    }
    EXPECT_TRUE(dryRun("German", "MKV").contains(S("-acodec aac")));
    EXPECT_TRUE(dryRun("French", "WebM").contains(S("-acodec opus")));
}

// --profile takes the name in the current language, the English name or the identity, in any
// language; a name that names no profile is a usage error that lists the profiles.
TEST_F(CliProfileNamesTest, ProfileTakesTheNameTheEnglishNameOrTheIdentity) {
    const QString standard = dryRun("English", "MP3", S("Standard 192 kbps"));
    ASSERT_TRUE(standard.contains(S("-ab 192"))) << standard.toStdString();
    const QString byDefault = dryRun("English", "MP3");
    const struct {
        const char* language;
        const char* profile;
        const QString& command;
    } cases[] = {
        {"German", "Normal 192 kbps", standard},    {"German", "Standard 192 kbps", standard},
        {"German", "standard-192-kbps", standard},  {"Spanish", "Estándar 192 kbps", standard},
        {"Spanish", "STANDARD 192 KBPS", standard}, {"French", "Standard 192 kbps", standard},
        {"German", "Default", byDefault},           {"German", "Standard", byDefault},
        {"Spanish", "Default", byDefault},          {"French", "default", byDefault},
        {"English", "DEFAULT", byDefault},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dryRun(c.language, "MP3", S::fromUtf8(c.profile)).toStdString(), c.command.toStdString())
            << c.language << ' ' << c.profile;

    const TCliResult r = convert({S("--language"), S("German"), S("--format"), S("MP3"), S("--profile"),
                                  S("Nope"), media + S("viper.mp3")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(S("Normal 192 kbps"))) << r.err.toStdString();
}

TEST_F(CliProfileNamesTest, ListProfilesShowsTheEnglishNameBesideATranslatedOne) {
    const TCliResult german =
        convert({S("--language"), S("German"), S("--format"), S("MP3"), S("--list-profiles")});
    EXPECT_EQ(german.exitCode, 0) << german.err.toStdString();
    EXPECT_EQ(german.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{S("Hohe Qualität 320 kbps\tHigh Quality 320 kbps"),
                           S("Niedrige Qualität 64 kbps Mono\tLow Quality 64 kbps Mono"),
                           S("Normal 192 kbps\tStandard 192 kbps"),
                           S("Sprache 32 kbps Mono\tVoice 32 kbps Mono"), S("Standard\tDefault")}));
    // The same name stands alone: English, and a French name that is the English one.
    const TCliResult english = convert({S("--format"), S("MP3"), S("--list-profiles")});
    EXPECT_FALSE(english.out.contains(QLatin1Char('\t'))) << english.out.toStdString();
    const TCliResult french =
        convert({S("--language"), S("French.ini"), S("--format"), S("MP3"), S("--list-profiles")});
    EXPECT_TRUE(french.out.split(QLatin1Char('\n')).contains(S("Standard 192 kbps")))
        << french.out.toStdString();
    EXPECT_TRUE(french.out.split(QLatin1Char('\n')).contains(S("Par défaut\tDefault")));
}

// --language names a language file with or without ".ini", or by its path; anything else, a help
// page or a profile among them, is a usage error.
TEST_F(CliProfileNamesTest, LanguageTakesOnlyALanguageFile) {
    for (const QString& language : {S("English"), S("English.ini"), prog.file(S("langs/Spanish.ini"))}) {
        const TCliResult r = convert({S("--language"), language, S("--list-formats")});
        EXPECT_EQ(r.exitCode, 0) << language.toStdString() << ": " << r.err.toStdString();
    }
    const TCliResult german = convert({S("--language"), S("German"), S("--format"), S("MP3")});
    EXPECT_EQ(german.exitCode, 2);
    EXPECT_FALSE(german.err.contains(S("No files given"))) << german.err.toStdString();

    for (const QString& language :
         {S("English_help.html"), S("English_help"), S("Klingon"),
          prog.file(S("langs/English_Profile/mp3/Default.mpo")), prog.file(S("langs"))}) {
        const TCliResult r = convert({S("--language"), language, S("--list-formats")});
        EXPECT_EQ(r.exitCode, 2) << language.toStdString();
        EXPECT_TRUE(r.err.contains(S("No language file \"%1\".").arg(language))) << r.err.toStdString();
    }
}
