// avcore-hold.so: loaded into the FFmpeg the engine starts ahead of its arguments. FFmpeg loads
// its hundred-odd libraries while the engine still decides what to convert; this library then
// holds it before its main function, reads the source for the engine with the libraries FFmpeg
// has loaded (so the source is read exactly as FFmpeg will read it), and lets FFmpeg run with the
// arguments the engine sends. Without the engine's arguments it ends without having run.
#include "../hold_protocol.h"
#include "../libav_reading.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using MainFunction = int (*)(int, char**, char**);
using StartMain = int (*)(MainFunction, int, char**, void (*)(), void (*)(), void (*)(), void*);

// The library's own entry in LD_PRELOAD: the engine puts it first.
bool IsThisLibrary(std::string_view entry) {
    constexpr std::string_view name = "/avcore-hold.so";
    return entry.size() >= name.size() && entry.substr(entry.size() - name.size()) == name;
}

// Takes the hold's traces out of the process environment before the program runs: VARID_HOLD,
// and this library at the front of LD_PRELOAD (a user's own preloads after it stay). The array
// `environ` and its strings are edited in place: getenv, setenv and unsetenv may be the program's
// own (bash brings its own, which do not reach the real environment before its main runs), and
// whatever the program starts must not load the hold again. Returns VARID_HOLD's value, copied,
// or nothing when it was not set.
std::optional<std::string> TakeHoldVariable() {
    if (!environ) {
        return std::nullopt;
    }
    const std::string_view prefix = std::string_view(avcore::hold::kVariable);
    std::optional<std::string> value;
    char** kept = environ;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        if (text.size() > prefix.size() && text.substr(0, prefix.size()) == prefix &&
            text[prefix.size()] == '=') {
            value = std::string(text.substr(prefix.size() + 1));
            continue;
        }
        if (text.substr(0, 11) == "LD_PRELOAD=") {
            char* list = *entry + 11;
            const std::size_t first = std::strcspn(list, ": ");
            if (IsThisLibrary(std::string_view(list, first))) {
                if (list[first] == '\0' || list[first + 1] == '\0') {
                    continue; // nothing else was preloaded
                }
                std::memmove(list, list + first + 1, std::strlen(list + first + 1) + 1);
            }
        }
        *kept++ = *entry;
    }
    *kept = nullptr;
    return value;
}

// Whether descriptors kControlFd and kReplyFd are the pipes the engine made for this start: the
// engine names their identities in VARID_HOLD. A program the engine's FFmpeg starts in turn, or
// one started by hand with the variable set, finds other descriptors or none.
bool EngineIsThere(const std::string& token) {
    using namespace avcore::hold;
    struct stat control {
    }, reply{};
    return fstat(kControlFd, &control) == 0 && fstat(kReplyFd, &reply) == 0 && S_ISFIFO(control.st_mode) &&
           S_ISFIFO(reply.st_mode) && token == Token(control, reply);
}

bool Reply(char kind, const std::string* text = nullptr) {
    using namespace avcore::hold;
    return WriteAll(kReplyFd, &kind, 1) && (!text || WriteString(kReplyFd, *text));
}

// Answers the engine until it sends the arguments; false when it went away instead.
bool AwaitArguments(std::vector<std::string>& arguments) {
    using namespace avcore::hold;
    avcore::LibavCalls calls;
    const bool canRead = avcore::FindLibavCalls(RTLD_DEFAULT, calls);
    if (!Reply('H')) {
        return false;
    }
    while (true) {
        char kind = 0;
        std::vector<std::string> list;
        if (!ReadAll(kControlFd, &kind, 1) || !ReadList(kControlFd, list)) {
            return false;
        }
        if (kind == 'A') {
            arguments = std::move(list);
            return true;
        }
        if (kind != 'P' || list.empty()) {
            return false;
        }
        if (!canRead) {
            if (!Reply('N')) {
                return false;
            }
            continue;
        }
        const std::string input = list.back();
        list.pop_back();
        const auto text = avcore::DescribeWithLibav(calls, list, input);
        if (!(text ? Reply('F', &*text) : Reply('E'))) {
            return false;
        }
    }
}

// Writes the given arguments over the program's original ones, where the process list reads
// them (/proc/PID/cmdline): separated by nul bytes as the kernel put them, cut at the end of the
// original arguments, which the engine made room for after the program's name. Nothing is written
// when the original arguments do not lie one after another.
void ShowArguments(int argc, char** argv, char* const* shown, std::size_t count) {
    char* const start = argv[0];
    char* end = start;
    for (int i = 0; i < argc; ++i) {
        if (argv[i] != end) {
            return;
        }
        end += std::strlen(argv[i]) + 1;
    }
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text.append(shown[i]).push_back('\0');
    }
    const auto room = static_cast<std::size_t>(end - start);
    const std::size_t length = std::min(text.size(), room - 1);
    std::memcpy(start, text.data(), length);
    std::memset(start + length, 0, room - length);
}

} // namespace

// The C library calls this with the program's main function before anything of the program runs;
// every library has been loaded and set up by then.
extern "C" __attribute__((visibility("default"))) int __libc_start_main(MainFunction main, int argc,
                                                                        char** argv, void (*init)(),
                                                                        void (*fini)(), void (*rtldFini)(),
                                                                        void* stackEnd) {
    const auto real = reinterpret_cast<StartMain>(dlsym(RTLD_NEXT, "__libc_start_main"));
    if (!real) {
        _exit(127);
    }
    const std::optional<std::string> token = TakeHoldVariable();
    if (!token || !EngineIsThere(*token)) {
        // Not started by the engine, or its pipes are not here: the program runs as it was started.
        return real(main, argc, argv, init, fini, rtldFini, stackEnd);
    }
    std::vector<std::string> arguments;
    const bool run = AwaitArguments(arguments);
    close(avcore::hold::kControlFd);
    close(avcore::hold::kReplyFd);
    if (!run) {
        _exit(0);
    }
    // What comes before the stand-in arguments stays: the program's name, and for a script the
    // script's own path after its interpreter's name.
    const int standIns = static_cast<int>(std::size(avcore::hold::kStandIns));
    int kept = argc - standIns;
    for (int i = 0; kept >= 1 && i < standIns; ++i) {
        if (std::strcmp(argv[kept + i], avcore::hold::kStandIns[i]) != 0) {
            kept = -1;
        }
    }
    kept = std::max(kept, 1);
    // The program's arguments for the rest of its life: they are never freed.
    const std::size_t count = static_cast<std::size_t>(kept) + arguments.size();
    auto** args = static_cast<char**>(std::calloc(count + 1, sizeof(char*)));
    if (!args) {
        _exit(127);
    }
    for (std::size_t i = 0; i < count; ++i) {
        std::string argument =
            i < static_cast<std::size_t>(kept) ? std::string(argv[i]) : arguments[i - kept];
        if (i == 0) {
            // The program's name without the room made after it.
            argument.erase(argument.find_last_not_of(' ') + 1);
        }
        args[i] = strdup(argument.c_str());
        if (!args[i]) {
            _exit(127);
        }
    }
    ShowArguments(argc, argv, args, count);
    return real(main, static_cast<int>(count), args, init, fini, rtldFini, stackEnd);
}
