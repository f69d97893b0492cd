#include "translate.h"

#include "codecs.h"
#include "format_limits.h"
#include "input_formats.h"
#include "languages.h"
#include "picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace avcore {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string ExtensionOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    return Lower(path.substr(dot + 1));
}

std::string Kbps(double kbps) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%gk", kbps);
    return buffer;
}

std::string Number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// The NTSC family of rates, written the way the converter writes them, as exact rationals.
std::string ExactFrameRate(const std::string& rate) {
    static const std::map<std::string, std::string> exact = {
        {"14.985", "15000/1001"}, {"19.98", "20000/1001"}, {"23.976", "24000/1001"},
        {"29.97", "30000/1001"},  {"59.94", "60000/1001"},
    };
    auto it = exact.find(rate);
    return it == exact.end() ? rate : it->second;
}

int Align(int value, int alignment) {
    return std::max(alignment, (value + alignment / 2) / alignment * alignment);
}

// FFmpeg reads a name like "-y.mp3" as an option and "concat:a|b" as a protocol; with the "file:"
// prefix every name is a plain file.
std::string AsFile(const std::string& path) {
    return "file:" + path;
}

// The streams the output takes from the source, chosen from what FFprobe said about it.
struct StreamChoice {
    const StreamFacts* film = nullptr;         // the moving picture
    const StreamFacts* still = nullptr;        // a cover shown as a still picture for the sound's length
    const StreamFacts* cover = nullptr;        // a cover kept as the output's cover
    const StreamFacts* sound = nullptr;        // the main sound, marked as the default one
    std::vector<const StreamFacts*> sounds;    // every sound kept, the main one among them
    std::vector<const StreamFacts*> subtitles; // every subtitle kept
    const StreamFacts* burn = nullptr;         // the subtitle drawn into the picture
    bool coverFile = false;                    // the cover is kept through a file (attachment, tag)
    bool blank = false;                        // a black picture, for a container that needs one
    bool silence = false;                      // a silent sound, for a container that needs one
    bool Any() const { return film || still || cover || sound; }
};

std::string StreamSpec(int input, const StreamFacts& stream) {
    return std::to_string(input) + ":" + std::to_string(stream.index);
}

// Tags that describe one file's container rather than its content: they would be wrong in the
// output (a length, the program that wrote it, the MPEG-4 brands and handler names), so they are
// never copied as the output's tags.
const std::vector<std::string>& ContainerTags() {
    static const std::vector<std::string> tags = {"DURATION",
                                                  "creation_time",
                                                  "major_brand",
                                                  "minor_version",
                                                  "compatible_brands",
                                                  "handler_name",
                                                  "vendor_id",
                                                  "NUMBER_OF_FRAMES",
                                                  "NUMBER_OF_BYTES",
                                                  "BPS",
                                                  "_STATISTICS_TAGS",
                                                  "_STATISTICS_WRITING_APP",
                                                  "_STATISTICS_WRITING_DATE_UTC"};
    return tags;
}

// A value in an FFmpeg filter's option, written into a filter chain: escaped once for the
// option, once more for the chain.
std::string FilterValue(const std::string& value) {
    std::string option;
    for (char c : value) {
        if (c == '\\' || c == '\'' || c == ':') {
            option += '\\';
        }
        option += c;
    }
    std::string chain;
    for (char c : option) {
        if (c == '\\' || c == '\'' || c == '[' || c == ']' || c == ',' || c == ';') {
            chain += '\\';
        }
        chain += c;
    }
    return chain;
}

// A track as the user knows it, for the notes: its language and title ("deu \"Surround\""), else
// its number among its kind.
std::string TrackName(const StreamFacts& stream, int number) {
    std::string name = stream.language.empty() || stream.language == "und" ? std::string() : stream.language;
    if (!stream.title.empty()) {
        std::string title = stream.title;
        std::replace(title.begin(), title.end(), '\t', ' ');
        name += (name.empty() ? "\"" : " \"") + title + "\"";
    }
    return name.empty() ? "#" + std::to_string(number) : name;
}

class Translator {
  public:
    Translator(const Request& request, const std::optional<SourceFacts>& facts, FfmpegPlan& plan,
               bool coverFiles)
        : r_(request), facts_(facts), plan_(plan), coverFiles_(coverFiles) {}

    void Run(const std::string& input, const std::string& output, int progressFd) {
        Add({"-hide_banner", "-nostdin", "-loglevel", "level+info", "-nostats", "-stats_period", "0.25",
             "-progress", "pipe:" + std::to_string(progressFd)});
        // FFmpeg writes a temporary file the engine has just made for it; whether an existing
        // output may be replaced is decided when that file is renamed.
        Add({"-y"});
        if (!r_.start.empty()) {
            Add({"-ss", r_.start});
        }
        // The source is read as a plain file with a demuxer that reads nothing else.
        Add(SafeInputOptions());
        Add({"-i", AsFile(input)});
        ChooseContainer();
        ChooseStreams();
        if (choice_.still && !r_.start.empty()) {
            // A cover is no part of the time line: read once more from the start, it stays.
            Add(SafeInputOptions());
            Add({"-i", AsFile(input)});
            ++inputs_;
        }
        input_ = input;
        CoverFile(output);
        if (!r_.duration.empty()) {
            Add({"-t", r_.duration});
        }
        MapStreams();
        if (!r_.target.empty()) {
            Target();
        } else {
            if (container_) {
                Add({"-f", std::string(container_->muxer)});
                // A WAV header counts sizes up to 4 GiB (under seven hours of CD sound, two of 5.1):
                // a longer output is written as RF64, WAV's form with larger sizes; a shorter one
                // stays a plain WAV, with room kept for the larger header.
                if (container_->muxer == "wav") {
                    Add({"-rf64", "auto"});
                }
            } else if (!r_.format.empty()) {
                Add({"-f", r_.format}); // a container FFmpeg may know although this engine does not list it
            }
            // A source known to have no picture gets no picture options.
            if ((!r_.noVideo && (!facts_ || choice_.film || choice_.still)) || choice_.blank) {
                const std::size_t begin = plan_.args.size();
                Video();
                // Beside a cover picture stream, the picture's settings are the film's alone.
                if (choice_.cover && !choice_.coverFile) {
                    ForFilmOnly(begin);
                }
            }
            if (!r_.noAudio || choice_.silence) {
                Audio();
            }
        }
        Subtitles();
        Cover();
        Tags();
        if (!r_.strict.empty()) {
            Add({"-strict", r_.strict});
        }
        Add({AsFile(output)});
        plan_.expectedLength = ExpectedLength();
        if (!plan_.leftOut.empty()) {
            plan_.leftOut = "Left out:" + plan_.leftOut;
        }
    }

