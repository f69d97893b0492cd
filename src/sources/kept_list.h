#pragma once
// The source list kept on disk beside options.ini: every row with its state (waiting, converting,
// done with its output, failed with its reason) and its media facts, the output a batch of it was
// started with, and whether the program that wrote it ended normally. It lets a list outlive a
// crash, a logout or a power cut: the next start puts it back as it was.
//
// The file is text (UTF-8), one record a line, fields separated by tabs, with "\\", "\t", "\n"
// and "\r" escaped inside fields:
//
//   VaridSourceList<TAB>1
//   ended<TAB>0|1
//   choice<TAB>format index (-1: no batch started)<TAB>profile<TAB>output folder
//   file<TAB>W|C|D|F<TAB>source<TAB>output or reason<TAB>18 media facts (TFileItem's order)
//   ...
//   end<TAB>number of file lines<TAB>MD5 of every byte before this line, in hex
//
// A file that does not read so (damaged, cut off, of another version) is never taken in part.
#include "sources/sourcelist.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

inline constexpr int KeptListVersion = 1;

struct TKeptEntry {
    QString source; // as the list holds it; a name that is not UTF-8 as a file: URL of its bytes
    TRowState state = TRowState::Waiting;
    QString detail; // Done: the output written; Failed: why the file was not converted
    TFileItem item; // the media facts read when the file joined the list
};

// The output a batch of the list was started with, for converting the rest with the same choice.
struct TKeptChoice {
    int formatIndex = -1; // -1: no batch was started
    QString profileName;
    QString outputFolder;
    bool operator==(const TKeptChoice&) const = default;
};

struct TKeptList {
    bool endedNormally = false;
    TKeptChoice choice;
    std::vector<TKeptEntry> entries;
    // The entries not done.
    int NotConverted() const;
};

QByteArray EncodeKeptList(const TKeptList& list);
// Reads a whole kept list; false, with what is wrong in problem (English, for the log), when the
// text is not one: another format or version, cut off, or changed after it was written.
bool DecodeKeptList(const QByteArray& data, TKeptList& list, QString& problem);

// What LoadKeptList found.
struct TKeptListLoad {
    TKeptList list;       // empty when there was none or it could not be read
    QString setAsidePath; // where an unreadable file was moved; empty when none was
    QString problem;      // why it could not be read
};
// Reads the kept list in fileName. A missing file is an empty list; a file that cannot be read
// is moved aside (renamed to fileName + ".unreadable-<date>-<time>", never deleted) so that the
// next save does not replace it, and the returned list is empty.
TKeptListLoad LoadKeptList(const QString& fileName);
// Writes the list as options.ini is written: a new file beside it, synced, then renamed over it.
bool SaveKeptList(const QString& fileName, const TKeptList& list);

// Writes kept lists on a thread of its own, so that encoding, syncing and renaming never hold
// up the thread that runs the batch. Only the newest list handed over is written; one that is
// replaced before its turn is skipped.
class TKeptListWriter {
  public:
    explicit TKeptListWriter(QString fileName);
    // Writes what is still pending, then ends the thread.
    ~TKeptListWriter();
    TKeptListWriter(const TKeptListWriter&) = delete;
    TKeptListWriter& operator=(const TKeptListWriter&) = delete;

    const QString& FileName() const { return m_fileName; }
    // Hands over a list to write (replacing one not yet written).
    void Submit(TKeptList list);
    // Waits until every list handed over is written; whether the last write succeeded.
    bool Flush();
    // How many lists were written so far.
    int Written() const;
    // How long the last write took (encoding, writing, syncing, renaming), in ms.
    double LastWriteMs() const;

  private:
    void run();

    const QString m_fileName;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::optional<TKeptList> m_pending;
    bool m_writing = false;
    bool m_stop = false;
    bool m_lastOk = true;
    int m_written = 0;
    double m_lastWriteMs = 0;
    std::thread m_thread;
};
