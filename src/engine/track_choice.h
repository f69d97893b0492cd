#pragma once
// The user's choice of a file's tracks (which sounds and subtitles the output keeps, which subtitle
// is drawn into the picture) and what the engine tells of the tracks an output leaves out.
#include <QString>
#include <QStringList>

struct TTrackChoice {
    QString audio;     // "all", "first" or a list of languages and track numbers; empty: no choice
    QString subtitles; // "all", "none" or a list; empty: no choice
    QString burnIn;    // one language or track number; empty: none
    bool IsEmpty() const { return audio.isEmpty() && subtitles.isEmpty() && burnIn.isEmpty(); }
};

// Whether text is one of words or a comma-separated list of ISO 639 language codes (two or three
// letters) and track numbers from 1; single: exactly one language or number.
bool IsTrackChoice(const QString& text, const QStringList& words, bool single = false);

// The engine options that carry a choice, written after the profile's options; empty without one.
QString EngineTrackOptions(const TTrackChoice& choice);

// The note of a converted file from the engine's "Left out:" line, in the user's language:
// "Note: film.mkv -> film.mp3 keeps 1 of 2 audio tracks (deu "Surround" left out: MP3 holds one
// sound) and none of 2 subtitle tracks (eng, fra left out: MP3 holds no subtitles)". Empty when
// the line tells nothing.
QString LeftOutNote(const QString& source, const QString& output, const QString& line);

// Whether a line of the engine's output is its "Left out:" line.
bool IsLeftOutLine(const QString& line);
