#pragma once
// Keeps the window's source list on disk as it changes (rows added, removed, moved, cleared, and
// each file's state in a batch), so that after an interruption the next start puts it back.
//
// Saves are coalesced: the first change after a quiet while is written at the next turn of the
// event loop, later ones at most every SaveInterval, whatever the list's length. The list is
// copied on this thread (the rows share their texts) and encoded and written on the writer's. A
// list so long that copying it would take more than about 1% of this thread's time, or writing it
// more than a tenth of the writer's, is saved less often in proportion (see Interval).
// Converted files leave the list during a batch; the keeper keeps them, marked done with their
// output, until the batch ends, so that a list put back after a crash shows what was done.
#include "sources/kept_list.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <memory>

class TListKeeper : public QObject {
    Q_OBJECT
  public:
    static constexpr int SaveInterval = 500; // ms

    TListKeeper(TSourceList& list, const QString& fileName, QObject* parent = nullptr);
    // Writes what is pending (not as a normal end).
    ~TListKeeper() override;

    // Reads the kept list (an unreadable one is set aside; see LoadKeptList).
    TKeptListLoad Load() const;
    // Appends the kept entries to the list as rows, without reading the files again: done ones
    // carry the done mark and their output, failed ones the error mark and their reason; a file
    // that was converting waits again. Returns the captions of the rows put back.
    QStringList Restore(const TKeptList& kept);

    // A batch of the list starts with this choice; its files start and are booked; it ends.
    void BatchStarting(const TKeptChoice& choice);
    void FileStarted(const QString& source);
    void FileBooked(const QString& source, bool converted, const QString& output, const QString& reason);
    void BatchEnded();
    // The choice kept with the list (of its last batch, or of the list put back).
    const TKeptChoice& Choice() const { return m_choice; }

    // The program ends normally: the list is written at once, marked so.
    bool EndNormally();
    // Writes the list now and waits until it is on disk.
    bool SaveNow();
    // Writes the list soon (see above).
    void SaveSoon() { saveSoon(); }
    // The list as it would be written now.
    TKeptList Snapshot() const;
    // The least time between two saves now: SaveInterval, or longer for a list whose saves cost
    // more (at most 10 s).
    int Interval() const;
    const QString& FileName() const { return m_writer->FileName(); }

  signals:
    // A save was handed to the writer.
    void saving();

  private:
    void saveSoon();
    void submit();

    TSourceList& m_list;
    std::unique_ptr<TKeptListWriter> m_writer;
    QTimer m_timer;
    QElapsedTimer m_lastSave;
    double m_snapshotMs = 0; // what the last copy of the list took
    TKeptChoice m_choice;
    bool m_ended = false;                   // the program ends normally
    QHash<QString, TFileItem> m_batchItems; // the media facts of the batch's rows, by caption
    std::vector<TKeptEntry> m_done;         // converted in the running batch, in booking order
};
