/*
 * Turns the converter's arguments into a TCliArgs in one pass. Each word is a file, a flag, or an
 * option with a value given as "--name=value" or as the next argument. Priority and jobs are
 * gathered as text and checked after the loop, between them the track choices, and the first
 * problem returns false with a message from the string table. On failure, args may already be
 * partly filled.
 */
#include "cli_args.h"

#include "app/utils.h"
#include "batch/batch_setup.h"
#include "lang/strings.h"

namespace {

// A name's index here becomes args.priority ("idle" 0 to "realtime" 3), looked up in lower case,
// so "High" gives 2.
const QStringList kPriorities = {QStringLiteral("idle"), QStringLiteral("normal"), QStringLiteral("high"),
                                 QStringLiteral("realtime")};

} // namespace

bool ParseCliArgs(const QStringList& arguments, TCliArgs& args, QString& error) {
    QString priority;
    QString jobs;
    // Options that take a value, and where it goes.
    const struct {
        const char* name;
        QString* target;
    } valued[] = {{"--format", &args.format},
                  {"--profile", &args.profile},
                  {"--output", &args.output},
                  {"--language", &args.language},
                  {"--priority", &priority},
                  {"--jobs", &jobs},
                  {"--audio", &args.tracks.audio},
                  {"--subtitles", &args.tracks.subtitles},
                  {"--burn-subtitles", &args.tracks.burnIn}};
    const struct {
        const char* name;
        bool* target;
    } flags[] = {{"--overwrite", &args.overwrite},
                 {"--delete-source", &args.deleteSource},
                 {"--dry-run", &args.dryRun},
                 {"--list-formats", &args.listFormats},
                 {"--list-profiles", &args.listProfiles},
                 {"--help", &args.help},
                 {"-h", &args.help}};

    bool onlyFiles = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString arg = arguments.at(i);
        // A lone "-" is taken as a file name, not an option.
        if (onlyFiles || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            args.files << arg;
            continue;
        }
        if (arg == QLatin1String("--")) {
            onlyFiles = true; // everything after "--" is a file, even when it begins with "-"
            continue;
        }
        // "--name=value" or "--name value".
        QString name = arg;
        QString value;
        bool hasValue = false;
        // Only a "--" option is split at "=": "--jobs=4" gives name "--jobs" and value "4", while
        // "-h=x" keeps its "=" and ends up unknown.
        if (const qsizetype eq = arg.indexOf(QLatin1Char('='));
            eq > 0 && arg.startsWith(QLatin1String("--"))) {
            name = arg.left(eq);
            value = arg.mid(eq + 1);
            hasValue = true;
        }
        bool known = false;
        for (const auto& f : flags) {
            // A flag written with "=value", such as "--help=1", matches nothing and is reported as
            // an unknown option.
            if (name == QLatin1String(f.name) && !hasValue) {
                *f.target = true;
                known = true;
            }
        }
        for (const auto& v : valued) {
            if (name != QLatin1String(v.name))
                continue;
            known = true;
            if (!hasValue) {
                if (i + 1 >= arguments.size()) {
                    error = FormatStr(Str(Ids::IDS_CLI_NeedsValue), {name});
                    return false;
                }
                // The next argument is taken even when it begins with "-", so "--output -x" sets
                // the output to "-x".
                value = arguments.at(++i);
            }
            *v.target = value;
        }
        if (!known) {
            error = FormatStr(Str(Ids::IDS_CLI_UnknownOption), {arg});
            return false;
        }
    }
    if (!priority.isNull()) {
        args.priority = static_cast<int>(kPriorities.indexOf(priority.toLower()));
        if (args.priority < 0) {
            error = FormatStr(Str(Ids::IDS_CLI_UnknownPriority), {priority});
            return false;
        }
    }
    // A track choice is checked before anything converts; the engine is given it as written.
    const struct {
        const QString& value;
        QStringList words;
        bool single;
        Ids message;
    } choices[] = {
        {args.tracks.audio, {QStringLiteral("all"), QStringLiteral("first")}, false, Ids::IDS_CLI_BadAudio},
        {args.tracks.subtitles,
         {QStringLiteral("all"), QStringLiteral("none")},
         false,
         Ids::IDS_CLI_BadSubtitles},
        {args.tracks.burnIn, {}, true, Ids::IDS_CLI_BadBurnIn}};
    for (const auto& c : choices) {
        // Only choices that were given are checked, in lower case. The audio and subtitle entries
        // list their accepted words, and the burn-in entry lists none and passes single as true.
        if (!c.value.isNull() && !IsTrackChoice(c.value.toLower(), c.words, c.single)) {
            error = FormatStr(Str(c.message), {c.value});
            return false;
        }
    }
    if (!jobs.isNull()) {
        bool ok = false;
        args.jobs = jobs.toInt(&ok);
        // toInt fails on "abc" or "2.5", and "0" is below the range, so each of these is refused
        // with the text as written.
        if (!ok || args.jobs < 1 || args.jobs > MaxFilesAtOnce) {
            error = FormatStr(Str(Ids::IDS_CLI_BadJobs), {jobs});
            return false;
        }
    }
    return true;
}

QString CliUsage() {
    // The format names fill the usage text, and the added newline ends the last line on standard
    // output.
    return FormatStr(Str(Ids::IDS_CLI_Usage), {FormatNames()}) + QLatin1Char('\n');
}
