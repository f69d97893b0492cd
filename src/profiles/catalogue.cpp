/*
 * Builds the fixed table of output formats and derives the profile folders and file names from it.
 * Each entry is assembled by Format from a chooser place and the format's four profile procedures,
 * which the macro pastes in. InitProfileFolders fills Options with the language's root and one
 * folder per format index. The lookups set these up lazily when the root is still empty.
 * MatchingProfile pairs a profile with one in another language's folder, first by identity, then
 * by comparing sorted settings.
 */
#include "profiles/catalogue.h"

#include "app/inifile.h"
#include "app/options.h"
#include "app/paths.h"
#include "app/utils.h"
#include "profiles/keytable.h"
#include "profiles/profile_identity.h"
#include "profiles/profiles.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// For a word W this yields the defaults, load, save and key-name procedures in the order Format
// takes them; AVI gives &DefaultAVISettings, &LoadAVISettings, &SaveAVISettings and
// &KeyNames<TAVISettings>.
#define VARID_FORMAT_PROCEDURES(W)                                                                           \
    &Default##W##Settings, &Load##W##Settings, &Save##W##Settings, &KeyNames<T##W##Settings>

// How the chooser offers a format: its action and control names, its place and its caption.
struct TChooserEntry {
    const char* action;
    const char* control;
    TChooserPlace place;
    Ids caption;
};

// A radio button in the chooser's grid.
TChooserEntry Radio(const char* action, const char* control, int row, int column, Ids caption) {
    // The row is never negative in the catalogue, so InOthersMenu() is false; Radio("actAVI",
    // "rdoAVI", 1, 2, ...) gives the place {1, 2, -1, false}.
    return {action, control, {row, column, -1, false}, caption};
}

// An item of the chooser's Others menu.
TChooserEntry MenuItem(const char* action, const char* control, int position, Ids caption,
                       bool lineBefore = false) {
    // A row of -1 is what makes InOthersMenu() true; lineBefore is set only for MKV, which opens a
    // group of its own.
    return {action, control, {-1, -1, position, lineBefore}, caption};
}

// The braced list below is positional, so its order must follow the field order of TFormatInfo.
// The profile extension is derived from the folder word, so "avi" gives "avo".
TFormatInfo Format(int index, const char* format, TFormatKind kind, const char* word, const char* output,
                   const char* record, const char* chooserList, const char* editor,
                   const TChooserEntry& chooser, void (*defaults)(), void (*load)(const QString&),
                   void (*save)(const QString&), QStringList (*keyNames)()) {
    const QString folderWord = QString::fromLatin1(word);
    return {index,
            QString::fromLatin1(format),
            kind,
            folderWord,
            ProfileExtension(folderWord),
            QString::fromLatin1(output),
            QString::fromLatin1(record),
            QString::fromLatin1(chooserList),
            QString::fromLatin1(editor),
            QString::fromLatin1(chooser.action),
            QString::fromLatin1(chooser.control),
            chooser.place,
            chooser.caption,
            defaults,
            load,
            save,
            keyNames};
}

// Options.ProfileFolders has exactly one slot per format, so indexing it by a checked format index
// stays in range.
static_assert(std::tuple_size_v<decltype(TOptions::ProfileFolders)> == FormatCount);

constexpr auto Video = TFormatKind::Video;
constexpr auto Audio = TFormatKind::Audio;

// The folders are created in this order of format indexes (the root first).
constexpr int FolderCreationOrder[FormatCount] = {0,  1,  2,  3,  4, 5,  6,  7,  10, 8,  11,
                                                  12, 13, 14, 15, 9, 16, 17, 18, 19, 20, 21};

// This matches the index of the 3GP entry in the catalogue.
constexpr int TgpFormatIndex = 2;
// This is compared with TGPSettings.TGPFormat to choose ".3g2" over ".3gp".
constexpr int Tgp2Form = 2;

// An empty root means the folders were never derived. A root that is already set is kept, so after
// a language change only InitProfileFolders moves the folders.
void EnsureProfileFolders() {
    if (Options.ProfileRoot.isEmpty())
        InitProfileFolders();
}

