/*
 * Turns a kept source list into tab-separated text and back, reads it from disk and writes it from
 * a thread of its own. EncodeKeptList writes the header, the ended and choice lines and one file
 * line per entry, then an end line holding the entry count and an MD5 of every byte before it.
 * DecodeKeptList checks the magic, the version, the end line, the digest and the count before it
 * accepts a single record. LoadKeptList renames a file it cannot read out of the way.
 * TKeptListWriter shares one pending list, guarded by a mutex, between Submit, Flush and its run
 * loop.
 */
#include "sources/kept_list.h"

#include "app/safe_write.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace {

constexpr char kMagic[] = "VaridSourceList";
// Must equal the number of pointers factsOf returns, since DecodeKeptList expects exactly 4 +
// kFacts fields on a file line.
constexpr int kFacts = 18;

// The media facts in the order they are written.
std::array<QString*, kFacts> factsOf(TFileItem& i) {
    // The pointers point into i, so one order serves both writing and reading; they are valid only
    // while i lives.
    return {&i.FileName,    &i.FilePath,   &i.CompleteName, &i.FileSize,     &i.Format,   &i.PlayTime,
            &i.AudioCount,  &i.VideoCount, &i.VideoCodec,   &i.Width,        &i.Height,   &i.VideoBitrate,
            &i.AspectRatio, &i.FrameRate,  &i.AudioCodec,   &i.AudioBitrate, &i.Channels, &i.SamplingRate};
}

// The single letter written as the second field of a file line; decoding maps it back through the
// same table.
constexpr std::array<std::pair<TRowState, char>, 4> kStates = {{
    {TRowState::Waiting, 'W'},
    {TRowState::Converting, 'C'},
    {TRowState::Done, 'D'},
    {TRowState::Failed, 'F'},
}};

// Works on UTF-8 bytes; every byte of a multibyte sequence is 0x80 or above, so only real
// backslashes, tabs and line breaks are replaced. An escaped field never holds a tab or newline,
// which lets the decoder split on them.
void appendEscaped(QByteArray& out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

// The reverse of appendEscaped; a lone backslash at the end or an unknown escape such as
// backslash-x fails, which the decoder reports as damage.
bool unescape(QByteArrayView field, QString& text) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == field.size())
            return false;
        switch (field[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return false;
        }
    }
    text = QString::fromUtf8(out);
    return true;
}

