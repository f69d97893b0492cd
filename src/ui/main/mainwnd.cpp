/*
 * TfrmMain is the program's main window. The constructor loads the options and builds the keeper,
 * the batch window, the actions, the body, the menus and the language menu in an order the later
 * steps rely on, then restores the kept list and the window placement. ApplyMainCaptions pushes
 * the string table into every child window that exists and runs at creation and after each
 * language switch. Help goes to the desktop's browser first and falls back to a window of the
 * program created on first need. Closing saves the placement each time and the options where the
 * desktop closed the window, and the destructor reports a source list that could not be written.
 */
#include "ui/main/mainwnd.h"

#include "app/dialogs.h"
#include "app/errors.h"
#include "app/options.h"
#include "app/paths.h"
#include "app/utils.h"
#include "lang/kelmultilanguages.h"
#include "lang/multilanguages.h"
#include "lang/strings.h"
#include "ui/chooser/convertwnd.h"
#include "ui/main/aboutwnd.h"
#include "ui/main/batchwindow.h"
#include "ui/main/donebar.h"
#include "ui/main/fileinfownd.h"
#include "ui/main/helpwnd.h"
#include "ui/main/resumebar.h"
#include "ui/main/settingswnd.h"
#include "ui/main/sourcelistview.h"
#include "ui/toolkit_language.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>

