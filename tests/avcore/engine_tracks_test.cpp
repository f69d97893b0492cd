// Everything inside a file: every sound with its language, title and default mark, the subtitles,
// chapters and covers, kept wherever the output's container holds them; what a container cannot
// hold is named in the engine's "Left out:" lines. FFprobe (and MediaInfo for MPEG-4's titles)
// read each result.
#include "engine_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>
#include <ostream>

namespace avtest {
namespace {

const char* const kMkvH265 = "-y -f matroska -vcodec hevc -crf 28 -preset ultrafast -acodec aac -ab 192 ";
const char* const kMp4H265 =
    "-y -f mp4 -vcodec hevc -crf 28 -preset ultrafast -acodec aac -ac 2 -ab 128 -ar 44100 ";
const char* const kWebm = "-y -f webm -vcodec vp9 -crf 40 -preset ultrafast -acodec opus -ab 96 ";
const char* const kMp4 =
    "-y -f mp4 -vcodec h264 -s 320x240 -b 1200k -r 25 -acodec aac -ac 2 -ab 64 -ar 22050 ";
const char* const kAvi = "-y -f avi -vcodec msmpeg4 -b 1080k -r 25 -acodec mp3 -ac 2 -ab 96 -ar 22050 ";
const char* const kMp3 = "-y -f mp3 -vn -acodec mp3 -ac 2 -ab 128 -ar 44100 ";
const char* const kM4a = "-y -f ipod -vn -acodec aac -ab 192 ";
const char* const kOpus = "-y -f opus -vn -acodec opus -ab 128 ";
const char* const kOgg = "-y -f ogg -vn -acodec vorbis -aq 5 ";

struct TrackCase {
    const char* name;
    QString (Sources::*source)() const;
    const char* extension;
    QString options;
    QStringList sounds;    // each sound kept: "language channels", in the output's order
    QStringList titles;    // the sounds' titles as MediaInfo reads them
    QStringList subtitles; // each subtitle kept: "codec language"
    int chapters = 0;
    bool cover = false;
    QString leftOut = {}; // the engine's "Left out:" line
};
void PrintTo(const TrackCase& c, std::ostream* os) {
    *os << c.name;
}

const TrackCase kCases[] = {
    // Films keep both sounds (each with its own channels where the profile keeps them), both
    // subtitles in the container's text format, and the chapters.
    {"FilmIntoMkv",
     &Sources::TrackedFilm,
     "mkv",
     kMkvH265,
     {"eng 2", "deu 6"},
     {"Stereo", "Surround"},
     {"subrip eng", "subrip fra"},
     3},
    {"FilmIntoMp4",
     &Sources::TrackedFilm,
     "mp4",
     kMp4H265,
     {"eng 2", "deu 2"},
     {"Stereo", "Surround"},
     {"mov_text eng", "mov_text fra"},
     3},
    {"FilmIntoWebm",
     &Sources::TrackedFilm,
     "webm",
     kWebm,
     {"eng 2", "deu 6"},
     {"Stereo", "Surround"},
     {"webvtt eng", "webvtt fra"},
     3},
    // The formats of old players keep the default sound; what is left out is named.
    {"FilmIntoAvi",
     &Sources::TrackedFilm,
     "avi",
     kAvi,
     {" 2"},
     {"Stereo"},
     {},
     0,
     false,
     "Left out:\taudio=1/2\tunasked deu \"Surround\"\tsubtitles=0/2\tnone eng\tnone fra"},
    {"FilmIntoMp3",
     &Sources::TrackedFilm,
     "mp3",
     kMp3,
     {" 2"},
     {},
     {},
     3,
     false,
     "Left out:\taudio=1/2\tone deu \"Surround\"\tsubtitles=0/2\tnone eng\tnone fra"},
    {"FilmIntoM4a",
     &Sources::TrackedFilm,
     "m4a",
     kM4a,
     {"eng 2"},
     {},
     {},
     3,
     false,
     "Left out:\taudio=1/2\tone deu \"Surround\"\tsubtitles=0/2\tnone eng\tnone fra"},
    // A phone's subtitle and a styled one, in the other film containers.
    {"PhoneSubtitleIntoMkv", &Sources::PhoneSubtitles, "mkv", kMkvH265, {" 1"}, {}, {"subrip eng"}},
    {"StyledSubtitleStaysStyledInMkv", &Sources::StyledSubtitles, "mkv", kMkvH265, {" 1"}, {}, {"ass eng"}},
    {"StyledSubtitleIntoMp4", &Sources::StyledSubtitles, "mp4", kMp4, {"und 2"}, {}, {"mov_text eng"}},
    // Covers: a music file's in the sound formats, a film's thumbnail picture beside the film.
    {"CoverIntoOpus", &Sources::CoverArt, "opus", kOpus, {" 2"}, {}, {}, 0, true},
    {"CoverIntoOgg", &Sources::CoverArt, "ogg", kOgg, {" 2"}, {}, {}, 0, true},
    {"ThumbnailIntoMkv", &Sources::Thumbnail, "mkv", kMkvH265, {" 1"}, {}, {}, 0, true},
    {"ThumbnailIntoMp4", &Sources::Thumbnail, "mp4", kMp4, {"und 2"}, {}, {}, 0, true},
};

class EngineTracks : public EngineTest, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(EngineTracks, KeepsWhatTheContainerHolds) {
    const TrackCase& c = GetParam();
    const QString output = Out(QString("out.") + c.extension);
    const EngineResult run = RunEngine(EngineArgs((Sources::Get().*c.source)(), c.options, output));
    ASSERT_EQ(run.exitCode, 0) << run.text.toStdString();
    EXPECT_TRUE(run.ErrorLines().isEmpty()) << run.text.toStdString();
    const ProbedFile out = Probe(output);
    ASSERT_TRUE(out.ok);

