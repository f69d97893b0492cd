/*
 * Turns the stored options and the command line's choices into batch settings, and decides which
 * sources are converted. ChooseOutput starts from the stored choice and overrides the format and
 * profile by name. BatchSettingsFor packages that choice with a files-at-once count, taken from
 * the user's option or from AutomaticFilesAtOnce. That function limits parallel files by the
 * processor count and by the memory estimated for the largest picture in the list.
 * PlanCommandLineBatch maps each source to its output and sets aside those whose output is the
 * source itself, is shared with another source, or already exists.
 */
#include "batch/batch_setup.h"

#include "app/byte_names.h"
#include "app/options.h"
#include "app/utils.h"
#include "engine/file_identity.h"
#include "lang/multilanguages.h"
#include "lang/strings.h"
#include "profiles/optiondetails.h"
#include "profiles/profile_identity.h"
#include "sources/sourcelist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <algorithm>
#include <sys/stat.h>

namespace {

// What one file in flight may take of the memory at most, by what its engine and FFmpeg were
// seen to take at their peak, with room to spare: a sound file; a video file up to full HD; and a
// larger picture, which grows with its pixels: converted at its size to AV1 a 4K film took 1.6 GiB,
// to H.265 1.5 GiB, to H.264 1.1 GiB (full HD to AV1 or H.264: 0.5 GiB).
constexpr int64_t kSoundFileBytes = 128LL << 20;
constexpr int64_t kVideoFileBytes = 512LL << 20;
constexpr int64_t kVideoBaseBytes = 128LL << 20;
constexpr int64_t kVideoBytesPerPixel = 224;

// MemAvailable of /proc/meminfo in bytes; -1 when it cannot be read.
int64_t availableMemory() {
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : meminfo.readAll().split('\n')) {
        if (!line.startsWith("MemAvailable:"))
            continue;
        bool ok = false;
        // A line reads like "MemAvailable:   8123456 kB". After the 13-character label, the first
        // field is kibibytes, so 8123456 becomes 8,318,418,944 bytes.
        const qint64 kb = line.mid(13).trimmed().split(' ').value(0).toLongLong(&ok);
        return ok ? kb * 1024 : -1;
    }
    // -1 makes AutomaticFilesAtOnce skip the memory limit.
    return -1;
}

int formatIndexOf(const QString& name) {
    // A name matches the whole catalogue entry or its first word, ignoring case. The entry's Index
    // is returned, not its position.
    for (const TFormatInfo& f : FormatCatalogue())
        if (f.Format.compare(name, Qt::CaseInsensitive) == 0 ||
            f.Format.section(QLatin1Char(' '), 0, 0).compare(name, Qt::CaseInsensitive) == 0)
            return f.Index;
    return -1;
}

// What a name that is not a regular file names instead.
Ids notAFileReason(const QString& path) {
    struct stat st {};
    // stat follows links, so a link to a folder is reported as a folder. A stat that fails gives
    // the generic reason.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return Ids::IDS_ADD_NotRegular;
    if (S_ISDIR(st.st_mode))
        return Ids::IDS_ADD_Folder;
    if (S_ISFIFO(st.st_mode))
        return Ids::IDS_ADD_Fifo;
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return Ids::IDS_ADD_Device;
    if (S_ISSOCK(st.st_mode))
        return Ids::IDS_ADD_Socket;
    return Ids::IDS_ADD_NotRegular;
}

} // namespace

TOutputChoice StoredOutputChoice() {
    TOutputChoice choice;
    // A stored format beyond FormatCount falls back to index 0.
    choice.formatIndex = Options.OutputFormat < FormatCount ? int(Options.OutputFormat) : 0;
    choice.profileName = StartingProfile(choice.formatIndex);
    choice.outputFolder = Options.LastOutputOpenDir;
    return choice;
}

