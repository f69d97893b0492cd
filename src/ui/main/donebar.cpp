/*
 * Builds a tinted, framed bar with a check-mark icon, a selectable message, a button that opens
 * the output folder and a button that closes the bar. ShowSuccess stores the batch result, and
 * ApplyCaptions rebuilds every caption and the message from that stored result, so a language
 * switch re-renders the same batch in the new language. The constructor hides the bar and calls
 * ApplyCaptions once with an all-zero result, so the captions exist before anything is shown.
 */
#include "ui/main/donebar.h"

#include "app/dialogs.h"
#include "app/utils.h"
#include "engine/progress_view.h"
#include "lang/strings.h"
#include "ui/icons.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

TBatchDoneBar::TBatchDoneBar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("pnlBatchDone"));
    setFrameShape(QFrame::StyledPanel);
    // Without auto-fill the frame paints no background of its own, and the tinted Window colour
    // set below would not show.
    setAutoFillBackground(true);
    QPalette tinted = palette();
    tinted.setColor(QPalette::Window, QColor(0xe3, 0xf4, 0xe1));
    tinted.setColor(QPalette::WindowText, QColor(0x1b, 0x3d, 0x1a));
    setPalette(tinted);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 4, 6);
    imgBatchDone = new QLabel(this);
    imgBatchDone->setObjectName(QStringLiteral("imgBatchDone"));
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize);
    imgBatchDone->setPixmap(ThemeIcon("emblem-default").pixmap(size, size));
    row->addWidget(imgBatchDone);
    lblBatchDone = new QLabel(this);
    lblBatchDone->setObjectName(QStringLiteral("lblBatchDone"));
    // Plain text, so a folder name or a translated string with markup characters is shown as
    // typed, not as rich text.
    lblBatchDone->setTextFormat(Qt::PlainText);
    lblBatchDone->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long line (where the sources went, in a long language) wraps in a narrow window.
    lblBatchDone->setWordWrap(true);
    row->addWidget(lblBatchDone, 1);
    btnOpenOutput = new QPushButton(this);
    btnOpenOutput->setObjectName(QStringLiteral("btnOpenOutput"));
    btnOpenOutput->setIcon(ThemeIcon("folder-open"));
    // The folder is read when the button is clicked, so it is the one from the latest ShowSuccess;
    // before any ShowSuccess it is the empty default.
    connect(btnOpenOutput, &QPushButton::clicked, this,
            [this] { Dialogs().ShellOpen(m_success.outputFolder); });
    row->addWidget(btnOpenOutput);
    btnCloseMessage = new QToolButton(this);
    btnCloseMessage->setObjectName(QStringLiteral("btnCloseMessage"));
    btnCloseMessage->setAutoRaise(true);
    btnCloseMessage->setIcon(ThemeIcon("window-close"));
    // Closing only hides the bar; m_success stays, and the same widget is shown again by the next
    // ShowSuccess.
    connect(btnCloseMessage, &QToolButton::clicked, this, &QWidget::hide);
    row->addWidget(btnCloseMessage);
    setVisible(false);
    ApplyCaptions();
}

void TBatchDoneBar::ShowSuccess(const TBatchSuccess& success) {
    // Stored before ApplyCaptions because ApplyCaptions builds the text from m_success alone.
    m_success = success;
    ApplyCaptions();
    show();
}

void TBatchDoneBar::ApplyCaptions() {
    // Only exactly one file takes the singular string; 0 or 3 go through the plural with the
    // count, for example the argument "3".
    QString text = m_success.converted == 1 ? Str(Ids::IDS_MAIN_LABEL_DoneOne)
                                            : FormatStr(Str(Ids::IDS_MAIN_LABEL_DoneFiles),
                                                        {QString::number(m_success.converted)});
    // An empty note from the three source counts adds no second line; a non-empty one goes on a
    // line of its own below the count.
    if (const QString sources = SourcesNote(m_success.trashed, m_success.deleted, m_success.notRemoved);
        !sources.isEmpty())
        text += QLatin1Char('\n') + sources;
    lblBatchDone->setText(text);
    // The check mark says what the first line says.
    imgBatchDone->setAccessibleName(text.section(QLatin1Char('\n'), 0, 0));
    btnOpenOutput->setText(Str(Ids::IDS_MAIN_MENUITEM_OpenDes));
    btnCloseMessage->setToolTip(Str(Ids::IDS_MAIN_BUTTON_CloseMessage));
    btnCloseMessage->setAccessibleName(Str(Ids::IDS_MAIN_BUTTON_CloseMessage));
}