    QStringList sounds;
    for (const auto& s : out.All("audio")) {
        sounds << s.language + QLatin1Char(' ') + QString::number(s.channels);
    }
    EXPECT_EQ(sounds.join(" | ").toStdString(), c.sounds.join(" | ").toStdString());
    // The default sound is the first, the source's default.
    const auto audio = out.All("audio");
    for (std::size_t i = 0; c.sounds.size() > 1 && i < audio.size(); ++i) {
        EXPECT_EQ(audio[i].isDefault, i == 0) << i;
    }
    if (!c.titles.isEmpty()) {
        QStringList titles;
        for (const auto& t : ReadMediaInfo(output).audio) {
            titles << t.title;
        }
        EXPECT_EQ(titles.join(" | ").toStdString(), c.titles.join(" | ").toStdString());
    }
    QStringList subtitles;
    for (const auto& s : out.All("subtitle")) {
        subtitles << s.codec + QLatin1Char(' ') + s.language;
    }
    EXPECT_EQ(subtitles.join(" | ").toStdString(), c.subtitles.join(" | ").toStdString());
    EXPECT_EQ(out.chapters, c.chapters);
    EXPECT_EQ(out.Cover() != nullptr, c.cover) << run.text.toStdString();
    // Tags of the source's container are no tags of the output.
    for (const QString& tag : out.tags) {
        EXPECT_FALSE(tag.startsWith("DURATION", Qt::CaseInsensitive) ||
                     tag.startsWith("handler_name", Qt::CaseInsensitive))
            << tag.toStdString();
    }
    const QStringList leftOut = run.lines.filter(QRegularExpression("^Left out:"));
    EXPECT_EQ(leftOut.join('\n').toStdString(), c.leftOut.toStdString());
    QString log;
    EXPECT_TRUE(DecodesCleanly(output, &log)) << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sources, EngineTracks, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TrackCase>& info) {
                             return std::string(info.param.name);
                         });

// AVI starts every sound with the picture: a sound that starts half a second later is still heard
// half a second later, as in the formats that keep a sound's start.
// How long after the picture's start the sound is first heard: where the file starts the sound,
// and the silence it starts with.
double Heard(const QString& path) {
    const ProbedFile file = Probe(path);
    if (!file.Sound() || !file.Film()) {
        ADD_FAILURE() << path.toStdString() << " lacks a picture or a sound";
        return 0;
    }
    return file.Sound()->start - file.Film()->start + FirstSound(path);
}

TEST_F(EngineTest, ALateSoundKeepsItsPlaceInAvi) {
    const QString source = Sources::Get().LateSound();
    const double late = Heard(source);
    ASSERT_GT(late, 0.4);
    for (const auto& [options, extension] : {std::pair{kAvi, "avi"}, std::pair{kMp4, "mp4"}}) {
        SCOPED_TRACE(extension);
        const QString output = Out(QString("late.") + extension);
        const EngineResult run = RunEngine(EngineArgs(source, options, output));
        ASSERT_EQ(run.exitCode, 0) << run.text.toStdString();
        EXPECT_NEAR(Heard(output), late, 0.1);
    }
}

// An executable script in the test's folder.
QString Script(const QString& path, const QByteArray& text) {
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(text);
    script.close();
    EXPECT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    return path;
}

// The success rule holds every sound kept to its length: a second sound cut short (here by an
// FFmpeg that ends it after 0.3 s) fails the conversion though the film and first sound are whole.
// The engine runs from a copy without its holding library, so that it starts the script as FFmpeg.
TEST_F(EngineTest, ASecondSoundCutShortFails) {
    const QString engine = Out("avcore.dll");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VARID_BIN_DIR "/avcore.dll"), engine));
    const QString launcher = Script(Out("launch"), "#!/bin/sh\nshift\nexec \"$ENGINE\" \"$@\"\n");
    const QString ffmpeg =
        Script(Out("ffmpeg-cutting"), "#!/bin/bash\nout=\"${@: -1}\"\nset -- \"${@:1:$#-1}\"\n"
                                      "exec ffmpeg \"$@\" -filter:a:1 atrim=end=0.3 \"$out\"\n");
    const QString source = Sources::Get().TrackedFilm();
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut short" : "whole");
        const QString output = Out(cut ? "cut.mkv" : "whole.mkv");
        const EngineResult run =
            RunEngine(EngineArgs(source, kMkvH265, output),
                      {"ENGINE=" + engine, "VARID_FFMPEG=" + (cut ? ffmpeg : QStringLiteral("ffmpeg"))}, {},
                      {launcher});
        if (!cut) {
            EXPECT_EQ(run.exitCode, 0) << run.text.toStdString();
            continue;
        }
        EXPECT_NE(run.exitCode, 0) << run.text.toStdString();
        EXPECT_TRUE(run.LastLine().contains("ended early: its audio track 2 (deu \"Surround\")"))
            << run.text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(output));
    }
}

} // namespace
} // namespace avtest