// Hex MD5, compared as text with the third field of the end line.
QByteArray digestOf(QByteArrayView bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

bool toInt(QByteArrayView text, int& value) {
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

} // namespace

// Counts Waiting, Converting and Failed entries alike.
int TKeptList::NotConverted() const {
    return int(std::count_if(entries.cbegin(), entries.cend(),
                             [](const TKeptEntry& e) { return e.state != TRowState::Done; }));
}

QByteArray EncodeKeptList(const TKeptList& list) {
    QByteArray out;
    out.reserve(qsizetype(list.entries.size()) * 256 + 256);
    out += kMagic;
    // With a version of 1 this writes the magic, a tab, "1" and a newline.
    out += '\t' + QByteArray::number(KeptListVersion) + '\n';
    out += QByteArray("ended\t") + (list.endedNormally ? '1' : '0') + '\n';
    out += "choice\t" + QByteArray::number(list.choice.formatIndex) + '\t';
    appendEscaped(out, list.choice.profileName);
    out += '\t';
    appendEscaped(out, list.choice.outputFolder);
    out += '\n';
    for (const TKeptEntry& entry : list.entries) {
        out += "file\t";
        out += std::find_if(kStates.begin(), kStates.end(), [&](const auto& s) {
                   return s.first == entry.state;
               })->second;
        out += '\t';
        appendEscaped(out, entry.source);
        out += '\t';
        appendEscaped(out, entry.detail);
        // A copy, because factsOf needs a non-const item.
        TFileItem item = entry.item;
        for (const QString* fact : factsOf(item)) {
            out += '\t';
            appendEscaped(out, *fact);
        }
        out += '\n';
    }
    // Covers the header, ended, choice and every file line, so any change to them breaks the
    // match.
    const QByteArray digest = digestOf(out);
    out += "end\t" + QByteArray::number(qulonglong(list.entries.size())) + '\t' + digest + '\n';
    return out;
}

bool DecodeKeptList(const QByteArray& data, TKeptList& list, QString& problem) {
    list = TKeptList();
    const auto fail = [&](const char* what) {
        problem = QString::fromLatin1(what);
        list = TKeptList();
        return false;
    };
    const qsizetype firstBreak = data.indexOf('\n');
    if (firstBreak < 0 || !data.startsWith(QByteArray(kMagic) + '\t'))
        return fail(data.isEmpty() ? "the file is empty" : "not a source list");
    int version = 0;
    // sizeof(kMagic) counts the terminating null, so it is the offset just past the tab: 15
    // letters plus the tab puts the version text at index 16.
    if (!toInt(QByteArrayView(data).sliced(sizeof(kMagic), firstBreak - qsizetype(sizeof(kMagic))), version))
        return fail("not a source list");
    if (version != KeptListVersion) {
        problem =
            QStringLiteral("a source list of version %1, which this program does not know").arg(version);
        list = TKeptList();
        return false;
    }
    // The last line is the end mark: without it the file was cut off.
    if (!data.endsWith('\n'))
        return fail("the file is cut off");
    // Searching from size - 2 skips the final newline, so this finds the start of the last line.
    const qsizetype endStart = data.lastIndexOf('\n', data.size() - 2) + 1;
    const QList<QByteArray> endFields = data.sliced(endStart, data.size() - endStart - 1).split('\t');
    if (endFields.size() != 3 || endFields[0] != "end")
        return fail("the file is cut off");
    // Checked before any line is parsed, so a changed file is rejected before anything is taken
    // from it.
    if (digestOf(QByteArrayView(data).first(endStart)) != endFields[2])
        return fail("the file was changed or damaged after it was written");
    int count = 0;
    if (!toInt(endFields[1], count) || count < 0)
        return fail("the file is damaged");

    bool sawEnded = false, sawChoice = false;
    list.entries.reserve(size_t(count));
    qsizetype pos = firstBreak + 1;
    // Every line up to endStart ends with a newline, so next is never -1 here.
    while (pos < endStart) {
        const qsizetype next = data.indexOf('\n', pos);
        // A line with no tab yields one field, so fields[0] always exists.
        const QList<QByteArrayView> fields = [&] {
            QList<QByteArrayView> parts;
            const QByteArrayView line = QByteArrayView(data).sliced(pos, next - pos);
            qsizetype from = 0;
            for (qsizetype tab = line.indexOf('\t'); tab >= 0; tab = line.indexOf('\t', from)) {
                parts << line.sliced(from, tab - from);
                from = tab + 1;
            }
            parts << line.sliced(from);
            return parts;
        }();
        pos = next + 1;
        // A repeated ended or choice line is accepted, and its last value wins.
        if (fields[0] == "ended" && fields.size() == 2 && (fields[1] == "0" || fields[1] == "1")) {
            list.endedNormally = fields[1] == "1";
            sawEnded = true;
        } else if (fields[0] == "choice" && fields.size() == 4) {
            if (!toInt(fields[1], list.choice.formatIndex) || !unescape(fields[2], list.choice.profileName) ||
                !unescape(fields[3], list.choice.outputFolder))
                return fail("the file is damaged");
            sawChoice = true;
        } else if (fields[0] == "file" && fields.size() == 4 + kFacts && fields[1].size() == 1) {
            TKeptEntry entry;
            const auto state = std::find_if(kStates.begin(), kStates.end(),
                                            [&](const auto& s) { return s.second == fields[1][0]; });
            // A file line with an empty source is treated as damage.
            if (state == kStates.end() || !unescape(fields[2], entry.source) || entry.source.isEmpty() ||
                !unescape(fields[3], entry.detail))
                return fail("the file is damaged");
            entry.state = state->first;
            int i = 4;
            for (QString* fact : factsOf(entry.item))
                if (!unescape(fields[i++], *fact))
                    return fail("the file is damaged");
            list.entries.push_back(std::move(entry));
        } else {
            return fail("the file is damaged");
        }
    }
    if (!sawEnded || !sawChoice || int(list.entries.size()) != count)
        return fail("the file is damaged");
    return true;
}

TKeptListLoad LoadKeptList(const QString& fileName) {
    TKeptListLoad load;
    QFile file(fileName);
    // A missing file is no error: the list is empty, and problem and setAsidePath are left empty.
    if (!file.exists())
        return load;
    QByteArray data;
    if (file.open(QIODevice::ReadOnly))
        data = file.readAll();
    // A failed open leaves data empty and sets file.error, so it falls through to the set-aside
    // path.
    if (file.error() == QFileDevice::NoError && DecodeKeptList(data, load.list, load.problem))
        return load;
    // A read error replaces whatever problem the decoding gave.
    if (file.error() != QFileDevice::NoError)
        load.problem = file.errorString();
    file.close();
    // Kept for whoever wants to look: renamed, under a name no later start reads or replaces.
    const QString stem = fileName + QStringLiteral(".unreadable-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString aside = stem;
    // QFileInfo::exists follows links, so a dangling link would look free; the isSymLink check
    // catches it. A taken name gets "-2", then "-3", and so on.
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = stem + QLatin1Char('-') + QString::number(n);
    // When the rename fails, setAsidePath stays empty, yet the returned list is still empty.
    if (QFile::rename(fileName, aside))
        load.setAsidePath = aside;
    load.list = TKeptList();
    return load;
}

bool SaveKeptList(const QString& fileName, const TKeptList& list) {
    return ReplaceFileContents(fileName, EncodeKeptList(list));
}

TKeptListWriter::TKeptListWriter(QString fileName)
    : m_fileName(std::move(fileName)), m_thread([this] { run(); }) {}

// run() writes a list still pending before it obeys m_stop, so this join waits for that last
// write.
TKeptListWriter::~TKeptListWriter() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void TKeptListWriter::Submit(TKeptList list) {
    {
        const std::lock_guard lock(m_mutex);
        // An older list not yet taken by run() is dropped here.
        m_pending = std::move(list);
    }
    m_wake.notify_all();
}

bool TKeptListWriter::Flush() {
    std::unique_lock lock(m_mutex);
    // Returns true when nothing was ever written, since m_lastOk starts true.
    m_idle.wait(lock, [this] { return !m_pending && !m_writing; });
    return m_lastOk;
}

int TKeptListWriter::Written() const {
    const std::lock_guard lock(m_mutex);
    return m_written;
}

double TKeptListWriter::LastWriteMs() const {
    const std::lock_guard lock(m_mutex);
    return m_lastWriteMs;
}

void TKeptListWriter::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_pending || m_stop; });
        if (!m_pending)
            return; // stopped with nothing left to write
        TKeptList list = std::move(*m_pending);
        m_pending.reset();
        m_writing = true;
        // Saving runs unlocked, so Submit does not wait for the disk; a list submitted meanwhile
        // is taken on the next turn.
        lock.unlock();
        QElapsedTimer timer;
        timer.start();
        const bool ok = SaveKeptList(m_fileName, list);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        lock.lock();
        m_lastWriteMs = ms;
        m_writing = false;
        m_lastOk = ok;
        ++m_written;
        // Flush is woken only when no newer list arrived during the write; otherwise the loop
        // writes that one first.
        if (!m_pending)
            m_idle.notify_all();
    }
}
