/*
 * Renders the converter's progress either on a terminal or on a plain stream. Engine callbacks
 * store percents and durations in members, and SetOutput then calls redraw. On a terminal redraw
 * rewrites one line in place; on a plain stream it prints a line only when the file percent enters
 * a new tenth. Once SetFilesAtOnce sets up more than one place, SetFileProgress and
 * ClearFileProgress drive redrawRows, which paints a block of active rows plus a batch line.
 * Before any lasting message, endLiveLine removes or ends the live output so the message does not
 * overwrite it, and RunProgress blocks in a local event loop until CloseProgress exits it.
 */
#include "terminal_view.h"

#include "app/byte_names.h"
#include "app/utils.h"
#include "lang/strings.h"
#include "terminal_text.h"

#include <QFileInfo>

TTerminalView::TTerminalView(std::FILE* progress, std::FILE* errors, bool interactive)
    : m_out(progress), m_err(errors), m_interactive(interactive) {}

void TTerminalView::print(std::FILE* to, const QString& line) {
    // TerminalLine converts the text before it is encoded in the local 8-bit encoding. Flushing
    // after every line makes it appear at once even on a buffered stream.
    std::fputs(TerminalLine(line).toLocal8Bit().constData(), to);
    std::fputc('\n', to);
    std::fflush(to);
}

QString TTerminalView::fileLine(const QString& working, int percent, const QString& remaining) const {
    return FormatStr(Str(Ids::IDS_CLI_FileProgress), {working, QString::number(percent), remaining});
}

QString TTerminalView::batchLine() const {
    return FormatStr(Str(Ids::IDS_CLI_BatchProgress),
                     {QString::number(m_batchPercent), m_batchEstimated, m_batchRemaining});
}

// Leaves the cursor at the start of a fresh line. A multi-row block is erased, while a single
// in-place line is kept and closed with a line break. Both markers are reset, so a second call
// does nothing.
void TTerminalView::endLiveLine() {
    if (m_liveRows > 0) {
        // Up to the block's first line, and everything from there erased.
        std::fprintf(m_out, "\x1b[%dA\r\x1b[J", m_liveRows);
        std::fflush(m_out);
        m_liveRows = 0;
    }
    if (!m_liveLine)
        return;
    std::fputc('\n', m_out);
    std::fflush(m_out);
    m_liveLine = false;
}

void TTerminalView::redraw() {
    // Nothing is shown until SetWorking names a file. FileBooked clears the name, so engine lines
    // that arrive after a booking paint nothing.
    if (m_working.isEmpty())
        return;
    const QString line =
        fileLine(m_working, m_filePercent, m_fileRemaining) + QStringLiteral(" | ") + batchLine();
    if (m_interactive) {
        // Carriage return and "erase to end of line": the line updates in place.
        std::fputs(("\r" + TerminalLine(line) + "\x1b[K").toLocal8Bit().constData(), m_out);
        std::fflush(m_out);
        m_liveLine = true;
        return;
    }
    // Plain output prints only when the percent enters a new tenth: 7 gives step 0, 13 gives step
    // 1 and prints, 19 is still step 1 and prints nothing. Because SetWorking sets m_lastPlainStep
    // to -1, the 0% line of a new file is printed.
    const int step = m_filePercent / 10;
    if (step != m_lastPlainStep) {
        m_lastPlainStep = step;
        print(m_out, line);
    }
}

// The block is built as one string and written with one fputs after endLiveLine has moved the
// cursor back, so each repaint replaces the last one. m_liveRows keeps the block's height for the
// next erase: two active rows plus the batch line give 3.
void TTerminalView::redrawRows() {
    if (m_interactive) {
        endLiveLine();
        QString block;
        int lines = 0;
        for (const TRow& row : std::as_const(m_rows)) {
            if (!row.active)
                continue;
            block +=
                TerminalLine(fileLine(row.working, row.percent, row.remaining)) + QStringLiteral("\x1b[K\n");
            ++lines;
        }
        block += TerminalLine(batchLine()) + QStringLiteral("\x1b[K\n");
        std::fputs(block.toLocal8Bit().constData(), m_out);
        std::fflush(m_out);
        m_liveRows = lines + 1;
        return;
    }
    // Without a terminal, each active row prints its own line, with the batch line appended, when
    // its percent enters a new tenth.
    for (TRow& row : m_rows) {
        if (!row.active || row.percent / 10 == row.lastPlainStep)
            continue;
        row.lastPlainStep = row.percent / 10;
        print(m_out, fileLine(row.working, row.percent, row.remaining) + QStringLiteral(" | ") + batchLine());
    }
}