  private:
    void Add(std::initializer_list<std::string> args) { plan_.args.insert(plan_.args.end(), args); }
    void Add(const std::vector<std::string>& args) {
        plan_.args.insert(plan_.args.end(), args.begin(), args.end());
    }
    void Note(const std::string& text) {
        // Several sounds converted alike would say the same twice.
        if (std::find(plan_.notes.begin(), plan_.notes.end(), text) == plan_.notes.end()) {
            plan_.notes.push_back(text);
        }
    }

    const ContainerLimits& Holds() const { return ContainerLimitsOf(container_ ? container_->muxer : ""); }

    void ChooseContainer() {
        const std::string extension = ExtensionOf(r_.output);
        if (!r_.format.empty()) {
            container_ = FindContainerByName(Lower(r_.format));
            // The 3GPP2 form of 3GP is asked for as "-f 3gp" with a .3g2 file name.
            if (container_ && container_->muxer == "3gp" && extension == "3g2") {
                container_ = FindContainerByName("3g2");
            }
        } else if (r_.target.empty()) {
            container_ = FindContainerByExtension(extension);
        }
        if (!r_.target.empty()) {
            target_ = TargetFrameOf(Lower(r_.target));
            video_ = target_ ? FindVideoCodec(target_->encoder) : nullptr;
            return;
        }
        // Without a codec named, the container's usual one, named so that its limits apply.
        const std::string codec =
            !r_.videoCodec.empty() ? Lower(r_.videoCodec)
                                   : std::string(container_ ? container_->defaultVideo : std::string_view());
        video_ = r_.noVideo || codec.empty() ? nullptr : FindVideoCodec(codec);
        if (container_ && video_ && video_->microsoftFamily && !container_->carriesMicrosoftVideo) {
            Note("Note: " + std::string(container_->muxer) + " cannot carry " + std::string(video_->name) +
                 " video; MPEG-4 Visual (DivX-compatible) video is written instead");
            video_ = &Mpeg4Part2();
        }
        // MPEG-2 video belongs in an MPEG-2 program stream; FFmpeg's plain "mpeg" muxer writes MPEG-1
        // systems.
        if (container_ && container_->muxer == "mpeg" && video_ && video_->encoder == "mpeg2video") {
            container_ = FindContainerByName("vob");
        }
    }

    // A video output takes the film, or else shows the cover for the length of the sound; an
    // output without video keeps the cover where its container holds one.
    void ChooseStreams() {
        if (!facts_) {
            return;
        }
        const bool video = !r_.noVideo;
        choice_.film = video ? facts_->Film() : nullptr;
        // (A disc preset this engine does not know gets no still picture: its frame is unknown.)
        if (const StreamFacts* cover = facts_->Cover();
            video && !choice_.film && cover && cover->width > 0 && (r_.target.empty() || target_)) {
            choice_.still = cover;
        }
        if (!r_.noAudio) {
            ChooseSounds();
        }
        ChooseSubtitles(video);
        // A music file's cover stays with its sound; a film's thumbnail picture stays with it
        // where the container holds a cover beside a film (Matroska, MPEG-4).
        if (!Holds().coverCodecs.empty() &&
            (video ? choice_.film || choice_.still : choice_.sound != nullptr)) {
            choice_.cover = facts_->Cover();
            choice_.coverFile = choice_.cover && Holds().coverStore != CoverStore::Stream;
            if (choice_.coverFile && !coverFiles_) {
                Note("Note: the cover picture could not be kept");
                choice_.cover = nullptr;
                choice_.coverFile = false;
            }
        }
        // A container that needs a picture and a sound gets black or silence for the one missing.
        if (Holds().needsBoth && choice_.Any()) {
            choice_.blank = !choice_.film && !choice_.still;
            choice_.silence = !choice_.sound;
            if (choice_.blank || choice_.silence) {
                Note(std::string("Note: ") + (choice_.blank ? "a black picture" : "silence") + " is added: " +
                     std::string(container_->muxer) + " files need both a picture and a sound");
            }
        }
    }

    // The sounds the output takes: what the user chose, else the container's rule (every sound,
    // or the default one), no more than the container holds.
    void ChooseSounds() {
        const std::vector<const StreamFacts*> all = facts_->All(StreamKind::Audio);
        const StreamFacts* main = facts_->Sound();
        if (!main) {
            return;
        }
        std::vector<const StreamFacts*> kept;
        const TrackChoice& asked = r_.audioTracks;
        switch (asked.mode) {
        case TrackChoice::Mode::Default:
            kept = Holds().everySound ? all : std::vector<const StreamFacts*>{main};
            break;
        case TrackChoice::Mode::All:
            kept = all;
            break;
        case TrackChoice::Mode::First:
        case TrackChoice::Mode::None:
            kept = {main};
            break;
        case TrackChoice::Mode::List:
            kept = Matching(all, asked, "audio");
            if (kept.empty()) {
                kept = {main};
            }
            break;
        }
        // The main sound is kept first when the container holds fewer than were chosen.
        const int most = Holds().maxSounds;
        if (most > 0 && static_cast<int>(kept.size()) > most) {
            const bool mainChosen = std::find(kept.begin(), kept.end(), main) != kept.end();
            const StreamFacts* first =
                mainChosen && asked.mode != TrackChoice::Mode::List ? main : kept.front();
            kept = {first};
            soundsLimited_ = true;
        }
        choice_.sounds = kept;
        // The sound most wanted is the default one; without a list, the source's default stays so.
        const bool mainKept = std::find(kept.begin(), kept.end(), main) != kept.end();
        choice_.sound = mainKept && asked.mode != TrackChoice::Mode::List ? main : kept.front();
        LeftOut("audio", all, kept,
                soundsLimited_ || most == 1                ? "one"
                : asked.mode == TrackChoice::Mode::Default ? "unasked"
                                                           : "chosen");
    }

