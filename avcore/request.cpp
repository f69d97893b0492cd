/*
 * Turns the engine's arguments into a Request. ParseRequest walks every argument but the last,
 * which is always the output. It handles -p and -i itself and looks every other option up in the
 * Vocabulary table. Each entry there has either a flag setter or a value setter that stores the
 * value and reports whether it is valid; a false report becomes an error sentence built from the
 * entry's description. Numbers, sizes, bit rates, time texts and track choices each have their own
 * small parser here, and a text is only accepted when the whole of it parses.
 */
#include "request.h"

#include "languages.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace avcore {
namespace {

// std::from_chars must consume the whole text, so "12a", " 12", "+12" and an empty text all give
// nullopt, and a value outside int's range fails with result_out_of_range rather than wrapping.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// "1080k", "1080K", "1.5M" or a plain number, in kbit/s.
std::optional<double> ParseKbps(std::string text) {
    // No suffix and a k suffix both mean kbit/s; only M scales, so "1.5M" becomes 1.5 × 1000 =
    // 1500 and "1080k" stays 1080. A lone "k" leaves an empty text, which ParseNumber rejects.
    double scale = 1;
    if (!text.empty() && (text.back() == 'k' || text.back() == 'K')) {
        text.pop_back();
    } else if (!text.empty() && (text.back() == 'm' || text.back() == 'M')) {
        text.pop_back();
        scale = 1000;
    }
    auto value = ParseNumber(text);
    if (!value || *value <= 0) {
        return std::nullopt;
    }
    return *value * scale;
}

std::optional<FrameSize> ParseSize(const std::string& text) {
    // The text is split at the first x or X, so "320x240" gives 320 and 240, while "x240" or
    // "320x" fail on the empty side. Each side must be from 1 to 16384.
    auto x = text.find_first_of("xX");
    if (x == std::string::npos) {
        return std::nullopt;
    }
    auto w = ParseInt(std::string_view(text).substr(0, x));
    auto h = ParseInt(std::string_view(text).substr(x + 1));
    if (!w || !h || *w <= 0 || *h <= 0 || *w > 16384 || *h > 16384) {
        return std::nullopt;
    }
    return FrameSize{*w, *h};
}

// Accepts either one positive number ("1.777") or two positive numbers around the first colon
// ("4:3"). "4:3:2" fails because "3:2" is not a number.
bool IsAspect(const std::string& text) {
    auto colon = text.find(':');
    if (colon == std::string::npos) {
        auto v = ParseNumber(text);
        return v && *v > 0;
    }
    auto a = ParseNumber(std::string_view(text).substr(0, colon));
    auto b = ParseNumber(std::string_view(text).substr(colon + 1));
    return a && b && *a > 0 && *b > 0;
}

using ValueSetter = std::function<bool(Request&, const std::string&)>;

// takesValue decides whether ParseRequest calls flag or set; the other member is left empty, and
// what is only read for value-taking options.
struct OptionRule {
    bool takesValue;
    std::function<void(Request&)> flag;
    ValueSetter set;
    const char* what; // what the value should be, for the error sentence
};

// The table is a function-local static, built once on first call. Value setters write the raw
// value into the Request before checking it, so after a false result the field may hold the
// rejected text; ParseRequest then returns nullopt and the Request is dropped.
const std::map<std::string, OptionRule>& Vocabulary() {
    static const std::map<std::string, OptionRule> rules = {
        {"-y", {false, [](Request& r) { r.overwrite = true; }, {}, ""}},
        {"-sameq", {false, [](Request& r) { r.sameQuality = true; }, {}, ""}},
        {"-an", {false, [](Request& r) { r.noAudio = true; }, {}, ""}},
        {"-vn", {false, [](Request& r) { r.noVideo = true; }, {}, ""}},
        {"-f",
         {true,
          {},
          [](Request& r, const std::string& v) {
              r.format = v;
              return !v.empty();
          },
          "a container name"}},
        {"-t",
         {true,
          {},
          [](Request& r, const std::string& v) {
              r.duration = v;
              return ParseTimeText(v).has_value();
          },
          "a time such as 0:01:00.000"}},
        {"-ss",
         {true,
          {},
          [](Request& r, const std::string& v) {
              r.start = v;
              return ParseTimeText(v).has_value();
          },
          "a time such as 0:00:30.000"}},
        {"-vcodec",
         {true,
          {},
          [](Request& r, const std::string& v) {
              r.videoCodec = v;
              return !v.empty();
          },
          "a codec name"}},
        {"-acodec",
         {true,
          {},
          [](Request& r, const std::string& v) {
              r.audioCodec = v;
              return !v.empty();
          },
          "a codec name"}},
        {"-s",
         {true,
          {},
          [](Request& r, const std::string& v) { return (r.size = ParseSize(v)).has_value(); },
          "a frame size such as 320x240"}},
        {"-b",
         {true,
          {},
          [](Request& r, const std::string& v) { return (r.videoKbps = ParseKbps(v)).has_value(); },
          "a bit rate such as 1080k"}},
        {"-r",
         {true,
          {},
          [](Request& r, const std::string& v) {
              r.frameRate = v;
              auto n = ParseNumber(v);
              return n && *n > 0 && *n <= 1000;
          },
          "a frame rate such as 25"}},
        {"-aspect",
         {true,
          {},
          [](Request& r, const std::string& v) {
              r.aspect = v;
              return IsAspect(v);
          },
          "an aspect ratio such as 4:3"}},
        {"-ac",
         {true,
          {},
          [](Request& r, const std::string& v) {
              // "5:1" is the converter's way of asking for six channels (5.1 surround).
              r.channels = v == "5:1" || v == "5.1" ? std::optional<int>(6) : ParseInt(v);
              // Allows 1 to 8 channels; "5:1" and "5.1" pass as 6.
              return r.channels && *r.channels > 0 && *r.channels <= 8;
          },
          "a channel count such as 2"}},
        {"-ab",
         {true,
          {},
          [](Request& r, const std::string& v) {
              // Example: "128000" parses as 128000, which is at least 8000 with no suffix letter,
              // so it becomes 128. "8000k" keeps 8000, because its suffix marks it as kbit/s
              // already.
              r.audioKbps = ParseKbps(v);
              // A plain number is kbit/s; a figure this large can only be meant as bit/s.
              if (r.audioKbps && *r.audioKbps >= 8000 && v.find_first_of("kKmM") == std::string::npos) {
                  *r.audioKbps /= 1000;
              }
              return r.audioKbps.has_value();
          },
          "a bit rate in kbit/s such as 128"}},
        {"-ar",
         {true,
          {},
          [](Request& r, const std::string& v) {
              r.sampleRate = ParseInt(v);
              return r.sampleRate && *r.sampleRate >= 1000 && *r.sampleRate <= 192000;
          },
          "a sample rate in Hz such as 44100"}},
        {"-target",
         {true,
          {},
          [](Request& r, const std::string& v) {
              r.target = v;
              return !v.empty();
          },
          "a preset such as pal-dvd"}},
        {"-strict",
         {true,
          {},
          [](Request& r, const std::string& v) {
              r.strict = v;
              // Accepts any non-empty text, whether a number such as -2 or a word.
              return ParseInt(v).has_value() || !v.empty();
          },
          "a level such as -2"}},
        {"-crf",
         {true,
          {},
          [](Request& r, const std::string& v) {
              r.crf = ParseInt(v);
              return r.crf && *r.crf >= 0 && *r.crf <= 63;
          },
          "a constant quality from 0 to 63"}},
        {"-preset",
         {true,
          {},
          [](Request& r, const std::string& v) {
              r.preset = v;
              // The value must match one of EncoderSpeeds exactly, case included, so "Medium" is
              // refused.
              const auto& speeds = EncoderSpeeds();
              return std::find(speeds.begin(), speeds.end(), v) != speeds.end();
          },
          "an encoder speed such as medium"}},
        {"-aq",
         {true,
          {},
          [](Request& r, const std::string& v) {
              r.audioQuality = ParseNumber(v);
              return r.audioQuality && *r.audioQuality >= -1 && *r.audioQuality <= 10;
          },
          "an audio quality from -1 to 10"}},
        {"-compression_level",
         {true,
          {},
          [](Request& r, const std::string& v) {
              r.compressionLevel = ParseInt(v);
              return r.compressionLevel && *r.compressionLevel >= 0 && *r.compressionLevel <= 12;
          },
          "a compression level from 0 to 12"}},
        {"-abits",
         {true,
          {},
          [](Request& r, const std::string& v) {
              r.audioBits = ParseInt(v);
              return r.audioBits && (*r.audioBits == 16 || *r.audioBits == 24);
          },
          "a sample size of 16 or 24 bits"}},
        {"-audio_tracks",
         {true,
          {},
          [](Request& r, const std::string& v) {
              // Sound tracks may be "first" but not "none"; the subtitle rule below takes the
              // opposite pair. On failure the field is set back to a Default choice.
              auto choice = ParseTrackChoice(v, true, false);
              r.audioTracks = choice.value_or(TrackChoice{});
              return choice.has_value();
          },
          "all, first, or a list of languages and track numbers such as deu,2"}},
        {"-subtitle_tracks",
         {true,
          {},
          [](Request& r, const std::string& v) {
              auto choice = ParseTrackChoice(v, false, true);
              r.subtitleTracks = choice.value_or(TrackChoice{});
              return choice.has_value();
          },
          "all, none, or a list of languages and track numbers such as eng,fra"}},
        {"-burn_subtitles",
         {true,
          {},
          [](Request& r, const std::string& v) {
              auto choice = ParseTrackChoice(v, false, false);
              // Burning in needs a list of exactly one item, so "all", "none" and "eng,fra" are
              // all refused.
              if (!choice || choice->mode != TrackChoice::Mode::List || choice->items.size() != 1) {
                  return false;
              }
              r.burnIn = choice->items.front();
              return true;
          },
          "one language or track number such as eng or 1"}},
    };
    return rules;
}

} // namespace

