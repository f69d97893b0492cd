// FFmpeg (or FFprobe) as a child of the engine: in the engine's process group, killed when the
// engine dies, standard input from /dev/null, its log and progress read through pipes. A stop
// signal the engine receives is passed on, so the child never outlives the engine.
#pragma once

#include "log_filter.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace avcore {

// The descriptor number FFmpeg writes its progress reports to (its "-progress pipe:N").
inline constexpr int kProgressFd = 3;

// The executable file a name stands for: a path as it is, a name without "/" looked up on the
// PATH. Empty when there is none.
std::string FindProgram(const std::string& name);
// The FFmpeg to run: $VARID_FFMPEG when set (a path, or a name looked up on the PATH), else
// "ffmpeg" on the PATH. Empty when there is none.
std::string FindFfmpeg();
// The FFprobe to read sources with: $VARID_FFPROBE when set, else the one beside ffmpeg, else
// "ffprobe" on the PATH. Empty when there is none.
std::string FindFfprobe(const std::string& ffmpeg);

// A file descriptor that closes itself.
class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : fd_(other.Release()) {}
    Fd& operator=(Fd&& other) noexcept {
        Reset(other.Release());
        return *this;
    }
    ~Fd() { Reset(); }
    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }
    void Reset(int fd = -1);

  private:
    int fd_ = -1;
};

struct Pipe {
    Fd read;
    Fd write;
};
// A pipe whose ends are close-on-exec (and extraFlags, such as O_NONBLOCK).
bool MakePipe(Pipe& pipe, int extraFlags = 0);

// What the child's output goes to.
struct ChildOutput {
    std::function<void(std::string_view)> onLog;      // standard output and error
    std::function<void(std::string_view)> onProgress; // descriptor kProgressFd
    std::function<void(std::chrono::steady_clock::time_point)> onTick;
    std::function<void()> onStarted; // once the program runs
};

// A child started with its log and progress pipes; nothing of it is read yet.
struct Child {
    pid_t pid = -1;
    Fd log;
    Fd progress;
};

// How a child is started beyond its program and arguments.
struct ChildStart {
    std::vector<std::string> environment; // empty: the engine's
    // For an FFmpeg started held: the ends of the two pipes it talks with the engine through.
    int holdControl = -1;
    int holdReply = -1;
    std::size_t room = 0; // blanks after the program's name, for the process list
};

// Starts the program; false with error set when it could not be started. name is how the
// messages call it ("FFmpeg").
bool StartChild(const std::string& program, const std::string& name, const std::vector<std::string>& args,
                const ChildStart& how, Child& started, std::string& error);

// Reads the started child's output into the handlers until it has closed both pipes, and waits
// for its end. A stop signal the engine receives ends it (SIGTERM, then SIGKILL after a grace).
RunOutcome WatchChild(Child& started, const ChildOutput& output);

// StartChild with nothing more, then WatchChild.
RunOutcome RunChild(const std::string& program, const std::string& name, const std::vector<std::string>& args,
                    const ChildOutput& output, std::string& error);

// Runs a program to the end and returns what it wrote (standard output and error); nothing when
// it could not be started, failed or was stopped.
std::optional<std::string> RunForOutput(const std::string& program, const std::vector<std::string>& args);

} // namespace avcore