    // The subtitles the output takes: those the container holds, of the ones the user chose, else
    // all where the container keeps them unasked.
    void ChooseSubtitles(bool video) {
        const std::vector<const StreamFacts*> all = facts_->All(StreamKind::Subtitle);
        const TrackChoice& asked = r_.subtitleTracks;
        std::vector<const StreamFacts*> wanted;
        if (video) {
            switch (asked.mode) {
            case TrackChoice::Mode::Default:
                wanted = Holds().subtitlesByDefault ? all : std::vector<const StreamFacts*>{};
                break;
            case TrackChoice::Mode::All:
                wanted = all;
                break;
            case TrackChoice::Mode::First:
            case TrackChoice::Mode::None:
                break;
            case TrackChoice::Mode::List:
                wanted = Matching(all, asked, "subtitle");
                break;
            }
            if (r_.burnIn) {
                choice_.burn = Burned(all);
            }
        }
        std::vector<const StreamFacts*> kept;
        std::vector<const StreamFacts*> unheld;
        for (const StreamFacts* s : wanted) {
            (Holds().subtitleCodecs.empty() && Holds().textSubtitles.empty() ? unheld
             : HoldsSubtitle(*s)                                             ? kept
                                                                             : unheld)
                .push_back(s);
        }
        choice_.subtitles = kept;
        // Left out because the container cannot hold them, or because they were not chosen.
        std::vector<const StreamFacts*> chosenOut;
        for (const StreamFacts* s : all) {
            if (std::find(wanted.begin(), wanted.end(), s) == wanted.end()) {
                chosenOut.push_back(s);
            }
        }
        if (!video || (Holds().subtitleCodecs.empty() && Holds().textSubtitles.empty())) {
            LeftOut("subtitles", all, kept, "none");
            return;
        }
        const char* const notChosen = asked.mode == TrackChoice::Mode::Default ? "unasked" : "chosen";
        LeftOut("subtitles", all, kept, unheld.empty() ? notChosen : "pictures",
                unheld.empty() ? nullptr : &unheld, notChosen);
    }

    bool HoldsSubtitle(const StreamFacts& s) const {
        const auto& codecs = Holds().subtitleCodecs;
        return std::find(codecs.begin(), codecs.end(), s.codec) != codecs.end() ||
               (IsTextSubtitle(s.codec) && !Holds().textSubtitles.empty());
    }

    // The tracks a list names, most wanted first, each once; a language the file lacks is noted.
    std::vector<const StreamFacts*> Matching(const std::vector<const StreamFacts*>& all,
                                             const TrackChoice& asked, const char* kind) {
        std::vector<const StreamFacts*> matched;
        auto take = [&matched](const StreamFacts* s) {
            if (std::find(matched.begin(), matched.end(), s) == matched.end()) {
                matched.push_back(s);
            }
        };
        for (const TrackChoice::Item& item : asked.items) {
            bool found = false;
            for (std::size_t i = 0; i < all.size(); ++i) {
                if (item.language.empty() ? item.number == static_cast<int>(i) + 1
                                          : SameLanguage(item.language, all[i]->language)) {
                    take(all[i]);
                    found = true;
                }
            }
            if (!found) {
                plan_.leftOut += std::string("\tmissing ") + kind + " " +
                                 (item.language.empty() ? "#" + std::to_string(item.number) : item.language);
            }
        }
        return matched;
    }

