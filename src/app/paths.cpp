/*
 * Fills the process-wide path globals and decides where the user's files live. InitPaths checks
 * whether the executable's folder is writable and hands the answer to UserFolderFor. InitPathsFor
 * then fixes the number format, derives every path from the two folders, and seeds the user's
 * langs/ from the shipped one when the two differ. It resolves the language and help files through
 * LanguageFolders, which lists the user's folder before the shipped one. The lookup helpers read
 * LangsDir and ShippedLangsDir, so they only give meaningful results after InitPathsFor has run.
 */
#include "app/paths.h"

#include "app/inifile.h"
#include "app/utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <clocale>
#include <unistd.h>

QString AppDir;
QString UserDir;
QString ConfigFileName;
QString OptionsFileName;
QString SourceListFileName;
QString LangsDir;
QString ShippedLangsDir;
QString LanguageFileName;
QString SkinsDir;
QString HelpFileName;

const QString ApplicationTitle = QStringLiteral("Varid Video Converter");
const QString UserFolderName = QStringLiteral("varid-converter");

namespace {

const QString ProfileSuffix = QStringLiteral("_Profile");

// Copies a folder tree to a new folder next to target and renames it into place, so that an
// interrupted copy never leaves a half-filled profile folder that would block the next seeding.
bool copyTreeInto(const QString& from, const QString& target) {
    const QString parent = QFileInfo(target).absolutePath();
    // The staging folder sits in the target's parent, so the final rename stays on one file
    // system. QTemporaryDir deletes it on every early return.
    QTemporaryDir staging(parent + QStringLiteral("/.seed-XXXXXX"));
    if (!staging.isValid())
        return false;
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = staging.path() + QLatin1Char('/') + QDir(from).relativeFilePath(src);
        // Hidden entries are copied too. The first failed mkdir or copy abandons the whole tree,
        // so the target never appears half-filled.
        const bool ok = it.fileInfo().isDir() ? QDir().mkpath(dst) : QFile::copy(src, dst);
        if (!ok)
            return false;
    }
    // Shipped files are read-only in the package; the user's copies must be editable.
    QDirIterator files(staging.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        // Only files are made owner-writable; folder permissions come from mkpath.
        QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::WriteOwner);
    }
    if (!QDir().rename(staging.path(), target))
        return false;
    // Auto-removal is switched off only after the rename has succeeded, so the renamed folder is
    // not deleted when staging goes out of scope.
    staging.setAutoRemove(false);
    return true;
}

} // namespace

QString UserFolderFor(const QString& programFolder, bool programFolderWritable, const QString& configHome) {
    // Both results end in the separator added by AddTrailingBackslash: a writable program folder
    // is used as it is, otherwise UserFolderName is appended to configHome.
    if (programFolderWritable)
        return AddTrailingBackslash(programFolder);
    return AddTrailingBackslash(AddTrailingBackslash(configHome) + UserFolderName);
}

bool IsFolderWritable(const QString& folder) {
    // access() asks the system itself, so ACLs and read-only mounts count as well as permission
    // bits.
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

bool SeedUserProfiles(const QString& shippedLangs, const QString& userLangs) {
    if (!QDir().mkpath(userLangs))
        return false;
    // A failure on one profile does not stop the others; ok only records that some copy failed.
    // Putting the copy before && ok makes every copy run even after a failure.
    bool ok = true;
    const QStringList shipped =
        QDir(shippedLangs)
            .entryList({QLatin1Char('*') + ProfileSuffix}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : shipped) {
        const QString target = AddTrailingBackslash(userLangs) + name;
        // Any existing entry at the target name, file or folder, is skipped whole, and nothing
        // inside it is touched.
        if (QFileInfo::exists(target))
            continue;
        ok = copyTreeInto(AddTrailingBackslash(shippedLangs) + name, target) && ok;
    }
    return ok;
}

QStringList LanguageFolders() {
    // In the portable case both globals are equal, and listing the folder once avoids searching it
    // twice.
    if (ShippedLangsDir == LangsDir)
        return {LangsDir};
    return {LangsDir, ShippedLangsDir};
}

QString LanguageFilePath(const QString& fileName) {
    for (const QString& folder : LanguageFolders()) {
        if (QFileInfo(folder + fileName).isFile())
            return folder + fileName;
    }
    // When no copy exists anywhere, the user's path is returned so that a later write creates the
    // file there.
    return LangsDir + fileName;
}

QString UserSideOf(const QString& path) {
    // Matches the shipped folder as a prefix: <AppDir>langs/X_Profile/f becomes
    // <LangsDir>X_Profile/f. When both folders coincide the path is returned unchanged.
    if (ShippedLangsDir != LangsDir && path.startsWith(ShippedLangsDir))
        return LangsDir + path.mid(ShippedLangsDir.size());
    return path;
}

QString HelpFileFor(const QString& languageFileName) {
    const QString suffix = QStringLiteral("_help.html");
    const QStringList names = {FileNameWithoutExt(languageFileName) + suffix,
                               QStringLiteral("English") + suffix};
    // The language's own page is tried in both folders before English is tried in either.
    for (const QString& name : names) {
        for (const QString& folder : LanguageFolders()) {
            if (QFileInfo(folder + name).isFile())
                return folder + name;
        }
    }
    // The fallback is the language's own page in the shipped folder, even though it does not
    // exist.
    return ShippedLangsDir + names.first();
}

void InitPathsFor(const QString& programFolder, const QString& userFolder) {
    // Numbers are read and written with "." whatever the user's regional settings say: the C
    // locale for the C library, and Qt's C locale for QString/QLocale conversions.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());

    AppDir = AddTrailingBackslash(programFolder);
    UserDir = AddTrailingBackslash(userFolder);
    ConfigFileName = UserDir + QStringLiteral("config.ini");
    OptionsFileName = UserDir + QStringLiteral("options.ini");
    SourceListFileName = UserDir + QStringLiteral("sourcelist.txt");
    LangsDir = AddTrailingBackslash(UserDir + QStringLiteral("langs/"));
    ShippedLangsDir = AddTrailingBackslash(AppDir + QStringLiteral("langs/"));
    if (LangsDir != ShippedLangsDir)
        SeedUserProfiles(ShippedLangsDir, LangsDir); // a failure shows when the profiles are used
    // An empty value would name the langs folder itself; it counts as missing.
    QString languageFile =
        TIniFile(ConfigFileName)
            .ReadString(QStringLiteral("VaridAVI_Form"), QStringLiteral("LanguageFile"), QString());
    if (languageFile.isEmpty())
        languageFile = QStringLiteral("English.ini");
    LanguageFileName = LanguageFilePath(languageFile);
    SkinsDir = AddTrailingBackslash(AppDir + QStringLiteral("skins/"));
    // HelpFileName is taken from the start-up language only; later changes to LanguageFileName
    // leave it alone.
    HelpFileName = HelpFileFor(languageFile);
}

void InitPathsFor(const QString& programFolder) {
    // Because both folders are the same, the langs folders coincide and no seeding happens.
    InitPathsFor(programFolder, programFolder);
}

void InitPaths() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Qt's folder of the executable, and the generic per-user configuration location.
    InitPathsFor(programFolder, UserFolderFor(programFolder, IsFolderWritable(programFolder), configHome));
}
