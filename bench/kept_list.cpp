// The source list kept on disk, at 10,000 files:
//   - "comes back": reading the kept list and putting its rows back into an empty list, as the
//     window does at its start (goal: under 1 s);
//   - "save, batch thread": what a save costs the thread that runs the batch (copying the list for
//     the writer), and its share of the time between two saves (goal: under 1%);
//   - "save, writer thread": encoding, writing, syncing and renaming on the writer's thread;
//   - "per file": what the keeper adds to each file of a batch on the batch's thread (its start and
//     its booking; goal: under 100 us, a ten-thousandth of a file that converts in one second).
// Prints the median of the rounds; exits 1 when a goal is missed. Build it in Release.
//
// usage: kept_list [files] [rounds]     (default 10000 files, 5 rounds)
#include "sources/kept_list.h"
#include "sources/list_keeper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Ms(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

std::vector<TSourceRow> Rows(int files) {
    std::vector<TSourceRow> rows;
    rows.reserve(size_t(files));
    for (int i = 0; i < files; ++i) {
        TSourceRow row;
        row.Caption =
            QStringLiteral("/home/someone/Videos/holiday 2026/clip %1.mkv").arg(i, 5, 10, QLatin1Char('0'));
        row.Item = NewFileItem(row.Caption);
        row.Item.CompleteName = row.Caption;
        row.Item.FileSize = QStringLiteral("104857600");
        row.Item.Format = QStringLiteral("Matroska");
        row.Item.PlayTime = QStringLiteral("00:03:20.000");
        row.Item.AudioCount = QStringLiteral("1");
        row.Item.VideoCount = QStringLiteral("1");
        row.Item.VideoCodec = QStringLiteral("AVC");
        row.Item.Width = QStringLiteral("1920");
        row.Item.Height = QStringLiteral("1080");
        row.Item.VideoBitrate = QStringLiteral("4000 kb/s");
        row.Item.AspectRatio = QStringLiteral("16:9");
        row.Item.FrameRate = QStringLiteral("25.000");
        row.Item.AudioCodec = QStringLiteral("AAC");
        row.Item.AudioBitrate = QStringLiteral("128 kb/s");
        row.Item.Channels = QStringLiteral("2");
        row.Item.SamplingRate = QStringLiteral("48000");
        rows.push_back(std::move(row));
    }
    return rows;
}

// Starts and books every file of the list as the batch window reports them to the keeper; the
// time the keeper's calls took, in ms (the list's own changes, as the driver makes them, are not
// counted).
double HooksOfABatch(TSourceList& list, TListKeeper& keeper) {
    QElapsedTimer timer;
    qint64 ns = 0;
    keeper.BatchStarting({0, QStringLiteral("Default"), QStringLiteral("/out")});
    while (list.Count() > 0) {
        const QString source = list.Caption(0);
        timer.start();
        keeper.FileStarted(source);
        ns += timer.nsecsElapsed();
        list.RemoveSourceRow(source);
        timer.start();
        keeper.FileBooked(source, true, source + QStringLiteral(".avi"), QString());
        ns += timer.nsecsElapsed();
    }
    timer.start();
    keeper.BatchEnded();
    ns += timer.nsecsElapsed();
    return double(ns) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sourcelist.txt"));

    std::vector<double> comeBack, snapshot, writer, interval, perFile;
    for (int round = 0; round < rounds; ++round) {
        TSourceList list;
        list.AppendRows(Rows(files));
        {
            TListKeeper keeper(list, file);
            if (!keeper.SaveNow())
                return 1;
            QElapsedTimer timer;
            timer.start();
            const TKeptList copy = keeper.Snapshot();
            snapshot.push_back(Ms(timer));
            timer.start();
            if (!SaveKeptList(file, copy))
                return 1;
            writer.push_back(Ms(timer));
            interval.push_back(keeper.Interval());
        }
        {
            // A batch over the list, kept in a file of its own.
            TListKeeper keeper(list, dir.filePath(QStringLiteral("batch.txt")));
            perFile.push_back(HooksOfABatch(list, keeper) * 1000 / files);
        }
        {
            TSourceList back;
            TListKeeper keeper(back, file);
            QElapsedTimer timer;
            timer.start();
            const TKeptListLoad load = keeper.Load();
            keeper.Restore(load.list);
            comeBack.push_back(Ms(timer));
            if (back.Count() != files) {
                std::fprintf(stderr, "%d of %d files came back: %s\n", back.Count(), files,
                             qPrintable(load.problem));
                return 1;
            }
        }
    }
    const double back = Median(comeBack);
    const double share = Median(snapshot) / Median(interval) * 100;
    const double fileUs = Median(perFile);
    std::printf("kept list of %d files, median of %d rounds\n", files, rounds);
    std::printf("comes back:           %8.1f ms   (goal: < 1000 ms)\n", back);
    std::printf("save, batch thread:   %8.2f ms every %.0f ms: %.2f%% (goal: < 1%%)\n", Median(snapshot),
                Median(interval), share);
    std::printf("save, writer thread:  %8.1f ms\n", Median(writer));
    std::printf("per file:             %8.1f us   (goal: < 100 us)\n", fileUs);
    return back < 1000 && share < 1 && fileUs < 100 ? 0 : 1;
}
