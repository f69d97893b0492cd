/*
 * Builds a throwaway program folder for tests: the constructor copies the shipped langs/ and
 * skins/ trees picked by the content flags from the source folder, then points the global paths at
 * it. The helpers copy built executables with execute rights added, write and read files by
 * relative name, and mirror folder trees. The folder goes away with m_dir.
 */
#include "support/program_folder.h"

#include "app/paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

TProgramFolder::TProgramFolder(int content) {
    // When the temporary folder cannot be made, nothing is copied and the global paths are left as
    // they were.
    if (!m_dir.isValid())
        return;
    const QString source = QStringLiteral(VARID_SOURCE_DIR "/");
    if (content & Langs)
        copyTree(source + QStringLiteral("langs"), file(QStringLiteral("langs")));
    if (content & Skins)
        copyTree(source + QStringLiteral("skins"), file(QStringLiteral("skins")));
    initPaths();
}

QString TProgramFolder::path() const {
    return m_dir.path() + QLatin1Char('/');
}

QString TProgramFolder::file(const QString& relative) const {
    return path() + relative;
}

void TProgramFolder::initPaths() const {
    InitPathsFor(path());
}

bool TProgramFolder::copyExecutable(const QString& name) const {
    const QString from = QStringLiteral(VARID_BIN_DIR "/") + name;
    const QString to = file(name);
    // QFile::copy will not overwrite, so an earlier copy is removed first.
    QFile::remove(to);
    return QFile::copy(from, to) &&
           QFile::setPermissions(to, QFile::permissions(from) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

bool TProgramFolder::copyEngine() const {
    // The && stops early: if avcore.dll cannot be copied, the second library is not tried.
    return copyExecutable(QStringLiteral("avcore.dll")) && copyExecutable(QStringLiteral("avcore-hold.so"));
}

bool TProgramFolder::writeFile(const QString& relative, const QByteArray& content) const {
    const QString target = file(relative);
    // Parent folders are made first, so a name such as "a/b/c.txt" can be written in a fresh
    // folder.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile f(target);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
}

QByteArray TProgramFolder::readFile(const QString& relative) const {
    QFile f(file(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool TProgramFolder::copyTree(const QString& from, const QString& to) {
    if (!QDir().mkpath(to))
        return false;
    bool ok = true;
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        // From "/src/langs", the entry "/src/langs/x/y.ini" becomes to + "/x/y.ini".
        const QString dst = to + QLatin1Char('/') + QDir(from).relativeFilePath(src);
        // The call comes before "&& ok", so every later entry is still copied after a failure.
        if (it.fileInfo().isDir())
            ok = QDir().mkpath(dst) && ok;
        else
            ok = QFile::copy(src, dst) && ok;
    }
    return ok;
}
