// Starting a child the one way: the descriptors it is given, and no others, at their numbers;
// the failed step named; and no other code in the system forks.
#include "process/spawn.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using varid::process::Spawn;
using varid::process::SpawnRequest;
using varid::process::SpawnStep;

// Runs the request with a pipe on descriptor 1 and returns what the child wrote and its status.
std::pair<std::string, int> RunToEnd(SpawnRequest request) {
    int out[2];
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    request.descriptors.emplace_back(out[1], STDOUT_FILENO);
    const auto started = Spawn(request);
    close(out[1]);
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = -1;
    if (started.Started())
        waitpid(started.pid, &status, 0);
    return {text, status};
}

TEST(Spawn, TheChildHasItsDescriptorsAtTheirNumbersAndNoOthers) {
    // A descriptor of ours left open without close-on-exec is not the child's either.
    const int stray = open("/dev/null", O_RDONLY);
    ASSERT_GE(stray, 0);
    const int given = open("/dev/null", O_RDONLY | O_CLOEXEC);
    SpawnRequest request;
    request.path = "/bin/sh";
    request.argv = {"sh", "-c",
                    "for fd in $(seq 0 40); do [ -e /proc/$$/fd/$fd ] && printf '%s ' $fd; done; "
                    "echo \"$VARID_TEST_VALUE\""};
    request.environment = std::vector<std::string>{"PATH=/usr/bin:/bin", "VARID_TEST_VALUE=seen"};
    request.descriptors = {{given, STDIN_FILENO}, {given, 5}, {given, 7}};
    const auto [text, status] = RunToEnd(request);
    EXPECT_EQ(text, "0 1 5 7 seen\n");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(stray);
    close(given);
}

TEST(Spawn, AFailedStartNamesItsStep) {
    QTemporaryDir dir;
    const std::string plain = QFile::encodeName(dir.filePath(QStringLiteral("plain"))).toStdString();
    QFile file(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a program\n");
    file.close();
    struct Case {
        const char* path;
        const char* directory;
        SpawnStep step;
        int error;
    };
    const Case cases[] = {
        {"/nonexistent/program", "", SpawnStep::Exec, ENOENT},
        {plain.c_str(), "", SpawnStep::Exec, EACCES},
        {"/bin/true", "/nonexistent/folder", SpawnStep::Directory, ENOENT},
    };
    for (const Case& c : cases) {
        SpawnRequest request;
        request.path = c.path;
        request.argv = {c.path};
        request.directory = c.directory;
        const auto started = Spawn(request);
        EXPECT_FALSE(started.Started()) << c.path;
        EXPECT_EQ(started.step, c.step) << c.path;
        EXPECT_EQ(started.error, c.error) << c.path;
    }
}

TEST(Spawn, AChildInItsOwnGroupLeadsIt) {
    SpawnRequest request;
    request.path = "/bin/sh";
    request.argv = {"sh", "-c", "cut -d' ' -f5 /proc/$$/stat; echo $$"};
    request.ownGroup = true;
    const auto [text, status] = RunToEnd(request);
    const auto lines = QString::fromStdString(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << text;
    EXPECT_EQ(lines[0], lines[1]);
}

// Between fork and exec a child of a process with threads may only make async-signal-safe calls;
// the spawn library is the one place that knows how. Nothing else in the programs forks.
TEST(Spawn, NothingElseForks) {
    const QRegularExpression forking(QStringLiteral("\\b(v?fork|clone3?)\\s*\\("));
    QStringList found;
    for (const char* folder : {"src", "cli", "avcore", "probe"}) {
        QDirIterator it(QStringLiteral(VARID_SOURCE_DIR "/") + QLatin1String(folder),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            if (QString::fromUtf8(file.readAll()).contains(forking) &&
                !path.endsWith(QStringLiteral("/src/process/spawn.cpp")))
                found << path;
        }
    }
    EXPECT_EQ(found, QStringList());
}

} // namespace