    // The subtitle asked to be drawn into the picture; nothing (with a note) when the file has none
    // such.
    const StreamFacts* Burned(const std::vector<const StreamFacts*>& all) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (r_.burnIn->language.empty() ? r_.burnIn->number == static_cast<int>(i) + 1
                                            : SameLanguage(r_.burnIn->language, all[i]->language)) {
                return all[i];
            }
        }
        plan_.leftOut +=
            "\tmissing burn " +
            (r_.burnIn->language.empty() ? "#" + std::to_string(r_.burnIn->number) : r_.burnIn->language);
        return nullptr;
    }

    // What of a kind of track the output leaves out and why, for the line the converter reads:
    // "audio=1/2" (kept of how many), then for each track left out the reason (one: the container
    // holds one; unasked: the container keeps it only when chosen; chosen: the user chose others;
    // none: the container holds none of the kind; pictures: it holds no picture subtitles) and the
    // track's name, each after a tab.
    void LeftOut(const char* kind, const std::vector<const StreamFacts*>& all,
                 const std::vector<const StreamFacts*>& kept, const char* reason,
                 const std::vector<const StreamFacts*>* unheld = nullptr, const char* notChosen = "chosen") {
        if (kept.size() == all.size()) {
            return;
        }
        plan_.leftOut +=
            std::string("\t") + kind + "=" + std::to_string(kept.size()) + "/" + std::to_string(all.size());
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (std::find(kept.begin(), kept.end(), all[i]) != kept.end()) {
                continue;
            }
            const bool cannot = unheld && std::find(unheld->begin(), unheld->end(), all[i]) != unheld->end();
            plan_.leftOut += std::string("\t") + (unheld && !cannot ? notChosen : reason) + " " +
                             TrackName(*all[i], static_cast<int>(i) + 1);
        }
    }

    void MapStreams() {
        if (!choice_.Any()) {
            // Nothing to take (or nothing known): FFmpeg chooses, and says when there is nothing.
            Add({"-sn", "-dn"});
            if (r_.noVideo) {
                Add({"-vn"});
            }
            if (r_.noAudio) {
                Add({"-an"});
            }
            return;
        }
        if (choice_.film) {
            // A picture subtitle is laid over the film in a filter graph, whose output is mapped.
            Add({"-map", BurnsPictures() ? std::string("[burned]") : StreamSpec(0, *choice_.film)});
        }
        if (choice_.still || choice_.blank) {
            Add({"-map", "[still]"});
        }
        for (const StreamFacts* sound : choice_.sounds) {
            Add({"-map", StreamSpec(0, *sound)});
        }
        if (choice_.silence) {
            const std::string length = LengthFilter("atrim", facts_->LengthOf(choice_.film));
            Add({"-filter_complex", "anullsrc=r=48000:cl=stereo" + length + "[silence]", "-map",
                 "[silence]"});
        }
        for (const StreamFacts* subtitle : choice_.subtitles) {
            Add({"-map", StreamSpec(0, *subtitle)});
        }
        // The fonts Matroska files bring for their styled (ASS) subtitles.
        if (container_ && container_->muxer == "matroska" &&
            std::any_of(choice_.subtitles.begin(), choice_.subtitles.end(),
                        [](const StreamFacts* s) { return s->codec == "ass" || s->codec == "ssa"; })) {
            for (const StreamFacts* font : facts_->All(StreamKind::Attachment)) {
                Add({"-map", StreamSpec(0, *font)});
                ++fonts_;
            }
        }
        if (choice_.cover && !choice_.coverFile) {
            Add({"-map", StreamSpec(0, *choice_.cover)});
        }
        Add({"-map_chapters", Holds().chapters ? "0" : "-1"});
        for (std::size_t i = 0; choice_.sounds.size() > 1 && i < choice_.sounds.size(); ++i) {
            const StreamFacts& sound = *choice_.sounds[i];
            plan_.keptStreams.push_back({'a', static_cast<int>(i),
                                         "audio track " + std::to_string(i + 1) + " (" +
                                             TrackName(sound, static_cast<int>(i) + 1) + ")",
                                         facts_->LengthOf(&sound)});
        }
    }

    // The length the output should reach: that of the streams it takes, as the source states
    // them, before any time window.
    std::optional<double> ExpectedLength() const {
        if (!facts_ || !choice_.Any()) {
            return std::nullopt;
        }
        std::optional<double> length;
        auto take = [&length](std::optional<double> l) {
            if (l && (!length || *l > *length)) {
                length = l;
            }
        };
        if (choice_.film) {
            take(facts_->LengthOf(choice_.film));
        }
        if (choice_.sound || choice_.still) {
            take(facts_->LengthOf(choice_.sound ? choice_.sound : facts_->Sound()));
        }
        return length;
    }

    // A disc preset sets container, codecs, size and rates itself; the converter may still give
    // the video and audio bit rates and the aspect.
    void Target() {
        Add({"-target", r_.target});
        if (r_.videoKbps) {
            Add({"-b:v", Kbps(*r_.videoKbps)});
        }
        if (target_ && PictureSource()) {
            Picture();
        } else if (!r_.aspect.empty()) {
            Add({"-aspect", r_.aspect});
        }
        if (r_.audioKbps) {
            // A DVD carries AC-3; VCD and SVCD carry MPEG audio layer II.
            const bool dvd = r_.target.find("dvd") != std::string::npos;
            auto offered =
                OfferedBitRates(dvd ? AudioBitRates::Ac3 : AudioBitRates::Mp2, dvd ? 48000 : 44100, 2);
            Add({"-b:a", Kbps(Nearest(offered, *r_.audioKbps))});
        }
    }

    void Video() {
        if (video_) {
            Add({"-c:v", std::string(video_->encoder)});
        } else if (!r_.videoCodec.empty()) {
            Add({"-c:v", r_.videoCodec});
        }
        if (PictureSource()) {
            Picture();
        } else if (choice_.blank) {
            Blank();
        } else {
            PictureWithoutFacts();
        }
        if (video_ && !video_->aviTag.empty() && container_ && container_->muxer == "avi") {
            Add({"-vtag", std::string(video_->aviTag)});
        }
        // Apple's players take H.265 in MP4 and QuickTime files only under the tag "hvc1".
        if (video_ && !video_->mp4Tag.empty() && container_ && IsMp4Family(container_->muxer)) {
            Add({"-tag:v", std::string(video_->mp4Tag)});
        }
        if (video_ && !video_->pixelFormat.empty()) {
            Add({"-pix_fmt", std::string(video_->pixelFormat)});
        }
        if (r_.sameQuality && video_) {
            // FFmpeg dropped -sameq; a constant high quality of the chosen encoder takes its place.
            Add(video_->sameQuality);
        } else if (r_.sameQuality) {
            Add({"-q:v", "2"});
        } else if (r_.crf && video_ && video_->speed != SpeedStyle::None) {
            Add({"-crf", std::to_string(*r_.crf)});
            if (video_->crfNeedsZeroBitRate) {
                Add({"-b:v", "0"});
            }
        } else if (r_.videoKbps) {
            Add({"-b:v", Kbps(*r_.videoKbps)});
        }
        if (video_) {
            Speed();
            Add(video_->extra);
        }
        if (const int packet = Holds().maxPacketBytes; packet > 0 && video_) {
            // The encoder's buffer model keeps every picture well below the container's packet size,
            // lowering the quality of the few pictures that would not fit.
            const double kbps = r_.videoKbps.value_or(1000);
            Add({"-maxrate", Kbps(kbps), "-bufsize", Kbps(std::floor(packet * 8.0 * 0.75 / 1000))});
        }
        if (const std::string rate = FrameRate(); !rate.empty()) {
            Add({"-r", rate});
        }
    }

    // Makes the video options from begin on (each an option and its value) options of the first
    // video stream only.
    void ForFilmOnly(std::size_t begin) {
        for (std::size_t i = begin; i + 1 < plan_.args.size(); i += 2) {
            std::string& option = plan_.args[i];
            if (option == "-filter_complex") {
                continue;
            }
            if (option == "-vf") {
                option = "-filter:v";
            } else if (option == "-vtag") {
                option = "-tag:v";
            }
            const bool kindNamed = option.size() > 2 && option.compare(option.size() - 2, 2, ":v") == 0;
            option += kindNamed ? ":0" : ":v:0";
        }
    }

    // The stream the picture comes from, when its size is known.
    const StreamFacts* PictureSource() const {
        const StreamFacts* source = choice_.film ? choice_.film : choice_.still;
        return source && source->width > 0 && source->height > 0 ? source : nullptr;
    }

    // The picture upright and fitted into the frame; a cover becomes a still picture that lasts
    // as long as the sound.
    void Picture() {
        PictureRequest request;
        request.size = r_.size;
        if (!r_.aspect.empty()) {
            request.shape = ParseRatio(r_.aspect);
        }
        request.target = target_;
        const VideoCodecInfo& codec = video_ ? *video_ : Mpeg4Part2();
        const StreamFacts& source = *PictureSource();
        const PictureFit fit =
            FitPicture(source, request, codec, VideoLimitsOf(video_ ? video_->encoder : ""), Holds());
        for (const auto& note : fit.notes) {
            Note(note);
        }
        if (choice_.film) {
            // Every encoder here writes whole pictures: interlaced ones are made whole first (each
            // picture flagged interlaced, the others pass as they are), so that neither scaling
            // nor a player shows the two fields' combs.
            const std::string whole =
                choice_.film->interlaced ? "bwdif=mode=send_frame:deint=interlaced," : "";
            if (BurnsPictures()) {
                // The subtitle's pictures, made the film's size, over the film.
                Add({"-filter_complex",
                     "[" + StreamSpec(0, *choice_.burn) + "][" + StreamSpec(0, *choice_.film) +
                         "]scale2ref[subtitle][film];[film][subtitle]overlay=eof_action=pass," + whole +
                         fit.Filters() + "[burned]"});
                return;
            }
            Add({"-vf", whole + BurnFilter() + fit.Filters()});
            return;
        }
        // The fps filter states the still's rate to the encoder too, which would otherwise take the
        // picture stream's own (90000 for a cover in an MP3): more than some encoders accept at all.
        const std::string rate = target_ ? RatioText(target_->frameRate) : MadePictureRate();
        const std::string still = "[" + StreamSpec(r_.start.empty() ? 0 : 1, source) +
                                  "]loop=loop=-1:size=1:start=0,setpts=N/((" + rate + ")*TB),fps=" + rate +
                                  LengthFilter("trim", facts_->LengthOf(facts_->Sound()));
        Add({"-filter_complex", still + "," + fit.Filters() + "[still]"});
    }

    // Whether the subtitle drawn into the film is made of pictures (DVD, Blu-ray, DVB).
    bool BurnsPictures() const {
        return choice_.burn && choice_.film && choice_.film->width > 0 && choice_.film->height > 0 &&
               (r_.target.empty() || target_) && !IsTextSubtitle(choice_.burn->codec);
    }

    // The filters that draw the chosen subtitle into the film before it is fitted: text with its
    // style (the subtitles filter reads the source once more, so the picture's time is set back to
    // the source's own while it draws).
    std::string BurnFilter() {
        if (!choice_.burn) {
            return {};
        }
        const auto all = facts_->All(StreamKind::Subtitle);
        const int place = static_cast<int>(std::find(all.begin(), all.end(), choice_.burn) - all.begin());
        if (!IsTextSubtitle(choice_.burn->codec)) {
            return {};
        }
        const std::string draw =
            "subtitles=filename=" + FilterValue(AsFile(input_)) + ":si=" + std::to_string(place) + ",";
        const double start = r_.start.empty() ? 0 : ParseTimeText(r_.start).value_or(0);
        if (start <= 0) {
            return draw;
        }
        return "setpts=PTS+" + std::to_string(start) + "/TB," + draw + "setpts=PTS-" + std::to_string(start) +
               "/TB,";
    }

    // A black picture of the frame asked for, as long as the sound.
    void Blank() {
        const int alignment = video_ ? video_->alignment : 2;
        const FrameSize size =
            r_.size ? FrameSize{Align(r_.size->width, alignment), Align(r_.size->height, alignment)}
                    : FrameSize{320, 240};
        Add({"-filter_complex", "color=c=black:s=" + std::to_string(size.width) + "x" +
                                    std::to_string(size.height) + ":r=" + MadePictureRate() +
                                    LengthFilter("trim", facts_->LengthOf(choice_.sound)) + "[still]"});
    }

    // The frame rate of a picture the engine makes (a still, a black picture): the one asked for,
    // else 25 a second.
    std::string MadePictureRate() {
        const std::string rate = FrameRate();
        return rate.empty() ? "25" : rate;
    }

    static std::string RatioText(Ratio r) { return std::to_string(r.num) + "/" + std::to_string(r.den); }

    // The filter (",trim=duration=..." or ",atrim=...") that ends a made picture or sound with a
    // stream of the given length, from the start asked for and within the time window. Without
    // a length the output ends with its shortest stream, or a picture after one frame.
    std::string LengthFilter(const std::string& trim, std::optional<double> length) {
        if (!length) {
            if (choice_.sound || choice_.film) {
                Add({"-shortest"});
                return {};
            }
            return "," + trim + (trim == "atrim" ? "=end_sample=1" : "=end_frame=1");
        }
        *length -= r_.start.empty() ? 0 : ParseTimeText(r_.start).value_or(0);
        if (!r_.duration.empty()) {
            *length = std::min(*length, ParseTimeText(r_.duration).value_or(*length));
        }
        return "," + trim + "=duration=" + Number(std::max(*length, 0.04));
    }

    // Without facts about the source: the size asked for, or the source's rounded to what the
    // encoder takes.
    void PictureWithoutFacts() {
        const int alignment = video_ ? video_->alignment : 2;
        if (r_.size) {
            FrameSize size{Align(r_.size->width, alignment), Align(r_.size->height, alignment)};
            Add({"-s", std::to_string(size.width) + "x" + std::to_string(size.height)});
        } else {
            const std::string a = std::to_string(alignment);
            Add({"-vf", "scale=w=max(" + a + "\\,trunc(iw/" + a + ")*" + a + "):h=max(" + a + "\\,trunc(ih/" +
                            a + ")*" + a + ")"});
        }
        if (!r_.aspect.empty()) {
            Add({"-aspect", r_.aspect});
        }
    }

    static bool IsMp4Family(std::string_view muxer) {
        return muxer == "mp4" || muxer == "mov" || muxer == "psp" || muxer == "ipod";
    }

    // The speed word in the encoder's own terms; a speed is only given when one was asked for.
    void Speed() {
        const auto& speeds = EncoderSpeeds();
        const auto found = std::find(speeds.begin(), speeds.end(), r_.preset);
        if (found == speeds.end()) {
            return;
        }
        const int rank = static_cast<int>(found - speeds.begin()); // 0 fastest ... 8 slowest
        switch (video_->speed) {
        case SpeedStyle::X26x:
            Add({"-preset", r_.preset});
            break;
        case SpeedStyle::SvtAv1: {
            static const int presets[] = {12, 11, 10, 9, 8, 6, 4, 2, 0};
            Add({"-preset", std::to_string(presets[rank])});
            break;
        }
        case SpeedStyle::LibvpxVp9: {
            // The fastest speeds use libvpx's real-time mode, the others its good-quality mode.
            static const char* const deadlines[] = {"realtime", "realtime", "realtime", "good", "good",
                                                    "good",     "good",     "good",     "good"};
            static const int cpuUsed[] = {8, 7, 6, 5, 4, 3, 2, 1, 0};
            Add({"-deadline", deadlines[rank], "-cpu-used", std::to_string(cpuUsed[rank])});
            break;
        }
        case SpeedStyle::None:
            Note("Note: " + std::string(video_->name) + " video has no speed setting; " + r_.preset +
                 " is ignored");
            break;
        }
    }

    // The output keeps the source file's tags, and a sound file also those an Ogg or FLAC source
    // keeps with its sound rather than with the file (the file's own come first); tags that
    // describe the source's container are left out. Each stream kept has its language, title and
    // default and forced marks, and no other tag of the source's stream.
    void Tags() {
        if (!facts_ || !choice_.Any()) {
            return;
        }
        Add({"-map_metadata", "0"});
        if (r_.noVideo && choice_.sound && container_ && container_->keepsTags) {
            Add({"-map_metadata", "0:s:" + std::to_string(choice_.sound->index)});
        }
        if (tagsInput_ > 0) {
            Add({"-map_metadata", std::to_string(tagsInput_)});
        }
        for (const std::string& tag : ContainerTags()) {
            Add({"-metadata", tag + "="});
        }
        Add({"-map_metadata:s", "-1"});
        if (choice_.film) {
            StreamTags("v:0", *choice_.film, false);
        }
        for (std::size_t i = 0; i < choice_.sounds.size(); ++i) {
            StreamTags("a:" + std::to_string(i), *choice_.sounds[i], true);
        }
        for (std::size_t i = 0; i < choice_.subtitles.size(); ++i) {
            StreamTags("s:" + std::to_string(i), *choice_.subtitles[i], true);
        }
        // A font keeps its name and kind, without which Matroska refuses it.
        for (int i = 0; i < fonts_; ++i) {
            Add({"-map_metadata:s:t:" + std::to_string(i),
                 "0:s:" + std::to_string(
                              facts_->All(StreamKind::Attachment)[static_cast<std::size_t>(i)]->index)});
        }
    }

    // outputStream names the output stream as FFmpeg's options do ("a:1").
    void StreamTags(const std::string& outputStream, const StreamFacts& stream, bool marks) {
        if (!stream.language.empty()) {
            Add({"-metadata:s:" + outputStream, "language=" + stream.language});
        }
        if (!stream.title.empty()) {
            Add({"-metadata:s:" + outputStream, "title=" + stream.title});
        }
        if (!marks) {
            return;
        }
        // The main sound is the default one, whichever the source marked.
        const bool isDefault = stream.kind == StreamKind::Audio ? &stream == choice_.sound : stream.isDefault;
        const std::string mark = isDefault && stream.forced ? "default+forced"
                                 : isDefault                ? "default"
                                 : stream.forced            ? "forced"
                                                            : "0";
        Add({"-disposition:" + outputStream, mark});
    }

    std::string FrameRate() {
        if (r_.frameRate.empty()) {
            return {};
        }
        std::string rate = ExactFrameRate(r_.frameRate);
        const double wanted = std::stod(r_.frameRate);
        if (video_ && video_->mpegFrameRates) {
            const auto& rates = MpegFrameRates();
            auto best = std::min_element(rates.begin(), rates.end(),
                                         [wanted](const FrameRateInfo& a, const FrameRateInfo& b) {
                                             return std::fabs(a.value - wanted) < std::fabs(b.value - wanted);
                                         });
            if (std::fabs(best->value - wanted) > 0.01 && !rateNoted_) {
                Note("Note: MPEG video cannot run at " + r_.frameRate + " frames per second; " +
                     Number(best->value) + " is used");
            }
            rateNoted_ = true;
            return std::string(best->text);
        }
        const VideoLimits& limits = VideoLimitsOf(video_ ? video_->encoder : "");
        const Ratio most = limits.maxFrameRate;
        if (most.num > 0 && wanted > most.Value() + 0.001) {
            if (!rateNoted_) {
                Note("Note: " + std::string(limits.label) + " video cannot run faster than " +
                     Number(most.Value()) + " frames per second; " + Number(most.Value()) + " is used");
            }
            rateNoted_ = true;
            return RatioText(most);
        }
        return rate;
    }

    void Audio() {
        const AudioCodecInfo* audio = nullptr;
        if (!r_.audioCodec.empty()) {
            audio = FindAudioCodec(Lower(r_.audioCodec));
            Add({"-c:a", audio ? std::string(audio->encoder) : r_.audioCodec});
        } else if (container_ && !container_->defaultAudio.empty() &&
                   (r_.channels || r_.audioKbps || r_.sampleRate)) {
            // Audio settings without a codec: the container's usual codec, named so its limits apply.
            audio = FindAudioCodec(container_->defaultAudio);
            Add({"-c:a", std::string(audio->encoder)});
        }
        if (choice_.sounds.size() <= 1) {
            AudioTrack(audio, choice_.sound, -1);
            return;
        }
        // Each sound converted alike, with its own channels and sample rate where the settings
        // keep them.
        for (std::size_t i = 0; i < choice_.sounds.size(); ++i) {
            AudioTrack(audio, choice_.sounds[i], static_cast<int>(i));
        }
    }

    // An audio option for the output's sound at place, or for every sound (place -1).
    static std::string ForSound(const std::string& option, int place) {
        if (place < 0) {
            return option;
        }
        if (option == "-af") {
            return "-filter:a:" + std::to_string(place);
        }
        const bool kindNamed = option.size() > 2 && option.compare(option.size() - 2, 2, ":a") == 0;
        return option + (kindNamed ? ":" : ":a:") + std::to_string(place);
    }

    // Whether the sound starts later than the picture in a container that would start it with the
    // picture: its start is then filled with silence.
    bool PadsStart(const StreamFacts* sound) const {
        const StreamFacts* picture = choice_.film;
        if (Holds().soundOffsets || !sound || !picture || !sound->start) {
            return false;
        }
        return *sound->start - picture->start.value_or(0) > 0.01;
    }

    void AudioTrack(const AudioCodecInfo* audio, const StreamFacts* sound, int place) {
        auto opt = [place](const char* option) { return ForSound(option, place); };
        std::string filters;
        if (PadsStart(sound)) {
            filters = "aresample=async=1:first_pts=0";
        }
        if (audio && !audio->channelLayouts.empty()) {
            filters += (filters.empty() ? "" : ",") + std::string("aformat=channel_layouts=") +
                       std::string(audio->channelLayouts);
        }
        if (!filters.empty()) {
            Add({opt("-af"), filters});
        }
        int channels = r_.channels.value_or(sound && sound->channels > 0 ? sound->channels : 2);
        if (audio && audio->fixedChannels) {
            channels = audio->fixedChannels;
            Add({opt("-ac"), std::to_string(channels)});
        } else if (r_.channels || (audio && channels > audio->maxChannels)) {
            // A source with more channels than the encoder holds is mixed down to as many as it does.
            channels = audio ? std::min(channels, audio->maxChannels) : channels;
            Add({opt("-ac"), std::to_string(channels)});
        }
        int rate = r_.sampleRate.value_or(sound && sound->sampleRate > 0 ? sound->sampleRate : 44100);
        std::vector<int> allowed = audio ? audio->sampleRates : std::vector<int>{};
        if (container_ && !container_->audioRates.empty()) {
            allowed = container_->audioRates;
        }
        const bool sourceRateRefused = sound && sound->sampleRate > 0 &&
                                       std::find(allowed.begin(), allowed.end(), rate) == allowed.end();
        if (!allowed.empty() && (r_.sampleRate || allowed.size() == 1 || sourceRateRefused)) {
            const int chosen = Nearest(allowed, rate);
            if (r_.sampleRate && chosen != *r_.sampleRate) {
                Note("Note: " + std::string(audio ? audio->name : "this format") +
                     " audio cannot be sampled at " + std::to_string(*r_.sampleRate) + " Hz; " +
                     std::to_string(chosen) + " Hz is used");
            }
            rate = chosen;
            Add({opt("-ar"), std::to_string(rate)});
        } else if (r_.sampleRate) {
            Add({opt("-ar"), std::to_string(rate)});
        }
        LosslessAndQuality(audio, place);
        if (r_.audioQuality && audio && audio->takesQuality) {
            return; // the quality level decides the bit rate
        }
        if (!r_.audioKbps || (audio && audio->bitRates == AudioBitRates::None)) {
            return;
        }
        double kbps = *r_.audioKbps;
        auto offered = audio ? OfferedBitRates(audio->bitRates, rate, channels) : std::vector<double>{};
        if (!offered.empty()) {
            kbps = Nearest(offered, kbps);
            if (std::fabs(kbps - *r_.audioKbps) > 0.001) {
                Note("Note: " + std::string(audio->name) + " audio has no " + Number(*r_.audioKbps) +
                     " kbit/s mode; " + Number(kbps) + " kbit/s is used");
            }
        }
        Add({opt("-b:a"), Kbps(kbps)});
    }

    // Vorbis's quality level, and the compression level and sample size of the lossless codecs.
    void LosslessAndQuality(const AudioCodecInfo* audio, int place) {
        const std::string name = audio ? std::string(audio->name) : r_.audioCodec;
        if (r_.audioQuality) {
            if (audio && audio->takesQuality) {
                Add({ForSound("-q:a", place), Number(*r_.audioQuality)});
            } else {
                Note("Note: " + name + " audio has no quality levels; the quality is ignored");
            }
        }
        if (r_.compressionLevel) {
            if (audio && audio->takesCompression) {
                Add({ForSound("-compression_level", place), std::to_string(*r_.compressionLevel)});
            } else {
                Note("Note: " + name + " audio has no compression levels; the level is ignored");
            }
        }
        if (r_.audioBits) {
            const std::string_view format = !audio                ? std::string_view()
                                            : *r_.audioBits == 16 ? audio->format16
                                                                  : audio->format24;
            if (!format.empty()) {
                Add({ForSound("-sample_fmt", place), std::string(format)});
            } else {
                Note("Note: the sample size of " + name + " audio cannot be chosen; " +
                     std::to_string(*r_.audioBits) + " bits is ignored");
            }
        }
    }

    // The cover kept beside the sound: copied where the container takes its kind of picture,
    // else made into the kind it takes.
    void Cover() {
        if (!choice_.cover) {
            return;
        }
        if (choice_.coverFile) {
            if (Holds().coverStore == CoverStore::Attachment) {
                const std::string attachmentTag = "-metadata:s:t:" + std::to_string(fonts_);
                const std::string name = plan_.coverFile->mime == "image/png" ? "cover.png" : "cover.jpg";
                Add({"-attach", AsFile(plan_.coverFile->picture), attachmentTag,
                     "mimetype=" + plan_.coverFile->mime, attachmentTag, "filename=" + name});
            }
            return; // a picture block is one of the tags
        }
        const auto& kinds = Holds().coverCodecs;
        const bool takes = std::find(kinds.begin(), kinds.end(), choice_.cover->codec) != kinds.end();
        const bool besideFilm = choice_.film || choice_.still || choice_.blank;
        const std::string coverStream = besideFilm ? ":v:1" : "";
        Add({"-c:v" + coverStream, takes ? std::string("copy") : std::string(kinds.front()),
             besideFilm ? "-disposition:v:1" : "-disposition:v:0", "attached_pic"});
    }

    // A cover kept through a file: copied out of the source before the conversion (made into a JPEG
    // picture when it is of another kind), and for a picture block read as a tag file.
    void CoverFile(const std::string& output) {
        if (!choice_.coverFile) {
            return;
        }
        const StreamFacts& cover = *choice_.cover;
        FfmpegPlan::CoverFile file;
        file.stream = cover.index;
        const auto& kinds = Holds().coverCodecs;
        file.copy = std::find(kinds.begin(), kinds.end(), cover.codec) != kinds.end();
        const bool png = file.copy && cover.codec == "png";
        file.picture = output + (png ? ".cover.png" : ".cover.jpg");
        file.mime = png ? "image/png" : "image/jpeg";
        file.width = cover.width;
        file.height = cover.height;
        if (Holds().coverStore == CoverStore::PictureBlock) {
            file.tags = output + ".cover.txt";
            Add({"-f", "ffmetadata", "-i", AsFile(file.tags)});
            tagsInput_ = inputs_++;
        }
        plan_.coverFile = file;
    }

    // Subtitles are copied where the container holds their codec, else written with its encoder
    // of text subtitles.
    void Subtitles() {
        for (std::size_t i = 0; i < choice_.subtitles.size(); ++i) {
            const StreamFacts& s = *choice_.subtitles[i];
            const auto& codecs = Holds().subtitleCodecs;
            const bool copy = std::find(codecs.begin(), codecs.end(), s.codec) != codecs.end();
            Add({"-c:s:" + std::to_string(i),
                 copy ? std::string("copy") : std::string(Holds().textSubtitles)});
        }
    }

    const Request& r_;
    const std::optional<SourceFacts>& facts_;
    FfmpegPlan& plan_;
    const ContainerInfo* container_ = nullptr;
    const VideoCodecInfo* video_ = nullptr;
    std::optional<TargetFrame> target_;
    StreamChoice choice_;
    bool rateNoted_ = false;
    bool coverFiles_ = true;
    bool soundsLimited_ = false;
    int inputs_ = 1;    // the inputs FFmpeg reads so far
    int tagsInput_ = 0; // the input of the cover's tag file, 0 when there is none
    int fonts_ = 0;     // the fonts kept
    std::string input_;
};

} // namespace

