// The main window's output choice and the windows it opens: the chooser, the settings dialog, the
// file information window, and the convert command that hands the choice to the batch.
#include "app/dialogs.h"
#include "app/errors.h"
#include "app/options.h"
#include "app/paths.h"
#include "batch/batch_setup.h"
#include "engine/output_folder.h"
#include "lang/multilanguages.h"
#include "lang/strings.h"
#include "profiles/catalogue.h"
#include "profiles/optiondetails.h"
#include "ui/centre.h"
#include "ui/chooser/convertwnd.h"
#include "ui/main/batchwindow.h"
#include "ui/main/donebar.h"
#include "ui/main/fileinfownd.h"
#include "ui/main/mainwnd.h"
#include "ui/main/resumebar.h"
#include "ui/main/settingswnd.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>

#include <array>
#include <cstdio>

namespace {

void ShowFailure(const EVaridError& e) {
    Dialogs().MessageBox(e.message(), ApplicationTitle, TMsgDlgType::mtError,
                         static_cast<TMsgDlgButtons>(TMsgDlgBtn::mbOK));
}

} // namespace

QString FormatCaption(int formatIndex) {
    if (formatIndex < 0 || formatIndex >= FormatCount)
        return {};
    return Str(FormatCatalogue()[size_t(formatIndex)].Caption);
}

TOutputChoice TfrmMain::currentChoice() const {
    // The chooser's choice once it was opened, else the stored one.
    if (m_chooser)
        return {m_chooser->CurrentFormat(), m_chooser->CurrentProfile(), m_chooser->OutputFolderText()};
    return StoredOutputChoice();
}

TBatchSettings TfrmMain::ConvertSettings() const {
    return BatchSettingsFor(currentChoice(), Options.FilesAtOnce, LargestPicture(m_list));
}

void TfrmMain::keepOptions() {
    RunShowingFailure(SaveOptions);
}

void TfrmMain::showStoredChoice() {
    // With a chooser the labels follow its signals; after a language switch they show the
    // format's caption and the chooser's profile in the new language.
    if (m_chooser) {
        lblOutputFormat->setText(FormatCaption(m_chooser->CurrentFormat()));
        lblProfileText->setText(m_chooser->CurrentProfile());
        return;
    }
    // The profile folders belong to the language: look for the starting profile in the current one.
    InitProfileFolders();
    const TOutputChoice choice = StoredOutputChoice();
    lblOutputFormat->setText(FormatCaption(choice.formatIndex));
    lblProfileText->setText(choice.profileName);
    lblOutputDirectory->setText(choice.outputFolder);
}

void TfrmMain::convert() {
    runBatch(currentChoice());
}

void TfrmMain::runBatch(const TOutputChoice& choice) {
    if (m_adding > 0 || m_batch->Running())
        return;
    pnlBatchDone->hide(); // the last batch's message
    // Files converted before an interruption are done: they leave the list as converted files do,
    // and no batch converts them again.
    m_list.RemoveRowsWhere([](const TSourceRow& row) { return row.State == TRowState::Done; });
    m_keeper->BatchStarting({choice.formatIndex, choice.profileName, choice.outputFolder});
    const bool ran = m_batch->Convert(BatchSettingsFor(choice, Options.FilesAtOnce, LargestPicture(m_list)));
    m_keeper->BatchEnded();
    if (ran) {
        // The rows put back are in the hands of the batch now: no more offer.
        m_restored.clear();
        pnlResume->ShowResume(0);
    }
    // The batch keeps the folder it used; without a chooser the labels show the stored choice.
    keepOptions();
    if (!m_chooser)
        showStoredChoice();
}

void TfrmMain::resume() {
    // The rest converts with the output the interrupted batch had; a list put back without one
    // (no batch had started) takes the choice in use.
    const TKeptChoice& kept = m_keeper->Choice();
    if (kept.formatIndex >= 0 && kept.formatIndex < FormatCount)
        runBatch({kept.formatIndex, kept.profileName, kept.outputFolder});
    else
        runBatch(currentChoice());
}

void TfrmMain::discardRestored() {
    // Files added since the start stay.
    const QSet<QString> restored = std::exchange(m_restored, {});
    m_list.RemoveRowsWhere([&restored](const TSourceRow& row) { return restored.contains(row.Caption); });
    pnlResume->ShowResume(0);
}

