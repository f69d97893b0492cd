/*
 * Keeps the ordered list of source rows, adds files to it after checks and a probe, tracks the
 * selection and the focused row, and runs the checks that come before a conversion. AddSourceFiles
 * works out which paths are new and hands them to a TParallelProbe. It then takes the outcomes in
 * the order given and passes each to appendProbed, which adds the row or shows the format message.
 * Every change to the rows ends in RowsChanged, and every selection change emits selectionChanged.
 * m_current is shifted whenever rows move or are removed, so it keeps pointing at the same row.
 */
#include "sources/sourcelist.h"

#include "app/byte_names.h"
#include "app/dialogs.h"
#include "app/utils.h"
#include "lang/multilanguages.h"
#include "lang/strings.h"
#include "media/probe.h"
#include "sources/parallel_probe.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace {

// Two paths name the same file: equal text, equal once "." and ".." are resolved, or, when both
// exist, the same file after links are followed.
bool SameFile(const QString& a, const QString& b) {
    // cleanPath works on the text alone, without touching the disk: "/a/./b" and "/a/x/../b" both
    // equal "/a/b", even when none of them exists.
    if (a == b || QDir::cleanPath(a) == QDir::cleanPath(b))
        return true;
    const QFileInfo fa(a), fb(b);
    // canonicalFilePath is empty for a missing file, so both paths must exist; otherwise two
    // missing paths would match on their empty results.
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

void ShowError(const QString& text) {
    Dialogs().MessageBox(text, Str(Ids::IDS_MESSAGEBOX_DifferTitle), TMsgDlgType::mtInformation,
                         static_cast<TMsgDlgButtons>(TMsgDlgBtn::mbOK));
}

// The paths with each name that is not UTF-8 (given in its decoded form) replaced by its alias; a
// name that cannot be matched to exactly one file is named in a message and left as given.
QStringList ReachableNames(const QStringList& paths) {
    QStringList reachable;
    for (const QString& path : paths) {
        // Each input gives exactly one entry, so the result lines up with paths index by index.
        const TResolvedName name = ByteNames().Resolve(path);
        if (name.match == TNameMatch::NotFound || name.match == TNameMatch::Ambiguous) {
            const Ids text = name.match == TNameMatch::NotFound ? Ids::IDS_MESSAGEBOX_UnreadableNameNotFound
                                                                : Ids::IDS_MESSAGEBOX_UnreadableNameAmbiguous;
            Dialogs().MessageBox(FormatStr(Str(text), {path}), Str(Ids::IDS_MESSAGEBOX_Error),
                                 TMsgDlgType::mtWarning, static_cast<TMsgDlgButtons>(TMsgDlgBtn::mbOK));
        }
        // name.path is appended even after a warning.
        reachable << name.path;
    }
    return reachable;
}

} // namespace

// 0 and 1 have their own texts; 5 gives the formatted text with "5" put in.
QString SummaryText(int count) {
    if (count == 0)
        return Str(Ids::IDS_MAIN_LABEL_SummaryNoFile);
    if (count == 1)
        return Str(Ids::IDS_MAIN_LABEL_SummaryOneFile);
    return FormatStr(Str(Ids::IDS_MAIN_LABEL_SummaryFile), {QString::number(count)});
}

TSourceList::TSourceList(QObject* parent) : QObject(parent) {}

void TSourceList::SetInputFilters(const QStringList& filters) {
    // Once this is called, AcceptedFilters returns this list; nothing in this file sets
    // m_ownFilters back to false.
    m_inputFilters = filters;
    m_ownFilters = true;
}

const QStringList& TSourceList::AcceptedFilters() const {
    return m_ownFilters ? m_inputFilters : InputFilters;
}

// A linear scan with an exact, case-sensitive text comparison; the first match wins.
int TSourceList::IndexOf(const QString& path) const {
    const auto it = std::find_if(m_rows.begin(), m_rows.end(),
                                 [&](const TSourceRow& row) { return row.Caption == path; });
    return it == m_rows.end() ? -1 : static_cast<int>(it - m_rows.begin());
}

