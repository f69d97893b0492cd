// avcore-hold.so: loaded into the FFmpeg the engine starts ahead of its arguments. FFmpeg loads
// its hundred-odd libraries while the engine still decides what to convert; this library then
// holds it before its main function, reads the source for the engine with the libraries FFmpeg
// has loaded (so the source is read exactly as FFmpeg will read it), and lets FFmpeg run with the
// arguments the engine sends. Without the engine's arguments it ends without having run.
#include "../hold_protocol.h"
#include "../libav_reading.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

using MainFunction = int (*)(int, char**, char**);
using StartMain = int (*)(MainFunction, int, char**, void (*)(), void (*)(), void (*)(), void*);

// The rest of LD_PRELOAD after this library, or nothing: the program's own children do not get it.
void ForgetPreload() {
    unsetenv(avcore::hold::kVariable);
    const char* preload = std::getenv("LD_PRELOAD");
    const char* rest = preload ? std::strpbrk(preload, ": ") : nullptr;
    if (rest && rest[1] != '\0') {
        setenv("LD_PRELOAD", std::string(rest + 1).c_str(), 1);
    } else {
        unsetenv("LD_PRELOAD");
    }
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
    if (!std::getenv(avcore::hold::kVariable)) {
        return real(main, argc, argv, init, fini, rtldFini, stackEnd);
    }
    ForgetPreload();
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
