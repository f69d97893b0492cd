#include "ui/qt_dialogs.h"

#include "app/utils.h"
#include "lang/strings.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <array>
#include <memory>

namespace {

struct ButtonKind {
    TMsgDlgBtn button;
    const char* text; // caption when the caller gives none
    int result;
};

// The toolkit's fixed button order.
constexpr std::array<ButtonKind, 11> kButtons = {{
    {TMsgDlgBtn::mbYes, "&Yes", mrYes},
    {TMsgDlgBtn::mbNo, "&No", mrNo},
    {TMsgDlgBtn::mbOK, "OK", mrOk},
    {TMsgDlgBtn::mbCancel, "Cancel", mrCancel},
    {TMsgDlgBtn::mbAbort, "&Abort", mrAbort},
    {TMsgDlgBtn::mbRetry, "&Retry", mrRetry},
    {TMsgDlgBtn::mbIgnore, "&Ignore", mrIgnore},
    {TMsgDlgBtn::mbAll, "&All", mrAll},
    {TMsgDlgBtn::mbNoToAll, "N&o to All", mrNoToAll},
    {TMsgDlgBtn::mbYesToAll, "Yes to &All", mrYesToAll},
    {TMsgDlgBtn::mbHelp, "&Help", mrNone},
}};

// A button's caption when the caller gives none: the language's text where the string table has
// one, so that a box follows the language switch.
QString defaultCaption(const ButtonKind& kind) {
    switch (kind.button) {
    case TMsgDlgBtn::mbYes:
        return Str(Ids::IDS_MESSAGE_BUTTON_Yes);
    case TMsgDlgBtn::mbNo:
        return Str(Ids::IDS_MESSAGE_BUTTON_No);
    case TMsgDlgBtn::mbOK:
        return Str(Ids::IDS_OK);
    case TMsgDlgBtn::mbCancel:
        return Str(Ids::IDS_Cancel);
    case TMsgDlgBtn::mbYesToAll:
        return Str(Ids::IDS_MESSAGE_BUTTON_YesToAll);
    default:
        return QString::fromUtf8(kind.text);
    }
}

QMessageBox::Icon iconOf(TMsgDlgType type) {
    switch (type) {
    case TMsgDlgType::mtWarning:
        return QMessageBox::Warning;
    case TMsgDlgType::mtError:
        return QMessageBox::Critical;
    case TMsgDlgType::mtInformation:
        return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation:
        return QMessageBox::Question;
    case TMsgDlgType::mtCustom:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

TQtDialogs::TQtDialogs() {
    SetDialogs(this);
}

TQtDialogs::~TQtDialogs() {
    if (m_busy)
        QApplication::restoreOverrideCursor();
    SetDialogs(nullptr);
}

QWidget* TQtDialogs::owner() const {
    return m_owner ? m_owner.data() : QApplication::activeWindow();
}

QMessageBox* TQtDialogs::BuildBox(QWidget* owner, const QString& message, const QString& title,
                                  TMsgDlgType type, const QStringList& captions, TMsgDlgButtons buttons,
                                  bool sizeButtons, TMsgDlgBtn defaultButton) {
    auto* box = new QMessageBox(owner);
    box->setIcon(iconOf(type));
    box->setWindowTitle(title);
    box->setText(message);
    box->setTextFormat(Qt::PlainText);

    QList<QPushButton*> made;
    QPushButton* byDefault = nullptr;
    for (const ButtonKind& kind : kButtons) {
        if (!HasButton(buttons, kind.button))
            continue;
        const QString caption =
            made.size() < captions.size() ? captions.at(made.size()) : defaultCaption(kind);
        // One role for all keeps the buttons in the toolkit's order on every desktop.
        QPushButton* button = box->addButton(caption, QMessageBox::ActionRole);
        button->setProperty("modalResult", kind.result);
        if (kind.button == TMsgDlgBtn::mbCancel)
            box->setEscapeButton(button);
        if (kind.button == defaultButton)
            byDefault = button;
        made << button;
    }
    if (made.isEmpty()) {
        QPushButton* ok = box->addButton(Str(Ids::IDS_OK), QMessageBox::ActionRole);
        ok->setProperty("modalResult", int(mrOk));
        made << ok;
    }
    box->setDefaultButton(byDefault ? byDefault : made.first());

    if (sizeButtons) {
        const QFontMetrics metrics(box->font());
        int width = 88;
        for (QPushButton* b : made)
            width = std::max(width, metrics.horizontalAdvance(b->text().remove(QLatin1Char('&'))) + 16);
        for (QPushButton* b : made)
            b->setFixedWidth(width);
        const int boxWidth = (width + 12) * int(made.size()) + 32;
        if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
            grid->addItem(new QSpacerItem(boxWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                          grid->rowCount(), 0, 1, grid->columnCount());
        if (auto* row = box->findChild<QDialogButtonBox*>())
            row->setCenterButtons(true);
    }
    return box;
}

int TQtDialogs::run(const QString& message, const QString& title, TMsgDlgType type,
                    const QStringList& captions, TMsgDlgButtons buttons, bool sizeButtons,
                    TMsgDlgBtn defaultButton, const QString& details) {
    try {
        std::unique_ptr<QMessageBox> box(
            BuildBox(owner(), message, title, type, captions, buttons, sizeButtons, defaultButton));
        if (!details.isEmpty()) {
            box->setDetailedText(details);
            // Wide enough for a path and an engine line side by side with the text.
            if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
                grid->addItem(new QSpacerItem(520, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                              grid->rowCount(), 0, 1, grid->columnCount());
        }
        QApplication::beep();
        box->exec();
        // The close box (or Escape without a Cancel button) gives Cancel's result.
        const QAbstractButton* clicked = box->clickedButton();
        if (!clicked || !clicked->property("modalResult").isValid())
            return mrCancel;
        return clicked->property("modalResult").toInt();
    } catch (...) {
        return mrNone;
    }
}

int TQtDialogs::MessageBox(const QString& text, const QString& caption, TMsgDlgType type,
                           TMsgDlgButtons buttons) {
    return run(text, caption, type, {}, buttons, false);
}

int TQtDialogs::MessageBoxDetails(const QString& text, const QString& caption, TMsgDlgType type,
                                  TMsgDlgButtons buttons, const QString& details) {
    return run(text, caption, type, {}, buttons, false, TMsgDlgBtn::mbYes, details);
}

int TQtDialogs::MessageDlgCaptions(const QString& message, const QString& title, TMsgDlgType type,
                                   const QStringList& captions, TMsgDlgButtons buttons,
                                   TMsgDlgBtn defaultButton) {
    return run(message, title, type, captions, buttons, true, defaultButton);
}

// Every picker opens in an existing folder: given a missing one, Qt's dialog would open in its
// parent with the missing name typed in the name field.
bool TQtDialogs::BrowseForFolder(QString& folder, const QString& title, const QString& root) {
    const QString start = NearestExistingFolder(TrimControls(folder).isEmpty() ? root : folder);
    const QString chosen =
        QFileDialog::getExistingDirectory(owner(), title, start, QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return false;
    folder = chosen;
    return true;
}

QStringList TypedFileNames(const QString& text, const QString& folder) {
    // Several names are each in double quotes ("a.mp4" "b.mp3"); a text without quotes is one name.
    QStringList names;
    if (!text.contains(QLatin1Char('"'))) {
        if (!text.trimmed().isEmpty())
            names << text;
    } else {
        const QStringList parts = text.split(QLatin1Char('"'));
        for (qsizetype i = 1; i < parts.size(); i += 2) {
            if (!parts[i].isEmpty())
                names << parts[i];
        }
    }
    const QDir base(folder);
    QStringList paths;
    for (const QString& name : std::as_const(names)) {
        const QString path = QDir::cleanPath(base.absoluteFilePath(name));
        if (!paths.contains(path))
            paths << path;
    }
    return paths;
}

QStringList TQtDialogs::GetOpenFileNames(const QString& title, const QString& dir, const QString& filter) {
    QFileDialog picker(owner(), title, NearestExistingFolder(dir), filter);
    picker.setFileMode(QFileDialog::ExistingFiles);
    picker.setAcceptMode(QFileDialog::AcceptOpen);
    if (picker.exec() != QDialog::Accepted)
        return {};
    // Qt's own dialog answers with the names its list selected as they were typed, and its list
    // shows only the selected file type: a typed name of another type would be dropped unsaid.
    // Every typed name is taken, then any selected one the name field does not hold.
    QStringList chosen;
    if (const auto* field = picker.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        chosen = TypedFileNames(field->text(), picker.directory().absolutePath());
    for (const QString& path : picker.selectedFiles()) {
        if (!chosen.contains(QDir::cleanPath(path)))
            chosen << path;
    }
    return chosen;
}

QString TQtDialogs::GetSaveFileName(const QString& title, const QString& fileName, const QString& filter) {
    const QFileInfo start(fileName);
    return QFileDialog::getSaveFileName(
        owner(), title, QDir(NearestExistingFolder(start.path())).filePath(start.fileName()), filter);
}

bool TQtDialogs::ShellOpen(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TQtDialogs::ShellOpenOrElse(const QString& path, const std::function<void()>& failed) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!ShellOpen(path))
            failed();
        return;
    }
    // The opener's messages stay on the program's output, as with Qt's own way. Under a desktop
    // without its own opener, xdg-open waits for the browser it started: its end may come late.
    auto* process = new QProcess(qApp);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (status != QProcess::NormalExit || code != 0)
                             failed();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, failed](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         process->deleteLater();
                         failed();
                     });
    process->start(opener, {QFileInfo(path).absoluteFilePath()});
}

void TQtDialogs::SetBusyCursor(bool busy) {
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