// The words are tested before any list is parsed. "all" is always taken, and "first" or "none"
// only when their flag allows it. Otherwise the text is read as a comma-separated list: numbers
// become 1-based track items and language codes are lowercased, so "DEU,2" gives [{"deu", 0}, {"",
// 2}]. Any item that is neither, such as 0 or an unknown word, rejects the whole text.
std::optional<TrackChoice> ParseTrackChoice(std::string_view text, bool first, bool none) {
    TrackChoice choice;
    if (text == "all") {
        choice.mode = TrackChoice::Mode::All;
        return choice;
    }
    if ((first && text == "first") || (none && text == "none")) {
        choice.mode = text == "first" ? TrackChoice::Mode::First : TrackChoice::Mode::None;
        return choice;
    }
    choice.mode = TrackChoice::Mode::List;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        // For the last item, comma is npos, and substr with npos takes the rest of the text.
        const std::string_view item =
            text.substr(start, comma == std::string_view::npos ? comma : comma - start);
        if (const auto number = ParseInt(item)) {
            if (*number < 1) {
                return std::nullopt;
            }
            choice.items.push_back({{}, *number});
        } else if (IsLanguageCode(item) && item != "all" && item != "none") {
            std::string language(item);
            std::transform(language.begin(), language.end(), language.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            choice.items.push_back({language, 0});
        } else {
            return std::nullopt;
        }
        if (comma == std::string_view::npos) {
            return choice;
        }
        start = comma + 1;
    }
}

