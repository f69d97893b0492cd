#include "profiles/profile_identity.h"

#include "app/errors.h"
#include "app/inifile.h"
#include "app/options.h"
#include "app/paths.h"
#include "app/utils.h"
#include "profiles/catalogue.h"
#include "profiles/keytable.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace {

// The current language's folder of a format.
QString currentFolder(int formatIndex) {
    if (Options.ProfileRoot.isEmpty())
        InitProfileFolders();
    return Options.ProfileFolders[size_t(formatIndex)];
}

// The format folder of a profile root.
QString folderOf(const QString& root, int formatIndex) {
    const TFormatInfo* format = FormatInfo(formatIndex);
    return format ? root + format->FolderWord + QLatin1Char('/') : QString();
}

// The profile root of a language file as shipped: its path without its extension, followed by
// "_Profile/" (the shipped counterpart of ProfileRoot()).
QString shippedRootOf(const QString& languageFile) {
    QString language = languageFile;
    const qsizetype dot = language.lastIndexOf(QLatin1Char('.'));
    if (dot > language.lastIndexOf(QLatin1Char('/')))
        language.truncate(dot);
    return language + QStringLiteral("_Profile/");
}

QString fileIn(const QString& folder, int formatIndex, const QString& name) {
    return folder + name + QLatin1Char('.') + FormatInfo(formatIndex)->ProfileExtension;
}

// The names of a folder's profiles of a format, as the chooser lists them.
QStringList namesIn(const QString& folder, int formatIndex) {
    return FillProfileList(folder + QStringLiteral("*.") + FormatInfo(formatIndex)->ProfileExtension);
}

// The first of names that equals name exactly, else in any letter case; "" for none.
QString nameAmong(const QStringList& names, const QString& name) {
    if (names.contains(name))
        return name;
    for (const QString& candidate : names) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return {};
}

// The first profile of a folder with an identity; "" for none.
QString withIdentityIn(const QString& folder, int formatIndex, const QString& identity) {
    if (identity.isEmpty())
        return {};
    for (const QString& name : namesIn(folder, formatIndex)) {
        if (ProfileIdentity(fileIn(folder, formatIndex, name)).compare(identity, Qt::CaseInsensitive) == 0)
            return name;
    }
    return {};
}

} // namespace

QString ProfileIdentity(const QString& fileName) {
    return TIniFile(fileName).ReadString(ProfileSection, ProfileIDKey, QString()).trimmed();
}

QString ProfileWithIdentity(int formatIndex, const QString& identity) {
    if (!FormatInfo(formatIndex))
        return {};
    return withIdentityIn(currentFolder(formatIndex), formatIndex, identity);
}

QString StartingProfile(int formatIndex) {
    const QStringList names = ProfileNames(formatIndex);
    if (names.isEmpty())
        return {};
    if (const QString marked = ProfileWithIdentity(formatIndex, DefaultProfileID); !marked.isEmpty())
        return marked;
    // Profiles a user's folder received before the identities: the shipped default's name.
    const QString shipped =
        withIdentityIn(folderOf(shippedRootOf(LanguageFileName), formatIndex), formatIndex, DefaultProfileID);
    if (!shipped.isEmpty() && names.contains(shipped))
        return shipped;
    return names.first();
}

QString ShippedEnglishFolder(int formatIndex) {
    return folderOf(ShippedLangsDir + QStringLiteral("English_Profile/"), formatIndex);
}

QString EnglishProfileName(int formatIndex, const QString& profileName) {
    if (!FormatInfo(formatIndex) || !IsValidFileName(profileName))
        return {};
    return withIdentityIn(ShippedEnglishFolder(formatIndex), formatIndex,
                          ProfileIdentity(ProfileFileName(formatIndex, profileName)));
}

QString FindProfile(int formatIndex, const QString& typed) {
    if (!FormatInfo(formatIndex) || typed.isEmpty())
        return {};
    if (const QString named = nameAmong(ProfileNames(formatIndex), typed); !named.isEmpty())
        return named;
    if (const QString identified = ProfileWithIdentity(formatIndex, typed); !identified.isEmpty())
        return identified;
    const QString english = ShippedEnglishFolder(formatIndex);
    const QString englishName = nameAmong(namesIn(english, formatIndex), typed);
    if (englishName.isEmpty())
        return {};
    const QString englishFile = fileIn(english, formatIndex, englishName);
    if (const QString same = ProfileWithIdentity(formatIndex, ProfileIdentity(englishFile)); !same.isEmpty())
        return same;
    return MatchingProfile(formatIndex, englishFile);
}

void SaveAsNewProfile(int formatIndex, const QString& path) {
    const TFormatInfo* format = FormatInfo(formatIndex);
    if (!format)
        return;
    const QString failure = QStringLiteral("Unable to write to %1").arg(path);
    // The record goes to a new file beside the target, which then replaces the target: a file the
    // target was keeps nothing of its own, and a failed save leaves it whole.
    QString fresh;
    {
        QTemporaryFile reserve(QFileInfo(path).path() + QStringLiteral("/.new-profile-XXXXXX"));
        if (!reserve.open())
            throw EVaridError(failure);
        fresh = reserve.fileName();
    }
    format->Save(fresh);
    if (std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(fresh);
        throw EVaridError(failure);
    }
}