QStringList TSourceList::Captions() const {
    QStringList captions;
    for (const TSourceRow& row : m_rows)
        captions << row.Caption;
    return captions;
}

qint64 TSourceList::TotalBytes() const {
    qint64 total = 0;
    for (const TSourceRow& row : m_rows)
        total += FileSizeBytes(row.Item);
    return total;
}

// The checks run from cheapest to dearest, and the file is opened by the probe only after it is
// known to be a regular file with an accepted extension.
TAddResult TSourceList::AddSourceFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return TAddResult::NotFound;
    if (!info.isFile())
        return TAddResult::NotRegularFile;
    if (!IsAcceptedExtension(ExtractFileExt(path), AcceptedFilters()))
        return TAddResult::NotAccepted;
    // Letter case counts: /a/A.AVI after /a/a.avi is another file.
    if (IndexOf(path) >= 0)
        return TAddResult::Duplicate;
    // IsDescribed decides between Added and NotMedia.
    TFileItem item = ProbeFileItem(path);
    return appendProbed(path,
                        {IsDescribed(item) ? TAddResult::Added : TAddResult::NotMedia, std::move(item)});
}

TAddResult TSourceList::appendProbed(const QString& path, TProbeOutcome outcome) {
    // Only NotMedia shows a message; the other refusals return silently.
    if (outcome.result == TAddResult::NotMedia) {
        Dialogs().MessageBox(FormatStr(Str(Ids::IDS_MESSAGEBOX_FormatError), {path}),
                             Str(Ids::IDS_MESSAGEBOX_Error), TMsgDlgType::mtInformation,
                             static_cast<TMsgDlgButtons>(TMsgDlgBtn::mbOK));
    }
    if (outcome.result != TAddResult::Added)
        return outcome.result;
    TSourceRow row;
    // The caption comes from the probed item's FullPath, not from the path argument, and later
    // IndexOf lookups compare against it.
    row.Caption = outcome.item.FullPath();
    row.Item = std::move(outcome.item);
    m_rows.push_back(std::move(row));
    // Called once per appended row, so the summary updates after each file.
    RowsChanged(true);
    return TAddResult::Added;
}

QList<TAddResult> TSourceList::AddSourceFiles(const QStringList& paths) {
    // Each path is probed once, by child processes for a long list, ahead of the loop below; a
    // path already in the list or given earlier in paths is not probed again.
    const qsizetype count = paths.size();
    // A value of -1 marks a path already in the rows; any other value is the index of the path's
    // first occurrence in paths. Example: with "/x" listed and paths ["/a","/x","/a"], wanted
    // becomes [true,false,false] and firstIndex becomes {"/x":-1,"/a":0}.
    QHash<QString, int> firstIndex;
    for (const TSourceRow& row : m_rows)
        firstIndex.insert(row.Caption, -1);
    std::vector<bool> wanted(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const bool first = !firstIndex.contains(paths[i]);
        if (first)
            firstIndex.insert(paths[i], i);
        wanted[static_cast<size_t>(i)] = first;
    }
    // The probe is built only once wanted is complete, because it may start probing at once.
    TParallelProbe probe(paths, wanted, AcceptedFilters(), Str(Ids::IDS_None), m_probeProgram);

    // The rows are appended here, in the order given; a window keeps painting between files.
    QList<TAddResult> results;
    for (int i = 0; i < count; ++i) {
        // A connected handler may run pending events here, and those events may change the rows.
        emit addingFile(paths[i], i, static_cast<int>(count));
        if (wanted[static_cast<size_t>(i)]) {
            // Take is called with increasing i, each index at most once, as TParallelProbe
            // requires.
            TProbeOutcome outcome = probe.Take(i);
            // Rows may have changed while events ran: a path added meanwhile is a duplicate.
            if (outcome.result == TAddResult::Added && IndexOf(paths[i]) >= 0)
                outcome.result = TAddResult::Duplicate;
            results << appendProbed(paths[i], std::move(outcome));
        } else {
            // Given before (or already listed): a duplicate when it was added, else the same
            // answer as its first time.
            const int first = firstIndex.value(paths[i]);
            // results.at(first) is valid because first < i and results already holds i entries.
            // Example: at i=2 with "/a" (first=0), a row for "/a" gives Duplicate; if index 0 was
            // NotMedia, appendProbed repeats that message and answer.
            results << (IndexOf(paths[i]) >= 0 || first < 0
                            ? TAddResult::Duplicate
                            : appendProbed(paths[i], {results.at(first), {}}));
        }
    }
    return results;
}

