#include "held_ffmpeg.h"

#include "hold_protocol.h"
#include "stop_signals.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace avcore {
namespace {

// The library that holds FFmpeg before its start: beside the engine. Empty when it is not there,
// or when its path cannot be named in LD_PRELOAD (which splits at blanks and colons).
std::string HoldLibrary() {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        return {};
    }
    const std::string exe(self, static_cast<std::size_t>(n));
    const std::string library = exe.substr(0, exe.find_last_of('/') + 1) + "avcore-hold.so";
    if (library.find_first_of(" :\t\n") != std::string::npos || access(library.c_str(), R_OK) != 0) {
        return {};
    }
    return library;
}

} // namespace

struct HeldFfmpeg::State {
    std::string program;
    Child child;
    Fd control; // the engine's messages
    Fd reply;   // the held program's answers
    bool greeted = false;
};

void HeldFfmpeg::Start(const std::string& program) {
    Release();
    const char* noHold = std::getenv("VARID_NO_HOLD");
    const std::string library = HoldLibrary();
    if (program.empty() || library.empty() || (noHold && std::string_view(noHold) == "1")) {
        return;
    }
    Pipe control, reply;
    struct stat controlId {
    }, replyId{};
    if (!MakePipe(control, 0) || !MakePipe(reply, 0) || fstat(control.read.Get(), &controlId) != 0 ||
        fstat(reply.write.Get(), &replyId) != 0) {
        return;
    }
    std::vector<std::string> env;
    std::string preload = library;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        if (entry.rfind("LD_PRELOAD=", 0) == 0) {
            if (entry.size() > 11) {
                preload += ":" + std::string(entry.substr(11));
            }
        } else if (entry.rfind(std::string(hold::kVariable) + "=", 0) != 0) {
            env.emplace_back(entry);
        }
    }
    env.push_back("LD_PRELOAD=" + preload);
    env.push_back(std::string(hold::kVariable) + "=" + hold::Token(controlId, replyId));
    auto state = std::make_unique<State>();
    state->program = program;
    std::string error;
    const ChildStart how{env, control.read.Get(), reply.write.Get(), hold::kCommandRoom};
    if (!StartChild(program, "FFmpeg", {std::begin(hold::kStandIns), std::end(hold::kStandIns)}, how,
                    state->child, error)) {
        return;
    }
    state->control = std::move(control.write);
    state->reply = std::move(reply.read);
    state_ = std::move(state);
}

HeldFfmpeg::HeldFfmpeg() = default;

HeldFfmpeg::~HeldFfmpeg() {
    Release();
}

void HeldFfmpeg::Release() {
    if (!state_) {
        return;
    }
    // Its input ends: it leaves without having run. It is killed too, in case it does not listen.
    state_->control.Reset();
    kill(state_->child.pid, SIGKILL);
    int status = 0;
    while (waitpid(state_->child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (RunningChild() == state_->child.pid) {
        SetRunningChild(0);
    }
    state_.reset();
}

bool HeldFfmpeg::Held() const {
    return state_ != nullptr;
}

namespace {

// How long a held program may take to load before it says it is ready. FFmpeg loads in well
// under a second; a cold disk or a loaded machine can take many times that.
constexpr auto kGreetingWait = std::chrono::seconds(30);

} // namespace

bool HeldFfmpeg::Greeted() {
    if (!state_) {
        return false;
    }
    char hello = 0;
    if (!state_->greeted && (!AwaitReadable(state_->reply.Get(), kGreetingWait) ||
                             !hold::ReadAll(state_->reply.Get(), &hello, 1) || hello != 'H')) {
        // The library did not take hold (the program has run with nothing to do), or the program
        // hangs before its start: it goes, and FFmpeg is started plainly.
        Release();
        return false;
    }
    state_->greeted = true;
    return true;
}

HeldFfmpeg::Reading HeldFfmpeg::Describe(const std::vector<std::string>& inputOptions,
                                         const std::string& input, std::string& text) {
    std::vector<std::string> request = inputOptions;
    request.push_back(input);
    if (!Greeted()) {
        return Reading::NotHere;
    }
    char answer = 0;
    if (hold::WriteMessage(state_->control.Get(), 'P', request) &&
        hold::ReadAll(state_->reply.Get(), &answer, 1)) {
        if (answer == 'F' && hold::ReadString(state_->reply.Get(), text)) {
            return Reading::Read;
        }
        if (answer == 'E') {
            return Reading::Unreadable;
        }
        if (answer == 'N') {
            return Reading::NotHere;
        }
    }
    // FFmpeg ended while it read the source (a file that makes it crash, say): the source is not
    // read again in the engine, and the FFmpeg that converts will say what it finds.
    Release();
    return Reading::Unreadable;
}

RunOutcome RunFfmpeg(HeldFfmpeg& held, const std::string& program, const std::vector<std::string>& args,
                     LogFilter& log, ProgressWriter& progress, std::string& error,
                     const std::function<void()>& started) {
    ChildOutput output{[&log](std::string_view bytes) { log.Feed(bytes); },
                       [&progress](std::string_view bytes) { progress.Feed(bytes); },
                       [&progress](std::chrono::steady_clock::time_point now) { progress.Tick(now); },
                       started};
    RunOutcome outcome;
    if (held.Held() && held.state_->program == program && held.Greeted() &&
        hold::WriteMessage(held.state_->control.Get(), 'A', args)) {
        held.state_->control.Reset();
        held.state_->reply.Reset();
        Child child = std::move(held.state_->child);
        held.state_.reset();
        outcome = WatchChild(child, output);
    } else {
        held.Release();
        outcome = RunChild(program, "FFmpeg", args, output, error);
    }
    log.Finish();
    return outcome;
}

} // namespace avcore