const std::vector<std::string>& EncoderSpeeds() {
    static const std::vector<std::string> speeds = {"ultrafast", "superfast", "veryfast", "faster",  "fast",
                                                    "medium",    "slow",      "slower",   "veryslow"};
    return speeds;
}

// The double overload of from_chars reads "inf" and "nan", which the isfinite check then rejects.
// It does not take a leading '+' or blanks, and "1e3" gives 1000.
std::optional<double> ParseNumber(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Takes at most three colon-separated fields. Every field but the last must be a whole
// non-negative number; the last may have a fraction. Each step multiplies by 60: "1:30" gives 90,
// "0:01:30.500" gives 90.5, and "0:75:00" gives 4500, since minutes are not capped. Empty fields
// ("1::2"), a fourth field and a leading '-' fail.
std::optional<double> ParseTimeText(const std::string& text) {
    if (text.empty() || text.front() == '-') {
        return std::nullopt;
    }
    double seconds = 0;
    std::string_view rest = text;
    int fields = 0;
    while (true) {
        auto colon = rest.find(':');
        auto part = rest.substr(0, colon);
        if (part.empty()) {
            return std::nullopt;
        }
        ++fields;
        if (colon == std::string_view::npos) {
            auto v = ParseNumber(part);
            if (!v || *v < 0) {
                return std::nullopt;
            }
            return seconds * 60 + *v;
        }
        auto v = ParseInt(part);
        if (!v || *v < 0 || fields > 2) {
            return std::nullopt;
        }
        seconds = seconds * 60 + *v;
        rest = rest.substr(colon + 1);
    }
}

// The loop stops before the last argument, so that argument is kept as the output. Example: {"-p",
// CODE, "-i", "in.avi", "-y", "out.mp4"} gives last = 5, and "out.mp4" is never taken as an option
// or a value.
std::optional<Request> ParseRequest(const std::vector<std::string>& args, std::string& error) {
    Request request;
    bool codeSeen = false;
    bool inputSeen = false;
    if (args.empty()) {
        error = "Error: no arguments. Usage: avcore.dll -p CODE -i INPUT [options] OUTPUT";
        return std::nullopt;
    }
    const std::size_t last = args.size() - 1;
    for (std::size_t i = 0; i < last; ++i) {
        const std::string& arg = args[i];
        if (arg == "-p" || arg == "-i") {
            // When i + 1 reaches last, the only argument left to be the value is the output, so
            // the value counts as missing rather than consuming the output.
            if (i + 1 >= last) {
                error = "Error: the option " + arg + " needs a value";
                return std::nullopt;
            }
            const std::string& value = args[++i];
            if (arg == "-p") {
                // A repeated -p is accepted as long as every copy carries the access code.
                if (value != kAccessCode) {
                    error = "Error: wrong access code; this engine only runs for the converter";
                    return std::nullopt;
                }
                codeSeen = true;
            } else {
                // One conversion reads one file: a second input smuggled in through a time text
                // ("0:10:00 -i other") would convert, and then delete, the wrong file.
                if (inputSeen) {
                    error = "Error: more than one input file was given (-i \"" + request.input +
                            "\" and -i \"" + value + "\"); only one is converted at a time";
                    return std::nullopt;
                }
                request.input = value;
                inputSeen = true;
            }
            continue;
        }
        auto rule = Vocabulary().find(arg);
        if (rule == Vocabulary().end()) {
            error = "Error: unknown option \"" + arg + "\"";
            return std::nullopt;
        }
        if (!rule->second.takesValue) {
            rule->second.flag(request);
            continue;
        }
        if (i + 1 >= last) {
            error = "Error: the option " + arg + " needs " + rule->second.what;
            return std::nullopt;
        }
        const std::string& value = args[++i];
        // Options are applied in command-line order, so a later repeat of the same option
        // overwrites the earlier value.
        if (!rule->second.set(request, value)) {
            error = "Error: the value \"" + value + "\" of " + arg + " is not valid; it should be " +
                    rule->second.what;
            return std::nullopt;
        }
    }
    if (!codeSeen) {
        error = "Error: the access code is missing; this engine only runs for the converter";
        return std::nullopt;
    }
    if (!inputSeen || request.input.empty()) {
        error = "Error: no input file was given (-i)";
        return std::nullopt;
    }
    request.output = args[last];
    // "-i" as the last argument means the option and its input value were cut short, so it is
    // treated as a missing output. The check against the input compares the two paths as text
    // only.
    if (request.output.empty() || request.output == "-i" || request.output == request.input) {
        error = request.output == request.input ? "Error: the output file cannot be the input file"
                                                : "Error: no output file was given";
        return std::nullopt;
    }
    return request;
}

} // namespace avcore