void TfrmMain::refreshResumeBar() {
    m_resumeRefreshing = false;
    int count = 0;
    for (int row = 0; row < m_list.Count(); ++row) {
        const TSourceRow& r = m_list.Row(row);
        if (r.State != TRowState::Done && m_restored.contains(r.Caption))
            ++count;
    }
    if (count == 0)
        m_restored.clear();
    pnlResume->ShowResume(count);
}

void TfrmMain::restoreKeptList() {
    const TKeptListLoad load = m_keeper->Load();
    if (!load.setAsidePath.isEmpty()) {
        std::fprintf(stderr,
                     "varid-converter: the kept source list could not be read (%s); it was set aside as %s\n",
                     qPrintable(load.problem), qPrintable(load.setAsidePath));
        pnlResume->ShowNote(load.setAsidePath);
    }
    // After a normal end the list starts empty; after an interruption it comes back as it was
    // when there is something left to convert.
    if (!load.list.endedNormally && load.list.NotConverted() > 0) {
        const QStringList restored = m_keeper->Restore(load.list);
        m_restored = QSet<QString>(restored.cbegin(), restored.cend());
        refreshResumeBar();
        // The first file left to convert is selected: the media panel shows it.
        for (int row = 0; row < m_list.Count(); ++row) {
            if (m_list.Row(row).State != TRowState::Done) {
                m_list.SelectSourceRow(row);
                break;
            }
        }
    }
    // From now on the file says that this program runs (and holds its list).
    m_keeper->SaveSoon();
}

void TfrmMain::openOutputSetting() {
    // One chooser for the session: it opens again with the choice in use, and opening it changes
    // nothing here.
    TfrmConvert* chooser = m_chooser;
    if (!chooser) {
        chooser = new TfrmConvert(this);
        m_chooser = chooser;
        // The chooser chose the format in use while it was created, before these connections.
        lblOutputFormat->setText(FormatCaption(chooser->CurrentFormat()));
        lblProfileText->setText(chooser->CurrentProfile());
        connect(chooser, &TfrmConvert::formatChosen, this,
                [this](const QString& formatCaption, const QString& profileText) {
                    lblOutputFormat->setText(formatCaption);
                    lblProfileText->setText(profileText);
                });
        connect(chooser, &TfrmConvert::accepted, this, [this](const QString& folder) {
            lblOutputDirectory->setText(folder);
            setEnabled(true);
            keepOptions();
        });
        // Cancel has put the opening choice back in the labels through formatChosen.
        connect(chooser, &TfrmConvert::cancelled, this, [this] { setEnabled(true); });
        // However the chooser goes away (OK, Cancel, its close box), the main window comes back.
        chooser->installEventFilter(this);
        connect(chooser, &QObject::destroyed, this, [this] { setEnabled(true); });
    }
    // The main window waits for OK or Cancel; the chooser, a window of its own, stays usable.
    setEnabled(false);
    chooser->setEnabled(true);
    chooser->adjustSize();
    CentreOverOwner(chooser, this);
    chooser->show();
    chooser->raise();
    chooser->activateWindow();
}

void TfrmMain::openDestinationFolder() {
    const QString folder = m_chooser ? m_chooser->OutputFolderText() : StoredOutputChoice().outputFolder;
    const bool ready = m_chooser ? m_chooser->CheckOutputFolder() : CheckOutputFolder(folder);
    if (ready)
        Dialogs().ShellOpen(folder.trimmed());
}

void TfrmMain::showSettings() {
    TfrmSettings dialog(this);
    m_settings = &dialog;
    CentreOverOwner(&dialog, this);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    m_settings = nullptr;
    if (!confirmed)
        return;
    try {
        dialog.StoreOptions();
    } catch (const EVaridError& e) {
        ShowFailure(e);
    }
}

void TfrmMain::showFileInfo() {
    const TFileItem* item = m_list.SelectedItem();
    if (!item || !QFileInfo(item->FullPath()).isFile())
        return;
    if (!m_fileInfo)
        m_fileInfo = new TfrmFileInfo(this);
    if (!m_fileInfo->Fill(*item))
        return;
    CentreOverOwner(m_fileInfo, this);
    m_fileInfo->exec();
}
