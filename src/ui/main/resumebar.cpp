/*
 * Builds and updates the bar that either offers to resume or discard files not converted, or shows
 * the note about a kept list that was set aside. m_count and m_setAside hold that state.
 * ShowResume, ShowNote and the close button each change one of them and call ApplyCaptions, which
 * derives the text and which buttons show. The offer takes precedence over the note.
 */
#include "ui/main/resumebar.h"

#include "app/utils.h"
#include "lang/strings.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

TResumeBar::TResumeBar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("pnlResume"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // The frame's own palette colours it apart from the window, and auto fill paints that
    // background.
    QPalette tinted = palette();
    tinted.setColor(QPalette::Window, QColor(0xfd, 0xf3, 0xd8));
    tinted.setColor(QPalette::WindowText, QColor(0x4a, 0x36, 0x06));
    setPalette(tinted);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 4, 6);
    imgResume = new QLabel(this);
    imgResume->setObjectName(QStringLiteral("imgResume"));
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize);
    // Falls back to the style's warning icon when the theme has none.
    imgResume->setPixmap(QIcon::fromTheme(QStringLiteral("dialog-warning"),
                                          style()->standardIcon(QStyle::SP_MessageBoxWarning))
                             .pixmap(size, size));
    row->addWidget(imgResume);
    lblResume = new QLabel(this);
    lblResume->setObjectName(QStringLiteral("lblResume"));
    lblResume->setTextFormat(Qt::PlainText);
    // Selectable, so the message, such as a set-aside path, can be selected and copied.
    lblResume->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblResume->setWordWrap(true);
    row->addWidget(lblResume, 1);
    btnResume = new QPushButton(this);
    btnResume->setObjectName(QStringLiteral("btnResume"));
    btnResume->setIcon(QIcon::fromTheme(QStringLiteral("media-playback-start")));
    connect(btnResume, &QPushButton::clicked, this, &TResumeBar::resumeClicked);
    row->addWidget(btnResume);
    btnDiscard = new QPushButton(this);
    btnDiscard->setObjectName(QStringLiteral("btnDiscard"));
    btnDiscard->setIcon(QIcon::fromTheme(QStringLiteral("edit-clear")));
    connect(btnDiscard, &QPushButton::clicked, this, &TResumeBar::discardClicked);
    row->addWidget(btnDiscard);
    btnCloseNote = new QToolButton(this);
    btnCloseNote->setObjectName(QStringLiteral("btnCloseNote"));
    btnCloseNote->setAutoRaise(true);
    btnCloseNote->setIcon(QIcon::fromTheme(QStringLiteral("window-close"),
                                           style()->standardIcon(QStyle::SP_TitleBarCloseButton)));
    // Closing the note clears the path and applies the count again: with a count of 0 the bar
    // hides, otherwise the offer stays.
    connect(btnCloseNote, &QToolButton::clicked, this, [this] {
        m_setAside.clear();
        ShowResume(m_count);
    });
    row->addWidget(btnCloseNote);
    setVisible(false);
    ApplyCaptions();
}

void TResumeBar::ShowResume(int count) {
    m_count = count;
    ApplyCaptions();
    // Stays visible while a note is pending, even with a count of 0.
    setVisible(m_count > 0 || !m_setAside.isEmpty());
}

void TResumeBar::ShowNote(const QString& setAsidePath) {
    m_setAside = setAsidePath;
    ApplyCaptions();
    show();
}

void TResumeBar::ApplyCaptions() {
    // The offer wins over the note: once it is answered, the note shows until it is closed.
    const bool offer = m_count > 0;
    QString text;
    // One file has its own string; with a count of 3, the plural string is filled with "3".
    if (offer)
        text = m_count == 1 ? Str(Ids::IDS_MAIN_LABEL_ResumeOne)
                            : FormatStr(Str(Ids::IDS_MAIN_LABEL_ResumeFiles), {QString::number(m_count)});
    else if (!m_setAside.isEmpty())
        text = FormatStr(Str(Ids::IDS_MAIN_LABEL_ListSetAside), {m_setAside});
    lblResume->setText(text);
    imgResume->setAccessibleName(text);
    btnResume->setVisible(offer);
    btnDiscard->setVisible(offer);
    // Resume and Discard show only with the offer, the close button only without it.
    btnCloseNote->setVisible(!offer);
    btnResume->setText(Str(Ids::IDS_MAIN_BUTTON_Resume));
    btnResume->setAccessibleName(btnResume->text());
    btnDiscard->setText(Str(Ids::IDS_MAIN_BUTTON_Discard));
    btnDiscard->setAccessibleName(btnDiscard->text());
    btnCloseNote->setToolTip(Str(Ids::IDS_MAIN_BUTTON_CloseMessage));
    btnCloseNote->setAccessibleName(Str(Ids::IDS_MAIN_BUTTON_CloseMessage));
}
