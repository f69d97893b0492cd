/*
 * Validates the user's track choice text, turns a choice into engine options, and turns the
 * engine's "Left out:" line into a note for the user. IsTrackChoice accepts a whole word or a
 * comma list of language codes and track numbers. EngineTrackOptions passes the three fields on
 * lowercased, each after its option name. LeftOutNote parses the tab-separated line into per-kind
 * counts, grouped reasons and missing tracks, then builds the localized sentence through
 * ReasonText, using the output's suffix in capitals as the format name.
 */
#include "engine/track_choice.h"

#include "app/utils.h"
#include "lang/strings.h"

#include <QFileInfo>

namespace {

// Two or three ASCII letters of either case; only the shape is checked, not whether the code is
// assigned.
bool IsLanguageCode(const QString& text) {
    if (text.size() != 2 && text.size() != 3)
        return false;
    for (const QChar c : text)
        if (c.unicode() > 127 || !c.isLetter())
            return false;
    return true;
}

const QString kLeftOutMark = QStringLiteral("Left out:");

// The tracks of one kind left out, grouped by the reason, in the order the engine named them.
struct TKindLeftOut {
    QString kind; // "audio", "subtitles"
    int kept = 0;
    int total = 0;
    // Each reason with the track texts it applies to; a reason seen again after a different one
    // gets a new entry.
    QList<QPair<QString, QStringList>> reasons; // reason, tracks
};

QString ReasonText(const QString& kind, const QString& reason, const QString& format) {
    if (reason == QLatin1String("one"))
        return FormatStr(Str(Ids::IDS_NOTE_HoldsOneSound), {format});
    if (reason == QLatin1String("none"))
        return FormatStr(Str(Ids::IDS_NOTE_HoldsNoSubtitles), {format});
    if (reason == QLatin1String("pictures"))
        return FormatStr(Str(Ids::IDS_NOTE_HoldsNoPictureSubtitles), {format});
    if (reason == QLatin1String("unasked"))
        return FormatStr(Str(kind == QLatin1String("audio") ? Ids::IDS_NOTE_OneSoundUnasked
                                                            : Ids::IDS_NOTE_SubtitlesUnasked),
                         {format});
    // Any other reason word falls back to the NotChosen text, which carries no format.
    return Str(Ids::IDS_NOTE_NotChosen);
}

} // namespace

bool IsTrackChoice(const QString& text, const QStringList& words, bool single) {
    // A word is accepted only as the whole text and only outside single mode.
    if (!single && words.contains(text))
        return true;
    const QStringList items = text.split(QLatin1Char(','));
    if (single && items.size() != 1)
        return false;
    for (const QString& item : items) {
        bool number = false;
        const int n = item.toInt(&number);
        // A number must be 1 or more and written without a sign; anything else must be a language
        // code that is neither one of words nor "all", which has a code's shape. So "eng,2"
        // passes, while "0", "+1" and "eng,all" fail.
        if (number ? n < 1 || item.startsWith(QLatin1Char('+'))
                   : !IsLanguageCode(item) || words.contains(item) || item == QLatin1String("all"))
            return false;
    }
    return true;
}

QString EngineTrackOptions(const TTrackChoice& choice) {
    QStringList options;
    if (!choice.audio.isEmpty())
        options << QStringLiteral("-audio_tracks") << choice.audio.toLower();
    if (!choice.subtitles.isEmpty())
        options << QStringLiteral("-subtitle_tracks") << choice.subtitles.toLower();
    if (!choice.burnIn.isEmpty())
        options << QStringLiteral("-burn_subtitles") << choice.burnIn.toLower();
    return options.join(QLatin1Char(' '));
}

bool IsLeftOutLine(const QString& line) {
    return line.startsWith(kLeftOutMark);
}

QString LeftOutNote(const QString& source, const QString& output, const QString& line) {
    if (!IsLeftOutLine(line))
        return {};
    const QString format = QFileInfo(output).suffix().toUpper();
    QList<TKindLeftOut> kinds;
    QStringList missing;
    // For "Left out:\taudio=1/2\tone deu\tsubtitles=0/2\tnone eng\tnone fra" this yields audio
    // keeping 1 of 2 with reason one for deu, and subtitles keeping 0 of 2 with reason none for
    // eng and fra; empty pieces between tabs are skipped.
    for (const QString& part : line.mid(kLeftOutMark.size()).split(QLatin1Char('\t'), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        const qsizetype slash = part.indexOf(QLatin1Char('/'));
        // A piece without spaces whose '=' comes before its '/' opens a new kind, such as
        // "audio=1/2"; counts that are not numbers become 0.
        if (eq > 0 && slash > eq && !part.contains(QLatin1Char(' '))) {
            kinds.append(
                {part.left(eq), part.mid(eq + 1, slash - eq - 1).toInt(), part.mid(slash + 1).toInt(), {}});
            continue;
        }
        const QString reason = part.section(QLatin1Char(' '), 0, 0);
        const QString rest = part.section(QLatin1Char(' '), 1);
        // Missing pieces read "missing <kind> <track>"; a kind other than audio or burn is taken
        // as a subtitle.
        if (reason == QLatin1String("missing")) {
            const QString kind = rest.section(QLatin1Char(' '), 0, 0);
            const QString track = rest.section(QLatin1Char(' '), 1);
            missing << FormatStr(Str(kind == QLatin1String("audio")  ? Ids::IDS_NOTE_NoSuchSound
                                     : kind == QLatin1String("burn") ? Ids::IDS_NOTE_NoSuchBurnIn
                                                                     : Ids::IDS_NOTE_NoSuchSubtitle),
                                 {track});
            continue;
        }
        // A reason that comes before any kind piece has no kind to join and is dropped.
        if (kinds.isEmpty())
            continue;
        auto& reasons = kinds.last().reasons;
        // Only a run of the same reason is merged, so the tracks keep the engine's order.
        if (reasons.isEmpty() || reasons.last().first != reason)
            reasons.append({reason, {}});
        reasons.last().second << rest;
    }
    QStringList parts;
    for (const TKindLeftOut& k : std::as_const(kinds)) {
        QStringList why;
        for (const auto& [reason, tracks] : k.reasons)
            why << FormatStr(Str(Ids::IDS_NOTE_LeftOutBecause),
                             {tracks.join(QStringLiteral(", ")), ReasonText(k.kind, reason, format)});
        // A kept count of 0 is written as the None text rather than "0".
        const QString kept = k.kept == 0 ? Str(Ids::IDS_NOTE_None) : QString::number(k.kept);
        parts << FormatStr(
            Str(k.kind == QLatin1String("audio") ? Ids::IDS_NOTE_AudioTracks : Ids::IDS_NOTE_SubtitleTracks),
            {kept, QString::number(k.total), why.join(QStringLiteral("; "))});
    }
    QString text;
    if (!parts.isEmpty())
        text = FormatStr(Str(Ids::IDS_NOTE_Keeps),
                         {parts.join(QLatin1Char(' ') + Str(Ids::IDS_NOTE_And) + QLatin1Char(' '))});
    if (!missing.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("; ")) + missing.join(QStringLiteral("; "));
    // A line that has the mark but no usable piece gives no note.
    if (text.isEmpty())
        return {};
    return FormatStr(Str(Ids::IDS_NOTE_File),
                     {QFileInfo(source).fileName(), QFileInfo(output).fileName(), text});
}
