// Choosing tracks on the command line: --audio, --subtitles and --burn-subtitles reach the engine
// after the profile's options (and nothing does without them); a malformed choice is a usage error
// before anything converts; what an output leaves out is a note, never a failure. FFprobe reads
// the results.
#include "cli_fixture.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

using S = QString;

// Runs a tool with stdout and stderr merged and returns all of its output as UTF-8 text. A run
// that outlasts 120 s only fails the expectation; the output read so far is still returned.
QString RunTool(const QString& program, const QStringList& args, int* exitCode = nullptr) {
    QProcess p;
    // Merging is needed by BrightestAt, whose YMAX lines come through ffmpeg's log on stderr
    // rather than through stdout.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(120000)) << program.toStdString();
    // A crash reports -1, so a tool killed by a signal can never pass a check for exit code 0.
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

// Each stream of a kind as "codec language".
QStringList Streams(const QString& path, const QString& type) {
    // ffprobe lists the streams of one kind ("a" for sound, "s" for subtitles) as JSON. If the
    // output is not JSON, the document is null and its object is empty, so the list comes back
    // empty rather than failing here.
    const QJsonObject root =
        QJsonDocument::fromJson(RunTool(S("ffprobe"), {S("-v"), S("error"), S("-of"), S("json"),
                                                       S("-show_streams"), S("-select_streams"), type, path})
                                    .toUtf8())
            .object();
    QStringList streams;
    for (const QJsonValue& value : root.value(S("streams")).toArray()) {
        const QJsonObject s = value.toObject();
        // A stream with no language tag gives an empty string, leaving a trailing space: an MP3
        // stream reads as "mp3 ", as kChoices expects.
        streams << s.value(S("codec_name")).toString() + QLatin1Char(' ') +
                       s.value(S("tags")).toObject().value(S("language")).toString();
    }
    return streams;
}

// The brightest luma of the picture at a time: white subtitle letters on an orange picture.
int BrightestAt(const QString& path, double seconds) {
    // -ss placed before -i seeks the input, and -frames:v 1 decodes just the frame at that time.
    // signalstats measures that frame, metadata=print logs its YMAX, and the null muxer writes
    // nothing.
    const QString log =
        RunTool(S("ffmpeg"),
                {S("-hide_banner"), S("-nostdin"), S("-ss"), QString::number(seconds), S("-i"), path,
                 S("-frames:v"), S("1"), S("-vf"), S("signalstats,metadata=print:key=lavfi.signalstats.YMAX"),
                 S("-f"), S("null"), S("-")});
    // Compiled once and shared by every call. Only the first match is read; -1 when there is none,
    // which the ASSERT_GT in the burn test turns into a failure.
    static const QRegularExpression max(S(R"(lavfi\.signalstats\.YMAX=(\d+))"));
    const QRegularExpressionMatch m = max.match(log);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Builds the source film in the fixture's work folder and names files under its "out" folder,
// which the conversions below write to through --output out.
class TracksTest : public TCliFixture {
  protected:
    // A film of 1 s: English stereo ("Stereo", the default) and German 5.1 ("Surround") sound,
    // English and French subtitles in white, three chapters.
    QString film() {
        // The film is built only when the file is missing, so later calls in the same work folder
        // reuse it.
        const QString path = work.filePath(S("film.mkv"));
        if (QFileInfo::exists(path))
            return path;
        // Writes a subtitle file into the work folder and returns its path for ffmpeg's -i.
        auto write = [this](const QString& name, const QByteArray& text) {
            QFile file(work.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text);
            return file.fileName();
        };
        // Each cue runs from 0 to 0.5 s, so a burned subtitle shows at 0.2 s and is gone at 0.8 s,
        // the two times the burn test samples.
        const QString eng = write(S("eng.srt"), "1\n00:00:00,000 --> 00:00:00,500\nHELLO HELLO\n");
        const QString fra = write(S("fra.srt"), "1\n00:00:00,000 --> 00:00:00,500\nBONJOUR\n");
        int exitCode = -1;
        // Inputs 0 to 4 are the orange picture, a 440 Hz sine, a 220 Hz sine spread over six
        // channels by pan, and the two SRT files. The maps keep them in that order, making a:0
        // English stereo, a:1 German 5.1, s:0 English and s:1 French. Clearing a:1's disposition
        // leaves a:0 as the only default, which the fallback case counts on.
        const QString log = RunTool(S("ffmpeg"),
                                    {S("-hide_banner"),
                                     S("-loglevel"),
                                     S("error"),
                                     S("-nostdin"),
                                     S("-y"),
                                     S("-f"),
                                     S("lavfi"),
                                     S("-i"),
                                     S("color=c=orange:rate=25:duration=1:size=320x240"),
                                     S("-f"),
                                     S("lavfi"),
                                     S("-i"),
                                     S("sine=frequency=440:sample_rate=48000:duration=1"),
                                     S("-f"),
                                     S("lavfi"),
                                     S("-i"),
                                     S("sine=frequency=220:sample_rate=48000:duration=1,pan=5.1|FL=c0|FR=c0|"
                                       "FC=c0|LFE=c0|BL=c0|BR=c0"),
                                     S("-i"),
                                     eng,
                                     S("-i"),
                                     fra,
                                     S("-map"),
                                     S("0"),
                                     S("-map"),
                                     S("1"),
                                     S("-map"),
                                     S("2"),
                                     S("-map"),
                                     S("3"),
                                     S("-map"),
                                     S("4"),
                                     S("-ac:a:0"),
                                     S("2"),
                                     S("-c:v"),
                                     S("libx264"),
                                     S("-preset"),
                                     S("ultrafast"),
                                     S("-pix_fmt"),
                                     S("yuv420p"),
                                     S("-c:a"),
                                     S("aac"),
                                     S("-c:s"),
                                     S("srt"),
                                     S("-metadata:s:a:0"),
                                     S("language=eng"),
                                     S("-metadata:s:a:0"),
                                     S("title=Stereo"),
                                     S("-metadata:s:a:1"),
                                     S("language=deu"),
                                     S("-metadata:s:a:1"),
                                     S("title=Surround"),
                                     S("-metadata:s:s:0"),
                                     S("language=eng"),
                                     S("-metadata:s:s:1"),
                                     S("language=fra"),
                                     S("-disposition:a:0"),
                                     S("default"),
                                     S("-disposition:a:1"),
                                     S("0"),
                                     path},
                                    &exitCode);
        // A failed build is reported, but the path is still returned so the test goes on and fails
        // on the missing file.
        EXPECT_EQ(exitCode, 0) << log.toStdString();
        return path;
    }
    QString out(const QString& name) const { return work.filePath(S("out/") + name); }
};

// A malformed choice stops varid-convert before anything is converted.
TEST_F(TracksTest, AMalformedChoiceIsAUsageError) {
    // Each choice below is run on its own; SCOPED_TRACE names the choice in any failure.
    const QString source = film();
    for (const QStringList& choice :
         {QStringList{S("--audio=")}, QStringList{S("--audio"), S("none")}, QStringList{S("--audio=0")},
          QStringList{S("--audio=english")}, QStringList{S("--subtitles=first")},
          QStringList{S("--subtitles=eng,,fra")}, QStringList{S("--burn-subtitles=eng,fra")},
          QStringList{S("--burn-subtitles=0")}}) {
        SCOPED_TRACE(choice.join(' ').toStdString());
        const TCliResult r =
            convert(QStringList{S("--format=MKV"), S("--output"), S("out")} + choice + QStringList{source});
        EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
        // section('=', 0, 0) keeps the option name alone: "--audio=0" gives "--audio", and
        // "--audio" with "none" stays "--audio". The error must name the option at fault.
        EXPECT_TRUE(r.err.contains(choice.first().section('=', 0, 0))) << r.err.toStdString();
        // The output folder must not even be created, showing that the error came before any
        // conversion.
        EXPECT_FALSE(QDir(work.filePath(S("out"))).exists());
    }
}

// Without a choice the engine gets the profile's options alone; a choice follows them.
TEST_F(TracksTest, TheChoiceFollowsTheProfilesOptions) {
    const QString source = film();
    // The dry run prints the engine command that a plain MKV conversion would run.
    const TCliResult plain = convert({S("--format=MKV"), S("--dry-run"), S("--output"), S("out"), source});
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    // Without a choice no track option may appear at all.
    EXPECT_FALSE(plain.out.contains(S("_tracks"))) << plain.out.toStdString();
    const TCliResult chosen =
        convert({S("--format=MKV"), S("--dry-run"), S("--audio=DEU,2"), S("--subtitles"), S("none"),
                 S("--burn-subtitles=en"), S("--output"), S("out"), source});
    ASSERT_EQ(chosen.exitCode, 0) << chosen.err.toStdString();
    const QString line = plain.out.trimmed();
    // The output path is the last quoted argument, so the last space followed by a quote marks
    // where it starts.
    const qsizetype output = line.lastIndexOf(S(" \""));
    ASSERT_GT(output, 0) << line.toStdString();
    // The chosen command must be the plain one with the three options inserted just before the
    // output path. "DEU,2" reaches the engine as "deu,2", and "none" for subtitles passes through,
    // while for --audio it is a usage error.
    EXPECT_EQ(chosen.out.trimmed(), line.left(output) +
                                        S(" -audio_tracks deu,2 -subtitle_tracks none -burn_subtitles en") +
                                        line.mid(output))
        << chosen.out.toStdString();
}

// One conversion case: the extra arguments, the extension of the expected output, the streams as
// Streams lists them, and the note lines joined with newlines.
struct ChoiceCase {
    const char* name;
    QStringList options;
    const char* extension;
    QStringList audio, subtitles;
    QString note = {}; // the note printed for the file, empty when none
};
// Gives googletest the case name to print instead of dumping the struct's bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class TracksChoice : public TracksTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(TracksChoice, ConvertsTheTracksChosen) {
    const ChoiceCase& c = GetParam();
    // The film is passed last, after --output out.
    const TCliResult r = convert(c.options + QStringList{S("--output"), S("out"), film()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QString output = out(S("film.") + c.extension);
    EXPECT_EQ(Streams(output, S("a")), c.audio);
    EXPECT_EQ(Streams(output, S("s")), c.subtitles);
    // Only lines that begin with "Note: " count. An empty expected note means no such line may
    // appear.
    const QStringList notes = r.err.split('\n').filter(QRegularExpression(S("^Note: ")));
    EXPECT_EQ(notes.join('\n'), c.note) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(S("Converted: "))) << r.out.toStdString();
}

// Expected results per case. "--audio=2,1" keeps the German stream ahead of the English one,
// showing that the order of the choice is kept.
const ChoiceCase kChoices[] = {
    {"EverythingIntoMkv",
     {S("--format=MKV")},
     "mkv",
     {S("aac eng"), S("aac deu")},
     {S("subrip eng"), S("subrip fra")}},
    {"WhatMp3CannotHoldIsNoted",
     {S("--format=MP3")},
     "mp3",
     {S("mp3 ")},
     {},
     S("Note: film.mkv -> film.mp3 keeps 1 of 2 audio tracks (deu \"Surround\" left out: MP3 holds one "
       "sound) and "
       "none of 2 subtitle tracks (eng, fra left out: MP3 holds no subtitles)")},
    {"ChosenByLanguage",
     {S("--format=MKV"), S("--audio=de"), S("--subtitles=fre")},
     "mkv",
     {S("aac deu")},
     {S("subrip fra")},
     S("Note: film.mkv -> film.mkv keeps 1 of 2 audio tracks (eng \"Stereo\" left out: not chosen) and 1 of "
       "2 "
       "subtitle tracks (eng left out: not chosen)")},
    {"ChosenByNumberInPreferenceOrder",
     {S("--format=MKV"), S("--audio=2,1"), S("--subtitles=none")},
     "mkv",
     {S("aac deu"), S("aac eng")},
     {},
     S("Note: film.mkv -> film.mkv keeps none of 2 subtitle tracks (eng, fra left out: not chosen)")},
    // A language the file lacks: the default sound, no subtitles, and a note that says so.
    {"AMissingLanguageFallsBack",
     {S("--format=MKV"), S("--audio=ita"), S("--subtitles=ita")},
     "mkv",
     {S("aac eng")},
     {},
     S("Note: film.mkv -> film.mkv keeps 1 of 2 audio tracks (deu \"Surround\" left out: not chosen) and "
       "none of "
       "2 subtitle tracks (eng, fra left out: not chosen); no audio track \"ita\" (the default one is kept); "
       "no "
       "subtitle track \"ita\"")},
    // AVI holds several sounds when asked.
    {"EverySoundIntoAviWhenAsked",
     {S("--format=AVI"), S("--audio=all")},
     "avi",
     {S("mp3 "), S("mp3 ")},
     {},
     S("Note: film.mkv -> film.avi keeps none of 2 subtitle tracks (eng, fra left out: AVI holds no "
       "subtitles)")},
};

// The test names come from ChoiceCase::name, so every name must be unique and usable as a
// googletest name.
INSTANTIATE_TEST_SUITE_P(Choices, TracksChoice, ::testing::ValuesIn(kChoices),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) {
                             return std::string(info.param.name);
                         });

// The subtitle drawn into the picture shows while it is on, in the profile's time window too.
TEST_F(TracksTest, BurnsTheChosenSubtitleIntoThePicture) {
    const QString source = film();
    // The same film is converted without burning, into its own folder, to set the brightness
    // baseline.
    const TCliResult plain = convert({S("--format=MP4"), S("--output"), S("plain"), source});
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    const TCliResult burned =
        convert({S("--format=MP4"), S("--burn-subtitles=eng"), S("--output"), S("out"), source});
    ASSERT_EQ(burned.exitCode, 0) << burned.err.toStdString();
    // At 0.2 s the English cue is on; the baseline must be positive, or the measure failed.
    const int without = BrightestAt(work.filePath(S("plain/film.mp4")), 0.2);
    ASSERT_GT(without, 0);
    // White letters must raise the brightest luma by more than 30 over the plain picture at the
    // same moment.
    EXPECT_GT(BrightestAt(out(S("film.mp4")), 0.2), without + 30);
    // After the subtitle's end the picture is as it was.
    EXPECT_LT(BrightestAt(out(S("film.mp4")), 0.8), without + 10);
}

} // namespace
