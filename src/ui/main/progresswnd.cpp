/*
 * Builds and drives the batch progress window: the constructor creates every widget, lays them out
 * and loads the two check boxes from Options, and the Set* methods write texts, clamped bar values
 * and the title percentage into them. With several files at once, SetFilesAtOnce swaps the
 * single-file displays for a grid of rows that SetFileProgress fills and ClearFileProgress
 * empties. Failures and notes go into a two-level tree grouped by source file. Closing always runs
 * through closeWith, which acts only once; m_closed, m_finished and m_asking decide when it runs,
 * and it ends the private event loop that RunModal waits on.
 */
#include "ui/main/progresswnd.h"

#include "app/options.h"
#include "app/utils.h"
#include "lang/strings.h"
#include "ui/centre.h"
#include "ui/icons.h"
#include "ui/main/convertanimation.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The time shown before any duration arrives, and again after each reset.
const QString kZeroTime = QStringLiteral("0:00:00");

QLabel* makeLabel(QWidget* parent, const char* name, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(align);
    return label;
}

// A file's name in its row: cut in the middle where the row is too narrow, so that its start and
// its extension stay readable; the whole name is in the tooltip.
class TFileNameLabel final : public QLabel {
  public:
    using QLabel::QLabel;
    // The full name is kept so that each later resize cuts it again from the original, not from
    // text that is already cut.
    void SetName(const QString& name) {
        m_name = name;
        showName();
    }

  protected:
    // Cuts the text again after the base class has handled the resize, so it follows the row's new
    // width.
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        showName();
    }

  private:
    // Elides from the stored full name; the width is kept at least 1 pixel for a label that has no
    // width yet.
    void showName() { setText(fontMetrics().elidedText(m_name, Qt::ElideMiddle, std::max(width(), 1))); }
    QString m_name;
};

// Bars run from 0 to 100 with no text of their own, because the percentage goes into a separate
// label; callers clamp their values into this range.
QProgressBar* makeBar(QWidget* parent, const char* name) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    return bar;
}

// The status text before any progress arrives: the converting status string with 0% appended.
QString zeroStatus() {
    return Str(Ids::IDS_CONVERTING_Status) + QStringLiteral("0%");
}

} // namespace

