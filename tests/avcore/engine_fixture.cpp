/*
 * Provides the test helpers that make short media sources with FFmpeg, run the engine binary, and
 * read its results back through separate tools. Each helper starts a child process, either through
 * RunTool or a QProcess of its own, and collects the combined standard output and error. It then
 * parses that text or JSON into plain structs: EngineResult, MediaInfoFacts, GstFacts, ProbedFile
 * and CombCount. Sources is a single shared object that owns one temporary folder; each accessor
 * makes its file on first use and reuses the file if it already exists. Made runs a list of FFmpeg
 * commands in order, replacing "%1" with the folder path, and stops at the first run that fails.
 */
#include "engine_fixture.h"

#include "engine/engine_parser.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace avtest {
namespace {

// Two minutes in milliseconds, shared by every tool run and every engine run.
constexpr int kProcessTimeoutMs = 120000;

// Runs the program to completion and returns its combined output, decoded with the local 8-bit
// codec. When exitCode is given, it receives -1 if the process did not exit normally and the
// program's exit code otherwise.
QString RunTool(const QString& program, const QStringList& args, int* exitCode = nullptr) {
    QProcess process;
    // Merging the two channels puts diagnostics that tools print on standard error, such as
    // FFmpeg's filter reports, into the returned text; the parsers below rely on this.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    process.waitForFinished(kProcessTimeoutMs);
    if (exitCode) {
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    return QString::fromLocal8Bit(process.readAll());
}

// Yields an empty string when the key is missing or its value is not a string, so callers can test
// isEmpty() for absent fields.
QString Field(const QJsonObject& track, const char* name) {
    return track.value(QLatin1String(name)).toString();
}

} // namespace

QStringList EngineResult::ErrorLines() const {
    // The lines the converter's own output parser books as failures.
    QStringList errors;
    for (const QString& line : lines) {
        if (TEngineOutputParser::IsFailureLine(line)) {
            errors << line;
        }
    }
    return errors;
}

// Puts the fixed "-p" pair first, then "-i" and the input, then the option fragments split on
// blanks with empty pieces dropped, then the output last. For example, "-vcodec h264  -an" becomes
// the three arguments "-vcodec", "h264" and "-an", so an option value cannot itself contain a
// blank.
QStringList EngineArgs(const QString& input, const QString& options, const QString& output) {
    QStringList args{"-p", "4170352", "-i", input};
    args << options.split(' ', Qt::SkipEmptyParts);
    args << output;
    return args;
}

// The engine path is fixed at build time from VARID_BIN_DIR. With a launcher, its first element is
// the program, and its remaining elements come before the engine path and args. For example,
// {"setpriv", "--reuid=1000"} starts "setpriv --reuid=1000 <engine> args...".
EngineResult RunEngine(const QStringList& args, const QStringList& extraEnv, const QString& workingDir,
                       const QStringList& launcher) {
    QProcess process;
    process.setWorkingDirectory(workingDir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    auto env = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : extraEnv) {
        // Each entry is "NAME=value" and is split at the first '=' only, so "A=b=c" sets A to
        // "b=c"; an entry with no '=' sets its name to an empty value.
        env.insert(entry.section('=', 0, 0), entry.section('=', 1));
    }
    process.setProcessEnvironment(env);
    const QString engine = QStringLiteral(VARID_BIN_DIR "/avcore.dll");
    if (launcher.isEmpty()) {
        process.start(engine, args);
    } else {
        process.start(launcher.first(), launcher.mid(1) + QStringList{engine} + args);
    }
    // Closing standard input makes any read the engine does from it see end of input, instead of
    // waiting until the timeout.
    process.closeWriteChannel();
    EngineResult result;
    // After a timeout the engine is killed and reaped. A killed process reports a crash exit, so
    // result.crashed becomes true.
    if (!process.waitForFinished(kProcessTimeoutMs)) {
        process.kill();
        process.waitForFinished();
    }
    result.crashed = process.exitStatus() != QProcess::NormalExit;
    // This value only means something when crashed is false.
    result.exitCode = process.exitCode();
    result.text = QString::fromLocal8Bit(process.readAll());
    // Splitting on '\n' and then removing '\r' handles both LF and CRLF output. Empty lines are
    // dropped, so lines can hold fewer entries than the raw text has.
    for (QString line : result.text.split('\n', Qt::SkipEmptyParts)) {
        line.remove('\r');
        result.lines << line;
    }
    return result;
}

// Runs mediainfo with JSON output and sorts its tracks by "@type". ok becomes true only when a
// General track appears, so missing or unreadable JSON leaves ok false and every list empty.
MediaInfoFacts ReadMediaInfo(const QString& path) {
    MediaInfoFacts facts;
    const QString json = RunTool("mediainfo", {"--Output=JSON", path});
    // Any missing level gives an empty object or array, so the loop then runs zero times.
    const auto tracks =
        QJsonDocument::fromJson(json.toUtf8()).object().value("media").toObject().value("track").toArray();
    for (const auto& value : tracks) {
        const QJsonObject track = value.toObject();
        const QString type = Field(track, "@type");
        // For example, Format "AVC" with CodecID "avc1" gives "AVC:avc1", and without a CodecID it
        // stays "AVC". The General track stores the raw Format instead.
        QString format = Field(track, "Format");
        if (!Field(track, "CodecID").isEmpty()) {
            format += ":" + Field(track, "CodecID");
        }
        if (type == "General") {
            facts.ok = true;
            facts.general = Field(track, "Format");
            facts.generalProfile = Field(track, "Format_Profile");
            facts.duration = Field(track, "Duration");
        } else if (type == "Video") {
            // The positional initialiser follows Track's field order: format, width, height,
            // frameRate, displayAspect, channels, samplingRate, profile, bitDepth, title. The two
            // audio fields stay empty here.
            facts.video.push_back({format,
                                   Field(track, "Width"),
                                   Field(track, "Height"),
                                   Field(track, "FrameRate"),
                                   Field(track, "DisplayAspectRatio"),
                                   {},
                                   {},
                                   Field(track, "Format_Profile"),
                                   Field(track, "BitDepth"),
                                   Field(track, "Title")});
        } else if (type == "Audio") {
            // Width, height, frame rate and display aspect stay empty for audio tracks.
            facts.audio.push_back({format,
                                   {},
                                   {},
                                   {},
                                   {},
                                   Field(track, "Channels"),
                                   Field(track, "SamplingRate"),
                                   Field(track, "Format_Profile"),
                                   Field(track, "BitDepth"),
                                   Field(track, "Title")});
        } else if (type == "Text") {
            // Text tracks keep only their format and title.
            facts.text.push_back({format, {}, {}, {}, {}, {}, {}, {}, {}, Field(track, "Title")});
        }
    }
    return facts;
}

// Runs gst-discoverer with a 60-second timeout.
GstFacts Discover(const QString& path) {
    GstFacts facts;
    int exitCode = -1;
    facts.output = RunTool("gst-discoverer-1.0", {"-t", "60", path}, &exitCode);
    // All three conditions must hold: exit code 0, no "Missing plugins" text, and the completion
    // message.
    facts.ok = exitCode == 0 && !facts.output.contains("Missing plugins") &&
               facts.output.contains("Done discovering");
    // Matches indented lines such as "  video #1: H.264 (High Profile)" and captures the kind and
    // the description. MultilineOption makes ^ and $ match at each line rather than at the whole
    // text.
    static const QRegularExpression stream(R"(^\s*(video|audio) #\d+: (.*)$)",
                                           QRegularExpression::MultilineOption);
    for (auto it = stream.globalMatch(facts.output); it.hasNext();) {
        const auto match = it.next();
        (match.captured(1) == "video" ? facts.video : facts.audio) << match.captured(2).trimmed();
    }
    return facts;
}

// Builds one FFmpeg command with the test pattern as input 0 and the tone next, or the tone alone
// when there is no video. For example, size "176x144" and 1 second give
// "testsrc=size=176x144:rate=25:duration=1". FFmpeg picks the container from the path's extension.
bool MakeClip(const QString& path, const QString& size, double seconds, bool video, bool audio) {
    QStringList args{"-hide_banner", "-loglevel", "error", "-nostdin", "-y"};
    const QString duration = QString::number(seconds);
    if (video) {
        args << "-f"
             << "lavfi"
             << "-i" << QString("testsrc=size=%1:rate=25:duration=%2").arg(size, duration);
    }
    if (audio) {
        args << "-f"
             << "lavfi"
             << "-i" << QString("sine=frequency=440:sample_rate=44100:duration=%1").arg(duration);
        // The 440 Hz tone is written as two channels.
        args << "-ac"
             << "2";
    }
    // Output codec options come after all inputs, because FFmpeg applies an option to the next
    // file named; placed before an "-i" they would apply to that input instead.
    if (video) {
        args << "-c:v"
             << "libx264"
             << "-preset"
             << "ultrafast"
             << "-pix_fmt"
             << "yuv420p";
    }
    args << path;
    int exitCode = -1;
    RunTool("ffmpeg", args, &exitCode);
    return exitCode == 0;
}

// Copies the matching streams in probe order. Because cover is only set on attached pictures, this
// also works for "subtitle".
std::vector<ProbedStream> ProbedFile::All(const QString& type) const {
    std::vector<ProbedStream> all;
    for (const auto& s : streams) {
        if (s.type == type && !s.cover) {
            all.push_back(s);
        }
    }
    return all;
}

// The returned pointer points into streams, so it is valid only while this ProbedFile lives and
// streams is unchanged.
const ProbedStream* ProbedFile::Film() const {
    for (const auto& s : streams) {
        if (s.type == "video" && !s.cover) {
            return &s;
        }
    }
    return nullptr;
}

const ProbedStream* ProbedFile::Cover() const {
    for (const auto& s : streams) {
        if (s.type == "video" && s.cover) {
            return &s;
        }
    }
    return nullptr;
}

// Covers are video streams, so taking the first audio stream never picks one.
const ProbedStream* ProbedFile::Sound() const {
    for (const auto& s : streams) {
        if (s.type == "audio") {
            return &s;
        }
    }
    return nullptr;
}

namespace {

// Parses "num:den" or "num/den". For example, "64:45" gives about 1.422 and "30000/1001" gives
// about 29.97. Any text that does not split into exactly two parts, or that has a zero
// denominator, gives 0.
double RatioValue(const QString& text) {
    const QStringList parts = text.split(QRegularExpression("[:/]"));
    if (parts.size() != 2 || parts[1].toDouble() == 0) {
        return 0;
    }
    return parts[0].toDouble() / parts[1].toDouble();
}

} // namespace

ProbedFile Probe(const QString& path) {
    ProbedFile file;
    int exitCode = -1;
    const QString json = RunTool(
        "ffprobe", {"-v", "error", "-show_format", "-show_streams", "-show_chapters", "-of", "json", path},
        &exitCode);
    const QJsonObject root = QJsonDocument::fromJson(json.toUtf8()).object();
    file.ok = exitCode == 0 && root.contains("format");
    file.duration = root.value("format").toObject().value("duration").toString().toDouble();
    for (const auto& value : root.value("streams").toArray()) {
        const QJsonObject s = value.toObject();
        ProbedStream stream;
        stream.type = Field(s, "codec_type");
        stream.codec = Field(s, "codec_name");
        stream.width = s.value("width").toInt();
        stream.height = s.value("height").toInt();
        const double sar = RatioValue(Field(s, "sample_aspect_ratio"));
        // A missing, unparsable or zero sample aspect ratio counts as square pixels.
        stream.pixelShape = sar > 0 ? sar : 1;
        stream.frameRate = RatioValue(Field(s, "avg_frame_rate"));
        stream.duration = Field(s, "duration").toDouble();
        // Matroska and WebM keep a stream's length as a tag, a clock text ("00:00:01.000000000").
        if (!s.contains("duration")) {
            // For example, "00:00:01.500000000" gives 0·3600 + 0·60 + 1.5 = 1.5 seconds. Any text
            // that does not split into three parts leaves the duration at 0.
            const QStringList clock = s.value("tags").toObject().value("DURATION").toString().split(':');
            if (clock.size() == 3) {
                stream.duration = clock[0].toDouble() * 3600 + clock[1].toDouble() * 60 + clock[2].toDouble();
            }
        }
        stream.cover = s.value("disposition").toObject().value("attached_pic").toInt() == 1;
        stream.isDefault = s.value("disposition").toObject().value("default").toInt() == 1;
        stream.start = Field(s, "start_time").toDouble();
        stream.channels = s.value("channels").toInt();
        stream.language = s.value("tags").toObject().value("language").toString();
        stream.title = s.value("tags").toObject().value("title").toString();
        file.streams.push_back(stream);
    }
    // Only the number of chapters is kept.
    file.chapters = static_cast<int>(root.value("chapters").toArray().size());
    const QJsonObject tags = root.value("format").toObject().value("tags").toObject();
    // Each format tag becomes "key=value", listed in the JSON object's key order.
    for (auto it = tags.begin(); it != tags.end(); ++it) {
        file.tags << it.key() + QLatin1Char('=') + it.value().toString();
    }
    return file;
}

// Runs cropdetect on the first video stream that is not an attached picture ("V"). reset=0 makes
// the detected area grow over every frame, so the last "crop=w:h:x:y" line covers the whole file.
// The result is w × sample aspect ratio / h. For example, crop 360:288 with ratio 64/45 gives 360
// × 1.4222 / 288 ≈ 1.778. The sample aspect ratio comes from a separate Probe, and the result is 0
// when there is no crop line, no film stream, or a zero height.
double PictureShape(const QString& path) {
    const QString log = RunTool("ffmpeg", {"-hide_banner", "-nostdin", "-i", path, "-map", "0:V:0", "-vf",
                                           "cropdetect=limit=0.1:round=2:reset=0:skip=0", "-f", "null", "-"});
    static const QRegularExpression crop(R"(crop=(\d+):(\d+):\d+:\d+)");
    QRegularExpressionMatch last;
    for (auto it = crop.globalMatch(log); it.hasNext();) {
        last = it.next();
    }
    const ProbedFile file = Probe(path);
    const ProbedStream* film = file.Film();
    if (!last.hasMatch() || !film || last.captured(2).toInt() == 0) {
        return 0;
    }
    return last.captured(1).toDouble() * film->pixelShape / last.captured(2).toDouble();
}

// idet prints a "Multi frame detection" summary, and the TFF and BFF counts are added together as
// interlaced. For example, "TFF: 20 BFF: 0 Progressive: 5" gives {20, 5}. With no summary, both
// counts are 0.
CombCount CountCombs(const QString& path) {
    const QString log = RunTool("ffmpeg", {"-hide_banner", "-nostdin", "-i", path, "-map", "0:V:0", "-vf",
                                           "idet", "-f", "null", "-"});
    static const QRegularExpression counts(
        R"(Multi frame detection: TFF:\s*(\d+) BFF:\s*(\d+) Progressive:\s*(\d+))");
    const QRegularExpressionMatch m = counts.match(log);
    if (!m.hasMatch()) {
        return {};
    }
    return {m.captured(1).toInt() + m.captured(2).toInt(), m.captured(3).toInt()};
}

// Detects silence below -40 dB that lasts at least 0.1 s in the first audio stream. The pattern
// accepts only a silence starting at exactly 0, because "0\s" rejects "0.2", and takes the first
// silence_end after it. For example, "silence_end: 0.512" gives 0.512, while sound that starts at
// once gives 0.
double FirstSound(const QString& path) {
    const QString log = RunTool("ffmpeg", {"-hide_banner", "-nostdin", "-i", path, "-map", "0:a:0", "-af",
                                           "silencedetect=noise=-40dB:duration=0.1", "-f", "null", "-"});
    static const QRegularExpression end(R"(silence_start: 0\s.*?silence_end: ([0-9.]+))",
                                        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = end.match(log);
    return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

// "-v error" limits FFmpeg's printing to errors, so success needs exit code 0 and no printed text
// at all. Subtitles are converted to ASS and data streams are copied, so that "-map 0" can take
// every stream. log receives the text either way.
bool DecodesCleanly(const QString& path, QString* log) {
    int exitCode = -1;
    const QString text = RunTool("ffmpeg",
                                 {"-hide_banner", "-nostdin", "-v", "error", "-i", path, "-map", "0", "-c:s",
                                  "ass", "-c:d", "copy", "-f", "null", "-"},
                                 &exitCode);
    if (log) {
        *log = text;
    }
    return exitCode == 0 && text.trimmed().isEmpty();
}

// A function-local static is made on the first call and destroyed at program exit, and
// QTemporaryDir then removes the folder with every source in it.
const Sources& Sources::Get() {
    static const Sources sources;
    return sources;
}

Sources::Sources() : dir_(std::make_unique<QTemporaryDir>()) {}

// An existing file is reused, and the length is fixed at 1 s. If making the file fails,
// ADD_FAILURE marks the test failed without stopping it, and the path is still returned.
QString Sources::Clip(const char* name, const char* size, bool video, bool audio) const {
    const QString path = dir_->filePath(QString::fromLatin1(name));
    if (!QFileInfo::exists(path) && !MakeClip(path, QString::fromLatin1(size), 1, video, audio)) {
        ADD_FAILURE() << "FFmpeg could not make the test source " << name;
    }
    return path;
}

} // namespace avtest

namespace avtest {
namespace {

// FFmpeg's arguments for a plain-coloured picture and a tone, encoded the way cameras do.
QStringList ColourClip(const QString& picture, double pictureSeconds, double soundSeconds) {
    // Picture and sound lengths are set separately, as ShortSound's 2 s and 0.5 s show. The output
    // path is left for the caller to append.
    return {
        "-f",       "lavfi",
        "-i",       QString("color=c=orange:rate=25:duration=%1:size=%2").arg(pictureSeconds).arg(picture),
        "-f",       "lavfi",
        "-i",       QString("sine=frequency=440:sample_rate=44100:duration=%1").arg(soundSeconds),
        "-ac",      "2",
        "-c:v",     "libx264",
        "-preset",  "ultrafast",
        "-pix_fmt", "yuv420p",
        "-c:a",     "aac"};
}

} // namespace

// If the final file exists, every run is skipped, so the in-between files from earlier runs are
// also made only once. Each run gets the same quiet, overwriting prefix, and "%1" in each argument
// becomes the folder path. On the first failing run the later runs are skipped and the path is
// still returned. For example, Portrait first writes portrait-stored.mp4 and then copies it into
// portrait.mp4.
QString Sources::Made(const char* name, const std::vector<QStringList>& runs) const {
    const QString path = dir_->filePath(QString::fromLatin1(name));
    if (QFileInfo::exists(path)) {
        return path;
    }
    for (const QStringList& run : runs) {
        QStringList args{"-hide_banner", "-loglevel", "error", "-nostdin", "-y"};
        for (const QString& arg : run) {
            // The argument is copied because replace changes a string in place and run is const.
            args << QString(arg).replace("%1", dir_->path());
        }
        int exitCode = -1;
        const QString log = RunTool("ffmpeg", args, &exitCode);
        if (exitCode != 0) {
            ADD_FAILURE() << "FFmpeg could not make the test source " << name << ": " << log.toStdString();
            return path;
        }
    }
    return path;
}

QString Sources::Portrait() const {
    // Phones store the picture as the sensor sees it and the turn that shows it upright.
    return Made("portrait.mp4", {ColourClip("320x180", 1, 1) << "%1/portrait-stored.mp4",
                                 {"-i", "%1/portrait-stored.mp4", "-c", "copy", "-metadata:s:v:0",
                                  "rotate=90", "%1/portrait.mp4"}});
}

QString Sources::Wide() const {
    // 320x180 is 16:9.
    return Made("wide.mp4", {ColourClip("320x180", 1, 1) << "%1/wide.mp4"});
}

QString Sources::Narrow() const {
    // 240x180 is 4:3.
    return Made("narrow.mp4", {ColourClip("240x180", 1, 1) << "%1/narrow.mp4"});
}

QString Sources::Anamorphic() const {
    // 360 × 64/45 = 512, and 512/288 ≈ 1.778, so the picture is shown at 16:9.
    return Made("anamorphic.mp4", {ColourClip("360x288", 1, 1) << "-vf"
                                                               << "setsar=64/45"
                                                               << "%1/anamorphic.mp4"});
}

QString Sources::FastHd() const {
    // Noise makes pictures that take many bytes each, as detailed footage does.
    return Made("fast-hd.mp4",
                {{"-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=60:duration=0.25,noise=alls=40:allf=t",
                  "-f", "lavfi", "-i", "sine=duration=0.25", "-c:v", "libx264", "-preset", "ultrafast",
                  "-pix_fmt", "yuv420p", "-c:a", "aac", "%1/fast-hd.mp4"}});
}

QString Sources::Uhd() const {
    // 0.08 s at 25 frames per second is two frames.
    return Made("uhd.mp4", {ColourClip("4096x2160", 0.08, 0.08) << "%1/uhd.mp4"});
}

QString Sources::MkvFilm() const {
    // Encoded at the encoder's usual speed, with B-frames, as downloads are.
    QStringList args = ColourClip("320x240", 1, 1);
    // This replaces the value of any element containing "ultrafast"; in ColourClip's list that is
    // only the preset.
    args.replaceInStrings("ultrafast", "medium");
    return Made("film.mkv", {args << "%1/film.mkv"});
}

QString Sources::Interlaced() const {
    // Moving pictures, so that the two fields of each differ, encoded as interlaced in MPEG-TS.
    return Made("interlaced.mts", {{"-f",
                                    "lavfi",
                                    "-i",
                                    "testsrc2=size=720x576:rate=50:duration=1",
                                    "-f",
                                    "lavfi",
                                    "-i",
                                    "sine=duration=1",
                                    "-vf",
                                    "interlace=scan=tff",
                                    "-c:v",
                                    "libx264",
                                    "-preset",
                                    "ultrafast",
                                    "-flags",
                                    "+ildct+ilme",
                                    "-x264opts",
                                    "tff=1",
                                    "-pix_fmt",
                                    "yuv420p",
                                    "-c:a",
                                    "ac3",
                                    "%1/interlaced.mts"}});
}

// Writes the file on every call, replacing any earlier one. If the file cannot be opened or the
// write is short, the test is marked failed, but the path is still returned.
QString Sources::Written(const char* name, const QByteArray& text) const {
    const QString path = dir_->filePath(QString::fromLatin1(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        ADD_FAILURE() << "could not write " << name;
    }
    return path;
}

namespace {

// Two one-line cues, from 0.1 to 0.4 s and from 0.5 to 0.9 s.
QByteArray Srt(const char* first, const char* second) {
    return QByteArray("1\n00:00:00,100 --> 00:00:00,400\n") + first +
           "\n\n2\n00:00:00,500 --> 00:00:00,900\n" + second + "\n";
}

// A tone in a colour picture, as MKV and MP4 films carry them.
QStringList FilmInputs(int seconds = 1) {
    // Both inputs get the same length, and the tone is sampled at 48 kHz.
    const QString length = QString::number(seconds);
    return {"-f", "lavfi", "-i", "color=c=orange:rate=25:size=320x240:duration=" + length,
            "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=" + length};
}

// Shared output codec settings, added after all inputs.
const QStringList kFilmCodecs = {"-c:v",     "libx264", "-preset", "ultrafast",
                                 "-pix_fmt", "yuv420p", "-c:a",    "aac"};

} // namespace

// FFmpeg's inputs are numbered 0 for the picture, 1 for the tone, 2 for the 5.1 tone, 3 and 4 for
// the two SRT files, and 5 for the chapter metadata. Mapping 0 to 4 gives audio a:0 as the tone
// made stereo by "-ac:a:0 2" and a:1 as 5.1, with subtitles s:0 English and s:1 French. The
// chapters run 0–0.3, 0.3–0.6 and 0.6–1.0 s with a 1/1000 timebase, and "-disposition:a:1 0"
// clears the second audio stream's flags.
QString Sources::TrackedFilm() const {
    const QString english = Written("eng.srt", Srt("Hello", "World"));
    const QString french = Written("fra.srt", Srt("Bonjour", "Monde"));
    const QString chapters =
        Written("chapters.txt", ";FFMETADATA1\n"
                                "[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=300\ntitle=One\n"
                                "[CHAPTER]\nTIMEBASE=1/1000\nSTART=300\nEND=600\ntitle=Two\n"
                                "[CHAPTER]\nTIMEBASE=1/1000\nSTART=600\nEND=1000\ntitle=Three\n");
    return Made(
        "tracked.mkv",
        {FilmInputs(3) +
         QStringList{"-f",
                     "lavfi",
                     "-i",
                     "sine=frequency=220:sample_rate=48000:duration=3,"
                     "pan=5.1|FL=c0|FR=c0|FC=c0|LFE=c0|BL=c0|BR=c0",
                     "-i",
                     english,
                     "-i",
                     french,
                     "-i",
                     chapters,
                     "-map",
                     "0",
                     "-map",
                     "1",
                     "-map",
                     "2",
                     "-map",
                     "3",
                     "-map",
                     "4",
                     "-map_chapters",
                     "5",
                     "-ac:a:0",
                     "2"} +
         kFilmCodecs +
         QStringList{"-c:s", "srt", "-metadata:s:a:0", "language=eng", "-metadata:s:a:0", "title=Stereo",
                     "-metadata:s:a:1", "language=deu", "-metadata:s:a:1", "title=Surround",
                     "-metadata:s:s:0", "language=eng", "-metadata:s:s:1", "language=fra", "-disposition:a:0",
                     "default", "-disposition:a:1", "0", "%1/tracked.mkv"}});
}

// mov_text is the subtitle codec MP4 carries.
QString Sources::PhoneSubtitles() const {
    const QString english = Written("phone.srt", Srt("Hello", "World"));
    return Made("phone.mp4",
                {FilmInputs() + QStringList{"-i", english} + kFilmCodecs +
                 QStringList{"-c:s", "mov_text", "-metadata:s:s:0", "language=eng", "%1/phone.mp4"}});
}

// With "-c:s copy", the ASS events and styles go into Matroska unchanged.
QString Sources::StyledSubtitles() const {
    const QString styled = Written(
        "styled.ass", "[Script Info]\nScriptType: v4.00+\nPlayResX: 320\nPlayResY: 240\n\n[V4+ Styles]\n"
                      "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
                      "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
                      "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n"
                      "Style: Default,DejaVu Sans,40,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,1,0,0,0,100,"
                      "100,0,0,1,2,0,5,10,10,10,1\n\n[Events]\n"
                      "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                      "Dialogue: 0,0:00:00.00,0:00:01.00,Default,,0,0,0,,{\\b1}BIG WHITE WORDS\n");
    return Made("styled.mkv",
                {FilmInputs() + QStringList{"-i", styled} + kFilmCodecs +
                 QStringList{"-c:s", "copy", "-metadata:s:s:0", "language=eng", "%1/styled.mkv"}});
}

// CoverArt is made first because the first run reads it. That run writes the cover's JPEG frame to
// one file with "image2" and "-update 1". The second run attaches the JPEG to the Matroska film
// with a mimetype and filename, as an attachment rather than a stream.
QString Sources::Thumbnail() const {
    const QString cover = CoverArt();
    return Made(
        "thumbnail.mkv",
        {{"-i", cover, "-map", "0:v", "-c", "copy", "-f", "image2", "-update", "1", "%1/thumbnail.jpg"},
         FilmInputs() + kFilmCodecs +
             QStringList{"-attach", "%1/thumbnail.jpg", "-metadata:s:t", "mimetype=image/jpeg",
                         "-metadata:s:t", "filename=cover.jpg", "%1/thumbnail.mkv"}});
}

// "-itsoffset 0.5" shifts the timestamps of the input that follows it, the tone. Sound therefore
// runs from 0.5 s to 2 s, ending together with the picture.
QString Sources::LateSound() const {
    return Made("late.mkv", {{"-f",         "lavfi",
                              "-i",         "color=c=orange:rate=25:duration=2:size=320x240",
                              "-itsoffset", "0.5",
                              "-f",         "lavfi",
                              "-i",         "sine=frequency=440:sample_rate=48000:duration=1.5",
                              "-map",       "0",
                              "-map",       "1",
                              "-c:v",       "libx264",
                              "-preset",    "ultrafast",
                              "-pix_fmt",   "yuv420p",
                              "-c:a",       "aac",
                              "%1/late.mkv"}});
}

// 2 s of picture with 0.5 s of sound.
QString Sources::ShortSound() const {
    return Made("short-sound.mp4", {ColourClip("320x240", 2, 0.5) << "%1/short-sound.mp4"});
}

// A single 300x300 frame is encoded as MJPEG and marked attached_pic, which Probe then reports as
// a cover.
QString Sources::CoverArt() const {
    return Made("cover.mp3", {{"-f",
                               "lavfi",
                               "-i",
                               "sine=frequency=440:duration=1",
                               "-f",
                               "lavfi",
                               "-i",
                               "color=c=orange:size=300x300:duration=0.04",
                               "-frames:v",
                               "1",
                               "-map",
                               "0",
                               "-map",
                               "1",
                               "-ac",
                               "2",
                               "-c:a",
                               "libmp3lame",
                               "-c:v",
                               "mjpeg",
                               "-disposition:v",
                               "attached_pic",
                               "%1/cover.mp3"}});
}

} // namespace avtest
