// Turns a request in the converter's vocabulary into FFmpeg's argument list, adjusting every value
// that FFmpeg or the players would refuse to the nearest one that works.
#pragma once

#include "request.h"
#include "source.h"

#include <optional>
#include <string>
#include <vector>

namespace avcore {

struct FfmpegPlan {
    std::vector<std::string> args;  // the arguments after the program name
    std::vector<std::string> notes; // adjustments made, for the user to read
    // The length of the streams the output takes, as the source states them (before any time
    // window); nothing when the source was not described.
    std::optional<double> expectedLength;
    // Each kept stream whose length the success rule holds to, in the output's order of its kind:
    // the sounds when there are several.
    struct KeptStream {
        char kind = 'a';              // FFmpeg's letter of the kind in the output ('a')
        int place = 0;                // its number among the output's streams of that kind
        std::string label;            // how a user knows it ("audio track 2 (deu)")
        std::optional<double> length; // as the source states it
    };
    std::vector<KeptStream> keptStreams;
    // A cover kept as a file beside the conversion (an attachment, a picture block): the source
    // stream is copied (or made into a JPEG picture) into picture first; for a picture block, a
    // tag file naming it is written to tags, which FFmpeg reads as an input.
    struct CoverFile {
        int stream = 0;
        bool copy = true;
        std::string picture;
        std::string tags; // empty without a picture block
        std::string mime;
        int width = 0;
        int height = 0;
    };
    std::optional<CoverFile> coverFile;
    // What the output leaves out of the source, as the line "Left out:" and tab-separated parts;
    // empty when it keeps everything.
    std::string leftOut;
};

// facts describe the source (nothing when FFprobe could not). input is the media file to read (for
// an AviSynth script, the file it names), output the file FFmpeg writes (the output's temporary
// file). progressFd is the descriptor FFmpeg writes its progress reports to. coverFiles: whether
// a cover may be kept through a file beside the output (false when that file could not be made).
FfmpegPlan Translate(const Request& request, const std::optional<SourceFacts>& facts,
                     const std::string& input, const std::string& output, int progressFd,
                     bool coverFiles = true);

// The arguments for FFmpeg that copy (or make) the cover file of a plan from input.
std::vector<std::string> CoverFileArgs(const FfmpegPlan::CoverFile& cover, const std::string& input);
// The text of an FFmpeg metadata file with picture (JPEG or PNG bytes) as FLAC's picture block,
// the tag Ogg and Opus files keep their cover in.
std::string PictureBlockTags(const std::string& picture, const FfmpegPlan::CoverFile& cover);

} // namespace avcore