QString FormatNames() {
    QStringList names;
    for (const TFormatInfo& f : FormatCatalogue())
        names << f.Format.section(QLatin1Char(' '), 0, 0);
    return names.join(QStringLiteral(", "));
}

bool ChooseOutput(const QString& formatName, const QString& profileName, TOutputChoice& choice,
                  QString& error) {
    // Starting from the stored choice keeps the saved format when none is named. The output folder
    // always comes from the options.
    choice = StoredOutputChoice();
    if (!formatName.isEmpty()) {
        choice.formatIndex = formatIndexOf(formatName);
        if (choice.formatIndex < 0) {
            error = FormatStr(Str(Ids::IDS_CLI_UnknownFormat), {formatName, FormatNames()});
            return false;
        }
    }
    if (profileName.isEmpty()) {
        choice.profileName = StartingProfile(choice.formatIndex);
        return true;
    }
    // An empty result means no profile matched. The error then names the format and lists its
    // profiles, or says it has none.
    choice.profileName = FindProfile(choice.formatIndex, profileName);
    if (!choice.profileName.isEmpty())
        return true;
    const QStringList profiles = ProfileNames(choice.formatIndex);
    error =
        FormatStr(Str(Ids::IDS_CLI_NoProfile),
                  {FormatCatalogue()[size_t(choice.formatIndex)].Format, profileName,
                   profiles.isEmpty() ? Str(Ids::IDS_CLI_NoProfiles) : profiles.join(QStringLiteral(", "))});
    return false;
}

TBatchSettings BatchSettingsFor(const TOutputChoice& choice, int filesAtOnceOption, int64_t largestPicture) {
    TBatchSettings settings;
    settings.outputFolder = choice.outputFolder;
    settings.outputExtension = OutputExtension(choice.formatIndex, choice.profileName);
    // The options are read only when the function is called. Format and profile are captured by
    // value, so the settings do not depend on choice staying alive.
    settings.profileOptions = [format = choice.formatIndex, profile = choice.profileName] {
        return GetProfileOptions(format, profile);
    };
    settings.avsExtensions = AvsExtensions;
    const TFormatInfo* format = FormatInfo(choice.formatIndex);
    settings.filesAtOnce =
        FilesAtOnceFor(filesAtOnceOption, format ? format->Kind : TFormatKind::Video, largestPicture);
    return settings;
}

int64_t LargestPicture(const TSourceList& sources) {
    int64_t largest = 0;
    for (int row = 0; row < sources.Count(); ++row) {
        const TFileItem& item = sources.Row(row).Item;
        bool wide = false;
        bool high = false;
        // Width and Height are text. A row where either value does not parse as a number is
        // ignored.
        const int64_t pixels = item.Width.toLongLong(&wide) * item.Height.toLongLong(&high);
        if (wide && high)
            largest = std::max(largest, pixels);
    }
    return largest;
}

int FilesAtOnceFor(int option, TFormatKind kind, int64_t largestPicture) {
    // A positive option is used as given, capped at MaxFilesAtOnce; zero or a negative value means
    // automatic.
    if (option > 0)
        return std::min(option, MaxFilesAtOnce);
    return AutomaticFilesAtOnce(kind, QThread::idealThreadCount(), availableMemory(), largestPicture);
}

int AutomaticFilesAtOnce(TFormatKind kind, int processors, int64_t availableBytes, int64_t largestPicture) {
    processors = std::max(1, processors);
    int files =
        kind == TFormatKind::Audio ? processors : std::clamp(processors / 2, std::min(2, processors), 4);
    if (availableBytes >= 0) {
        // A sound output takes no picture, whatever the source holds.
        const int64_t perFile =
            kind == TFormatKind::Audio
                ? kSoundFileBytes
                : std::max(kVideoFileBytes,
                           kVideoBaseBytes + kVideoBytesPerPixel * std::max<int64_t>(0, largestPicture));
        // Memory caps the count: with 3 GiB available and a 4K largest picture (≈ 1.86 GiB per
        // file), only 1 file fits.
        files = int(std::min<int64_t>(files, availableBytes / perFile));
    }
    // The final clamp keeps at least one file even when memory is short, and caps sound outputs on
    // machines with many processors.
    return std::clamp(files, 1, MaxFilesAtOnce);
}

