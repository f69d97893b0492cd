// avcore.dll: the converter's encoder engine. It takes the converter's command line
// ("-p CODE -i INPUT options... OUTPUT"), converts with FFmpeg and reports in the line shapes the
// converter reads: the input, output and duration lines, progress lines, and "Error..." lines.
#include "child.h"
#include "held_ffmpeg.h"
#include "input_formats.h"
#include "log_filter.h"
#include "output_file.h"
#include "preflight.h"
#include "probe.h"
#include "progress.h"
#include "request.h"
#include "source.h"
#include "stop_signals.h"
#include "translate.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

int Fail(const std::string& error, int code = kExitFailed) {
    avcore::WriteLine(error);
    return code;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The FFmpeg arguments for the log; the list of readable formats is long and always the same.

std::string JoinForDisplay(const std::vector<std::string>& args) {
    std::string text = "ffmpeg";
    for (const auto& arg : args) {
        const std::string a =
            arg == avcore::ReadableInputFormats() ? "(formats that read no other file)" : arg;
        text += a.find_first_of(" '\"\\") == std::string::npos && !a.empty() ? " " + a : " '" + a + "'";
    }
    return text;
}

// What the source states about itself, read the way FFmpeg will read it: by the held FFmpeg with
// its own libraries; else with FFmpeg's libraries in this process, or with FFprobe where another
// FFmpeg or FFprobe was chosen (VARID_FFMPEG, VARID_FFPROBE) and the held program cannot read it.
// Nothing when it could not be described (FFmpeg then says why). A pipe or device is not read
// twice: what was taken from it would be missing from the conversion.
std::optional<avcore::SourceFacts> DescribeSource(avcore::HeldFfmpeg& held, const std::string& ffmpeg,
                                                  const std::string& mediaFile) {
    struct stat st {};
    if (stat(mediaFile.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || avcore::StopSignal() != 0) {
        return std::nullopt;
    }
    const auto chosen = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    const std::string input = "file:" + mediaFile;
    std::optional<std::string> text;
    auto reading = avcore::HeldFfmpeg::Reading::NotHere;
    if (!chosen("VARID_FFPROBE") && held.Held()) {
        std::string described;
        reading = held.Describe(avcore::SafeInputOptions(), input, described);
        if (reading == avcore::HeldFfmpeg::Reading::Read) {
            text = std::move(described);
        }
    }
    if (reading == avcore::HeldFfmpeg::Reading::NotHere) {
        if (!chosen("VARID_FFMPEG") && !chosen("VARID_FFPROBE")) {
            text = avcore::ProbeInProcess(avcore::SafeInputOptions(), input);
        } else if (const std::string ffprobe = avcore::FindFfprobe(ffmpeg); !ffprobe.empty()) {
            text = avcore::RunForOutput(ffprobe, avcore::ProbeArgs(avcore::SafeInputOptions(), input));
        }
    }
    return text ? avcore::ParseProbe(*text) : std::nullopt;
}

// "" when the program named in the variable can be run (or none is named), else the error that
// names it.
std::string ChosenProgramError(const char* variable) {
    const char* chosen = std::getenv(variable);
    if (!chosen || !*chosen || !avcore::FindProgram(chosen).empty()) {
        return {};
    }
    const std::string named = chosen;
    struct stat st {};
    if (named.find('/') == std::string::npos) {
        return "Error: the program " + named + " named in " + variable + " was not found on the PATH";
    }
    if (stat(named.c_str(), &st) != 0) {
        return "Error: the program '" + named + "' named in " + variable + " does not exist";
    }
    return "Error: the program '" + named + "' named in " + variable + " is not an executable file";
}

// The files a cover is kept through, removed when the conversion ends.
struct CoverFiles {
    std::vector<std::string> paths;
    ~CoverFiles() {
        for (const auto& path : paths) {
            unlink(path.c_str());
        }
    }
};

// Copies the plan's cover out of the source (and writes its picture block); false when it could
// not be.
bool MakeCoverFile(const avcore::FfmpegPlan::CoverFile& cover, const std::string& ffmpeg,
                   const std::string& mediaFile, CoverFiles& made) {
    made.paths.push_back(cover.picture);
    if (!avcore::RunForOutput(ffmpeg, avcore::CoverFileArgs(cover, mediaFile))) {
        return false;
    }
    if (cover.tags.empty()) {
        return true;
    }
    std::ifstream in(cover.picture, std::ios::binary);
    const std::string picture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (picture.empty()) {
        return false;
    }
    made.paths.push_back(cover.tags);
    std::ofstream out(cover.tags, std::ios::binary | std::ios::trunc);
    out << avcore::PictureBlockTags(picture, cover);
    return static_cast<bool>(out.flush());
}

// How long each stream the success rule holds to came out, read from the output.
std::vector<avcore::StreamReach> StreamsReached(const avcore::FfmpegPlan& plan, const std::string& output) {
    std::vector<avcore::StreamReach> reached;
    if (plan.keptStreams.empty()) {
        return reached;
    }
    const auto text = avcore::ProbeInProcess(avcore::SafeInputOptions(), "file:" + output);
    const auto facts = text ? avcore::ParseProbe(*text) : std::nullopt;
    avcore::CloseProbeLibraries();
    for (const auto& kept : plan.keptStreams) {
        if (!kept.length) {
            continue;
        }
        const auto streams =
            facts ? facts->All(kept.kind == 'a' ? avcore::StreamKind::Audio : avcore::StreamKind::Video)
                  : std::vector<const avcore::StreamFacts*>{};
        const auto place = static_cast<std::size_t>(kept.place);
        const double length = place < streams.size() ? facts->LengthOf(streams[place]).value_or(0) : 0;
        reached.push_back({kept.label, *kept.length, length});
    }
    return reached;
}

bool EnvironmentSays(const char* name) {
    const char* value = std::getenv(name);
    return value && *value == '1';
}

// A file read ahead of its turn, while the converter's previous file still converted: the media
// file, its identity when it was read, and what was found in it. Only regular files are read
// ahead; a pipe or device is left for its turn.
struct Preparation {
    std::string mediaFile;
    struct stat identity {};
    std::optional<avcore::SourceFacts> facts;

    // Whether what was read describes mediaFile as it is now: the very file, unchanged.
    bool Describes(const std::string& file) const {
        struct stat now {};
        return file == mediaFile && stat(file.c_str(), &now) == 0 && SameFile(now, identity);
    }
    static bool SameFile(const struct stat& a, const struct stat& b) {
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
               a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
    }
};

// held, when FFmpeg can be held, is its FFmpeg, started here and held until the word.
std::optional<Preparation> Prepare(const std::vector<std::string>& args, avcore::HeldFfmpeg& held) {
    std::string error;
    const auto request = avcore::ParseRequest(args, error);
    struct stat st {};
    if (!request || stat(request->input.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    const avcore::InputCheck input = avcore::CheckInput(request->input);
    Preparation prepared;
    prepared.mediaFile = input.mediaFile;
    if (!input.error.empty() || stat(prepared.mediaFile.c_str(), &prepared.identity) != 0) {
        return std::nullopt;
    }
    const std::string ffmpeg = avcore::FindFfmpeg();
    if (!EnvironmentSays("VARID_AVCORE_DRY_RUN")) {
        held.Start(ffmpeg);
    }
    prepared.facts = DescribeSource(held, ffmpeg, prepared.mediaFile);
    // Changed while it was read: what was read may be neither the old file nor the new one.
    if (!prepared.Describes(prepared.mediaFile)) {
        return std::nullopt;
    }
    return prepared;
}

// The converter asks the user before a batch whether existing outputs may be replaced. Options
// texts without "-y" (the disc presets are complete without it) then name the output the user
// agreed to replace in VARID_REPLACE_OUTPUT (an engine started ahead of its turn learns it from
// the converter's word); any other existing file stays refused.
bool ReplaceConfirmed(const std::string& output) {
    const char* confirmed = std::getenv("VARID_REPLACE_OUTPUT");
    return confirmed && *confirmed && output == confirmed;
}

} // namespace

int main(int argc, char** argv) {
    using namespace avcore;
    InstallStopHandlers();
    const std::vector<std::string> args(argv + 1, argv + argc);

    // Started ahead of its turn: read the source while the previous file converts, then wait for
    // the converter's word. Nothing is written and nothing is said before it; without it (the
    // converter chose another file, stopped, or went away) the engine leaves without a trace. The
    // word also says whether the user agreed to replace an existing output.
    // FFmpeg loads its libraries while the engine reads the source and decides what to run.
    HeldFfmpeg held;
    std::optional<Preparation> prepared;
    bool replaceAgreed = false;
    if (EnvironmentSays("VARID_AVCORE_STANDBY")) {
        prepared = Prepare(args, held);
        // FFmpeg's libraries are not needed again unless the source changes before the word. When
        // the word is already there, they go once FFmpeg runs (below), not before it starts.
        if (!GoArrived()) {
            CloseProbeLibraries();
        }
        const char word = WaitForGo();
        if (word == 0) {
            return StopSignal() != 0 ? 128 + StopSignal() : kExitFailed;
        }
        replaceAgreed = word == 'r';
    }

    std::string error;
    auto request = ParseRequest(args, error);
    if (!request) {
        return Fail(error, kExitUsage);
    }
    request->overwrite = request->overwrite || replaceAgreed || ReplaceConfirmed(request->output);
    const InputCheck input = CheckInput(request->input);
    if (!input.error.empty()) {
        return Fail(input.error);
    }
    error = CheckOutput(request->output, input.mediaFile, request->overwrite);
    if (!error.empty()) {
        return Fail(error);
    }

    const bool dryRun = EnvironmentSays("VARID_AVCORE_DRY_RUN");
    const std::string ffmpeg = FindFfmpeg();
    if (!dryRun) {
        // A program the user named that is not there is named back, rather than sought elsewhere.
        for (const char* variable : {"VARID_FFMPEG", "VARID_FFPROBE"}) {
            error = ChosenProgramError(variable);
            if (!error.empty()) {
                return Fail(error);
            }
        }
        if (ffmpeg.empty()) {
            return Fail("Error: FFmpeg was not found; install the ffmpeg package or name the program in "
                        "VARID_FFMPEG");
        }
    }
    if (!dryRun && !held.Held()) {
        held.Start(ffmpeg);
    }
    const std::optional<SourceFacts> source = prepared && prepared->Describes(input.mediaFile)
                                                  ? prepared->facts
                                                  : DescribeSource(held, ffmpeg, input.mediaFile);
    if (dryRun) {
        // For tests and the benchmark: the FFmpeg arguments, one a line, and nothing run.
        const FfmpegPlan plan = Translate(*request, source, input.mediaFile, request->output, kProgressFd);
        for (const auto& line : plan.notes) {
            WriteLine(line);
        }
        if (!plan.leftOut.empty()) {
            WriteLine(plan.leftOut);
        }
        for (const auto& arg : plan.args) {
            WriteLine(arg);
        }
        return 0;
    }
    // FFmpeg writes a temporary file; the output name gets it only when all went well.
    RemoveStaleTemporaries(FolderOf(request->output));
    OutputFile output(request->output);
    error = output.Create();
    if (!error.empty()) {
        return Fail(error);
    }
    FfmpegPlan plan = Translate(*request, source, input.mediaFile, output.TempPath(), kProgressFd);
    CoverFiles coverFiles;
    if (plan.coverFile && !MakeCoverFile(*plan.coverFile, ffmpeg, input.mediaFile, coverFiles)) {
        plan = Translate(*request, source, input.mediaFile, output.TempPath(), kProgressFd, false);
    }
    for (const auto& note : plan.notes) {
        WriteLine(note);
    }
    if (!plan.leftOut.empty()) {
        WriteLine(plan.leftOut);
    }
    if (StopSignal() != 0) {
        return Fail("Error: the conversion was stopped before it started", 128 + StopSignal());
    }
    WriteLine("Command: " + JoinForDisplay(plan.args));

    auto sink = [](const std::string& line) {
        if (!WriteLine(line)) {
            RequestStop(SIGPIPE); // nobody reads the engine any more: stop FFmpeg too
        }
    };
    ConversionFacts facts{input.mediaFile,    request->output, request->noVideo, request->noAudio, {}, {},
                          plan.expectedLength};
    if (const char* chosen = std::getenv("VARID_FFMPEG"); chosen && *chosen) {
        facts.program = ffmpeg;
    }
    if (const StreamFacts* film = source ? source->Film() : nullptr;
        film && film->frameRate > 0 && !request->noVideo) {
        facts.frameSeconds = 1 / film->frameRate;
    }
    if (!request->start.empty()) {
        facts.start = ParseTimeText(request->start);
    }
    if (!request->duration.empty()) {
        facts.length = ParseTimeText(request->duration);
    }
    LogFilter log(sink, facts);
    log.ShowNameAs("file:" + output.TempPath(), request->output);
    log.ShowNameAs("file:" + input.mediaFile, input.mediaFile);
    ProgressWriter progress(sink);
    // FFmpeg's libraries, when this process read the source with them, go once FFmpeg runs:
    // closing them before would delay its start.
    RunOutcome outcome = RunFfmpeg(held, ffmpeg, plan.args, log, progress, error, CloseProbeLibraries);
    if (!error.empty()) {
        return Fail(error);
    }
    outcome.reached = progress.ReachedSeconds();
    const long long written = output.TempSize();
    if (outcome.exited && outcome.exitCode == 0 && written > 0) {
        outcome.streams = StreamsReached(plan, output.TempPath());
    }
    // With its folder taken away while FFmpeg wrote (deleted, or a drive unplugged), the file is
    // gone for that reason, not for anything FFmpeg did.
    if (written < 0 && outcome.stopSignal == 0) {
        error = MissingOutputFolder(request->output);
    }
    if (error.empty()) {
        error = log.Diagnose(outcome, written);
    }
    if (error.empty()) {
        error = output.Commit(request->overwrite);
    }
    if (error.empty()) {
        return 0;
    }
    // The temporary file goes with output; what was under the output name stays as it was.
    return Fail(error, outcome.stopSignal != 0 ? 128 + outcome.stopSignal : kExitFailed);
}
