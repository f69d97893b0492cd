/*
 * Checks the output folder before a batch runs. CheckOutputFolder requires a non-blank folder name
 * and a folder that exists, creating it and any missing parents only after the user answers Yes.
 * CheckOutputFolderWritable then confirms a file can really be made there. Both rely on
 * FolderWriteError, which writes and removes a probe file, and turn its errno into one message
 * through OutputFolderNotWritableText. CreateFolderPath creates a path part by part without any
 * dialog and returns the failure as words.
 */
#include "engine/output_folder.h"

#include "app/dialogs.h"
#include "app/errno_text.h"
#include "app/utils.h"
#include "lang/strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool CheckOutputFolder(const QString& folderField) {
    const QString folder = TrimControls(folderField);
    if (folder.isEmpty()) {
        Dialogs().MessageBox(Str(Ids::IDS_MESSAGEBOX_EmptyDir), Str(Ids::IDS_MESSAGEBOX_Empty),
                             TMsgDlgType::mtConfirmation, static_cast<unsigned>(TMsgDlgBtn::mbOK));
        return false;
    }
    if (QFileInfo(folder).isDir())
        return true;
    const int answer = Dialogs().MessageBox(Str(Ids::IDS_MESSAGEBOX_SureToCreateDir),
                                            Str(Ids::IDS_MESSAGEBOX_CreatDir), TMsgDlgType::mtConfirmation,
                                            TMsgDlgBtn::mbYes | TMsgDlgBtn::mbNo | TMsgDlgBtn::mbCancel);
    if (answer != mrYes)
        return false;
    // mkpath also creates every missing parent, and isDir is asked again so that true comes back
    // only when a folder really stands at that name.
    if (QDir().mkpath(folder) && QFileInfo(folder).isDir())
        return true;
    // Made impossible by the folder it was to go in (a read-only drive, no rights): that is said,
    // with the folder's name.
    if (const int error = FolderWriteError(NearestExistingFolder(folder)); error != 0) {
        Dialogs().MessageBox(OutputFolderNotWritableText(folder, error),
                             Str(Ids::IDS_MESSAGEBOX_FallCreateDir), TMsgDlgType::mtError,
                             static_cast<unsigned>(TMsgDlgBtn::mbOK));
        return false;
    }
    // Reached when the nearest existing folder accepted a probe file, so no specific reason is
    // known and only the general failure text is shown.
    Dialogs().MessageBox(Str(Ids::IDS_MESSAGEBOX_FallToCreateDir), Str(Ids::IDS_MESSAGEBOX_FallCreateDir),
                         TMsgDlgType::mtConfirmation, static_cast<unsigned>(TMsgDlgBtn::mbOK));
    return false;
}

int FolderWriteError(const QString& folder) {
    // mkostemp replaces the X's with a unique suffix in place, so the probe never takes an
    // existing file's name, and the same buffer later gives unlink the real name.
    QByteArray name = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".varid-write-test-XXXXXX")));
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    // A failure that left errno at 0 is still reported (as EIO), so a result of 0 keeps meaning
    // success only.
    if (fd < 0)
        return errno == 0 ? EIO : errno;
    int error = 0;
    // One byte written and flushed: a drive that is full refuses here, not at the first output.
    if (::write(fd, "v", 1) != 1)
        error = errno == 0 ? ENOSPC : errno;
    // A close error counts only when the write succeeded, so the first failure is the one
    // returned.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    ::unlink(name.constData());
    return error;
}

QString OutputFolderNotWritableText(const QString& folder, int error) {
    // Any errno other than EROFS, EACCES and EPERM gets the general text, for example ENOSPC from
    // a full drive.
    Ids text = Ids::IDS_MESSAGEBOX_OutputNotWritable;
    if (error == EROFS)
        text = Ids::IDS_MESSAGEBOX_OutputReadOnly;
    else if (error == EACCES || error == EPERM)
        text = Ids::IDS_MESSAGEBOX_OutputDenied;
    return FormatStr(Str(text), {folder});
}

bool CheckOutputFolderWritable(const QString& folderField) {
    const QString folder = TrimControls(folderField);
    const int error = FolderWriteError(folder);
    if (error == 0)
        return true;
    Dialogs().MessageBox(OutputFolderNotWritableText(folder, error), Str(Ids::IDS_MESSAGEBOX_Error),
                         TMsgDlgType::mtError, static_cast<unsigned>(TMsgDlgBtn::mbOK));
    return false;
}

QString CreateFolderPath(const QString& folder) {
    const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    // Each part of the path in turn, from the root: the first one that cannot be made is named.
    qsizetype at = 0;
    while (at < path.size()) {
        // Searching from at + 1 skips the leading slash, so for "/a/b/c" the parts tried are "/a",
        // "/a/b", then the whole path; a lone "/" is tried once and found to exist.
        const qsizetype slash = path.indexOf(QLatin1Char('/'), at + 1);
        at = slash < 0 ? path.size() : slash;
        const QString part = path.left(at);
        const QByteArray bytes = QFile::encodeName(part);
        if (::mkdir(bytes.constData(), 0777) == 0)
            continue;
        const int error = errno;
        struct stat st {};
        // Any error but ENOENT is checked with stat, so a part that already exists is passed over
        // whatever errno mkdir gave, while an existing non-folder ends the walk.
        if (error == EEXIST || (error != ENOENT && ::stat(bytes.constData(), &st) == 0)) {
            if (::stat(bytes.constData(), &st) == 0 && S_ISDIR(st.st_mode))
                continue;
            return QStringLiteral("\"%1\" is not a folder").arg(part);
        }
        const QString words = ErrnoText(error);
        // The part is named only when it lies above the requested folder, e.g. the reason followed
        // by (at "/a") when "/a" of "/a/b/c" fails.
        return part == path ? words : QStringLiteral("%1 (at \"%2\")").arg(words, part);
    }
    return {};
}
