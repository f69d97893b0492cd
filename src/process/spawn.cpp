#include "process/spawn.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sched.h>
#include <string_view>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace varid::process {
namespace {

struct Failure {
    SpawnStep step;
    int error;
};

[[noreturn]] void Report(int errorFd, SpawnStep step, int error) {
    const Failure failure{step, error};
    while (write(errorFd, &failure, sizeof failure) < 0 && errno == EINTR) {
    }
    _exit(127);
}

// What the child runs between fork and exec, all prepared by the parent: no allocation, no lock,
// only async-signal-safe calls.
struct ChildPlan {
    pid_t parent;
    const char* path;
    char* const* argv;
    char* const* envp;
    const std::pair<int, int>* descriptors;
    int* moved; // room for one number per descriptor
    std::size_t count;
    int highest; // the highest number a descriptor gets in the child
    bool ownGroup;
    int deathSignal;
    Priority priority;
    const char* directory; // nullptr: ours
};

[[noreturn]] void RunChild(const ChildPlan& plan, int errorPipe) {
    if (plan.ownGroup) {
        setpgid(0, 0);
    }
    if (plan.deathSignal != 0) {
        prctl(PR_SET_PDEATHSIG, plan.deathSignal);
        // Had the parent ended before that took effect, nobody would send it.
        if (getppid() != plan.parent) {
            _exit(127);
        }
    }
    // Dispositions first, then the mask: no handler of the parent's may run here.
    struct sigaction dflt {};
    dflt.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig) {
        if (sig != SIGKILL && sig != SIGSTOP) {
            sigaction(sig, &dflt, nullptr);
        }
    }
    sigset_t none;
    sigemptyset(&none);
    pthread_sigmask(SIG_SETMASK, &none, nullptr);

    // Every descriptor goes above the numbers it may take first, so that placing one never
    // overwrites another that is still to be placed; the error pipe waits just above them.
    const int above = plan.highest + 2;
    const int errorHigh = fcntl(errorPipe, F_DUPFD_CLOEXEC, above);
    if (errorHigh < 0) {
        Report(errorPipe, SpawnStep::Setup, errno);
    }
    for (std::size_t i = 0; i < plan.count; ++i) {
        plan.moved[i] = fcntl(plan.descriptors[i].first, F_DUPFD_CLOEXEC, above);
        if (plan.moved[i] < 0) {
            Report(errorHigh, SpawnStep::Setup, errno);
        }
    }
    const int errorFd = plan.highest + 1;
    if (dup3(errorHigh, errorFd, O_CLOEXEC) < 0) {
        Report(errorHigh, SpawnStep::Setup, errno);
    }
    for (std::size_t i = 0; i < plan.count; ++i) {
        if (dup2(plan.moved[i], plan.descriptors[i].second) < 0) {
            Report(errorFd, SpawnStep::Setup, errno);
        }
    }
    for (int fd = 0; fd <= plan.highest; ++fd) {
        bool placed = false;
        for (std::size_t i = 0; i < plan.count; ++i) {
            placed = placed || plan.descriptors[i].second == fd;
        }
        if (!placed) {
            close(fd);
        }
    }
    close_range(static_cast<unsigned>(errorFd) + 1, ~0U, 0);

    // Best effort: without the right to raise priority the child runs at ours.
    switch (plan.priority) {
    case Priority::Idle: {
        setpriority(PRIO_PROCESS, 0, 19);
        sched_param param{};
        sched_setscheduler(0, SCHED_IDLE, &param);
        break;
    }
    case Priority::High:
        setpriority(PRIO_PROCESS, 0, -5);
        break;
    case Priority::RealTime:
        setpriority(PRIO_PROCESS, 0, -10);
        break;
    case Priority::Inherit:
        break;
    }
    if (plan.directory && chdir(plan.directory) != 0) {
        Report(errorFd, SpawnStep::Directory, errno);
    }
    execve(plan.path, plan.argv, plan.envp);
    Report(errorFd, SpawnStep::Exec, errno);
}

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

} // namespace

std::string FindExecutable(const std::string& name) {
    if (name.empty()) {
        return {};
    }
    if (name.find('/') != std::string::npos) {
        return IsExecutableFile(name) ? name : std::string();
    }
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const auto colon = rest.find(':');
        const std::string folder(rest.substr(0, colon));
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (IsExecutableFile(candidate)) {
            return candidate;
        }
        if (colon == std::string_view::npos) {
            return {};
        }
        rest.remove_prefix(colon + 1);
    }
}

SpawnResult Spawn(const SpawnRequest& request) {
    SpawnResult result;
    if (request.path.empty() || request.argv.empty()) {
        result.error = ENOENT;
        return result;
    }
    std::vector<std::string> args = request.argv;
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> env = request.environment.value_or(std::vector<std::string>{});
    std::vector<char*> envp;
    for (auto& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    std::vector<int> moved(request.descriptors.size(), -1);
    int highest = STDERR_FILENO;
    for (const auto& [ours, theirs] : request.descriptors) {
        highest = std::max(highest, theirs);
    }
    const ChildPlan plan{getpid(),
                         request.path.c_str(),
                         argv.data(),
                         request.environment ? envp.data() : environ,
                         request.descriptors.data(),
                         moved.data(),
                         request.descriptors.size(),
                         highest,
                         request.ownGroup,
                         request.deathSignal,
                         request.priority,
                         request.directory.empty() ? nullptr : request.directory.c_str()};

    int errorPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) != 0) {
        result.error = errno;
        return result;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(errorPipe[0]);
        RunChild(plan, errorPipe[1]);
    }
    const int forkError = errno;
    close(errorPipe[1]);
    if (pid < 0) {
        close(errorPipe[0]);
        result.step = SpawnStep::Fork;
        result.error = forkError;
        return result;
    }
    if (request.ownGroup) {
        // Also from here, so that the group exists before anyone can signal it.
        setpgid(pid, pid);
    }
    // The pipe closes on a successful exec, or carries the failed step and its errno.
    Failure failure{};
    ssize_t got;
    while ((got = read(errorPipe[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    close(errorPipe[0]);
    if (got == static_cast<ssize_t>(sizeof failure)) {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        result.step = failure.step;
        result.error = failure.error;
        return result;
    }
    result.pid = pid;
    result.error = 0;
    return result;
}

} // namespace varid::process
