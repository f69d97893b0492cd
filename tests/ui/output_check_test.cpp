// The window's convert command and an output folder that cannot be written: one message in the
// window's language that names the folder, and neither an engine nor the progress window starts.
#include "main_fixture.h"
#include "support/read_only_mount.h"
#include "ui/main/progresswnd.h"

#include <QFileInfo>

namespace {

class OutputCheckTest : public MainFixture {};

TEST_F(OutputCheckTest, AnOutputFolderThatCannotBeWrittenStopsTheBatchBeforeItStarts) {
    const TReadOnlyMount drive(folder.file(QStringLiteral("ro")));
    if (!drive.mounted())
        GTEST_SKIP() << drive.why().toStdString();
    // The engine only leaves a mark: any engine started shows.
    ASSERT_TRUE(folder.writeFile(QStringLiteral("avcore.dll"), "#!/bin/sh\ntouch \"$0.started\"\n"));
    ASSERT_TRUE(QFile::setPermissions(folder.file(QStringLiteral("avcore.dll")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("config.ini"), "[VaridAVI_Form]\nLanguageFile=German.ini\n"));
    folder.initPaths();
    ASSERT_TRUE(LoadLanguage());

    // The folder on the read-only drive, and one to be made there after the question.
    struct Case {
        QString output;
        bool asked;
    };
    const Case cases[] = {{drive.path(), false}, {drive.path() + QStringLiteral("/neu"), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output.toStdString());
        main.reset();
        ASSERT_TRUE(folder.writeFile(
            QStringLiteral("options.ini"),
            "[VideoConvertoptions]\nOutputFormat=15\nLastOutputOpenDir=" + c.output.toUtf8() + "\n"));
        AddThroughDialog({Media(QStringLiteral("clip%1.mkv").arg(int(c.asked)))});
        dialogs.shown.clear();
        dialogs.results.enqueue(mrYes); // create the folder
        Act("actConvert")->trigger();

        QStringList expected;
        if (c.asked)
            expected << Str(Ids::IDS_MESSAGEBOX_SureToCreateDir);
        expected << QStringLiteral("Der Ausgabeordner „%1“ liegt auf einem schreibgeschützten Laufwerk: Dort "
                                   "kann keine Datei geschrieben werden.\n\nWählen Sie einen anderen "
                                   "Ausgabeordner.")
                        .arg(c.output);
        EXPECT_EQ(dialogs.messages(), expected);
        EXPECT_EQ(Main().findChild<TfrmProgress*>(), nullptr);
        EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("avcore.dll.started"))));
        EXPECT_EQ(Main().SourceCount(), 1); // nothing left the list
        dialogs.results.clear();
    }
}

} // namespace