// A profile's settings: every section and value except the (translated) description and the
// identity.
QList<QPair<QString, QString>> ProfileSettings(const QString& fileName) {
    // An unreadable file yields no sections, so the list comes out empty.
    const TIniFile ini(fileName);
    QList<QPair<QString, QString>> settings;
    for (const QString& section : ini.ReadSections()) {
        for (const auto& [key, value] : ini.ReadSectionValues(section)) {
            if (key.compare(QStringLiteral("Description"), Qt::CaseInsensitive) != 0 &&
                key.compare(ProfileIDKey, Qt::CaseInsensitive) != 0)
                settings.append({section + QLatin1Char('/') + key, value});
        }
    }
    // Sorting makes two files with the same values compare equal whatever their section and key
    // order.
    std::sort(settings.begin(), settings.end());
    return settings;
}

} // namespace

const std::array<TFormatInfo, FormatCount>& FormatCatalogue() {
    // This is built once, on the first call. Entries are listed in index order, so position i
    // holds Index i, which FormatInfo relies on.
    static const std::array<TFormatInfo, FormatCount> catalogue = {
        Format(0, "AVI", Video, "avi", ".avi", "TAVISettings", "cmbAVI", "TfrmAVIProfile",
               Radio("actAVI", "rdoAVI", 1, 2, Ids::IDS_MAIN_RADIOBUTTON_ToAVI),
               VARID_FORMAT_PROCEDURES(AVI)),
        Format(1, "MP4", Video, "mp4", ".mp4", "TMP4Settings", "cmbMP4", "TfrmMp4Profile",
               Radio("actMP4", "rdoMP4", 0, 2, Ids::IDS_MAIN_RADIOBUTTON_ToMP4),
               VARID_FORMAT_PROCEDURES(MP4)),
        Format(2, "3GP", Video, "3gp", ".3gp", "TTGPSettings", "cmb3GP", "TfrmTGPProfile",
               Radio("act3GP", "rdo3GP", 0, 0, Ids::IDS_MAIN_RADIOBUTTON_To3GP),
               VARID_FORMAT_PROCEDURES(TGP)),
        Format(3, "MPEG", Video, "mpg", ".mpg", "TMPEGSettings", "cmbMPEG", "TfrmMPEGProfile",
               Radio("actMPEG", "rdoMPEG", 2, 0, Ids::IDS_MAIN_RADIOBUTTON_ToMPEG),
               VARID_FORMAT_PROCEDURES(MPEG)),
        Format(4, "MOV", Video, "mov", ".mov", "TMovSettings", "cmbMOV", "TfrmMovProfile",
               Radio("actMOV", "rdoMOV", 1, 0, Ids::IDS_MAIN_RADIOBUTTON_ToMOV),
               VARID_FORMAT_PROCEDURES(Mov)),
        Format(5, "WMV", Video, "wmv", ".wmv", "TWmvSettings", "cmbWMV", "TfrmWmvProfile",
               Radio("actWMV", "rdoWMV", 0, 1, Ids::IDS_MAIN_RADIOBUTTON_ToWMV),
               VARID_FORMAT_PROCEDURES(Wmv)),
        Format(6, "RM", Video, "rm", ".rm", "TRmSettings", "cmbRM", "TfrmRMProfile",
               Radio("actRM", "rdoRM", 2, 1, Ids::IDS_MAIN_RADIOBUTTON_ToRM), VARID_FORMAT_PROCEDURES(Rm)),
        Format(7, "SWF (Flash video)", Video, "swf", ".swf", "TSwfSettings", "cmbSWF", "TfrmSwfProfile",
               Radio("actSWF", "rdoSWF", 1, 1, Ids::IDS_MAIN_RADIOBUTTON_ToSWF),
               VARID_FORMAT_PROCEDURES(Swf)),
        Format(8, "VOB", Video, "vob", ".vob", "TVobSettings", "cmbVOB", "TfrmVobProfile",
               MenuItem("actVOB", "miVOB", 6, Ids::IDS_MAIN_MENUITEM_ToVOB), VARID_FORMAT_PROCEDURES(Vob)),
        Format(9, "ASF", Video, "asf", ".asf", "TAsfSettings", "cmbASF", "TfrmAsfProfile",
               MenuItem("actASF", "miASF", 7, Ids::IDS_MAIN_MENUITEM_ToASF), VARID_FORMAT_PROCEDURES(Asf)),
        Format(10, "AAC", Audio, "aac", ".aac", "TAacSettings", "cmbAAC", "TfrmAacProfile",
               MenuItem("actAAC", "miAAC", 0, Ids::IDS_MAIN_MENUITEM_ToAAC), VARID_FORMAT_PROCEDURES(Aac)),
        Format(11, "AC3", Audio, "ac3", ".ac3", "TAc3Settings", "cmbAC3", "TfrmAc3Profile",
               MenuItem("actAC3", "miAC3", 1, Ids::IDS_MAIN_MENUITEM_ToAC3), VARID_FORMAT_PROCEDURES(Ac3)),
        Format(12, "MP2", Audio, "mp2", ".mp2", "TMp2Settings", "cmbMP2", "TfrmMp2Profile",
               MenuItem("actMP2", "miMP2", 2, Ids::IDS_MAIN_MENUITEM_ToMP2), VARID_FORMAT_PROCEDURES(Mp2)),
        Format(13, "MP3", Audio, "mp3", ".mp3", "TMp3Settings", "cmbMP3", "TfrmMp3Profile",
               MenuItem("actMP3", "miMP3", 3, Ids::IDS_MAIN_MENUITEM_ToMP3), VARID_FORMAT_PROCEDURES(Mp3)),
        Format(14, "AMR", Audio, "amr", ".amr", "TAmrSettings", "cmbAMR", "TfrmAmrProfile",
               MenuItem("actAMR", "miAMR", 4, Ids::IDS_MAIN_MENUITEM_ToAMR), VARID_FORMAT_PROCEDURES(Amr)),
        Format(15, "WAV", Audio, "wav", ".wav", "TWavSettings", "cmbWAV", "TfrmWavProfile",
               MenuItem("actWAV", "miWAV", 5, Ids::IDS_MAIN_MENUITEM_ToWAV), VARID_FORMAT_PROCEDURES(Wav)),
        Format(16, "MKV", Video, "mkv", ".mkv", "TMkvSettings", "cmbMKV", "TfrmMkvProfile",
               MenuItem("actMKV", "miMKV", 8, Ids::IDS_MAIN_MENUITEM_ToMKV, true),
               VARID_FORMAT_PROCEDURES(Mkv)),
        Format(17, "WebM", Video, "webm", ".webm", "TWebmSettings", "cmbWEBM", "TfrmWebmProfile",
               MenuItem("actWebM", "miWebM", 9, Ids::IDS_MAIN_MENUITEM_ToWebM),
               VARID_FORMAT_PROCEDURES(Webm)),
        Format(18, "M4A", Audio, "m4a", ".m4a", "TM4aSettings", "cmbM4A", "TfrmM4aProfile",
               MenuItem("actM4A", "miM4A", 10, Ids::IDS_MAIN_MENUITEM_ToM4A), VARID_FORMAT_PROCEDURES(M4a)),
        Format(19, "FLAC", Audio, "flac", ".flac", "TFlacSettings", "cmbFLAC", "TfrmFlacProfile",
               MenuItem("actFLAC", "miFLAC", 11, Ids::IDS_MAIN_MENUITEM_ToFLAC),
               VARID_FORMAT_PROCEDURES(Flac)),
        Format(20, "Opus", Audio, "opus", ".opus", "TOpusSettings", "cmbOPUS", "TfrmOpusProfile",
               MenuItem("actOpus", "miOpus", 12, Ids::IDS_MAIN_MENUITEM_ToOpus),
               VARID_FORMAT_PROCEDURES(Opus)),
        Format(21, "OGG", Audio, "ogg", ".ogg", "TOggSettings", "cmbOGG", "TfrmOggProfile",
               MenuItem("actOGG", "miOGG", 13, Ids::IDS_MAIN_MENUITEM_ToOGG), VARID_FORMAT_PROCEDURES(Ogg)),
    };
    return catalogue;
}