QList<TAddResult> TSourceList::AddAndSelect(const QStringList& paths, bool clearFirst) {
    // The busy cursor lasts for the whole call, probing included.
    const TBusyScope busy;
    if (clearFirst)
        Clear();
    // Name warnings all appear before any file is probed.
    const QList<TAddResult> results = AddSourceFiles(ReachableNames(paths));
    // Count() is past the end, so SelectSourceRow clamps it to the last row; an empty list selects
    // nothing.
    SelectSourceRow(Count());
    return results;
}

bool TSourceList::RemoveSourceRow(const QString& path) {
    const int index = IndexOf(path);
    if (index < 0)
        return false;
    // Read before the erase, which destroys the row.
    const bool wasSelected = m_rows[static_cast<size_t>(index)].Selected;
    m_rows.erase(m_rows.begin() + index);
    // A removed focused row leaves no focus; rows after it move up one place.
    if (m_current == index)
        m_current = -1;
    else if (m_current > index)
        --m_current;
    RowsChanged(true);
    if (wasSelected)
        emit selectionChanged();
    return true;
}

bool TSourceList::MoveSourceRowToEnd(const QString& path) {
    const int index = IndexOf(path);
    if (index < 0)
        return false;
    // Count() as insertBefore means after the last row.
    MoveRow(index, Count());
    return true;
}

void TSourceList::MoveRow(int from, int insertBefore) {
    if (from < 0 || from >= Count() || insertBefore < 0 || insertBefore > Count())
        return;
    // insertBefore is counted before the move. Example: from=1, insertBefore=4 gives to=3; from=3,
    // insertBefore=1 gives to=1. insertBefore equal to from or from+1 leaves the row where it is.
    const int to = insertBefore > from ? insertBefore - 1 : insertBefore;
    if (to == from)
        return;
    const auto first = m_rows.begin();
    // Example: from=1, to=3 rotates rows 1..3 so that the old row 1 ends at 3 and rows 2 and 3
    // each move up one place.
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    // The focus follows the moved row; rows between shift by one.
    if (m_current == from)
        m_current = to;
    else if (from < to && m_current > from && m_current <= to)
        --m_current;
    else if (to < from && m_current >= to && m_current < from)
        ++m_current;
    RowsChanged(false);
    // Emitted although the Selected flags moved with their rows, because the selected indexes have
    // changed.
    emit selectionChanged();
}

void TSourceList::MoveSourceRow(TMoveDirection direction) {
    const QList<int> selected = SelectedRows();
    if (selected.isEmpty())
        return;
    const int index = selected.first();
    if (direction == TMoveDirection::Up) {
        if (index == 0)
            return;
        MoveRow(index, index - 1);
        SetCurrent(index - 1);
    } else {
        if (index == Count() - 1)
            return;
        // Because insertBefore is counted before the move, one place down needs index+2: from=2,
        // insertBefore=4 gives to=3.
        MoveRow(index, index + 2);
        SetCurrent(index + 1);
    }
}