FfmpegPlan Translate(const Request& request, const std::optional<SourceFacts>& facts,
                     const std::string& input, const std::string& output, int progressFd, bool coverFiles) {
    FfmpegPlan plan;
    Translator(request, facts, plan, coverFiles).Run(input, output, progressFd);
    return plan;
}

std::vector<std::string> CoverFileArgs(const FfmpegPlan::CoverFile& cover, const std::string& input) {
    std::vector<std::string> args = {"-hide_banner", "-nostdin", "-loglevel", "error", "-y"};
    const auto safe = SafeInputOptions();
    args.insert(args.end(), safe.begin(), safe.end());
    args.insert(args.end(),
                {"-i", AsFile(input), "-map", "0:" + std::to_string(cover.stream), "-frames:v", "1", "-c:v",
                 cover.copy ? "copy" : "mjpeg", "-f", "image2", "-update", "1", AsFile(cover.picture)});
    return args;
}

namespace {

void BigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

std::string Base64(const std::string& bytes) {
    static const char* const digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            group = (group << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            text += k <= n ? digits[(group >> (18 - 6 * k)) & 0x3F] : '=';
        }
    }
    return text;
}

} // namespace

std::string PictureBlockTags(const std::string& picture, const FfmpegPlan::CoverFile& cover) {
    // FLAC's picture block: type 3 (the front cover), the kind, no description, the size, 24 bits a
    // pixel, no palette, the picture's bytes.
    std::string block;
    BigEndian(block, 3);
    BigEndian(block, static_cast<std::uint32_t>(cover.mime.size()));
    block += cover.mime;
    BigEndian(block, 0);
    BigEndian(block, static_cast<std::uint32_t>(cover.width));
    BigEndian(block, static_cast<std::uint32_t>(cover.height));
    BigEndian(block, 24);
    BigEndian(block, 0);
    BigEndian(block, static_cast<std::uint32_t>(picture.size()));
    block += picture;
    // In FFmpeg's metadata files "=", ";", "#", "\\" and line breaks are escaped; Base64 has "=".
    std::string value;
    for (char c : Base64(block)) {
        if (c == '=') {
            value += '\\';
        }
        value += c;
    }
    return ";FFMETADATA1\nMETADATA_BLOCK_PICTURE=" + value + "\n";
}

} // namespace avcore