// Every widget is created as a child of the dialog, which owns them. The check boxes are set from
// Options last, after their connections; nothing outside can be connected yet, so those toggles
// reach no receiver.
TfrmProgress::TfrmProgress(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmProgress"));
    // A dialog with a close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    anmConvert = new TConvertAnimation(this);
    anmConvert->setObjectName(QStringLiteral("anmConvert"));
    lblCovnerting = makeLabel(this, "lblCovnerting");
    lblStatusRemainingSingle = makeLabel(this, "lblStatusRemainingSingle");
    lblStatusRemaining = makeLabel(this, "lblStatusRemaining");
    lblStatus = makeLabel(this, "lblStatus", Qt::AlignRight | Qt::AlignVCenter);
    prgStatus = makeBar(this, "prgStatus");
    prgBatch = makeBar(this, "prgBatch");
    lblBatch = makeLabel(this, "lblBatch", Qt::AlignRight | Qt::AlignVCenter);
    lblRemaining = makeLabel(this, "lblRemaining");
    lblBatchRemaining = makeLabel(this, "lblBatchRemaining");
    lblElapsed = makeLabel(this, "lblElapsed");
    lblBatchElapsed = makeLabel(this, "lblBatchElapsed");
    lblEstimated = makeLabel(this, "lblEstimated");
    lblBatchEstimated = makeLabel(this, "lblBatchEstimated");
    lblWorking = makeLabel(this, "lblWorking");
    lblOutput = makeLabel(this, "lblOutput");
    // These lines carry file names, so they are shown literally and never read as rich text.
    for (QLabel* l : {lblWorking, lblOutput})
        l->setTextFormat(Qt::PlainText);
    // Bold and hidden until the user chooses to stop when done in the stop question.
    lblStopWhenDone = makeLabel(this, "lblStopWhenDone", Qt::AlignCenter);
    QFont bold = lblStopWhenDone->font();
    bold.setBold(true);
    lblStopWhenDone->setFont(bold);
    lblStopWhenDone->hide();
    // The files in flight when several run at once, in place of the current file's displays.
    pnlFiles = new QWidget(this);
    pnlFiles->setObjectName(QStringLiteral("pnlFiles"));
    // Row 0 holds the headings; SetFilesAtOnce puts file n in grid row n, with columns 0 to 3 for
    // name, bar, status and remaining time.
    m_filesGrid = new QGridLayout(pnlFiles);
    m_filesGrid->setContentsMargins(0, 0, 0, 0);
    m_filesGrid->setHorizontalSpacing(10);
    lblFiles = makeLabel(pnlFiles, "lblFiles");
    lblFilesRemaining = makeLabel(pnlFiles, "lblFilesRemaining");
    m_filesGrid->addWidget(lblFiles, 0, 0, 1, 3);
    m_filesGrid->addWidget(lblFilesRemaining, 0, 3);
    // Only the name column takes spare width; each row's bar has a fixed width.
    m_filesGrid->setColumnStretch(0, 1);
    pnlFiles->hide();
    // The error caption and the tree stay hidden until addListed adds the first entry.
    lblErrors = makeLabel(this, "lblErrors");
    lsvErrors = new QTreeWidget(this);
    lsvErrors->setObjectName(QStringLiteral("lsvErrors"));
    // One column with no header: top-level items are source files and their children are the lines
    // about them.
    lsvErrors->setHeaderHidden(true);
    lsvErrors->setColumnCount(1);
    lsvErrors->setRootIsDecorated(true);
    lsvErrors->setMinimumHeight(120);
    lblErrors->setBuddy(lsvErrors);
    lblErrors->hide();
    lsvErrors->hide();
    chkDelSource = new QCheckBox(this);
    chkDelSource->setObjectName(QStringLiteral("chkDelSource"));
    chkShutdown = new QCheckBox(this);
    chkShutdown->setObjectName(QStringLiteral("chkShutdown"));
    btnTray = new QPushButton(this);
    btnTray->setObjectName(QStringLiteral("btnTray"));
    btnTray->setMinimumWidth(110);
    // Enter presses Cancel, which goes through reject and its stop question; the tray button never
    // becomes the default.
    btnTray->setAutoDefault(false);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setDefault(true);
    // The bars and the animation are named by the labels beside them.
    lblStatus->setBuddy(prgStatus);
    lblBatch->setBuddy(prgBatch);
    lblCovnerting->setBuddy(anmConvert);
    // Each time caption names the value beside it.
    lblStatusRemainingSingle->setBuddy(lblStatusRemaining);
    lblRemaining->setBuddy(lblBatchRemaining);
    lblElapsed->setBuddy(lblBatchElapsed);
    lblEstimated->setBuddy(lblBatchEstimated);

    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(anmConvert);
    top->addWidget(lblCovnerting, 1);
    root->addLayout(top);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(lblStatusRemainingSingle);
    fileRow->addWidget(lblStatusRemaining);
    fileRow->addStretch(1);
    fileRow->addWidget(lblStatus);
    root->addLayout(fileRow);
    root->addWidget(prgStatus);
    root->addWidget(pnlFiles);
    root->addWidget(prgBatch);
    root->addWidget(lblBatch);
    // Captions go in column 0 and values in column 1; the empty column 2 stretches so both stay at
    // the left.
    auto* times = new QGridLayout;
    const QList<QPair<QLabel*, QLabel*>> timeRows = {
        {lblRemaining, lblBatchRemaining}, {lblElapsed, lblBatchElapsed}, {lblEstimated, lblBatchEstimated}};
    for (int i = 0; i < timeRows.size(); ++i) {
        times->addWidget(timeRows[i].first, i, 0);
        times->addWidget(timeRows[i].second, i, 1);
    }
    times->setColumnStretch(2, 1);
    root->addLayout(times);
    root->addWidget(lblWorking);
    root->addWidget(lblOutput);
    root->addWidget(lblStopWhenDone);
    root->addWidget(lblErrors);
    root->addWidget(lsvErrors, 1);
    root->addWidget(chkDelSource);
    root->addWidget(chkShutdown);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnTray);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);
    setMinimumWidth(520);

    // Toggles, not clicks: an assistive tool's toggle action changes the box without a click.
    connect(chkDelSource, &QCheckBox::toggled, this, &TfrmProgress::deleteSourceToggled);
    connect(chkShutdown, &QCheckBox::toggled, this, &TfrmProgress::shutdownToggled);
    connect(btnTray, &QPushButton::clicked, this, &TfrmProgress::sendToTrayClicked);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmProgress::reject);

    // updateTitle, called from ApplyCaptions, reads m_caption, so the caption is set first.
    m_caption = Str(Ids::IDS_CONVERTING_FORM_Caption);
    ApplyCaptions();
    ResetDisplays();
    chkDelSource->setChecked(Options.DeleteFileAfterProcessing);
    chkShutdown->setChecked(Options.ShutdownWindowsWhenDone);
}

