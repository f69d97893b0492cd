/*
 * Starts a program as a child process connected by three new pipes, and returns its pid together
 * with this process's ends of those pipes. StartChildProcess creates the pipes, resolves the
 * program's path and fills a spawn request for the process/spawn layer. That request maps the
 * child's pipe ends onto its standard descriptors. Every failure throws EVaridError. The message
 * is either a bare errno message or, when the folder cannot be entered or the program cannot be
 * run, a cause in plain words. After a successful start the parent drops its copies of the child's
 * ends.
 */
#include "engine/child_process.h"

#include "app/errors.h"
#include "process/spawn.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The errno value is appended as decimal text, so "Error on STDIN pipe creation : " with error 24
// reads "Error on STDIN pipe creation : 24".
[[noreturn]] void Fail(const char* message, int error) {
    throw EVaridError(QString::fromLatin1(message) + QString::number(error));
}

struct TPipe {
    TUniqueFd read;
    TUniqueFd write;
};

// Moves a descriptor above the standard ones, so that placing the three pipe ends on 0, 1 and 2
// in the child can never overwrite another of them.
bool MoveAboveStandard(TUniqueFd& fd) {
    if (fd.get() > STDERR_FILENO)
        return true;
    // F_DUPFD_CLOEXEC takes the lowest free number from 3 upward and keeps close-on-exec on the
    // copy, which then replaces the original in fd.
    const int moved = fcntl(fd.get(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (moved < 0)
        return false;
    fd.reset(moved);
    return true;
}

TPipe MakePipe(const char* creationMessage, const char* duplicationMessage) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        Fail(creationMessage, errno);
    TPipe p{TUniqueFd(fds[0]), TUniqueFd(fds[1])};
    if (!MoveAboveStandard(p.read) || !MoveAboveStandard(p.write))
        Fail(duplicationMessage, errno);
    return p;
}

bool SetNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

QString ResolveProgram(const QString& program) {
    // A name containing a slash is a path. It is made absolute before the child changes into its
    // working folder. A bare name is searched with findExecutable, which gives an empty string
    // when nothing is found.
    if (program.contains(u'/'))
        return QFileInfo(program).absoluteFilePath(); // relative to our folder, not the child's
    return QStandardPaths::findExecutable(program);
}

// "Error creating process : " + errno, and the cause in plain words.
[[noreturn]] void FailToStart(varid::process::SpawnStep step, int error, const QString& program,
                              const QString& directory) {
    using varid::process::SpawnStep;
    QString cause;
    // The Exec-specific cases come before the general ENOENT case, so a Directory step failing
    // with ENOENT names the folder, not the program.
    if (step == SpawnStep::Directory) {
        cause = QStringLiteral("the working folder \"%1\" cannot be entered: %2")
                    .arg(directory, QString::fromLocal8Bit(strerror(error)));
    } else if (step == SpawnStep::Exec && error == EACCES) {
        cause = QStringLiteral("the program \"%1\" may not be run: it is not executable, or its file "
                               "system does not allow programs")
                    .arg(program);
    } else if (step == SpawnStep::Exec && error == ENOEXEC) {
        cause = QStringLiteral("the file \"%1\" is not a program this system can run").arg(program);
    } else if (error == ENOENT) {
        cause = QStringLiteral("the program \"%1\" does not exist").arg(program);
    } else {
        cause = QStringLiteral("the program \"%1\" cannot be started: %2")
                    .arg(program, QString::fromLocal8Bit(strerror(error)));
    }
    // For example, error 2 at Exec gives "Error creating process : 2 (the program "x" does not
    // exist)".
    throw EVaridError(QStringLiteral("Error creating process : %1 (%2)").arg(error).arg(cause));
}

} // namespace

TChildProcess StartChildProcess(const TChildRequest& request) {
    TPipe in = MakePipe("Error on STDIN pipe creation : ", "Error on STDIN pipe duplication : ");
    TPipe out = MakePipe("Error on STDOUT pipe creation : ", "Error on STDOUT pipe duplication : ");
    TPipe err = MakePipe("Error on STDERR pipe creation : ", "Error on STDERR pipe duplication : ");
    // Only the parent's stdout and stderr read ends become non-blocking, so reading them cannot
    // stall while the child is silent.
    if (!SetNonBlocking(out.read.get()))
        Fail("Error on STDOUT pipe creation : ", errno);
    if (!SetNonBlocking(err.read.get()))
        Fail("Error on STDERR pipe creation : ", errno);

    const QString path = ResolveProgram(request.program);
    // Finding nothing is reported like a missing file: ENOENT at the Exec step.
    if (path.isEmpty())
        FailToStart(varid::process::SpawnStep::Exec, ENOENT, request.program, {});

    varid::process::SpawnRequest spawn;
    spawn.path = QFile::encodeName(path).toStdString();
    for (const QString& a : request.arguments)
        spawn.argv.push_back(QFile::encodeName(a).toStdString());
    if (request.environment) {
        spawn.environment.emplace();
        for (const QString& e : *request.environment)
            spawn.environment->push_back(e.toLocal8Bit().toStdString());
    }
    spawn.descriptors = {
        {in.read.get(), STDIN_FILENO}, {out.write.get(), STDOUT_FILENO}, {err.write.get(), STDERR_FILENO}};
    spawn.ownGroup = true;
    // The child is told to stop when we die, however we die, with a signal it can act on (the
    // engine then stops FFmpeg and removes its temporary file).
    spawn.deathSignal = SIGTERM;
    // Any other priority value leaves the request's default priority.
    switch (request.priority) {
    case ppIdle:
        spawn.priority = varid::process::Priority::Idle;
        break;
    case ppHigh:
        spawn.priority = varid::process::Priority::High;
        break;
    case ppRealTime:
        spawn.priority = varid::process::Priority::RealTime;
        break;
    default:
        break;
    }
    // The trimmed folder is used both here and in FailToStart's message, so the message names the
    // folder that was actually tried.
    spawn.directory = QFile::encodeName(request.workingDirectory.trimmed()).toStdString();
    const varid::process::SpawnResult started = varid::process::Spawn(spawn);
    if (!started.Started()) {
        // Prepare and Fork failures happen before the program is involved, so they get only the
        // errno message.
        if (started.step == varid::process::SpawnStep::Prepare ||
            started.step == varid::process::SpawnStep::Fork)
            Fail("Error creating process : ", started.error);
        FailToStart(started.step, started.error, path, request.workingDirectory.trimmed());
    }
    // The parent's copies of the child's ends are released. While out.write or err.write stayed
    // open here, the read ends would never see end-of-file after the child exits.
    in.read.reset();
    out.write.reset();
    err.write.reset();

    const pid_t pid = started.pid;
    TChildProcess child;
    child.pid = pid;
    child.stdinWrite = std::move(in.write);
    child.stdoutRead = std::move(out.read);
    child.stderrRead = std::move(err.read);
    return child;
}
