#include "probe.h"

#include "libav_reading.h"

#include <dlfcn.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <string>

#if defined(__SANITIZE_ADDRESS__)
// In a build with the address sanitizer: its leak checker's last scan reads the thread-local
// blocks of every library as it noted them, also of the libraries closed since, and crashed on
// them after some sources (a film in Matroska), so that the engine failed. Nothing on the engine's
// heap is referred to only from thread-local storage: the scan leaves it out.
extern "C" const char* __lsan_default_options() {
    return "use_tls=0";
}
#endif

namespace avcore {
namespace {

// FFmpeg's libraries are opened when a source is read and closed again once it has been read:
// they bring some hundred and forty libraries (every codec's), whose mappings would otherwise
// make starting FFmpeg from this process and this process's own end slower, and stay in memory
// for the whole conversion. The names are those of the versions the engine was built with.
struct Libav {
    void* handle = nullptr;
    LibavCalls calls;
};

Libav g_libav;

// What the libraries allocate for themselves while they are open is theirs: once they are closed
// nothing refers to it any more, and a leak checker is told not to count it.
class LeakCheckPause {
  public:
    LeakCheckPause() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
    }
    ~LeakCheckPause() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
    LeakCheckPause(const LeakCheckPause&) = delete;
    LeakCheckPause& operator=(const LeakCheckPause&) = delete;
};

const LibavCalls* OpenLibav() {
    if (g_libav.handle) {
        return &g_libav.calls;
    }
    // libavformat names libavcodec and libavutil among its own libraries, so every function is
    // found through its handle. Their functions are bound when first called: binding all of the
    // hundred-odd libraries they bring up front costs some 3 ms before the source is read, for
    // functions a probe never calls.
    const std::string name = "libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR);
    Libav l;
    l.handle = dlopen(name.c_str(), RTLD_LAZY | RTLD_LOCAL);
    // Without them the source goes undescribed, as FFmpeg, which needs them too, will say.
    if (!l.handle) {
        return nullptr;
    }
    if (!FindLibavCalls(l.handle, l.calls)) {
        dlclose(l.handle);
        return nullptr;
    }
    g_libav = l;
    return &g_libav.calls;
}

} // namespace

std::optional<std::string> ProbeInProcess(const std::vector<std::string>& inputOptions,
                                          const std::string& input) {
    const LeakCheckPause theirs;
    const LibavCalls* const av = OpenLibav();
    if (!av) {
        return std::nullopt;
    }
    return DescribeWithLibav(*av, inputOptions, input);
}

void CloseProbeLibraries() {
    if (!g_libav.handle) {
        return;
    }
    const LeakCheckPause theirs;
    dlclose(g_libav.handle);
    g_libav = Libav();
}

} // namespace avcore
