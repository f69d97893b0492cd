#include "sources/list_keeper.h"

#include "app/byte_names.h"

#include <QSet>
#include <QUrl>

#include <algorithm>

namespace {

// A caption as the kept list holds it: an alias (a name that is not UTF-8) goes by a file: URL
// of the real bytes, since the alias itself goes when this program ends.
QString keptSource(const QString& caption) {
    return ByteNames().RealName(caption).isEmpty() ? caption : ByteNames().Portable(caption);
}

QString captionOf(const QString& source) {
    return source.startsWith(QLatin1String("file:")) ? LocalPathOfUrl(QUrl(source)) : source;
}

} // namespace

TListKeeper::TListKeeper(TSourceList& list, const QString& fileName, QObject* parent)
    : QObject(parent), m_list(list), m_writer(std::make_unique<TKeptListWriter>(fileName)) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TListKeeper::submit);
    connect(&m_list, &TSourceList::rowsChanged, this, &TListKeeper::saveSoon);
}

TListKeeper::~TListKeeper() {
    if (m_timer.isActive())
        submit();
    m_writer->Flush();
}

TKeptListLoad TListKeeper::Load() const {
    return LoadKeptList(m_writer->FileName());
}

QStringList TListKeeper::Restore(const TKeptList& kept) {
    QSet<QString> listed;
    for (int row = 0; row < m_list.Count(); ++row)
        listed.insert(m_list.Caption(row));
    std::vector<TSourceRow> rows;
    rows.reserve(kept.entries.size());
    QStringList captions;
    for (const TKeptEntry& entry : kept.entries) {
        TSourceRow row;
        row.Caption = captionOf(entry.source);
        if (row.Caption.isEmpty() || listed.contains(row.Caption))
            continue;
        listed.insert(row.Caption);
        row.Item = entry.item;
        // The facts belong to the path the row has now (a new alias for a name that is not UTF-8).
        const TFileItem named = NewFileItem(row.Caption);
        row.Item.FileName = named.FileName;
        row.Item.FilePath = named.FilePath;
        switch (entry.state) {
        case TRowState::Done:
            row.State = TRowState::Done;
            row.Detail = entry.detail;
            row.ImageIndex = 2;
            break;
        case TRowState::Failed:
            row.State = TRowState::Failed;
            row.Detail = entry.detail;
            row.ImageIndex = 1;
            break;
        case TRowState::Waiting:
        case TRowState::Converting:
            // Cut off by the interruption: converted again from its start.
            break;
        }
        captions << row.Caption;
        rows.push_back(std::move(row));
    }
    if (kept.choice.formatIndex >= 0)
        m_choice = kept.choice;
    m_list.AppendRows(std::move(rows));
    return captions;
}

void TListKeeper::BatchStarting(const TKeptChoice& choice) {
    m_choice = choice;
    m_done.clear();
    m_batchItems.clear();
    for (int row = 0; row < m_list.Count(); ++row)
        m_batchItems.insert(m_list.Caption(row), m_list.Row(row).Item);
    saveSoon();
}

void TListKeeper::FileStarted(const QString& source) {
    m_list.SetRowState(source, TRowState::Converting);
}

void TListKeeper::FileBooked(const QString& source, bool converted, const QString& output,
                             const QString& reason) {
    if (!converted) {
        m_list.SetRowState(source, TRowState::Failed, reason);
        return;
    }
    // The row has left the list: the keeper keeps it until the batch ends.
    TKeptEntry entry;
    entry.source = source;
    entry.state = TRowState::Done;
    entry.detail = output;
    entry.item = m_batchItems.value(source, NewFileItem(source));
    m_done.push_back(std::move(entry));
    saveSoon();
}

void TListKeeper::BatchEnded() {
    m_done.clear();
    m_batchItems.clear();
    // A file cut off by a stop waits again.
    for (int row = 0; row < m_list.Count(); ++row)
        if (m_list.Row(row).State == TRowState::Converting)
            m_list.SetRowState(m_list.Caption(row), TRowState::Waiting);
    saveSoon();
}

TKeptList TListKeeper::Snapshot() const {
    TKeptList kept;
    kept.endedNormally = m_ended;
    kept.choice = m_choice;
    kept.entries.reserve(m_done.size() + size_t(m_list.Count()));
    for (const TKeptEntry& done : m_done) {
        kept.entries.push_back(done);
        kept.entries.back().source = keptSource(done.source);
    }
    for (int index = 0; index < m_list.Count(); ++index) {
        const TSourceRow& row = m_list.Row(index);
        kept.entries.push_back(TKeptEntry{keptSource(row.Caption), row.State, row.Detail, row.Item});
    }
    return kept;
}

void TListKeeper::saveSoon() {
    if (m_timer.isActive())
        return;
    // The first change after a quiet while is written at once (at the next turn of the event loop,
    // with whatever else changes meanwhile); later ones wait for the interval.
    const int interval = Interval();
    const qint64 since = m_lastSave.isValid() ? m_lastSave.elapsed() : interval;
    m_timer.start(int(std::clamp<qint64>(interval - since, 0, interval)));
}

int TListKeeper::Interval() const {
    const double ms = std::max({double(SaveInterval), m_snapshotMs * 100, m_writer->LastWriteMs() * 10});
    return int(std::min(ms, 10000.0));
}

void TListKeeper::submit() {
    m_timer.stop();
    m_lastSave.start();
    QElapsedTimer timer;
    timer.start();
    TKeptList kept = Snapshot();
    m_snapshotMs = double(timer.nsecsElapsed()) / 1e6;
    m_writer->Submit(std::move(kept));
    emit saving();
}

bool TListKeeper::SaveNow() {
    submit();
    return m_writer->Flush();
}

bool TListKeeper::EndNormally() {
    // Whatever is written after this says so too.
    m_ended = true;
    return SaveNow();
}
