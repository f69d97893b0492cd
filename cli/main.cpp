// varid-convert: the converter on the command line, over the same program folder, options,
// language file and profiles as the window program.
#include "app/byte_names.h"
#include "app/errors.h"
#include "app/inifile.h"
#include "app/options.h"
#include "app/paths.h"
#include "app/utils.h"
#include "batch/batch_setup.h"
#include "cli_args.h"
#include "engine/batch_driver.h"
#include "engine/clock.h"
#include "engine/engine_process.h"
#include "engine/file_identity.h"
#include "engine/output_folder.h"
#include "lang/multilanguages.h"
#include "lang/strings.h"
#include "profiles/catalogue.h"
#include "profiles/optiondetails.h"
#include "profiles/profile_identity.h"
#include "sources/sourcelist.h"
#include "terminal_dialogs.h"
#include "terminal_text.h"
#include "terminal_view.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kExitConverted = 0;
constexpr int kExitNotConverted = 1;
constexpr int kExitUsage = 2;

void out(const QString& text) {
    std::fputs((TerminalLine(text) + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
}

void err(const QString& text) {
    std::fputs((TerminalMessage(text) + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
}

// The language file that --language names: a path, a file of the langs folders, or one of those
// without its ".ini" ("English"). Only a language file counts: an INI file with the section of
// the texts; "" for anything else.
QString languageFileOf(const QString& given) {
    QStringList candidates = {given, LanguageFilePath(given)};
    if (!given.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive))
        candidates << LanguageFilePath(given + QStringLiteral(".ini"));
    for (const QString& candidate : std::as_const(candidates)) {
        const QFileInfo file(candidate);
        if (file.isFile() && file.suffix().compare(QLatin1String("ini"), Qt::CaseInsensitive) == 0 &&
            TIniFile(candidate).SectionExists(LanguageSection))
            return file.absoluteFilePath();
    }
    return {};
}

int usageError(const QString& message) {
    err(QStringLiteral("varid-convert: ") + message);
    err(Str(Ids::IDS_CLI_TryHelp));
    return kExitUsage;
}

// Ctrl+C, SIGTERM and SIGHUP (the terminal closed) stop the batch as "Stop now" does: the engines
// are ended, the files not yet converted are reported, and the program exits as terminal programs
// do when a signal stopped them: 128 + the signal's number (130 for Ctrl+C).
int g_signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t g_stopSignal = 0;
void onStopSignal(int signal) {
    if (g_stopSignal == 0)
        g_stopSignal = signal;
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

int exitStatus(const QList<TNotConverted>& notConverted) {
    if (g_stopSignal != 0)
        return 128 + g_stopSignal;
    return notConverted.isEmpty() ? kExitConverted : kExitNotConverted;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TByteNameAliases& byteNames = ByteNames();
    const QStringList arguments = byteNames.Arguments(argc, argv);
    TCliArgs args;
    QString error;
    const bool parsed = ParseCliArgs(arguments, args, error);

    // Every word on the terminal comes from the language file, so it is loaded first: the one
    // --language names, else the one of config.ini.
    InitPaths();
    if (parsed && !args.language.isEmpty()) {
        const QString path = languageFileOf(args.language);
        if (path.isEmpty())
            return usageError(FormatStr(Str(Ids::IDS_CLI_NoLanguageFile), {args.language}));
        LanguageFileName = path;
    }
    TTerminalDialogs dialogs(args.overwrite);
    SetDialogs(&dialogs);
    if (!LoadLanguage())
        return kExitNotConverted;
    if (!parsed) {
        ParseCliArgs(arguments, args, error); // again, for the message in the language loaded
        return usageError(error);
    }
    if (args.help) {
        std::fputs(CliUsage().toLocal8Bit().constData(), stdout);
        return kExitConverted;
    }
    try {
        LoadOptions();
    } catch (const EVaridError& e) {
        err(e.message());
        return kExitNotConverted;
    }
    InitProfileFolders();
    if (!CreateProfileFolders()) {
        err(Str(Ids::IDS_MESSAGEBOX_CreateDirError));
        return kExitNotConverted;
    }

    if (args.listFormats) {
        for (const TFormatInfo& f : FormatCatalogue())
            out(QStringLiteral("%1\t%2").arg(f.Format, f.OutputExtension));
        return kExitConverted;
    }
    TOutputChoice choice;
    if (!ChooseOutput(args.format, args.profile, choice, error))
        return usageError(error);
    if (args.listProfiles) {
        // A translated name with the English one beside it, which names the profile in every
        // language.
        for (const QString& name : ProfileNames(choice.formatIndex)) {
            const QString english = EnglishProfileName(choice.formatIndex, name);
            out(english.isEmpty() || english == name ? name : name + QLatin1Char('\t') + english);
        }
        return kExitConverted;
    }
    if (args.files.isEmpty())
        return usageError(Str(Ids::IDS_CLI_NoFiles));

    const QString outputDir = QDir::cleanPath(
        QDir::current().absoluteFilePath(args.output.isEmpty() ? QStringLiteral(".") : args.output));
    // The output folder must take files before anything starts: where it is missing, the folder
    // it would be made in must. It is created only once there is a file to convert.
    const bool outputExists = QFileInfo(outputDir).isDir();
    if (!args.dryRun) {
        if (const int error = FolderWriteError(outputExists ? outputDir : NearestExistingFolder(outputDir))) {
            err(OutputFolderNotWritableText(outputDir, error));
            return kExitNotConverted;
        }
    }
    Options.DeleteFileAfterProcessing = args.deleteSource;
    if (args.priority >= 0)
        Options.Priority = static_cast<uint8_t>(args.priority);
    // With a final "/" the folder is taken as given: a name that ends in a blank stays that name.
    choice.outputFolder = outputDir + QLatin1Char('/');

    // The sources, each once, in the order given; the ones the list refuses are reported.
    TSourceList list;
    TEngineProcess engine;
    TTerminalView view(stdout, stderr, ::isatty(STDOUT_FILENO) == 1);
    TSystemClock clock;
    TBatchDriver driver(list, engine, view, clock);
    driver.SetEngineFactory([] { return std::make_unique<TEngineProcess>(); });
    // The first file's engine starts while the files are looked at, with these settings.
    const int jobs = args.jobs > 0 ? args.jobs : Options.FilesAtOnce;
    TBatchSettings settings = BatchSettingsFor(choice, jobs);
    settings.trackOptions = EngineTrackOptions(args.tracks);
    driver.SetSettings(settings);
    QList<TNotConverted> notConverted;
    QStringList accepted;
    // A file given more than once, by the same name, by a link or by another hard link (the same
    // device and inode), is one file: it is converted (and counted) once, by the name given first,
    // and with --delete-source every name given for it goes, so that no link is left dangling.
    qsizetype given = 0;
    QSet<QString> seen;
    QHash<QPair<quint64, quint64>, QString> acceptedFile; // device and inode -> the name converted
    QHash<QString, QStringList> otherNames;               // the name converted -> the other names
    for (const QString& file : std::as_const(args.files)) {
        const QString path = QFileInfo(file).absoluteFilePath();
        if (seen.contains(path))
            continue;
        seen.insert(path);
        const TFileIdentity identity = FileIdentityOf(path);
        const QPair<quint64, quint64> key(identity.device, identity.inode);
        if (identity.valid && acceptedFile.contains(key)) {
            otherNames[acceptedFile.value(key)] << path;
            continue;
        }
        ++given;
        // The first file's engine reads its source while the files are looked at.
        if (given == 1 && !args.dryRun)
            driver.ReadAhead(path);
        const TAddResult result = list.AddSourceFile(path);
        if (result == TAddResult::Added) {
            accepted << path;
            if (identity.valid)
                acceptedFile.insert(key, path);
        } else if (result != TAddResult::Duplicate) {
            notConverted << RefusedFile(file, result);
        }
    }
    driver.SetSourceDisposer([&otherNames](const QString& source, const TFileIdentity& identity) {
        return DisposeOfSourceNames(QStringList{source} + otherNames.value(source), identity,
                                    TDisposal::Delete);
    });

    // One file's problem stops only that file: a source whose output exists (without --overwrite)
    // or is the source itself, and every source of a group that would write one output name, is
    // named with why and left out; the others convert.
    const TCommandLinePlan plan = PlanCommandLineBatch(
        accepted, [&driver](const QString& source) { return driver.OutputPathFor(source); }, args.overwrite);
    for (const TNotConverted& skipped : plan.skipped) {
        list.RemoveSourceRow(skipped.source);
        err(QStringLiteral("%1: %2").arg(ByteNames().Display(skipped.source), skipped.reason));
    }
    if (plan.outputExists)
        err(Str(Ids::IDS_CLI_OverwriteHint));
    notConverted += plan.skipped;
    // How many files at once also depends on the largest picture among them.
    settings = BatchSettingsFor(choice, jobs, LargestPicture(list));
    settings.trackOptions = EngineTrackOptions(args.tracks);
    driver.SetSettings(settings);

    if (args.dryRun) {
        for (const QString& source : plan.convert)
            out(driver.CommandLineFor(source));
    } else {
        if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
            auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
            QObject::connect(notifier, &QSocketNotifier::activated, [&driver] {
                char c;
                while (::read(g_signalPipe[0], &c, 1) > 0) {
                }
                driver.StopNow();
            });
            for (const int signal : {SIGINT, SIGTERM, SIGHUP})
                std::signal(signal, onStopSignal);
        }
        if (list.Count() > 0) {
            if (const QString reason = outputExists ? QString() : CreateFolderPath(outputDir);
                !reason.isEmpty()) {
                err(FormatStr(Str(Ids::IDS_CLI_CannotCreateOutput), {outputDir, reason}));
                return kExitNotConverted;
            }
            driver.Convert();
        }
        notConverted += driver.Report().notConverted;
        for (const QString& line : ReportSummary(int(given), notConverted))
            out(line);
        return exitStatus(notConverted);
    }
    if (!notConverted.isEmpty())
        for (const QString& line : ReportSummary(int(given), notConverted).mid(1))
            out(line);
    return exitStatus(notConverted);
}
