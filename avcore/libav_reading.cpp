/*
 * Produces the FFprobe-style description of a source from FFmpeg's libraries, called through a
 * table of function pointers. FindLibavCalls fills that table by looking each function up by name;
 * DescribeWithLibav calls every pointer without checking it, so it belongs only after a true
 * result. DescribeWithLibav silences the library log and opens the input with the given options.
 * It then reads the stream information and writes one [STREAM] block per stream through
 * DescribeStream, then a [FORMAT] block. Scope guards calling through the same table close the
 * input and restore the log level on every return.
 */
#include "libav_reading.h"

#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>
#include <sstream>

namespace avcore {
namespace {

// The pointer is assigned even when the name is not found, and then holds null.
template <typename F> bool Resolve(void* handle, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(handle, name));
    return function != nullptr;
}

// close_input takes the address of a pointer, so it gets this local copy rather than the
// unique_ptr's own.
struct CloseInput {
    const LibavCalls* av;
    void operator()(AVFormatContext* context) const { av->close_input(&context); }
};

// A time or length as FFprobe prints it.
std::string Seconds(double value) {
    // %f gives six decimals: 62.5 prints as "62.500000".
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

std::string Fraction(AVRational q, char separator) {
    return std::to_string(q.num) + separator + std::to_string(q.den);
}

void DescribeStream(const LibavCalls& av, std::ostringstream& out, AVFormatContext* format,
                    AVStream* stream) {
    const AVCodecParameters* par = stream->codecpar;
    const AVCodecDescriptor* codec = av.descriptor_get(par->codec_id);
    const char* type = av.get_media_type_string(par->codec_type);
    out << "[STREAM]\nindex=" << stream->index << "\ncodec_name=" << (codec ? codec->name : "unknown")
        << "\ncodec_type=" << (type ? type : "unknown") << '\n';
    if (par->codec_type == AVMEDIA_TYPE_VIDEO) {
        out << "width=" << par->width << "\nheight=" << par->height << '\n';
        // FFprobe's names of the field orders.
        static const char* const kFieldOrders[] = {"unknown", "progressive", "tt", "bb", "tb", "bt"};
        // The field order's numeric value indexes the names above; a value below zero or past the
        // end prints "unknown" instead of indexing outside the array.
        const int fieldOrder = static_cast<int>(par->field_order);
        out << "field_order="
            << (fieldOrder >= 0 && fieldOrder < static_cast<int>(std::size(kFieldOrders))
                    ? kFieldOrders[fieldOrder]
                    : "unknown")
            << '\n';
        // A zero numerator means no ratio could be guessed, so the line is left out rather than
        // printed as 0:1.
        if (const AVRational shape = av.guess_sample_aspect_ratio(format, stream, nullptr); shape.num != 0) {
            out << "sample_aspect_ratio=" << Fraction(shape, ':') << '\n';
        }
    } else if (par->codec_type == AVMEDIA_TYPE_AUDIO) {
        out << "sample_rate=" << par->sample_rate << "\nchannels=" << par->ch_layout.nb_channels << '\n';
    }
    out << "r_frame_rate=" << Fraction(stream->r_frame_rate, '/')
        << "\navg_frame_rate=" << Fraction(stream->avg_frame_rate, '/') << '\n';
    if (stream->start_time != AV_NOPTS_VALUE) {
        // Stream times count in time_base units: a start_time of 1800 with a time base of 1/90000
        // gives 0.02 s, printed "0.020000".
        out << "start_time=" << Seconds(static_cast<double>(stream->start_time) * av_q2d(stream->time_base))
            << '\n';
    }
    if (stream->duration != AV_NOPTS_VALUE) {
        out << "duration=" << Seconds(static_cast<double>(stream->duration) * av_q2d(stream->time_base))
            << '\n';
    }
    out << "DISPOSITION:default=" << ((stream->disposition & AV_DISPOSITION_DEFAULT) != 0 ? 1 : 0)
        << "\nDISPOSITION:forced=" << ((stream->disposition & AV_DISPOSITION_FORCED) != 0 ? 1 : 0)
        << "\nDISPOSITION:attached_pic=" << ((stream->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0 ? 1 : 0)
        << '\n';
    // Tags are matched without regard to case and printed as the file spells them.
    for (const char* name : {"rotate", "DURATION", "language", "title"}) {
        // No previous entry is passed, so only the first tag of each name is printed.
        if (const AVDictionaryEntry* tag = av.dict_get(stream->metadata, name, nullptr, 0)) {
            out << "TAG:" << tag->key << '=' << tag->value << '\n';
        }
    }
    size_t size = 0;
    const uint8_t* matrix = av.stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    // A display matrix is nine 32-bit integers (36 bytes); shorter side data is skipped rather
    // than read past its end.
    if (matrix && size >= 9 * sizeof(int32_t)) {
        const double rotation = av.display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
        if (std::isfinite(rotation)) {
            // The cast truncates toward zero: -90.0 prints as -90, 89.7 as 89.
            out << "[SIDE_DATA]\nrotation=" << static_cast<long long>(rotation) << "\n[/SIDE_DATA]\n";
        }
    }
    out << "[/STREAM]\n";
}

} // namespace

// && stops at the first name not found, so after a false result some fields may already be set and
// the rest keep their earlier values.
bool FindLibavCalls(void* handle, LibavCalls& l) {
    return Resolve(handle, "av_log_get_level", l.log_get_level) &&
           Resolve(handle, "av_log_set_level", l.log_set_level) &&
           Resolve(handle, "av_dict_set", l.dict_set) && Resolve(handle, "av_dict_get", l.dict_get) &&
           Resolve(handle, "av_dict_free", l.dict_free) &&
           Resolve(handle, "av_get_media_type_string", l.get_media_type_string) &&
           Resolve(handle, "av_display_rotation_get", l.display_rotation_get) &&
           Resolve(handle, "avcodec_descriptor_get", l.descriptor_get) &&
           Resolve(handle, "avformat_open_input", l.open_input) &&
           Resolve(handle, "avformat_find_stream_info", l.find_stream_info) &&
           Resolve(handle, "avformat_close_input", l.close_input) &&
           Resolve(handle, "av_guess_sample_aspect_ratio", l.guess_sample_aspect_ratio) &&
           Resolve(handle, "av_stream_get_side_data", l.stream_get_side_data);
}

std::optional<std::string> DescribeWithLibav(const LibavCalls& calls,
                                             const std::vector<std::string>& inputOptions,
                                             const std::string& input) {
    const LibavCalls* const av = &calls;
    // Nothing of FFmpeg's own logging may reach the engine's output.
    const int level = av->log_get_level();
    av->log_set_level(AV_LOG_QUIET);
    // Declared before the opened context, so the context is closed first and the level restored
    // after, keeping the close quiet too.
    struct RestoreLevel {
        const LibavCalls* av;
        int level;
        ~RestoreLevel() { av->log_set_level(level); }
    } restore{av, level};
    AVDictionary* options = nullptr;
    // Options come in name/value pairs; a trailing name without a value is dropped. A leading '-'
    // is stripped, so "-protocol_whitelist" becomes "protocol_whitelist", and a later pair with
    // the same name overwrites an earlier one.
    for (std::size_t i = 0; i + 1 < inputOptions.size(); i += 2) {
        const std::string& name = inputOptions[i];
        av->dict_set(&options, name.c_str() + (name.rfind('-', 0) == 0 ? 1 : 0), inputOptions[i + 1].c_str(),
                     0);
    }
    // As FFprobe and FFmpeg do: every program of a transport stream is looked at.
    av->dict_set(&options, "scan_all_pmts", "1", AV_DICT_DONT_OVERWRITE);
    AVFormatContext* opened = nullptr;
    const int status = av->open_input(&opened, input.c_str(), nullptr, &options);
    // open_input leaves the options it did not use in the dictionary, on success and on failure
    // alike, so they are freed here either way.
    av->dict_free(&options);
    // A failed open leaves no context to close, which is why the owning pointer is made only after
    // this check.
    if (status < 0) {
        return std::nullopt;
    }
    const std::unique_ptr<AVFormatContext, CloseInput> format(opened, CloseInput{av});
    if (av->find_stream_info(format.get(), nullptr) < 0) {
        return std::nullopt;
    }
    std::ostringstream out;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        DescribeStream(*av, out, format.get(), format->streams[i]);
    }
    out << "[FORMAT]\n";
    if (format->duration != AV_NOPTS_VALUE) {
        // The format's duration counts in AV_TIME_BASE units (microseconds): 62500000 gives 62.5
        // s.
        out << "duration=" << Seconds(static_cast<double>(format->duration) / AV_TIME_BASE) << '\n';
    }
    out << "[/FORMAT]\n";
    return out.str();
}

} // namespace avcore
