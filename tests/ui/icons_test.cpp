// Icons where the desktop's theme lacks them: the windows fall back to the pictures shipped in
// skins/icons/, in two sizes for 100 % and 200 % scale.
#include "app/scripted_dialogs.h"
#include "lang/multilanguages.h"
#include "lang/strings.h"
#include "support/program_folder.h"
#include "ui/icons.h"
#include "ui/main/mainwnd.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// No theme at all, as on a desktop without an icon theme (or one without these names).
class IconsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_paths = QIcon::themeSearchPaths();
        m_theme = QIcon::themeName();
        QIcon::setThemeSearchPaths({noThemes.path()});
        QIcon::setThemeName(QStringLiteral("none"));
        ResetStringTable();
        ASSERT_TRUE(LoadLanguage());
    }
    void TearDown() override {
        QIcon::setThemeSearchPaths(m_paths);
        QIcon::setThemeName(m_theme);
    }
    QTemporaryDir noThemes;
    TProgramFolder folder{TProgramFolder::Langs | TProgramFolder::Skins};
    TScriptedDialogs dialogs;
    QStringList m_paths;
    QString m_theme;
};

TEST_F(IconsTest, EveryActionOfTheMainWindowHasItsShippedPicture) {
    TfrmMain main;
    int checked = 0;
    for (const QAction* act : main.findChildren<QAction*>()) {
        // The actions with a button or menu item of their own; "More" and the help have none.
        if (!act->objectName().startsWith(QStringLiteral("act")) ||
            act->objectName() == QStringLiteral("actMore") ||
            act->objectName() == QStringLiteral("actExit") ||
            act->objectName() == QStringLiteral("actHelpContent"))
            continue;
        ++checked;
        EXPECT_FALSE(act->icon().isNull()) << act->objectName().toStdString();
        EXPECT_TRUE(act->icon().availableSizes().contains(QSize(32, 32))) << act->objectName().toStdString();
    }
    EXPECT_EQ(checked, 12);
}

TEST_F(IconsTest, TheThemeComesFirstAndTheFirstNameWithAPictureServes) {
    EXPECT_TRUE(ThemeIcon("no-such-icon").isNull());
    EXPECT_FALSE(ThemeIcon({"no-such-icon", "list-add"}).isNull());
    // A theme that has the name wins over the shipped picture.
    ASSERT_TRUE(folder.writeFile(QStringLiteral("themes/mine/index.theme"),
                                 "[Icon Theme]\nName=mine\nDirectories=16\n[16]\nSize=16\nType=Fixed\n"));
    ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("themes/mine/16"))));
    QFile::copy(folder.file(QStringLiteral("skins/icons/go-up.png")),
                folder.file(QStringLiteral("themes/mine/16/list-add.png")));
    QIcon::setThemeSearchPaths({folder.file(QStringLiteral("themes"))});
    QIcon::setThemeName(QStringLiteral("mine"));
    const QIcon themed = ThemeIcon("list-add");
    EXPECT_EQ(themed.name(), QStringLiteral("list-add"));
    EXPECT_EQ(themed.availableSizes(), QList<QSize>{QSize(16, 16)});
}

} // namespace