// Reads every fixed text from the string table again, so it can be called after a language switch;
// it ends by rebuilding the title from the current percent and caption.
void TfrmProgress::ApplyCaptions() {
    lblStatusRemainingSingle->setText(Str(Ids::IDS_CONVERTING_LABEL_RemainingTime));
    lblRemaining->setText(Str(Ids::IDS_CONVERTING_LABEL_RemainingTime));
    lblElapsed->setText(Str(Ids::IDS_CONVERTING_LABEL_ElapsedTime));
    lblEstimated->setText(Str(Ids::IDS_CONVERTING_LABEL_EstiamtedTime));
    lblErrors->setText(Str(Ids::IDS_CONVERTING_LABEL_Errors));
    lblFiles->setText(Str(Ids::IDS_CONVERTING_LABEL_Files));
    lblFilesRemaining->setText(Str(Ids::IDS_CONVERTING_LABEL_RemainingTime));
    chkDelSource->setText(Str(Ids::IDS_CONVERTING_CHECK_Delete));
    chkDelSource->setToolTip(Str(Ids::IDS_CONVERTING_DelSourceHint));
    chkShutdown->setText(Str(Ids::IDS_CONVERTING_CHECK_Shutdown));
    btnTray->setText(Str(Ids::IDS_CONVERTING_BUTTON_SendToTray));
    btnCancel->setText(Str(Ids::IDS_CONVERTING_Cancel));
    prgStatus->setAccessibleName(Str(Ids::IDS_CONVERTING_FileProgress));
    prgBatch->setAccessibleName(Str(Ids::IDS_CONVERTING_BatchProgress));
    anmConvert->setAccessibleName(Str(Ids::IDS_CONVERTING_Animation));
    // The two "Remaining time:" captions read alike; their names tell them apart.
    lblStatusRemainingSingle->setAccessibleName(Str(Ids::IDS_CONVERTING_FileRemainingName));
    lblRemaining->setAccessibleName(Str(Ids::IDS_CONVERTING_BatchRemainingName));
    updateTitle();
}

// Puts every display back to its starting state, including the batch percent that the title shows,
// resets the animation and hides all file rows without removing them.
void TfrmProgress::ResetDisplays() {
    for (QLabel* l : {lblStatusRemaining, lblBatchRemaining, lblBatchElapsed, lblBatchEstimated})
        l->setText(kZeroTime);
    lblStatus->setText(zeroStatus());
    lblBatch->setText(zeroStatus());
    prgStatus->setValue(0);
    prgBatch->setValue(0);
    m_batchPercent = 0;
    lblWorking->setText(Str(Ids::IDS_CONVERTING_PleaseWait));
    lblOutput->clear();
    lblCovnerting->setText(Str(Ids::IDS_CONVERTING_Preparing));
    anmConvert->Reset();
    for (const TFileRow& row : std::as_const(m_fileRows))
        showFileRow(row, false);
    updateTitle();
}

void TfrmProgress::ResetFileDisplays() {
    lblStatus->setText(zeroStatus());
    prgStatus->setValue(0);
    lblStatusRemaining->setText(kZeroTime);
}

// The title format string gets the batch percent and the caption as its two arguments; with
// m_batchPercent 42, "42" and m_caption fill it.
void TfrmProgress::updateTitle() {
    setWindowTitle(
        FormatStr(Str(Ids::IDS_CONVERTING_TitlePercent), {QString::number(m_batchPercent), m_caption}));
}

void TfrmProgress::SetCaptionText(const QString& text) {
    m_caption = text;
    updateTitle();
    // The new title may be longer, so the window width is fitted to it.
    FitWidthToTitle(this);
}

// Values outside 0 to 100 are clamped, so 130 shows as 100 and -5 as 0; the text is shown as
// given.
void TfrmProgress::SetFileStatus(const QString& text, int percent) {
    lblStatus->setText(text);
    prgStatus->setValue(std::clamp(percent, 0, 100));
}

void TfrmProgress::SetFileRemaining(const QString& duration) {
    lblStatusRemaining->setText(duration);
}

void TfrmProgress::SetBatchStatus(const QString& text, int percent) {
    lblBatch->setText(text);
    prgBatch->setValue(std::clamp(percent, 0, 100));
    // The title percent is clamped the same way, so a caller's 150 shows as 100 in both the bar
    // and the title.
    m_batchPercent = std::clamp(percent, 0, 100);
    updateTitle();
}

void TfrmProgress::SetBatchElapsed(const QString& duration) {
    lblBatchElapsed->setText(duration);
}

void TfrmProgress::SetBatchEstimated(const QString& duration) {
    lblBatchEstimated->setText(duration);
}

