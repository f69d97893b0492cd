#pragma once
// The output folder check of the convert command.
#include <QString>

// The folder field with blanks trimmed must not be empty, and the folder must exist or be
// created on request (asked through the dialogs). Shows its own messages; false refuses the batch.
bool CheckOutputFolder(const QString& folderField);

// Whether files can be made in an existing folder: a file is created there and removed again, so
// that a read-only drive, a full one or missing rights refuse even where the permission bits (or
// root's rights) would allow it. Returns 0, else the errno of the failure.
int FolderWriteError(const QString& folder);
// The message, in the loaded language, that no file can be written to the output folder for the
// given errno (read-only drive, no permission, other).
QString OutputFolderNotWritableText(const QString& folder, int error);
// The batch's last check of the output folder (after CheckOutputFolder): it can be written.
// Otherwise one message naming the folder; false refuses the batch.
bool CheckOutputFolderWritable(const QString& folderField);

// Creates a folder and the folders above it that are missing. Returns an empty text on success,
// else the reason in plain words, naming the part of the path that failed when it is not the
// folder itself ("permission denied", "\"/a/b\" is a file, not a folder", ...).
QString CreateFolderPath(const QString& folder);
