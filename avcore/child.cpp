/*
 * Runs FFmpeg-like programs as children with standard input from /dev/null, standard output and
 * error sharing one log pipe, and a second pipe on kProgressFd. StartChild spawns with stop
 * signals blocked and registers the pid, so a stop that arrives during the spawn still reaches the
 * child. WatchChild polls both pipes plus the stop wake descriptor, feeds the handlers until both
 * pipes close, then reaps the child. RunChild chains the two. RunForOutput keeps the log text only
 * after a clean zero exit.
 */
#include "child.h"

#include "hold_protocol.h"
#include "process/spawn.h"
#include "stop_signals.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace avcore {
namespace {

// How long FFmpeg may take to end after it was told to stop before it is killed. Its file is
// discarded anyway, and the converter gives the engine only a short while before it kills the
// whole group.
constexpr auto kStopGrace = std::chrono::milliseconds(500);

} // namespace

void Fd::Reset(int fd) {
    // A negative value means no descriptor, so Reset() on an empty Fd closes nothing.
    if (fd_ >= 0) {
        close(fd_);
    }
    fd_ = fd;
}

bool MakePipe(Pipe& pipe, int extraFlags) {
    int fds[2];
    // Both ends are set only after pipe2 succeeds, so a failure leaves pipe as it was.
    if (pipe2(fds, O_CLOEXEC | extraFlags) != 0) {
        return false;
    }
    pipe.read.Reset(fds[0]);
    pipe.write.Reset(fds[1]);
    return true;
}

std::string FindProgram(const std::string& name) {
    return varid::process::FindExecutable(name);
}

std::string FindFfmpeg() {
    const char* chosen = std::getenv("VARID_FFMPEG");
    // An empty VARID_FFMPEG counts as unset, so "ffmpeg" is looked up instead.
    return FindProgram(chosen && *chosen ? chosen : "ffmpeg");
}

std::string FindFfprobe(const std::string& ffmpeg) {
    if (const char* chosen = std::getenv("VARID_FFPROBE"); chosen && *chosen) {
        return FindProgram(chosen);
    }
    // The FFprobe of the same FFmpeg build when there is one beside it.
    const auto slash = ffmpeg.find_last_of('/');
    // For ffmpeg "/opt/x/bin/ffmpeg" this tries "/opt/x/bin/ffprobe". An empty or slash-free
    // ffmpeg skips straight to the PATH.
    if (slash != std::string::npos) {
        const std::string beside = FindProgram(ffmpeg.substr(0, slash + 1) + "ffprobe");
        if (!beside.empty()) {
            return beside;
        }
    }
    return FindProgram("ffprobe");
}

bool StartChild(const std::string& program, const std::string& name, const std::vector<std::string>& args,
                const ChildStart& how, Child& started, std::string& error) {
    Pipe logPipe, progressPipe;
    Fd nullFd(open("/dev/null", O_RDONLY | O_CLOEXEC));
    if (nullFd.Get() < 0 || !MakePipe(logPipe) || !MakePipe(progressPipe)) {
        error = "Error: " + name + " could not be started: " + std::strerror(errno);
        return false;
    }
    varid::process::SpawnRequest request;
    request.path = program;
    // argv[0] is the base name padded with how.room blanks: "/usr/bin/ffmpeg" with room 3 gives
    // "ffmpeg   ". Without a slash, npos + 1 is 0, so the whole name is kept.
    request.argv.push_back(program.substr(program.find_last_of('/') + 1) + std::string(how.room, ' '));
    request.argv.insert(request.argv.end(), args.begin(), args.end());
    if (!how.environment.empty()) {
        request.environment = how.environment;
    }
    request.descriptors = {{nullFd.Get(), STDIN_FILENO},
                           {logPipe.write.Get(), STDOUT_FILENO},
                           {logPipe.write.Get(), STDERR_FILENO},
                           {progressPipe.write.Get(), kProgressFd}};
    // The hold pipes are mapped only when both ends were given.
    if (how.holdControl >= 0 && how.holdReply >= 0) {
        request.descriptors.emplace_back(how.holdControl, hold::kControlFd);
        request.descriptors.emplace_back(how.holdReply, hold::kReplyFd);
    }
    // In the engine's group, so that the converter's stop reaches it; killed when the engine dies.
    request.deathSignal = SIGKILL;

    // Stop signals wait until the child is known, so a stop is always passed on.
    sigset_t stops, previous;
    sigemptyset(&stops);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        sigaddset(&stops, sig);
    }
    // Stops that arrive during Spawn stay pending until the old mask is restored, by which time
    // the pid is registered. A stop already recorded is forwarded as SIGTERM.
    sigprocmask(SIG_BLOCK, &stops, &previous);
    const varid::process::SpawnResult spawned = varid::process::Spawn(request);
    if (spawned.Started()) {
        SetRunningChild(spawned.pid);
        if (StopSignal() != 0) {
            kill(spawned.pid, SIGTERM);
        }
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (!spawned.Started()) {
        // Only a failed exec names the program's path in the message.
        error = spawned.step == varid::process::SpawnStep::Exec
                    ? "Error: " + name + " could not be started (" + program +
                          "): " + std::strerror(spawned.error)
                    : "Error: " + name + " could not be started: " + std::strerror(spawned.error);
        return false;
    }
    started.pid = spawned.pid;
    // The write ends close when the local pipes go out of scope. The parent then sees end of file
    // once the child's copies close.
    started.log = std::move(logPipe.read);
    started.progress = std::move(progressPipe.read);
    return true;
}

