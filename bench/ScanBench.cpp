// Scan: LoadModList through the main window on generated installations, against the floor of
// listing the same folder and testing the same descriptor files with plain system calls.

#include "bench/Measure.h"
#include "bench/SampleGame.h"
#include "ui/MainWindow.h"
#include "ui/Windows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>
#include <dirent.h>
#include <string>
#include <sys/stat.h>

namespace {

constexpr int Rounds = 15;

// The least any scan must do: list the folder, and stat each subfolder's descriptor.
int Floor(const QString& folder) {
    const std::string base = QFile::encodeName(folder).toStdString();
    DIR* dir = ::opendir(base.c_str());
    if (!dir)
        qFatal("cannot list %s", base.c_str());
    int described = 0;
    std::string path;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.' || entry->d_type != DT_DIR)
            continue;
        path = base;
        path += entry->d_name;
        path += "/UT2K4Mod.ini";
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            ++described;
    }
    ::closedir(dir);
    return described;
}

double Milliseconds(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Figures {
    QList<double> scan;
    QList<double> floor;
};

Figures Measure(int mods) {
    QTemporaryDir temp;
    const QString game = temp.filePath(QStringLiteral("UT2004/"));
    WriteSampleGame(game, mods);
    const QString settings = temp.filePath(QStringLiteral("Fragdeck.ini"));
    WriteSettingsFile(settings, game);

    Windows windows(settings); // runs the start-up sequence: the first scan
    MainWindow& window = windows.Main();
    window.show();
    QCoreApplication::processEvents();

    // One of each first, so that both find the folder in the cache.
    window.logic.LoadModList();
    const int floorCount = Floor(game);
    const int listed = int(window.modListBox->count());
    if (listed != mods || floorCount != mods)
        qFatal("listed %d mods and %d descriptors, not %d", listed, floorCount, mods);

    Figures figures;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        window.logic.LoadModList();
        figures.scan << Milliseconds(timer);
        QCoreApplication::processEvents(); // what the list does after the scan is not timed

        timer.start();
        Floor(game);
        figures.floor << Milliseconds(timer);
    }
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const Figures small = Measure(1000);
    const Figures large = Measure(10000);
    Compare(QStringLiteral("Scan, 1,000 mods: LoadModList against the floor"), small.scan,
            small.floor, QStringLiteral("ms"));
    QTextStream(stdout) << '\n';
    const QList<double> ratios =
        Compare(QStringLiteral("Scan, 10,000 mods: LoadModList against the floor"), large.scan,
                large.floor, QStringLiteral("ms"));
    bool met =
        Verdict(QStringLiteral("ratio at 10,000 mods (median)"), SpreadOf(ratios).median, 1.5);

    // From 1,000 to 10,000 mods, against what n log n allows. The floor's own growth shows how
    // much of it the machine adds (the kernel's lookups slow down in a larger folder).
    const double allowed = 10000 * std::log(10000.0) / (1000 * std::log(1000.0));
    const double floorGrowth = SpreadOf(large.floor).median / SpreadOf(small.floor).median;
    QTextStream(stdout) << "Scan growth from 1,000 to 10,000 mods (medians); the floor grew "
                        << QString::number(floorGrowth, 'g', 3) << " times" << Qt::endl;
    met = Verdict(QStringLiteral("LoadModList's growth"),
                  SpreadOf(large.scan).median / SpreadOf(small.scan).median, allowed) &&
          met;
    return met ? 0 : 1;
}