QString AddResultText(TAddResult result, const QString& path) {
    switch (result) {
    case TAddResult::NotFound:
        return Str(Ids::IDS_ADD_NotFound);
    case TAddResult::NotRegularFile:
        return Str(notAFileReason(path));
    case TAddResult::NotAccepted:
        return Str(Ids::IDS_ADD_NotAccepted);
    case TAddResult::NotMedia:
        return Str(Ids::IDS_ADD_NotMedia);
    case TAddResult::Added:
    case TAddResult::Duplicate:
        // Added and Duplicate are not refusals, so they give empty text.
        break;
    }
    return {};
}

TNotConverted RefusedFile(const QString& path, TAddResult result) {
    const QString reason = AddResultText(result, path);
    // The reason also serves as the entry's only detail line.
    return TNotConverted{path, TNotConverted::Kind::Refused, reason, {reason}};
}

namespace {

// Whether an output path names its source: the same path, or the same file by a link.
bool outputIsSource(const QString& output, const QString& source) {
    // Text comparison catches one path spelled two ways, such as a/./b and a/b. Comparing device
    // and inode, when both identities are valid, catches a symbolic or hard link to the source.
    if (QDir::cleanPath(output) == QDir::cleanPath(source))
        return true;
    const TFileIdentity out = FileIdentityOf(output);
    const TFileIdentity in = FileIdentityOf(source);
    return out.valid && in.valid && out.device == in.device && out.inode == in.inode;
}

QString quoted(const QString& path) {
    return QLatin1Char('"') + ByteNames().Display(path) + QLatin1Char('"');
}

} // namespace

TCommandLinePlan PlanCommandLineBatch(const QStringList& sources,
                                      const std::function<QString(const QString&)>& outputPathFor,
                                      bool overwrite) {
    QStringList outputs;
    QHash<QString, QStringList> sourcesOf; // cleaned output path -> its sources, in order
    for (const QString& source : sources) {
        outputs << outputPathFor(source);
        // Grouping by the cleaned path makes different spellings of one output collide; links are
        // not resolved in this grouping.
        sourcesOf[QDir::cleanPath(outputs.last())] << source;
    }
    TCommandLinePlan plan;
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const QString& source = sources.at(i);
        const QString& output = outputs.at(i);
        const QStringList& group = sourcesOf.value(QDir::cleanPath(output));
        QString reason;
        // The checks run in order (output is the source, shared output, existing output), and only
        // the first reason that applies is recorded.
        if (outputIsSource(output, source)) {
            reason = FormatStr(Str(Ids::IDS_CLI_SkipOutputIsSource), {ByteNames().Display(output)});
        } else if (group.size() > 1) {
            QStringList others;
            for (const QString& other : group)
                if (other != source)
                    others << quoted(other);
            reason = FormatStr(Str(Ids::IDS_CLI_SkipSameOutput),
                               {others.join(QStringLiteral(", ")), ByteNames().Display(output)});
        } else if (const QFileInfo info(output); !overwrite && (info.exists() || info.isSymLink())) {
            // A link at the output name, also one that points nowhere, is an existing file.
            reason = FormatStr(Str(Ids::IDS_CLI_SkipOutputExists), {ByteNames().Display(output)});
            // Records that at least one skip came from an existing output; overwrite turns off
            // only this last check.
            plan.outputExists = true;
        }
        // Both lists keep the order of the sources.
        if (reason.isEmpty())
            plan.convert << source;
        else
            plan.skipped << TNotConverted{source, TNotConverted::Kind::Refused, reason, {reason}};
    }
    return plan;
}
