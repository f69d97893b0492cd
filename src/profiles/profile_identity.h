#pragma once
// Profiles across languages: the profile a format starts on, and a profile named the way a user
// may name it on the command line.
//
// Each shipped profile carries an identity that does not depend on the language, the key
// "ProfileID" of section "General" (a word such as "standard-192-kbps"), the same in every
// language's copy of the profile. The profile of each format whose identity is "default" is the
// one the chooser and varid-convert start on while the user has chosen none, so a script gives
// the same output whatever the window's language.
//
// The identity is no setting: no settings record holds it, so a profile the user adds, or saves
// under a name asked for, never has one (SaveAsNewProfile), while saving a profile in its own file
// keeps it. Older programs read the files as before and ignore the key.
#include <QString>

inline const QString ProfileIDKey = QStringLiteral("ProfileID");
inline const QString DefaultProfileID = QStringLiteral("default");

// The identity a profile file holds; "" for none (or a file that cannot be read).
QString ProfileIdentity(const QString& fileName);
// The first profile (in list order) of a format's folder that holds an identity, compared without
// regard to letter case; "" when none does.
QString ProfileWithIdentity(int formatIndex, const QString& identity);

// The profile a format starts on, in the current language's folder: the one whose identity is
// "default"; in a folder of profiles copied before identities existed, the profile named as the
// shipped default of the language is; else the first of the list. "" for an empty folder.
QString StartingProfile(int formatIndex);

// The profile folder of a format among the shipped profiles of English (langs/English_Profile/
// of the program folder), with its trailing "/".
QString ShippedEnglishFolder(int formatIndex);
// The English name of a profile of the current language: the name of the shipped English profile
// with the same identity; "" when the profile has no identity or no shipped English one holds it.
QString EnglishProfileName(int formatIndex, const QString& profileName);

// The profile of the current language's folder that a typed name names, in this order: a profile
// of that name (exactly, else in any letter case), a profile with that identity, or the shipped
// English profile of that name (exactly, else in any letter case), found by its identity or else by
// its settings. "" when the name names none.
QString FindProfile(int formatIndex, const QString& typed);

// Writes a format's current settings record as a new profile file at path: the file holds the
// record's keys only, whatever a file it replaces held (its identity among them). The old file is
// replaced in one step. Raises EVaridError when it cannot be written.
void SaveAsNewProfile(int formatIndex, const QString& path);
