#pragma once
// The help in a window of the program, where the desktop cannot open it in a browser: the
// language's help page with its pictures, its links within the page and between help pages;
// links to the web go to the desktop. It needs no network and no program of the desktop.
#include <QWidget>

class QTextBrowser;

class TfrmHelp : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmHelp(QWidget* parent = nullptr);

    // Shows the page (a help HTML file) from its top; false, with a line in the window that says
    // so, when it cannot be read.
    bool ShowPage(const QString& helpFile);
    // The title and the note of a page that cannot be read, from the string table.
    void ApplyCaptions();

  private:
    QTextBrowser* txtHelp = nullptr;
    QString m_page;
};