void TSourceList::SelectSourceRow(int index) {
    if (m_rows.empty())
        return;
    for (TSourceRow& row : m_rows)
        row.Selected = false;
    // An index past the end selects the last row; a negative one selects row 0.
    const int target = std::clamp(index, 0, Count() - 1);
    m_rows[static_cast<size_t>(target)].Selected = true;
    emit selectionChanged();
    SetCurrent(target);
}

void TSourceList::SetSelected(int index, bool selected) {
    // Nothing is emitted when the state is already as asked.
    if (index < 0 || index >= Count() || m_rows[static_cast<size_t>(index)].Selected == selected)
        return;
    m_rows[static_cast<size_t>(index)].Selected = selected;
    emit selectionChanged();
}

void TSourceList::SelectAll() {
    for (TSourceRow& row : m_rows)
        row.Selected = true;
    emit selectionChanged();
}

QList<int> TSourceList::SelectedRows() const {
    QList<int> rows;
    for (int i = 0; i < Count(); ++i) {
        if (m_rows[static_cast<size_t>(i)].Selected)
            rows << i;
    }
    return rows;
}

const TFileItem* TSourceList::SelectedItem() const {
    const auto it =
        std::find_if(m_rows.begin(), m_rows.end(), [](const TSourceRow& r) { return r.Selected; });
    return it == m_rows.end() ? nullptr : &it->Item;
}

void TSourceList::DeleteSelectedRows() {
    const QList<int> selected = SelectedRows();
    if (selected.isEmpty())
        return;
    // selected.first() is then the index of the row that slid into the first freed place. Example:
    // with rows 0..4 and rows 3 and 4 selected, 3 rows are left and SelectSourceRow(3) clamps to
    // row 2.
    std::erase_if(m_rows, [](const TSourceRow& row) { return row.Selected; });
    m_current = -1;
    RowsChanged(true);
    if (m_rows.empty())
        emit selectionChanged();
    else
        SelectSourceRow(selected.first());
}

void TSourceList::Clear() {
    // Checked before clearing, because afterwards no row is selected.
    const bool hadSelection = SelectedItem() != nullptr;
    m_rows.clear();
    m_current = -1;
    RowsChanged(true);
    if (hadSelection)
        emit selectionChanged();
}

void TSourceList::AppendRows(std::vector<TSourceRow> rows) {
    if (rows.empty())
        return;
    m_rows.reserve(m_rows.size() + rows.size());
    for (TSourceRow& row : rows) {
        // Restored rows come back unselected; their State, Detail and ImageIndex are kept.
        row.Selected = false;
        m_rows.push_back(std::move(row));
    }
    RowsChanged(true);
}

int TSourceList::RemoveRowsWhere(const std::function<bool(const TSourceRow&)>& remove) {
    const bool hadSelection = SelectedItem() != nullptr;
    // When nothing matched, no signal is emitted and m_current is left as it was.
    const auto removed = std::erase_if(m_rows, remove);
    if (removed == 0)
        return 0;
    m_current = -1;
    RowsChanged(true);
    if (hadSelection)
        emit selectionChanged();
    return int(removed);
}

bool TSourceList::SetRowState(const QString& path, TRowState state, const QString& detail) {
    const int index = IndexOf(path);
    if (index < 0)
        return false;
    TSourceRow& row = m_rows[static_cast<size_t>(index)];
    // A state and detail that are already set return true without a change signal.
    if (row.State == state && row.Detail == detail)
        return true;
    row.State = state;
    row.Detail = detail;
    RowsChanged(false);
    return true;
}

void TSourceList::SetImageIndex(int index, int image) {
    if (index < 0 || index >= Count() || m_rows[static_cast<size_t>(index)].ImageIndex == image)
        return;
    m_rows[static_cast<size_t>(index)].ImageIndex = image;
    RowsChanged(false);
}

void TSourceList::SetAllImageIndexes(int image) {
    for (TSourceRow& row : m_rows)
        row.ImageIndex = image;
    // Emits even on an empty list or when no image changed.
    RowsChanged(false);
}