// Qt reads a single '&' in menu text as a mnemonic marker; doubling it shows it as typed, so "A&B"
// becomes "A&&B" and displays "A&B".
QString LiteralMenuText(const QString& text) {
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

TfrmMain::TfrmMain(QWidget* parent) : QWidget(parent, Qt::Window), m_list(this) {
    setObjectName(QStringLiteral("frmMain"));
    setMinimumSize(600, 520);
    // Long lists of added files are probed by the probe program beside this one.
    m_list.SetProbeProgram(AppDir + QStringLiteral("varid-probe"));
    // Draws a separating line above the status panel and above the panel named pnlOutput.
    setStyleSheet(QStringLiteral("#pnlStatus { border-top: 1px solid palette(mid); }"
                                 "#pnlOutput { border-top: 1px solid palette(mid); }"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("pnlBody"));
    m_body = new QVBoxLayout(body);
    root->addWidget(body, 1);

    auto* status = new QWidget(this);
    status->setObjectName(QStringLiteral("pnlStatus"));
    auto* statusLayout = new QHBoxLayout(status);
    statusLayout->setContentsMargins(8, 3, 8, 3);
    lblStatus = new QLabel(status);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    statusLayout->addWidget(lblStatus);
    statusLayout->addStretch();
    root->addWidget(status);

    actExit = new QAction(this);
    actExit->setObjectName(QStringLiteral("actExit"));
    // The exit action saves the options itself because its close() is not spontaneous, and
    // closeEvent saves them only for the desktop's close.
    connect(actExit, &QAction::triggered, this, [this] {
        RunShowingFailure(SaveOptions);
        close();
    });
    actHelpContent = new QAction(this);
    actHelpContent->setObjectName(QStringLiteral("actHelpContent"));
    actHelpContent->setShortcut(QKeySequence(Qt::Key_F1));
    actHelpContent->setShortcutContext(Qt::WindowShortcut);
    connect(actHelpContent, &QAction::triggered, this, &TfrmMain::showHelp);
    // The action sits in no menu or toolbar, so it must be added to the window for F1 to fire.
    addAction(actHelpContent);

    // Creation steps, in order: options, language menu, captions, title, drop target, file count.
    RunShowingFailure(LoadOptions);
    // m_keeper must exist before restoreKeptList, and m_batch before ApplyMainCaptions, which
    // calls it unconditionally; buildHelpMenu needs the settings action from buildActions, the
    // language menu fills the submenu buildHelpMenu made, and ApplyMainCaptions touches widgets
    // from buildBody.
    m_keeper = std::make_unique<TListKeeper>(m_list, SourceListFileName);
    m_batch = std::make_unique<TBatchWindow>(this, m_list);
    buildActions();
    buildBody();
    buildContextMenus();
    buildHelpMenu();
    buildLanguageMenu();
    ApplyMainCaptions();
    setWindowTitle(ApplicationTitle);
    setAcceptDrops(true);
    restoreKeptList();
    UpdateSummary();
    restorePlacement();
}

TfrmMain::~TfrmMain() {
    // A failed final write of the list is only reported on standard error with the list file's
    // path.
    if (!m_keeper->EndNormally())
        std::fprintf(stderr, "varid-converter: the source list could not be written to %s\n",
                     qPrintable(SourceListFileName));
}

void TfrmMain::buildHelpButton(QHBoxLayout* row) {
    btnHelp = new QToolButton(this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setText(QStringLiteral("?"));
    btnHelp->setMinimumWidth(32);
    QFont bold = btnHelp->font();
    bold.setBold(true);
    btnHelp->setFont(bold);
    row->addWidget(btnHelp);
    // The help button opens its menu on a left press and as its context menu.
    btnHelp->setContextMenuPolicy(Qt::CustomContextMenu);
    // Opens on press rather than click, so the menu appears while the button is held.
    connect(btnHelp, &QToolButton::pressed, this, &TfrmMain::showHelpMenu);
    connect(btnHelp, &QWidget::customContextMenuRequested, this, &TfrmMain::showHelpMenu);
}

void TfrmMain::restorePlacement() {
    // The stored size, else a roomy one; never larger than the screen.
    const TWindowPlacement placement = LoadWindowPlacement();
    // The default size is used when the stored width or height is not positive.
    QSize size(820, 720);
    if (placement.width > 0 && placement.height > 0)
        size = QSize(placement.width, placement.height);
    if (const QScreen* screen = this->screen()) {
        // A stored size is capped at the screen's available area, the default at 90% of it: an
        // available 1280x700 gives 1152x630, so 820x720 becomes 820x630.
        const QSize room = placement.width > 0 ? screen->availableGeometry().size()
                                               : screen->availableGeometry().size() * 0.9;
        size = size.boundedTo(room);
    }
    // Applied after the screen cap, so the minimum size wins on a very small screen.
    resize(size.expandedTo(minimumSize()));
    // Maximized after the resize, so the stored size becomes the size the window returns to when
    // unmaximized.
    if (placement.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TfrmMain::savePlacement() const {
    // When maximized, the normal geometry is stored, so the saved size is the unmaximized one and
    // the state is kept in its own flag.
    const QSize size = isMaximized() ? normalGeometry().size() : this->size();
    try {
        SaveWindowPlacement({size.width(), size.height(), isMaximized()});
    } catch (const EVaridError&) {
        // The window's size is no option of the user's: not keeping it is no reason for a message.
    }
}

void TfrmMain::buildHelpMenu() {
    mnuHelp = new QMenu(this);
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    miHelpContent = mnuHelp->addAction(QString());
    miHelpContent->setObjectName(QStringLiteral("miHelpContent"));
    miHelpContent->setShortcut(QKeySequence(Qt::Key_F1));
    // The menu item forwards to actHelpContent, so the item, F1 and the button share one handler.
    connect(miHelpContent, &QAction::triggered, actHelpContent, &QAction::trigger);
    mniLanguages = mnuHelp->addMenu(QString());
    mniLanguages->setObjectName(QStringLiteral("mniLanguages"));
    miSettings2 = mnuHelp->addAction(QString());
    miSettings2->setObjectName(QStringLiteral("miSettings2"));
    miSettings2->setIcon(action("actSettingsExecute")->icon());
    connect(miSettings2, &QAction::triggered, action("actSettingsExecute"), &QAction::trigger);
    mnuHelp->addSeparator();
    miAbout = mnuHelp->addAction(QString());
    miAbout->setObjectName(QStringLiteral("miAbout"));
    connect(miAbout, &QAction::triggered, this, [this] {
        // Modal and local: the About dialog is destroyed when exec returns.
        TfrmAbout about(this);
        about.exec();
    });
}

void TfrmMain::showHelp() {
    // The desktop's browser first; where it cannot show the page, a window of the program does.
    const QString page = HelpFileFor(LanguageFileName);
    // The fallback holds a guarded pointer, so it does nothing once this window has been
    // destroyed.
    const QPointer<TfrmMain> self(this);
    Dialogs().ShellOpenOrElse(page, [self, page] {
        if (self)
            self->showHelpWindow(page);
    });
}

void TfrmMain::showHelpWindow(const QString& page) {
    // Created on first need, parented to this window, and reused afterwards.
    if (!m_help)
        m_help = new TfrmHelp(this);
    m_help->ShowPage(page);
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void TfrmMain::showHelpMenu() {
    // Clears the pressed look, since the menu opened on press, and places the menu at the button's
    // lower left corner.
    btnHelp->setDown(false);
    mnuHelp->popup(btnHelp->mapToGlobal(QPoint(0, btnHelp->height())));
}

void TfrmMain::buildLanguageMenu() {
    m_languages = std::make_unique<TKelMultiLanguages>(LanguageFolders(), LanguageNameKey, LanguageSection);
    const QString current = QFileInfo(LanguageFileName).fileName();
    for (int i = 0; i < m_languages->Count; ++i) {
        const QString name = m_languages->LanguageNameAt(i);
        QAction* item = mniLanguages->addAction(LiteralMenuText(name));
        item->setObjectName(QStringLiteral("miLanguage%1").arg(i));
        item->setCheckable(true);
        // The item keeps its language name, which switchLanguage passes on.
        item->setData(name);
        // The item of the loaded file is ticked. Shipped files are named in English and their
        // LanguageName in the language itself (German.ini holds "Deutsch"), so the file name
        // decides, and a file named after its LanguageName still matches.
        if (QFileInfo(m_languages->LanguageFileAt(i)).fileName() == current ||
            (name + QStringLiteral(".ini")).compare(current, Qt::CaseInsensitive) == 0) {
            item->setChecked(true);
            m_languages->SelectLanguage(i);
        }
        connect(item, &QAction::triggered, this, [this, item] { switchLanguage(item); });
        m_languageItems << item;
    }
}

void TfrmMain::switchLanguage(QAction* item) {
    // Unticking every item and ticking the chosen one keeps a single tick; when SwitchLanguage
    // returns false, the toolkit language and the captions are left as they were.
    for (QAction* other : m_languageItems)
        other->setChecked(false);
    item->setChecked(true);
    if (!SwitchLanguage(*m_languages, item->data().toString()))
        return;
    // Reads LanguageFileName after SwitchLanguage has returned true.
    ApplyToolkitLanguage(LanguageFileName);
    ApplyMainCaptions();
}

void TfrmMain::ApplyMainCaptions() {
    // The chooser first: its profile lists follow the language, and the labels show its choice.
    if (m_chooser)
        m_chooser->ApplyLanguage();
    applyListCaptions();
    showStoredChoice();
    // Windows created on demand are re-captioned only if they already exist; m_batch always
    // exists.
    if (m_fileInfo)
        m_fileInfo->ApplyCaptions();
    if (m_settings)
        m_settings->ApplyCaptions();
    if (m_help)
        m_help->ApplyCaptions();
    m_batch->ApplyCaptions();
    miHelpContent->setText(Str(Ids::IDS_MAIN_MENUITEM_HelpContent));
    mniLanguages->setTitle(Str(Ids::IDS_MAIN_MENUITEM_Language));
    // The settings in the help menu too, with their shortcut in the key column.
    miSettings2->setText(LiteralMenuText(Str(Ids::IDS_MAIN_MENUITEM_Settings)) + QLatin1Char('\t') +
                         action("actSettingsExecute")->shortcut().toString(QKeySequence::NativeText));
    miAbout->setText(Str(Ids::IDS_MAIN_MENUITEM_About));
    actExit->setText(Str(Ids::IDS_MAIN_MENUITEM_Exit));
    btnHelp->setToolTip(Str(Ids::IDS_MAIN_MENUITEM_HelpContent));
    // The help button shows a symbol: screen readers and tests from outside read this name.
    btnHelp->setAccessibleName(btnHelp->toolTip());
    // Both bars are dereferenced unconditionally, so buildBody must have run.
    pnlBatchDone->ApplyCaptions();
    pnlResume->ApplyCaptions();
    UpdateSummary();
    // Emitted last, after the summary, so listeners see every caption updated.
    emit captionsApplied();
}

void TfrmMain::UpdateSummary() {
    lblStatus->setText(m_list.Summary());
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // The desktop's close (frame button, close key) comes as a spontaneous event.
    if (event->spontaneous())
        RunShowingFailure(SaveOptions);
    savePlacement();
    QWidget::closeEvent(event);
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
    // A drag with a source comes from within this application and is refused; only outside drags
    // that carry URLs are accepted.
    if (!event->source() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmMain::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->source() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event) {
    if (event->source() || !event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    // The dropped URLs are turned into paths and added as source files.
    AddDroppedFiles(DroppedPaths(event->mimeData()));
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    // Only a hide by code re-enables this window; a spontaneous hide of the chooser from the
    // desktop leaves it as it is.
    if (watched == m_chooser && event->type() == QEvent::Hide && !event->spontaneous())
        setEnabled(true);
    return QWidget::eventFilter(watched, event);
}
