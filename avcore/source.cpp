/*
 * Turns FFprobe's "default" text into SourceFacts and picks the streams the output takes.
 * ParseProbe reads the text line by line and gathers the key=value fields of each [STREAM] or
 * [FORMAT] section into a map. At a stream's end, MakeStream converts those fields to StreamFacts;
 * at the format's end, only its duration is kept. ProbeArgs asks FFprobe for the keys that
 * MakeStream and ParseProbe read. Film, Cover and Sound share Best and return pointers into
 * streams, which stay valid only while that vector is unchanged.
 */
#include "source.h"

#include "request.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <numeric>
#include <sstream>

namespace avcore {
namespace {

// Text that is empty, malformed or out of range leaves value at 0, since the from_chars result is
// ignored. A trailing non-digit only ends the parse, so "1920x" gives 1920.
int ParseInt(const std::string& text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// A turn in degrees, either way round, as the quarter turn that shows the picture upright.
int QuarterTurn(double degrees) {
    // Rounding to the nearest quarter and wrapping into 0..3 handles negative and over-full turns.
    // For example, -90 gives -1 quarter, and ((-1 % 4) + 4) % 4 is 3, which gives 270; 450 gives 5
    // quarters, which gives 90.
    const long quarters = std::lround(degrees / 90.0);
    return static_cast<int>(((quarters % 4) + 4) % 4) * 90;
}

// get returns an empty string for an absent key, so absent numbers become 0 or nothing and absent
// flags become false.
StreamFacts MakeStream(const std::map<std::string, std::string>& f) {
    auto get = [&f](const char* key) {
        auto it = f.find(key);
        return it == f.end() ? std::string() : it->second;
    };
    StreamFacts s;
    s.index = ParseInt(get("index"));
    const std::string type = get("codec_type");
    s.kind = type == "video"        ? StreamKind::Video
             : type == "audio"      ? StreamKind::Audio
             : type == "subtitle"   ? StreamKind::Subtitle
             : type == "attachment" ? StreamKind::Attachment
                                    : StreamKind::Other;
    s.codec = get("codec_name");
    s.cover = get("DISPOSITION:attached_pic") == "1";
    s.isDefault = get("DISPOSITION:default") == "1";
    s.forced = get("DISPOSITION:forced") == "1";
    s.language = get("TAG:language");
    s.title = get("TAG:title");
    s.width = ParseInt(get("width"));
    s.height = ParseInt(get("height"));
    s.pixelShape = ParseRatio(get("sample_aspect_ratio")).value_or(Ratio{});
    const std::string fields = get("field_order");
    s.interlaced =
        fields == "tt" || fields == "bb" || fields == "tb" || fields == "bt" || s.codec == "dvvideo";
    // The display matrix, or the older "rotate" tag.
    if (auto turn = ParseNumber(get("rotation"))) {
        s.rotation = QuarterTurn(*turn);
    } else if (auto tag = ParseNumber(get("TAG:rotate"))) {
        s.rotation = QuarterTurn(*tag);
    }
    // avg_frame_rate is tried first, and r_frame_rate fills in only when the first gives nothing.
    // ParseRatio rejects "0/0", and frameRate stays 0 until one rate parses.
    for (const char* key : {"avg_frame_rate", "r_frame_rate"}) {
        if (auto rate = ParseRatio(get(key)); rate && s.frameRate == 0) {
            s.frameRate = rate->Value();
        }
    }
    s.sampleRate = ParseInt(get("sample_rate"));
    s.channels = ParseInt(get("channels"));
    s.duration = ParseNumber(get("duration"));
    if (!s.duration) {
        s.duration = ParseTimeText(get("TAG:DURATION")); // Matroska's "00:01:02.500000000"
    }
    // A zero or negative duration counts as unknown, so LengthOf falls back to the container's.
    if (s.duration && *s.duration <= 0) {
        s.duration.reset();
    }
    s.start = ParseNumber(get("start_time"));
    return s;
}

// Only a strictly better stream replaces the current one, so ties go to the earlier stream in file
// order. covers chooses between cover pictures and non-covers.
template <typename Better>
const StreamFacts* Best(const std::vector<StreamFacts>& streams, StreamKind kind, bool covers,
                        Better better) {
    const StreamFacts* best = nullptr;
    for (const auto& s : streams) {
        if (s.kind == kind && s.cover == covers && (!best || better(s, *best))) {
            best = &s;
        }
    }
    return best;
}

} // namespace

Ratio MakeRatio(long long num, long long den) {
    if (num <= 0 || den <= 0) {
        return {};
    }
    const long long g = std::gcd(num, den);
    return {num / g, den / g};
}

std::optional<Ratio> ParseRatio(const std::string& text) {
    const auto colon = text.find_first_of(":/");
    if (colon == std::string::npos) {
        auto value = ParseNumber(text);
        if (!value || *value <= 0 || *value > 1000) {
            return std::nullopt;
        }
        // A plain number is kept to four decimals: "1.7778" becomes 17778/10000, which reduces to
        // 8889/5000.
        return MakeRatio(std::llround(*value * 10000), 10000);
    }
    auto num = ParseNumber(text.substr(0, colon));
    auto den = ParseNumber(text.substr(colon + 1));
    // Parts above a million are rejected, which keeps the scaled products below well inside long
    // long.
    if (!num || !den || *num <= 0 || *den <= 0 || *num > 1e6 || *den > 1e6) {
        return std::nullopt;
    }
    // Whole parts give an exact ratio. Fractional parts are scaled by 10000 first, so "1.5:1"
    // becomes 15000/10000, which reduces to 3/2.
    if (*num == std::floor(*num) && *den == std::floor(*den)) {
        return MakeRatio(static_cast<long long>(*num), static_cast<long long>(*den));
    }
    return MakeRatio(std::llround(*num * 10000), std::llround(*den * 10000));
}

const StreamFacts* SourceFacts::Film() const {
    return Best(streams, StreamKind::Video, false, [](const StreamFacts& a, const StreamFacts& b) {
        if (a.isDefault != b.isDefault) {
            return a.isDefault;
        }
        // Pixel counts are multiplied in long long so that large pictures cannot overflow int.
        return static_cast<long long>(a.width) * a.height > static_cast<long long>(b.width) * b.height;
    });
}

const StreamFacts* SourceFacts::Cover() const {
    // The comparator never prefers one stream over another, so the first cover in file order is
    // returned.
    return Best(streams, StreamKind::Video, true,
                [](const StreamFacts&, const StreamFacts&) { return false; });
}

const StreamFacts* SourceFacts::Sound() const {
    return Best(streams, StreamKind::Audio, false, [](const StreamFacts& a, const StreamFacts& b) {
        if (a.isDefault != b.isDefault) {
            return a.isDefault;
        }
        return a.channels > b.channels;
    });
}

std::vector<const StreamFacts*> SourceFacts::All(StreamKind kind) const {
    std::vector<const StreamFacts*> all;
    for (const auto& s : streams) {
        if (s.kind == kind && !s.cover) {
            all.push_back(&s);
        }
    }
    return all;
}

std::optional<double> SourceFacts::LengthOf(const StreamFacts* stream) const {
    // stream may be nullptr, as Film or Sound return when there is none; the container's duration
    // then answers.
    return stream && stream->duration ? stream->duration : duration;
}

std::vector<std::string> ProbeArgs(const std::vector<std::string>& inputOptions, const std::string& input) {
    // "-v quiet" keeps FFprobe's log out of the text, so ParseProbe sees only the sections.
    std::vector<std::string> args = {"-v", "quiet", "-hide_banner"};
    args.insert(args.end(), inputOptions.begin(), inputOptions.end());
    args.insert(args.end(),
                {"-show_entries",
                 "format=duration:stream=index,codec_type,codec_name,width,height,field_order,"
                 "sample_aspect_ratio,avg_frame_rate,r_frame_rate,start_time,duration,sample_rate,"
                 "channels:stream_disposition=default,forced,attached_pic:"
                 "stream_side_data=rotation:stream_tags=rotate,DURATION,language,title",
                 "-of", "default", input});
    return args;
}

std::optional<SourceFacts> ParseProbe(const std::string& text) {
    SourceFacts facts;
    std::istringstream in(text);
    std::string line;
    std::map<std::string, std::string> fields;
    enum class Section { None, Stream, Format } section = Section::None;
    while (std::getline(in, line)) {
        // Stripping a trailing carriage return lets CRLF text match the section markers exactly.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line == "[STREAM]" || line == "[FORMAT]") {
            section = line == "[STREAM]" ? Section::Stream : Section::Format;
            // Clearing the map at each section start keeps one stream's values from leaking into
            // the next.
            fields.clear();
        } else if (line == "[/STREAM]" && section == Section::Stream) {
            // FFprobe lists a transport stream's streams once in their program and once more
            // among the file's: each is one stream.
            StreamFacts stream = MakeStream(fields);
            // A repeated index keeps the first listing and drops the later ones.
            if (std::none_of(facts.streams.begin(), facts.streams.end(),
                             [&stream](const StreamFacts& s) { return s.index == stream.index; })) {
                facts.streams.push_back(std::move(stream));
            }
            section = Section::None;
        } else if (line == "[/FORMAT]" && section == Section::Format) {
            if (auto it = fields.find("duration"); it != fields.end()) {
                facts.duration = ParseNumber(it->second);
            }
            section = Section::None;
        } else if (section != Section::None) {
            // Side data sections sit inside a stream; their "rotation" is the stream's.
            const auto eq = line.find('=');
            if (eq != std::string::npos && eq > 0) {
                // emplace keeps the first value of a repeated key within a section.
                fields.emplace(line.substr(0, eq), line.substr(eq + 1));
            }
        }
    }
    // Text with no stream yields nothing, even when the format gave a duration.
    if (facts.streams.empty()) {
        return std::nullopt;
    }
    if (facts.duration && *facts.duration <= 0) {
        facts.duration.reset();
    }
    return facts;
}

} // namespace avcore