const TFormatInfo* FormatInfo(int formatIndex) {
    // Any index outside 0..FormatCount - 1 returns nullptr, never an out-of-range entry.
    if (formatIndex < 0 || formatIndex >= FormatCount)
        return nullptr;
    return &FormatCatalogue()[formatIndex];
}

QString ProfileExtension(const QString& folderWord) {
    // A word of two letters or fewer is kept whole. "webm" gives "weo", and "mp2", "mp3" and "mp4"
    // all give "mpo"; their profiles stay apart because each lives in its own folder.
    return folderWord.left(2) + QLatin1Char('o');
}

QString ProfileRoot() {
    // A shipped language file of an installed program has its profiles in the user's langs/.
    // The language file's path without its extension: langs/English.ini gives langs/English.
    QString language = UserSideOf(LanguageFileName);
    // A dot counts only after the last slash, so a dotted directory name is kept. With no dot, -1
    // is never greater than the slash position, so nothing is cut.
    const qsizetype dot = language.lastIndexOf(QLatin1Char('.'));
    if (dot > language.lastIndexOf(QLatin1Char('/')))
        language.truncate(dot);
    return AddTrailingBackslash(language + QStringLiteral("_Profile/"));
}

void InitProfileFolders() {
    // Every folder is rewritten from the new root, so calling this again after a language switch
    // moves all the lookups.
    Options.ProfileRoot = ProfileRoot();
    for (const TFormatInfo& format : FormatCatalogue())
        Options.ProfileFolders[format.Index] = Options.ProfileRoot + format.FolderWord + QLatin1Char('/');
}