RunOutcome WatchChild(Child& started, const ChildOutput& output) {
    RunOutcome outcome;
    const pid_t child = started.pid;
    if (output.onStarted) {
        output.onStarted();
    }
    bool logOpen = true;
    bool progressOpen = true;
    const int wakeRead = StopWakeFd();
    std::optional<std::chrono::steady_clock::time_point> stopSince;
    char buffer[16384];
    while (logOpen || progressOpen) {
        // A closed pipe gets descriptor -1, which poll skips.
        pollfd fds[3] = {{logOpen ? started.log.Get() : -1, POLLIN, 0},
                         {progressOpen ? started.progress.Get() : -1, POLLIN, 0},
                         {wakeRead, POLLIN, 0}};
        // The 100 ms timeout lets onTick and the grace check run even when the child writes
        // nothing.
        const int ready = poll(fds, 3, 100);
        if (ready < 0 && errno != EINTR) {
            break;
        }
        const auto now = std::chrono::steady_clock::now();
        if (ready > 0) {
            for (int i = 0; i < 2; ++i) {
                if (fds[i].revents == 0) {
                    continue;
                }
                const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
                if (n > 0) {
                    const std::string_view bytes(buffer, static_cast<std::size_t>(n));
                    const auto& handler = i == 0 ? output.onLog : output.onProgress;
                    if (handler) {
                        handler(bytes);
                    }
                } else if (n == 0 || errno != EINTR) {
                    (i == 0 ? logOpen : progressOpen) = false;
                }
            }
            if (fds[2].revents != 0) {
                DrainStopWake();
            }
        }
        if (output.onTick) {
            output.onTick(now);
        }
        // The grace starts at the first pass that sees a stop. After 500 ms, SIGKILL is sent on
        // every pass until both pipes close.
        if (StopSignal() != 0 && !stopSince) {
            stopSince = now;
        }
        if (stopSince && now - *stopSince > kStopGrace) {
            kill(child, SIGKILL);
        }
    }

    int status = 0;
    // Only EINTR is retried. If waitpid fails otherwise, status stays 0, which reads as an exit
    // with code 0.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    SetRunningChild(0);
    // The reset closes the read ends and clears the pid.
    started = Child();
    if (WIFEXITED(status)) {
        outcome.exited = true;
        outcome.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    }
    outcome.stopSignal = StopSignal();
    return outcome;
}

RunOutcome RunChild(const std::string& program, const std::string& name, const std::vector<std::string>& args,
                    const ChildOutput& output, std::string& error) {
    Child child;
    if (!StartChild(program, name, args, {}, child, error)) {
        // A failed start returns a default outcome, with the reason in error.
        return {};
    }
    return WatchChild(child, output);
}

std::optional<std::string> RunForOutput(const std::string& program, const std::vector<std::string>& args) {
    std::string text;
    std::string error;
    ChildOutput output{[&text](std::string_view bytes) { text.append(bytes); }, {}, {}, {}};
    const RunOutcome outcome = RunChild(program, "FFmpeg", args, output, error);
    // A start failure, a nonzero exit, death by signal, or a stop gives nothing. Otherwise the
    // combined standard output and error are returned.
    if (!error.empty() || !outcome.exited || outcome.exitCode != 0 || outcome.stopSignal != 0) {
        return std::nullopt;
    }
    return text;
}

} // namespace avcore