void TTerminalView::ResetDisplays() {
    m_filePercent = 0;
    m_batchPercent = 0;
    m_fileRemaining = m_batchEstimated = m_batchRemaining = DurationText(0);
    m_working.clear();
    m_rows.clear();
}

void TTerminalView::SetFilesAtOnce(int count) {
    // With one file at a time the list stays empty, and the other methods test exactly that to
    // choose between the single line and the block.
    m_rows.clear();
    if (count > 1)
        m_rows.resize(count);
}

void TTerminalView::SetFileProgress(int place, const TFileProgress& progress) {
    if (place < 0 || place >= m_rows.size())
        return;
    TRow& row = m_rows[place];
    // A new or reassigned place starts its tenths again, so the new file's first plain line is
    // printed.
    if (!row.active || row.working != progress.working)
        row.lastPlainStep = -1; // another file took the place
    row.active = true;
    row.working = progress.working;
    row.percent = progress.percent;
    row.remaining = progress.remaining;
    redrawRows();
}

void TTerminalView::ClearFileProgress(int place) {
    if (place < 0 || place >= m_rows.size())
        return;
    m_rows[place].active = false;
    // In plain mode a cleared place prints nothing; it simply stops producing lines.
    if (m_interactive)
        redrawRows();
}

void TTerminalView::SetWorking(const QString& text) {
    // The same name again keeps the current percent and tenth. A new name first closes the old
    // live line, so the previous file's last state stays visible.
    if (text == m_working)
        return;
    endLiveLine();
    m_working = text;
    m_filePercent = 0;
    m_fileRemaining = DurationText(0);
    m_lastPlainStep = -1;
    redraw();
}

void TTerminalView::SetFileStatus(const QString&, int percent) {
    // The percent is only stored here; it appears at the next redraw, which SetOutput triggers.
    m_filePercent = percent;
}

void TTerminalView::SetBatchStatus(const QString&, int percent) {
    m_batchPercent = percent;
}

void TTerminalView::ShowEngineError(const QString& line) {
    endLiveLine();
    print(m_err, line);
    // After the message, the block of files in flight is painted again below it. A single line
    // comes back at the next redraw.
    if (!m_rows.isEmpty() && m_interactive)
        redrawRows();
}

void TTerminalView::ShowFileError(const QString& source, const QString& line) {
    // With several files at once the line says whose it is.
    ShowEngineError(
        m_rows.isEmpty() ? line : QFileInfo(source).fileName() + QStringLiteral(": ") + TrimControls(line));
}

void TTerminalView::ShowFileNote(const QString&, const QString& note) {
    // The note names its file.
    ShowEngineError(note);
}

void TTerminalView::FileBooked(const TFileOutcome& outcome) {
    endLiveLine();
    if (outcome.converted)
        print(m_out,
              FormatStr(Str(Ids::IDS_CLI_Converted), {ByteNames().Display(outcome.source), outcome.output}));
    else
        print(m_out, FormatStr(Str(Ids::IDS_CLI_Failed), {ByteNames().Display(outcome.source)}));
    // A source that could not be removed is reported on the error stream, in addition to the
    // converted or failed line.
    if (outcome.sourceFate == TSourceFate::NotRemoved)
        print(m_err, FormatStr(Str(Ids::IDS_CLI_SourceNotRemoved), {ByteNames().Display(outcome.source)}));
    // Clearing the name stops redraw from painting the finished file again.
    m_working.clear();
    if (!m_rows.isEmpty() && m_interactive)
        redrawRows();
}

void TTerminalView::BatchHalted(const QString& reason) {
    endLiveLine();
    print(m_err, reason);
    if (!m_rows.isEmpty() && m_interactive)
        redrawRows();
}

int TTerminalView::RunProgress() {
    // Blocks until CloseProgress exits the loop with a modal result. A live line still open is
    // then closed, so later output starts on a fresh line.
    const int result = m_loop.exec();
    endLiveLine();
    return result;
}

void TTerminalView::CloseProgress(int modalResult) {
    m_loop.exit(modalResult);
}