bool CreateProfileFolders() {
    EnsureProfileFolders();
    // mkpath also creates missing parents and succeeds when the folder already exists.
    if (!QDir().mkpath(Options.ProfileRoot))
        return false;
    for (int index : FolderCreationOrder) {
        if (!QDir().mkpath(Options.ProfileFolders[index]))
            return false;
    }
    return true;
}

QStringList FillProfileList(const QString& mask) {
    const qsizetype slash = mask.lastIndexOf(QLatin1Char('/'));
    const QDir folder(slash < 0 ? QStringLiteral(".") : mask.left(slash + 1));
    const QString pattern = mask.mid(slash + 1);
    QStringList names;
    // Matching is case-sensitive, so "X.AVO" is not listed under "*.avo". completeBaseName drops
    // only the last suffix, so "a.b.avo" gives "a.b".
    for (const QFileInfo& file : folder.entryInfoList({pattern}, QDir::Files | QDir::CaseSensitive))
        names << file.completeBaseName();
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        // Names that are equal ignoring case fall back to a case-sensitive order, so "Abc" comes
        // before "abc" and the order never depends on the directory listing.
        const int byName = a.compare(b, Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : a < b;
    });
    return names;
}

QStringList ProfileNames(int formatIndex) {
    const TFormatInfo* format = FormatInfo(formatIndex);
    if (!format)
        return {};
    EnsureProfileFolders();
    // For AVI the mask is the avi folder followed by "*.avo".
    return FillProfileList(Options.ProfileFolders[formatIndex] + QStringLiteral("*.") +
                           format->ProfileExtension);
}

QString ProfileFileName(int formatIndex, const QString& profileName) {
    const TFormatInfo* format = FormatInfo(formatIndex);
    if (!format)
        return {};
    EnsureProfileFolders();
    // The name is joined as given, with no check of its own; callers that accept typed names check
    // them.
    return Options.ProfileFolders[formatIndex] + profileName + QLatin1Char('.') + format->ProfileExtension;
}

QString OutputExtension(int formatIndex, const QString& tgpProfileName) {
    const TFormatInfo* format = FormatInfo(formatIndex);
    if (!format)
        return {};
    if (formatIndex == TgpFormatIndex) {
        // Loading replaces the global TGPSettings record, so the current 3GP settings change as a
        // side effect of asking for the extension.
        LoadTGPSettings(ProfileFileName(TgpFormatIndex, tgpProfileName));
        if (TGPSettings.TGPFormat == Tgp2Form)
            return QStringLiteral(".3g2");
    }
    return format->OutputExtension;
}

QString MatchingProfile(int formatIndex, const QString& otherProfileFile) {
    // A missing file or an unknown format matches nothing.
    if (!FormatInfo(formatIndex) || !QFileInfo(otherProfileFile).isFile())
        return {};
    // A shipped profile is found by its identity, also after the user changed its settings.
    if (const QString same = ProfileWithIdentity(formatIndex, ProfileIdentity(otherProfileFile));
        !same.isEmpty())
        return same;
    const auto wanted = ProfileSettings(otherProfileFile);
    // A file with no settings left after dropping the description and identity matches nothing,
    // not every empty profile.
    if (wanted.isEmpty())
        return {};
    // The first profile in list order with equal settings wins when several agree.
    for (const QString& name : ProfileNames(formatIndex)) {
        if (ProfileSettings(ProfileFileName(formatIndex, name)) == wanted)
            return name;
    }
    return {};
}
