#pragma once
// The program's dialogs: Qt message boxes, file and folder pickers, the desktop's default handler
// for opening files and folders, and the wait cursor.
#include "app/dialogs.h"

#include <QPointer>
#include <QWidget>

class QMessageBox;

// The paths named in the file dialog's name field: each name in double quotes when there are
// several ("a.mp4" "b.mp3"), else the whole text; relative names are taken in folder.
QStringList TypedFileNames(const QString& text, const QString& folder);

class TQtDialogs final : public IDialogs {
  public:
    // Installs itself as the process-wide dialogs while alive.
    TQtDialogs();
    ~TQtDialogs() override;
    TQtDialogs(const TQtDialogs&) = delete;
    TQtDialogs& operator=(const TQtDialogs&) = delete;

    // The window that boxes and pickers are shown over (default: the active window).
    void SetOwner(QWidget* owner) { m_owner = owner; }

    int MessageBox(const QString& text, const QString& caption, TMsgDlgType type,
                   TMsgDlgButtons buttons) override;
    int MessageBoxDetails(const QString& text, const QString& caption, TMsgDlgType type,
                          TMsgDlgButtons buttons, const QString& details) override;
    int MessageDlgCaptions(const QString& message, const QString& title, TMsgDlgType type,
                           const QStringList& captions, TMsgDlgButtons buttons,
                           TMsgDlgBtn defaultButton) override;
    bool BrowseForFolder(QString& folder, const QString& title, const QString& root) override;
    QStringList GetOpenFileNames(const QString& title, const QString& dir, const QString& filter) override;
    QString GetSaveFileName(const QString& title, const QString& fileName, const QString& filter) override;
    bool ShellOpen(const QString& path) override;
    // Runs the desktop's opener (xdg-open, found on PATH) and calls failed when it cannot start
    // or ends with a failure ("no method available"); without one, Qt's own way decides.
    void ShellOpenOrElse(const QString& path, const std::function<void()>& failed) override;
    void SetBusyCursor(bool busy) override;

    // Builds the box that MessageDlgCaptions shows (for tests): buttons in the toolkit's order with
    // the given captions, each as wide as the widest caption needs (at least 88 pixels), the box
    // at least (width + 12) * count + 32 pixels wide. Button i carries property "modalResult".
    // The default button (Enter) is defaultButton, or the first one when the set lacks it.
    static QMessageBox* BuildBox(QWidget* owner, const QString& message, const QString& title,
                                 TMsgDlgType type, const QStringList& captions, TMsgDlgButtons buttons,
                                 bool sizeButtons, TMsgDlgBtn defaultButton = TMsgDlgBtn::mbYes);

  private:
    QWidget* owner() const;
    int run(const QString& message, const QString& title, TMsgDlgType type, const QStringList& captions,
            TMsgDlgButtons buttons, bool sizeButtons, TMsgDlgBtn defaultButton = TMsgDlgBtn::mbYes,
            const QString& details = QString());

    QPointer<QWidget> m_owner;
    bool m_busy = false;
};
