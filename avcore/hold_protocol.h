// How the engine talks with an FFmpeg it started ahead of its arguments (hold/hold.cpp). The
// FFmpeg, held before its own start, says 'H' once it is loaded; the engine then asks it any
// number of times to read the source ('P' with the input options and the input) and finally
// gives it the arguments to run with ('A'). Closing the engine's end instead lets it go without
// having run. Replies to 'P': 'F' and the FFprobe-style text, 'E' when the source could not be
// read, 'N' when that program cannot read sources itself (it is not FFmpeg, say a script).
// Lists are a 32-bit count and, for each string, a 32-bit length and its bytes, in the machine's
// byte order.
#pragma once

#include <cerrno>
#include <cstdint>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace avcore::hold {

// The environment variable that tells the held program it is held: its value is the identity of
// the two pipes the engine made for this start (Token), so that a program that finds the
// variable but not those pipes at kControlFd and kReplyFd knows it is not the engine's.
inline constexpr const char* kVariable = "VARID_HOLD";
// The descriptor numbers the held program finds them at.
inline constexpr int kControlFd = 4;
inline constexpr int kReplyFd = 5;
// The arguments the held program is started with. Should the library not take hold (a program that
// loads no libraries), they let it end at once, writing nothing. The held program's own arguments
// before them (a script's interpreter names the script there) stay in front of those it is given.
inline constexpr const char* kStandIns[] = {"-hide_banner", "-loglevel", "quiet", "-version"};
// Blanks after the held program's name: room for the arguments it is given, so that the process
// list (ps, top) shows what it converts rather than the stand-ins. Longer command lines show cut.
inline constexpr std::size_t kCommandRoom = 4096;

// The identity of the two pipes, as VARID_HOLD carries it: "device:inode,device:inode".
inline std::string Token(const struct stat& control, const struct stat& reply) {
    return std::to_string(control.st_dev) + ":" + std::to_string(control.st_ino) + "," +
           std::to_string(reply.st_dev) + ":" + std::to_string(reply.st_ino);
}

// Moves all `size` bytes with `transfer` (read or write), past interruptions; false at an error or
// at the end of the input.
template <typename Byte, typename Transfer>
bool TransferAll(int fd, Byte* bytes, std::size_t size, Transfer transfer) {
    while (size > 0) {
        const ssize_t n = transfer(fd, bytes, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

inline bool WriteAll(int fd, const void* data, std::size_t size) {
    return TransferAll(fd, static_cast<const char*>(data), size, ::write);
}

inline bool ReadAll(int fd, void* data, std::size_t size) {
    return TransferAll(fd, static_cast<char*>(data), size, ::read);
}

inline bool WriteString(int fd, const std::string& text) {
    const auto size = static_cast<std::uint32_t>(text.size());
    return WriteAll(fd, &size, sizeof size) && WriteAll(fd, text.data(), text.size());
}

inline bool ReadString(int fd, std::string& text) {
    std::uint32_t size = 0;
    // No argument or FFprobe text comes near this; a larger length is not ours.
    if (!ReadAll(fd, &size, sizeof size) || size > (64u << 20)) {
        return false;
    }
    text.resize(size);
    return ReadAll(fd, text.data(), size);
}

inline bool WriteMessage(int fd, char kind, const std::vector<std::string>& list) {
    std::string message(1, kind);
    const auto count = static_cast<std::uint32_t>(list.size());
    message.append(reinterpret_cast<const char*>(&count), sizeof count);
    for (const auto& item : list) {
        const auto size = static_cast<std::uint32_t>(item.size());
        message.append(reinterpret_cast<const char*>(&size), sizeof size);
        message += item;
    }
    return WriteAll(fd, message.data(), message.size());
}

inline bool ReadList(int fd, std::vector<std::string>& list) {
    std::uint32_t count = 0;
    if (!ReadAll(fd, &count, sizeof count) || count > 100000) {
        return false;
    }
    list.resize(count);
    for (auto& item : list) {
        if (!ReadString(fd, item)) {
            return false;
        }
    }
    return true;
}

} // namespace avcore::hold
