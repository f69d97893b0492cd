// Every window is wide enough for its whole title as the desktop shows it (the title, a dash and
// the program's name), in each shipped language: the frame cuts nothing.
#include "app/paths.h"
#include "app/scripted_dialogs.h"
#include "lang/multilanguages.h"
#include "lang/strings.h"
#include "support/program_folder.h"
#include "ui/centre.h"
#include "ui/chooser/convertwnd.h"
#include "ui/main/aboutwnd.h"
#include "ui/main/helpwnd.h"
#include "ui/main/progresswnd.h"
#include "ui/main/settingswnd.h"
#include "ui/main/shutdownwnd.h"

#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class TitleWidthTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        // The desktop shows this display name after the dash, so it is set before any window is
        // built, and TearDown clears it again.
        QGuiApplication::setApplicationDisplayName(ApplicationTitle);
        ResetStringTable();
        // Each test parameter names one language file, and LanguageFileName is assigned before
        // LoadLanguage is called; the assert stops the run if that language fails to load.
        LanguageFileName = LanguageFilePath(QLatin1String(GetParam()));
        ASSERT_TRUE(LoadLanguage());
    }
    void TearDown() override {
        QGuiApplication::setApplicationDisplayName(QString());
        ResetStringTable();
    }
    TProgramFolder folder{TProgramFolder::Langs | TProgramFolder::Skins};
    TScriptedDialogs dialogs;
};

TEST_P(TitleWidthTest, EveryWindowShowsItsWholeTitle) {
    QWidget owner;
    // Factories build one window at a time, and each is destroyed at the end of its loop pass;
    // owner outlives them all.
    const std::function<std::unique_ptr<QWidget>()> windows[] = {
        [] { return std::make_unique<TfrmSettings>(); },
        [] { return std::make_unique<TfrmAbout>(); },
        [&owner] { return std::make_unique<TfrmShutdown>(&owner); },
        [&owner] { return std::make_unique<TfrmConvert>(&owner); },
        [] { return std::make_unique<TfrmHelp>(); },
        [&owner] {
            auto progress = std::make_unique<TfrmProgress>(&owner);
            // The progress window gets its encoding text before it is shown and measured.
            progress->SetCaptionText(Str(Ids::IDS_ID_EncodingInProgress));
            return progress;
        },
    };
    for (const auto& make : windows) {
        const std::unique_ptr<QWidget> window = make();
        window->show();
        // Widths are read only after the window is exposed on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // A failure reports the window's object name and the title it showed.
        EXPECT_GE(window->width(), TitleWidth(window.get()))
            << window->objectName().toStdString() << ": " << window->windowTitle().toStdString();
    }
}

// The suite runs once for each of these four language files.
INSTANTIATE_TEST_SUITE_P(Shipped, TitleWidthTest,
                         ::testing::Values("English.ini", "German.ini", "French.ini", "Spanish.ini"));

} // namespace
