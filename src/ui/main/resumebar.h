#pragma once
// The bar above the list after an interruption: the program did not end normally and the list it
// kept holds files not converted. It says how many, and offers to convert the rest ("Resume") or
// to drop the files that came back ("Discard"). It blocks nothing: files may be added, removed
// and converted meanwhile. It also carries the note that a kept list could not be read and was
// set aside, with a button that closes it.
#include <QFrame>

class QLabel;
class QPushButton;
class QToolButton;

class TResumeBar : public QFrame {
    Q_OBJECT
  public:
    explicit TResumeBar(QWidget* parent = nullptr);

    // Shows the offer for count files not converted (0 hides the bar).
    void ShowResume(int count);
    // Shows the note that the kept list could not be read and went to setAsidePath.
    void ShowNote(const QString& setAsidePath);
    int NotConverted() const { return m_count; }
    // Re-applies the captions and the message from the string table (after a language switch).
    void ApplyCaptions();

  signals:
    void resumeClicked();
    void discardClicked();

  private:
    int m_count = 0;
    QString m_setAside;
    QLabel* imgResume = nullptr;
    QLabel* lblResume = nullptr;
    QPushButton* btnResume = nullptr;
    QPushButton* btnDiscard = nullptr;
    QToolButton* btnCloseNote = nullptr;
};