void TfrmProgress::SetBatchRemaining(const QString& duration) {
    lblBatchRemaining->setText(duration);
}

void TfrmProgress::SetWorking(const QString& text) {
    lblWorking->setText(text);
}

void TfrmProgress::SetOutput(const QString& text) {
    lblOutput->setText(text);
}

// ResetDisplays resets the animation and restores the preparing text.
void TfrmProgress::StartAnimation(const QString& label) {
    anmConvert->Start();
    lblCovnerting->setText(label);
}

void TfrmProgress::SetStopWhenDoneText(const QString& text) {
    lblStopWhenDone->setText(text);
}

// Failures and notes differ only in the icon that a newly listed file gets.
void TfrmProgress::AddFailure(const QString& source, const QString& line) {
    addListed(source, line, false);
}

void TfrmProgress::AddNote(const QString& source, const QString& note) {
    addListed(source, note, true);
}

// Finds the source's top-level item by exact text. The icon is chosen only when that item is
// created, so a file first listed with a note keeps the information icon when failures follow.
// Each call adds one child, expands the file and scrolls to that child.
void TfrmProgress::addListed(const QString& source, const QString& line, bool note) {
    QTreeWidgetItem* file = nullptr;
    for (int i = 0; i < lsvErrors->topLevelItemCount(); ++i) {
        if (lsvErrors->topLevelItem(i)->text(0) == source)
            file = lsvErrors->topLevelItem(i);
    }
    if (!file) {
        file = new QTreeWidgetItem(lsvErrors, {source});
        file->setIcon(0, ThemeIcon(note ? "dialog-information" : "dialog-error"));
    }
    auto* item = new QTreeWidgetItem(file, {TrimControls(line)});
    item->setToolTip(0, item->text(0));
    file->setToolTip(0, source);
    file->setExpanded(true);
    // The new item is the file's last child, so this scrolls to the line just added.
    lsvErrors->scrollToItem(file->child(file->childCount() - 1));
    // Only the first entry shows the list and grows the dialog; later entries leave the size as it
    // is.
    if (lsvErrors->isHidden()) {
        lblErrors->show();
        lsvErrors->show();
        // Room for the list below the displays.
        resize(width(), std::max(height(), sizeHint().height()));
    }
}

// For a count above 1, the single-file displays hide and the panel shows; for 0 or 1 it is the
// reverse. Rows are added until there are count of them and are never removed, so a smaller count
// later leaves the extra rows hidden for reuse. Every row starts hidden and shows only once
// SetFileProgress writes it.
void TfrmProgress::SetFilesAtOnce(int count) {
    const bool several = count > 1;
    for (QWidget* w : std::initializer_list<QWidget*>{lblStatusRemainingSingle, lblStatusRemaining, lblStatus,
                                                      prgStatus, lblWorking, lblOutput})
        w->setVisible(!several);
    pnlFiles->setVisible(several);
    while (m_fileRows.size() < count) {
        const int n = int(m_fileRows.size()) + 1;
        // Object names carry the 1-based row number: the third row gets lblFile3, prgFile3,
        // lblFileStatus3 and lblFileRemaining3.
        const auto name = [n](const char* prefix) { return QLatin1String(prefix) + QString::number(n); };
        // The name is a TFileNameLabel, which the casts in SetFileProgress and ClearFileProgress
        // rely on.
        TFileRow row{new TFileNameLabel(pnlFiles), makeBar(pnlFiles, "prgFile"), new QLabel(pnlFiles),
                     new QLabel(pnlFiles)};
        row.name->setObjectName(name("lblFile"));
        row.name->setTextFormat(Qt::PlainText);
        // A long name is cut rather than widening the window; its tooltip shows it whole.
        row.name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row.name->setMinimumWidth(200);
        row.bar->setObjectName(name("prgFile"));
        row.bar->setFixedWidth(120);
        row.status->setObjectName(name("lblFileStatus"));
        row.status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.remaining->setObjectName(name("lblFileRemaining"));
        row.name->setBuddy(row.bar);
        // Grid row n, because row 0 holds the headings.
        m_filesGrid->addWidget(row.name, n, 0);
        m_filesGrid->addWidget(row.bar, n, 1);
        m_filesGrid->addWidget(row.status, n, 2);
        m_filesGrid->addWidget(row.remaining, n, 3);
        showFileRow(row, false);
        m_fileRows.append(row);
    }
    for (qsizetype i = 0; i < m_fileRows.size(); ++i)
        showFileRow(m_fileRows[i], false);
    // The window shrinks or grows to fit the displays that are now visible.
    adjustSize();
}

