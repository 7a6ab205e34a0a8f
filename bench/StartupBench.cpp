// Start-up: a whole Fragdeck process, from its start to the main window painted with 1,000 mods
// listed, against two processes: one that shows an empty 640 x 480 window, and one that shows a
// 640 x 480 picture decoded from PNG with a line of text, the least any skinned window does. Wall
// time and peak memory.

#include "bench/Measure.h"
#include "bench/SampleGame.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// The C library's environment of this process, handed to posix_spawn so that each child inherits
// its variables, including QT_QPA_PLATFORM set in main.
extern char** environ;

namespace {

// An odd count gives each median one middle value: of 21 runs, the 11th.
constexpr int Rounds = 21;

struct Run {
    double milliseconds;
    double peakMiB;
};

// Starts program with arguments, waits for it, and measures it.
Run RunProcess(const QStringList& command) {
    // argv only points into these byte arrays, so they must outlive the spawn.
    QList<QByteArray> bytes;
    for (const QString& part : command)
        bytes << QFile::encodeName(part);
    std::vector<char*> argv;
    for (QByteArray& part : bytes)
        argv.push_back(part.data());
    // posix_spawn needs argv to end in a null pointer.
    argv.push_back(nullptr);

    int pipe[2];
    if (::pipe(pipe) != 0)
        qFatal("cannot make a pipe");
    // The child gets the pipe's write end as its standard output and closes its copy of the read
    // end, so the line it writes once painted reaches this process.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_addclose(&actions, pipe[0]);

    QElapsedTimer timer;
    timer.start();
    pid_t child = 0;
    // argv[0] is taken as the program's path: posix_spawn, unlike posix_spawnp, does not search
    // PATH.
    if (::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        qFatal("cannot start %s", argv[0]);
    ::close(pipe[1]);
    char line[16];
    // The parent's write end is closed first; otherwise read would never see end of file if the
    // child ended without writing. Any bytes mark the paint, and 0 means the child ended first.
    if (::read(pipe[0], line, sizeof line) <= 0)
        qFatal("%s ended before its window was painted", argv[0]);
    // The clock stops at the paint, not at the child's exit, so shutting down is not counted.
    const double milliseconds = double(timer.nsecsElapsed()) / 1e6;
    ::close(pipe[0]);
    ::posix_spawn_file_actions_destroy(&actions);

    int status = 0;
    struct rusage usage {};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        qFatal("%s failed", argv[0]);
    // wait4 reaps the child and fills in its resource usage; ru_maxrss is in KiB on Linux, so
    // 153,600 KiB becomes 150 MiB.
    return {milliseconds, double(usage.ru_maxrss) / 1024};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Set before any child starts, so each spawned process inherits the offscreen platform through
    // environ.
    qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir temp;
    const QString game = temp.filePath(QStringLiteral("UT2004/"));
    WriteSampleGame(game, 1000);
    const QString settings = temp.filePath(QStringLiteral("Fragdeck.ini"));
    WriteSettingsFile(settings, game);

    const QStringList fragdeck = {QStringLiteral(FRAGDECK_PAINTED), settings};
    const QStringList empty = {QStringLiteral(EMPTY_WINDOW)};
    const QStringList picture = {QStringLiteral(PICTURE_WINDOW)};
    RunProcess(fragdeck); // once each first, so that all find their files in the cache
    RunProcess(empty);
    RunProcess(picture);

    QList<double> fragdeckTimes, emptyTimes, pictureTimes, fragdeckMemory, emptyMemory;
    for (int round = 0; round < Rounds; ++round) {
        // The three programs run in turn within each round, so a change in the machine's load
        // touches all three alike.
        const Run subject = RunProcess(fragdeck);
        const Run baseline = RunProcess(empty);
        const Run skinned = RunProcess(picture);
        fragdeckTimes << subject.milliseconds;
        fragdeckMemory << subject.peakMiB;
        emptyTimes << baseline.milliseconds;
        emptyMemory << baseline.peakMiB;
        pictureTimes << skinned.milliseconds;
    }

    const QList<double> ratios =
        Compare(QStringLiteral("Start-up to the painted main window with 1,000 mods, against an "
                               "empty window: wall time"),
                fragdeckTimes, emptyTimes, QStringLiteral("ms"));
    bool met = Verdict(QStringLiteral("wall time ratio (median)"), SpreadOf(ratios).median, 1.5);
    QTextStream(stdout) << '\n';
    const QList<double> pictureRatios =
        Compare(QStringLiteral("Start-up to the painted main window with 1,000 mods, against a "
                               "painted picture with a line of text: wall time"),
                fragdeckTimes, pictureTimes, QStringLiteral("ms"));
    // Verdict comes before && met, so this verdict prints even when the first one missed.
    met =
        Verdict(QStringLiteral("wall time ratio (median)"), SpreadOf(pictureRatios).median, 1.25) &&
        met;

    // The memory figure is a per-round difference, Fragdeck minus the empty window; the picture
    // window's memory is not kept.
    QList<double> extra;
    for (int round = 0; round < Rounds; ++round)
        extra << fragdeckMemory[round] - emptyMemory[round];
    QTextStream(stdout) << "Start-up peak memory (resident)" << Qt::endl;
    PrintSpread(QStringLiteral("subject "), fragdeckMemory, QStringLiteral("MiB"));
    PrintSpread(QStringLiteral("baseline"), emptyMemory, QStringLiteral("MiB"));
    PrintSpread(QStringLiteral("above   "), extra, QStringLiteral("MiB"));
    met = Verdict(QStringLiteral("peak memory above the empty window, MiB (median)"),
                  SpreadOf(extra).median, 15) &&
          met;
    return met ? 0 : 1;
}
