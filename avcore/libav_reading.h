// Describes a source with FFmpeg's own libraries, in the text FFprobe prints for ProbeArgs, so
// that ParseProbe reads both alike. The functions are found by name: in the engine from the
// libraries it opens for a read, in an FFmpeg held before its start from those it already has.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

#include <optional>
#include <string>
#include <vector>

namespace avcore {

struct LibavCalls {
    decltype(&av_log_get_level) log_get_level = nullptr;
    decltype(&av_log_set_level) log_set_level = nullptr;
    decltype(&av_dict_set) dict_set = nullptr;
    decltype(&av_dict_get) dict_get = nullptr;
    decltype(&av_dict_free) dict_free = nullptr;
    decltype(&av_get_media_type_string) get_media_type_string = nullptr;
    decltype(&av_display_rotation_get) display_rotation_get = nullptr;
    decltype(&avcodec_descriptor_get) descriptor_get = nullptr;
    decltype(&avformat_open_input) open_input = nullptr;
    decltype(&avformat_find_stream_info) find_stream_info = nullptr;
    decltype(&avformat_close_input) close_input = nullptr;
    decltype(&av_guess_sample_aspect_ratio) guess_sample_aspect_ratio = nullptr;
    decltype(&av_stream_get_side_data) stream_get_side_data = nullptr;
};

// Finds every function through handle (a dlopen handle, or RTLD_DEFAULT); false when one is
// missing.
bool FindLibavCalls(void* handle, LibavCalls& calls);

// inputOptions are FFmpeg's ("-protocol_whitelist", "file", ...); input names the file with its
// "file:" prefix. Nothing when the file cannot be opened or its streams cannot be read. FFmpeg's
// own log stays silent meanwhile and is set back to its level after.
std::optional<std::string> DescribeWithLibav(const LibavCalls& av,
                                             const std::vector<std::string>& inputOptions,
                                             const std::string& input);

} // namespace avcore
