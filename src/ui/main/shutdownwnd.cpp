/*
 * A warning dialog that counts down to a shutdown. The constructor builds the labels and the
 * Cancel button and starts a one-second timer. Each Tick lowers m_counter and rewrites the
 * time-left label, and the dialog accepts itself once the count drops below zero. Cancel, the
 * Escape key or the close box reject it instead, so the caller learns from the result whether the
 * countdown ran out. ApplyCaptions writes the current m_counter into the label, so the count must
 * already be set when the constructor calls it.
 */
#include "ui/main/shutdownwnd.h"

#include "app/utils.h"
#include "lang/strings.h"
#include "ui/centre.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TfrmShutdown::TfrmShutdown(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmShutdown"));
    // Custom hints with only a title and a close button, so the window has no minimize or maximize
    // buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lblWarning = new QLabel(this);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    QFont big = lblWarning->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    lblWarning->setFont(big);
    lblShutdownDescription = new QLabel(this);
    lblShutdownDescription->setObjectName(QStringLiteral("lblShutdownDescription"));
    lblShutdownDescription->setWordWrap(true);
    lblTimeOut = new QLabel(this);
    lblTimeOut->setObjectName(QStringLiteral("lblTimeOut"));
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter presses Cancel, so a stray key press stops the shutdown rather than hurrying it.
    btnCancel->setDefault(true);
    tmrShutdown = new QTimer(this);
    tmrShutdown->setObjectName(QStringLiteral("tmrShutdown"));
    tmrShutdown->setInterval(1000);

    m_icon = new QLabel(this);
    m_icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    auto* root = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(m_icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->addWidget(lblWarning);
    texts->addWidget(lblShutdownDescription);
    texts->addWidget(lblTimeOut);
    head->addLayout(texts, 1);
    root->addLayout(head);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCancel);
    buttons->addStretch(1);
    root->addLayout(buttons);
    setMinimumWidth(380);

    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(tmrShutdown, &QTimer::timeout, this, &TfrmShutdown::Tick);
    ApplyCaptions();
    // The countdown runs from construction, not from when the dialog is shown.
    tmrShutdown->start();
}

void TfrmShutdown::ApplyCaptions() {
    setWindowTitle(Str(Ids::IDS_SHUTDOWN_FORM_Caption));
    FitWidthToTitle(this);
    m_icon->setAccessibleName(Str(Ids::IDS_SHUTDOWN_FORM_Caption));
    lblWarning->setText(Str(Ids::IDS_SHUTDOWN_LABEL_Warning));
    lblShutdownDescription->setText(Str(Ids::IDS_SHUTDOWN_LABEL_WarningDetail));
    lblTimeOut->setText(FormatStr(Str(Ids::IDS_SHUTDOWN_LABEL_TimeLeft), {QString::number(m_counter)}));
    btnCancel->setText(Str(Ids::IDS_SHUTDOWN_BUTTON_Cancel));
}

void TfrmShutdown::Tick() {
    // Counting from 3, the label shows 2, 1 and 0 on the first three ticks, and the fourth tick
    // reaches -1 and accepts. Acceptance therefore comes about counter + 1 seconds after start.
    --m_counter;
    if (m_counter < 0) {
        // The timer is stopped first so that no further tick arrives while the dialog closes.
        tmrShutdown->stop();
        accept();
        return;
    }
    lblTimeOut->setText(FormatStr(Str(Ids::IDS_SHUTDOWN_LABEL_TimeLeft), {QString::number(m_counter)}));
}
