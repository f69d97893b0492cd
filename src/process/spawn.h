#pragma once
// Starting a program as a child: the one way this system starts one. fork, then in the child only
// async-signal-safe calls (descriptors, group, death signal, priority, signal state, working
// folder) and exec; nothing of the parent's libraries runs in the child, so a parent with threads
// (the window, the probe's callers) cannot leave the child waiting on a lock another thread held
// at the fork. Everything the child needs is prepared here before the fork. Plain C++ with no Qt:
// the window, the command line and the encoder engine all use it.
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace varid::process {

// How the child is scheduled. The numbers are those of the stored process priority option.
enum class Priority : int { Inherit = 0, Idle = 1, High = 3, RealTime = 4 };

struct SpawnRequest {
    std::string path;              // the program file, as exec takes it (found already)
    std::vector<std::string> argv; // argv[0] included
    // "NAME=value" entries; none: ours.
    std::optional<std::vector<std::string>> environment;
    // (our descriptor, its number in the child). One of ours may be given several numbers. Every
    // other descriptor is closed in the child, whether or not it was close-on-exec.
    std::vector<std::pair<int, int>> descriptors;
    bool ownGroup = false; // a process group of its own, with the child's id
    int deathSignal = 0;   // sent to the child when the thread that started it ends; 0: none
    Priority priority = Priority::Inherit;
    std::string directory; // its working folder; empty: ours
};

// The step of the start that failed.
enum class SpawnStep { Prepare, Fork, Setup, Directory, Exec };

struct SpawnResult {
    pid_t pid = -1; // the child, when it runs the program
    SpawnStep step = SpawnStep::Prepare;
    int error = 0; // errno of the failed step, 0 when the child runs
    bool Started() const { return pid > 0; }
};

// Starts the child and returns once it runs the program (exec succeeded) or could not. A child
// that failed after the fork has been reaped. Signals the caller blocks stay blocked in the
// parent; the child starts with none blocked and every disposition at its default.
SpawnResult Spawn(const SpawnRequest& request);

// The executable file a name stands for: a path (relative to our working folder) as it is, a name
// without "/" looked up on the PATH. Empty when there is none.
std::string FindExecutable(const std::string& name);

} // namespace varid::process