bool TSourceList::CheckInputOutputDiffer(const TOutputPathFn& outputPath) {
    for (const TSourceRow& row : m_rows) {
        const QString output = outputPath(row.Caption);
        // Stops at the first row whose output is the same file as its source.
        if (SameFile(output, row.Caption)) {
            ShowError(FormatStr(Str(Ids::IDS_MESSAGE_MustBeDiffer), {output}));
            return false;
        }
    }
    return true;
}

bool TSourceList::CheckOutputsDistinct(const TOutputPathFn& outputPath) {
    QHash<QString, QString> sourceOf; // cleaned output path -> the first source converted to it
    for (const TSourceRow& row : m_rows) {
        const QString output = outputPath(row.Caption);
        // Only the text is cleaned, so "/o/./a.mkv" and "/o/a.mkv" collide; links are not followed
        // here.
        const QString key = QDir::cleanPath(output);
        const auto earlier = sourceOf.constFind(key);
        if (earlier != sourceOf.constEnd()) {
            ShowError(FormatStr(Str(Ids::IDS_MESSAGE_SameOutput), {output, *earlier, row.Caption}));
            return false;
        }
        sourceOf.insert(key, row.Caption);
    }
    return true;
}

bool TSourceList::ConfirmOverwrite(const TOutputPathFn& outputPath) {
    // The captions are in the same order as the buttons below; mid(0, 3) drops Yes to all for the
    // second question.
    const QStringList captions = {Str(Ids::IDS_MESSAGE_BUTTON_Yes), Str(Ids::IDS_MESSAGE_BUTTON_No),
                                  Str(Ids::IDS_SHUTDOWN_BUTTON_Cancel),
                                  Str(Ids::IDS_MESSAGE_BUTTON_YesToAll)};
    const TMsgDlgButtons buttons =
        TMsgDlgBtn::mbYes | TMsgDlgBtn::mbNo | TMsgDlgBtn::mbCancel | TMsgDlgBtn::mbYesToAll;
    for (const TSourceRow& row : m_rows) {
        const QString output = outputPath(row.Caption);
        // A link at the output name, also one that points nowhere, is an existing file: the
        // conversion replaces it.
        if (const QFileInfo out(output); !out.exists() && !out.isSymLink())
            continue;
        // Enter answers No: an existing file is replaced only by an explicit choice.
        const int answer = MessageDlgCaptions(FormatStr(Str(Ids::IDS_MESSAGEBOX_FileExists), {output}),
                                              Str(Ids::IDS_MESSAGEBOX_Overwrite), TMsgDlgType::mtConfirmation,
                                              captions, buttons, TMsgDlgBtn::mbNo);
        // Yes moves on to the next existing output. Yes to all asks once more, and that answer
        // decides for every remaining row. No, Cancel or any other answer stops the batch.
        if (answer == mrYes)
            continue;
        if (answer == mrYesToAll) {
            return MessageDlgCaptions(Str(Ids::IDS_MESSAGEBOX_SureTOOverwrite),
                                      Str(Ids::IDS_MESSAGEBOX_Overwrite), TMsgDlgType::mtConfirmation,
                                      captions.mid(0, 3),
                                      TMsgDlgBtn::mbYes | TMsgDlgBtn::mbNo | TMsgDlgBtn::mbCancel,
                                      TMsgDlgBtn::mbNo) == mrYes;
        }
        return false;
    }
    return true;
}

void TSourceList::RowsChanged(bool countChanged) {
    // rowsChanged is always emitted; the summary text is sent only when the row count may have
    // changed.
    emit rowsChanged();
    if (countChanged)
        emit summaryChanged(Summary());
}

void TSourceList::SetCurrent(int index) {
    // Emits even when the index is unchanged, so the view brings the row into view again.
    m_current = index;
    emit currentRowChanged(index);
}
