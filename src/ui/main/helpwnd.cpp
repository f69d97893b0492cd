/*
 * Shows help pages in a window that only hides on close, so one instance can be shown again. Link
 * clicks are handled here: each link is resolved against the current page, and local or
 * scheme-less targets load in the browser while any other scheme goes to the desktop. ShowPage
 * remembers the path, and ApplyCaptions re-renders the title and, for a path that is still not a
 * file, the missing-page note in the current language.
 */
#include "ui/main/helpwnd.h"

#include "app/paths.h"
#include "app/utils.h"
#include "lang/strings.h"
#include "ui/centre.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

TfrmHelp::TfrmHelp(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmHelp"));
    // The window outlives its close, so the owner can keep its pointer and show it again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    txtHelp = new QTextBrowser(this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    // Pages and pictures come from the help folder; a link to anything else (the web, a mail
    // address) goes to the desktop.
    txtHelp->setOpenLinks(false);
    connect(txtHelp, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        // A relative link such as "other.html#top" resolves to a file in the current page's
        // folder.
        const QUrl target = txtHelp->source().resolved(link);
        if (target.isLocalFile() || target.scheme().isEmpty())
            txtHelp->setSource(target);
        else
            QDesktopServices::openUrl(target);
    });
    layout->addWidget(txtHelp);
    resize(760, 640);
    ApplyCaptions();
}

bool TfrmHelp::ShowPage(const QString& helpFile) {
    // Remembered even when missing, so ApplyCaptions can re-translate the note.
    m_page = helpFile;
    if (!QFileInfo(helpFile).isFile()) {
        txtHelp->setPlainText(FormatStr(Str(Ids::IDS_HELP_NoPage), {helpFile}));
        return false;
    }
    txtHelp->setSource(QUrl::fromLocalFile(QFileInfo(helpFile).absoluteFilePath()),
                       QTextDocument::HtmlResource);
    return true;
}

void TfrmHelp::ApplyCaptions() {
    setWindowTitle(FormatStr(Str(Ids::IDS_HELP_FORM_Caption), {ApplicationTitle}));
    FitWidthToTitle(this);
    txtHelp->setAccessibleName(windowTitle());
    if (!m_page.isEmpty() && !QFileInfo(m_page).isFile())
        txtHelp->setPlainText(FormatStr(Str(Ids::IDS_HELP_NoPage), {m_page}));
}