void TfrmProgress::showFileRow(const TFileRow& row, bool visible) {
    for (QWidget* w : std::initializer_list<QWidget*>{row.name, row.bar, row.status, row.remaining})
        w->setVisible(visible);
}

// place is the 0-based row index, and an index outside the rows made so far is ignored. The row
// shows only the last part of progress.source, so a path ending in clip.avi shows clip.avi.
void TfrmProgress::SetFileProgress(int place, const TFileProgress& progress) {
    if (place < 0 || place >= m_fileRows.size())
        return;
    const TFileRow& row = m_fileRows[place];
    const QString file = QFileInfo(progress.source).fileName();
    // The row shows the file's name; "Working on file 2 of 8: name" and the output file are in
    // its tooltip and what screen readers say of it.
    static_cast<TFileNameLabel*>(row.name)->SetName(file);
    row.name->setAccessibleName(progress.working);
    // The working text, with the output file on a second line when there is one.
    row.name->setToolTip(progress.output.isEmpty() ? progress.working
                                                   : progress.working + QLatin1Char('\n') + progress.output);
    row.bar->setValue(std::clamp(progress.percent, 0, 100));
    row.bar->setAccessibleName(FormatStr(Str(Ids::IDS_CONVERTING_FileRowProgress), {file}));
    row.status->setText(progress.status);
    row.remaining->setText(progress.remaining);
    row.remaining->setAccessibleName(FormatStr(Str(Ids::IDS_CONVERTING_FileRowRemaining), {file}));
    showFileRow(row, true);
}

// Hides the row, then empties it, so a row reused for the next file shows nothing left over.
void TfrmProgress::ClearFileProgress(int place) {
    if (place < 0 || place >= m_fileRows.size())
        return;
    const TFileRow& row = m_fileRows[place];
    showFileRow(row, false);
    static_cast<TFileNameLabel*>(row.name)->SetName({});
    row.bar->setValue(0);
    row.status->clear();
    row.remaining->clear();
}

// If the window has already closed (for example, Finish came first), the stored result is returned
// at once instead of waiting on a loop that nothing would exit. Otherwise the value returned is
// the one closeWith passes to m_loop.exit.
int TfrmProgress::RunModal() {
    if (m_closed)
        return m_result;
    setWindowModality(Qt::ApplicationModal);
    adjustSize();
    CentreOverOwner(this, parentWidget());
    show();
    return m_loop.exec();
}

// Acts once: later calls from Finish, done or reject change nothing, so the first result wins.
// Hiding alone does not end RunModal's wait; only the exit here does.
void TfrmProgress::closeWith(int result) {
    if (m_closed)
        return;
    m_closed = true;
    m_result = result;
    anmConvert->Reset();
    hide();
    m_loop.exit(result);
}

// m_finished is set even when closing waits, so that reject, once its question returns, closes
// with Cancel.
void TfrmProgress::Finish(int result) {
    m_finished = true;
    // While the stop question is open the answer decides nothing more: reject() closes then.
    if (!m_asking)
        closeWith(result);
}

// QDialog's accept path calls done, so it too ends RunModal's loop through closeWith.
void TfrmProgress::done(int result) {
    closeWith(result);
}

// QDialog also routes Escape and the close box here. While the question is open, further stop
// commands are ignored. mrYes closes with mrCancel; mrNo shows the bold label and emits true; any
// other answer hides the label and emits false, which withdraws an earlier choice. If Finish ran
// while the question was open, any answer closes.
void TfrmProgress::reject() {
    if (m_closed || m_asking)
        return;
    if (m_finished) {
        closeWith(mrCancel);
        return;
    }
    m_asking = true;
    const int answer = MessageDlgCaptions(
        Str(Ids::IDS_CONVERTING_StopEncoding), Str(Ids::IDS_CONVERTING_Question), TMsgDlgType::mtConfirmation,
        {Str(Ids::IDS_CONVERTING_StopNow), Str(Ids::IDS_CONVERTING_Whendone),
         Str(Ids::IDS_CONVERTING_Cancel)},
        TMsgDlgBtn::mbYes | TMsgDlgBtn::mbNo | TMsgDlgBtn::mbCancel);
    m_asking = false;
    if (m_finished || answer == mrYes) {
        closeWith(mrCancel);
        return;
    }
    const bool whenDone = answer == mrNo;
    lblStopWhenDone->setVisible(whenDone);
    emit stopWhenDoneChanged(whenDone);
}

// Only a change into the minimised state emits; restoring or maximising does not.
void TfrmProgress::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        emit minimiseRequested();
}
