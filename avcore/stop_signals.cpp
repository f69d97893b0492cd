#include "stop_signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string_view>
#include <unistd.h>

namespace avcore {
namespace {

volatile sig_atomic_t g_stopSignal = 0;
volatile sig_atomic_t g_child = 0;
int g_wakeFd = -1;     // write end of the pipe that wakes the main loop on a signal
int g_wakeReadFd = -1; // its read end

void OnStopSignal(int signal) {
    const int saved = errno;
    g_stopSignal = signal;
    // Whatever stopped the engine (SIGTERM, SIGINT, SIGHUP, a reader gone), FFmpeg gets SIGTERM:
    // it ignores SIGPIPE and may not act on SIGHUP.
    if (g_child > 0) {
        kill(static_cast<pid_t>(g_child), SIGTERM);
    }
    if (g_wakeFd >= 0) {
        const char byte = 1;
        [[maybe_unused]] auto n = write(g_wakeFd, &byte, 1);
    }
    errno = saved;
}

} // namespace

void InstallStopHandlers() {
    int fds[2];
    if (g_wakeFd < 0 && pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        g_wakeReadFd = fds[0];
        g_wakeFd = fds[1];
    }
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(sig, &action, nullptr);
    }
    signal(SIGPIPE, SIG_IGN);
}

void RequestStop(int signal) {
    OnStopSignal(signal);
}

int StopSignal() {
    return g_stopSignal;
}

void SetRunningChild(pid_t child) {
    g_child = child;
}

pid_t RunningChild() {
    return static_cast<pid_t>(g_child);
}

int StopWakeFd() {
    return g_wakeReadFd;
}

void DrainStopWake() {
    char buffer[64];
    while (g_wakeReadFd >= 0 && read(g_wakeReadFd, buffer, sizeof buffer) > 0) {
    }
}

bool AwaitReadable(int fd, std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (g_stopSignal == 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd fds[2] = {{fd, POLLIN, 0}, {g_wakeReadFd, POLLIN, 0}};
        const int ready = poll(fds, g_wakeReadFd >= 0 ? 2 : 1, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) {
            return false;
        }
        if (ready > 0 && fds[0].revents != 0) {
            return true;
        }
    }
    return false;
}

char WaitForGo() {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_wakeReadFd, POLLIN, 0}};
    while (StopSignal() == 0) {
        if (poll(fds, g_wakeReadFd >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return 0;
        }
        if (StopSignal() != 0) {
            break;
        }
        if (fds[0].revents != 0) {
            char word = 0;
            ssize_t got;
            while ((got = read(STDIN_FILENO, &word, 1)) < 0 && errno == EINTR) {
            }
            return got == 1 && StopSignal() == 0 && (word == 'g' || word == 'r') ? word : 0;
        }
    }
    return 0;
}

bool GoArrived() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return poll(&input, 1, 0) == 1;
}

bool WriteLine(const std::string& line) {
    static bool readerGone = false;
    if (readerGone) {
        return false;
    }
    std::string text = line + "\n";
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t n = write(STDERR_FILENO, rest.data(), rest.size());
        // A write blocked on a full pipe that a stop signal interrupts is given up, so that a
        // reader that stopped reading cannot keep the engine from its clean-up.
        if (n < 0 && errno == EINTR && g_stopSignal == 0) {
            continue;
        }
        if (n <= 0) {
            readerGone = true;
            return false;
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace avcore
