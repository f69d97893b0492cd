// The help: the desktop's browser first; where it cannot show the page (no opener, the opener
// fails), a window of the program shows the language's page with its pictures and links.
#include "main_fixture.h"
#include "ui/main/helpwnd.h"

#include <QImage>
#include <QMenu>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

namespace {

using Kind = TScriptedDialogs::Kind;

class HelpTest : public MainFixture {
  protected:
    TfrmHelp* Help() { return Main().findChild<TfrmHelp*>(QStringLiteral("frmHelp")); }
    QTextBrowser* Browser() { return Help()->findChild<QTextBrowser*>(QStringLiteral("txtHelp")); }
    // The names of every picture in the page.
    static QStringList Pictures(const QTextDocument& page) {
        QStringList names;
        for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (format.isImageFormat())
                    names << format.toImageFormat().name();
            }
        }
        return names;
    }
};

TEST_F(HelpTest, TheDesktopsBrowserComesFirst) {
    QTest::keyClick(&Main(), Qt::Key_F1);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, Kind::ShellOpen);
    EXPECT_EQ(dialogs.shown[0].text, LangsDir + QStringLiteral("English_help.html"));
    EXPECT_EQ(Help(), nullptr);
}

TEST_F(HelpTest, WhereTheDesktopCannotShowItAWindowOfTheProgramDoes) {
    dialogs.shellOpenResult = false;
    QTest::keyClick(&Main(), Qt::Key_F1);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, Kind::ShellOpen);
    ASSERT_NE(Help(), nullptr);
    EXPECT_TRUE(Help()->isVisible());
    EXPECT_EQ(Help()->windowTitle(), QStringLiteral("Varid Video Converter Help"));
    EXPECT_NE(Help()->windowTitle(), Main().windowTitle());
    QTextBrowser* browser = Browser();
    EXPECT_EQ(browser->source(), QUrl::fromLocalFile(LangsDir + QStringLiteral("English_help.html")));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("User guide")))
        << browser->toPlainText().left(200).toStdString();

    // Every picture of the page is read from the help folder.
    const QStringList pictures = Pictures(*browser->document());
    ASSERT_FALSE(pictures.isEmpty());
    for (const QString& name : pictures) {
        const QVariant data = browser->loadResource(QTextDocument::ImageResource, QUrl(name));
        EXPECT_FALSE(QImage::fromData(data.toByteArray()).isNull()) << name.toStdString();
    }
    // A link within the page stays in the window, at its place.
    emit browser->anchorClicked(QUrl(QStringLiteral("#keys")));
    EXPECT_EQ(browser->source().fileName(), QStringLiteral("English_help.html"));
    EXPECT_EQ(browser->source().fragment(), QStringLiteral("keys"));

    // After a language switch the next F1 shows that language's page, in the same window.
    for (QAction* item : Child<QMenu>("mniLanguages")->actions()) {
        if (item->data().toString() == QStringLiteral("Deutsch"))
            item->trigger();
    }
    TfrmHelp* first = Help();
    QTest::keyClick(&Main(), Qt::Key_F1);
    EXPECT_EQ(Help(), first);
    EXPECT_EQ(Help()->windowTitle(), QStringLiteral("Varid Video Converter-Hilfe"));
    EXPECT_EQ(Browser()->source(), QUrl::fromLocalFile(LangsDir + QStringLiteral("German_help.html")));
    EXPECT_FALSE(Pictures(*Browser()->document()).isEmpty());
}

} // namespace
