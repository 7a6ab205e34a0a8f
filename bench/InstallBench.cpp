// Install: a generated archive of 2,000 files and 200 MB installed through ModPackage, against
// bsdtar unpacking the same archive into the same file system; and a 200 MB UMOD against copying
// its bytes. Then peak memory: installing a large archive must not cost more memory than a small
// one, each measured in a process of its own.

#include "bench/Measure.h"
#include "install/Installation.h"
#include "install/ModPackage.h"
#include "tests/support/ArchiveWriter.h"
#include "tests/support/UmodWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr int Rounds = 5;

// Bytes that do not compress, as most of a mod's packages and textures do not.
QByteArray Noise(qsizetype size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// A zip of files entries of bytes each, in the game's own folders.
void WriteGameFolderZip(const QString& path, int files, qsizetype bytes) {
    std::vector<archivewriter::FixtureEntry> entries;
    entries.reserve(files);
    for (int i = 0; i < files; ++i)
        entries.push_back({"Textures/Pack" + QByteArray::number(i) + ".utx",
                           ArchiveEntry::Kind::File, Noise(bytes, quint32(i))});
    archivewriter::WriteArchive(path, archivewriter::Format::Zip, entries);
}

QString MakeGame(const QTemporaryDir& temp, const QString& name) {
    const QString game = temp.filePath(name) + QLatin1Char('/');
    QDir().mkpath(game + QStringLiteral("System"));
    QDir().mkpath(game + QStringLiteral("Textures"));
    return game;
}

double Milliseconds(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// The two steps a player waits for: reading and checking the package, before the preview shows
// (the whole UMOD's checksum is checked there), then installing it; in milliseconds.
struct InstallTimes {
    double read = 0;
    double install = 0;
};

// Installs package into game and takes it out again.
InstallTimes TimedInstall(const QString& package, const QString& game) {
    InstallTimes times;
    QElapsedTimer timer;
    timer.start();
    Result<ModPackage> opened = ModPackage::Open(package, game);
    if (!opened.Succeeded())
        qFatal("cannot read %s: %d", qPrintable(package), int(opened.Why().reason));
    times.read = Milliseconds(timer);
    timer.start();
    if (!opened.Value().Install([](qint64, qint64) { return true; }).Succeeded())
        qFatal("cannot install %s", qPrintable(package));
    times.install = Milliseconds(timer);
    if (!RemoveInstalledMod(game, opened.Value().Name()).Succeeded())
        qFatal("cannot remove %s", qPrintable(package));
    return times;
}

double TimedProcess(const QString& program, const QStringList& arguments) {
    QElapsedTimer timer;
    timer.start();
    if (QProcess::execute(program, arguments) != 0)
        qFatal("%s failed", qPrintable(program));
    return Milliseconds(timer);
}

// The peak memory of a process of this program installing an archive of megabytes, in KiB.
long PeakMemory(int megabytes) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--peak"), QString::number(megabytes)});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        qFatal("the memory run failed: %s", child.readAllStandardError().constData());
    return child.readAllStandardOutput().trimmed().toLong();
}

// In the child: the archive is written by a grandchild, so that only the install counts here.
int PeakRun(int megabytes) {
    QTemporaryDir temp;
    const QString zip = temp.filePath(QStringLiteral("pack.zip"));
    if (QProcess::execute(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--write"), zip, QString::number(megabytes)}) != 0)
        return 1;
    TimedInstall(zip, MakeGame(temp, QStringLiteral("UT2004")));
    // This process's own peak: getrusage would also count what the parent held when it forked.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            QTextStream(stdout) << line.mid(6).trimmed().split(' ').first() << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--write")) {
        const int megabytes = arguments[3].toInt();
        WriteGameFolderZip(arguments[2], megabytes * 10, 100 * 1024);
        return 0;
    }
    if (arguments.size() == 3 && arguments[1] == QLatin1String("--peak"))
        return PeakRun(arguments[2].toInt());

    QTemporaryDir temp;
    const QString zip = temp.filePath(QStringLiteral("pack.zip"));
    WriteGameFolderZip(zip, 2000, 100 * 1024);
    const QString umod = temp.filePath(QStringLiteral("Big.ut4mod"));
    {
        std::vector<umodwriter::Member> members;
        for (int i = 0; i < 20; ++i)
            members.push_back({QStringLiteral("Textures\\Big%1.utx").arg(i),
                               Noise(10 * 1024 * 1024, quint32(i))});
        QFile file(umod);
        if (!file.open(QIODevice::WriteOnly) || !file.write(umodwriter::Umod(members)))
            qFatal("cannot write the UMOD");
    }

    const QString game = MakeGame(temp, QStringLiteral("UT2004"));
    const QString plain = temp.filePath(QStringLiteral("plain"));
    // Read, install and whole, per round.
    QList<double> archiveRead, archiveInstall, archiveWhole, bsdtar;
    QList<double> umodRead, umodInstall, umodWhole, copy;
    for (int round = 0; round < Rounds; ++round) {
        const InstallTimes archive = TimedInstall(zip, game);
        archiveRead << archive.read;
        archiveInstall << archive.install;
        archiveWhole << archive.read + archive.install;
        QDir(plain).removeRecursively();
        QDir().mkpath(plain);
        bsdtar << TimedProcess(QStringLiteral("bsdtar"), {"-xf", zip, "-C", plain});
        const InstallTimes umodTimes = TimedInstall(umod, game);
        umodRead << umodTimes.read;
        umodInstall << umodTimes.install;
        umodWhole << umodTimes.read + umodTimes.install;
        QFile::remove(plain + QStringLiteral("/copy"));
        copy << TimedProcess(QStringLiteral("cp"), {umod, plain + QStringLiteral("/copy")});
    }

    // The targets hold for the whole, reading included: the baselines check nothing before they
    // write, so each step is shown on its own too. Neither side syncs the files it writes (the
    // install syncs only its small journal and record).
    const QList<double> archiveRatios = Compare(
        QStringLiteral("Archive of 2,000 files, 200 MB: read and install against bsdtar -xf"),
        archiveWhole, bsdtar, QStringLiteral("ms"));
    PrintSpread(QStringLiteral("of which reading for the preview"), archiveRead,
                QStringLiteral("ms"));
    Compare(QStringLiteral("The same archive, installing alone against bsdtar -xf"), archiveInstall,
            bsdtar, QStringLiteral("ms"));
    QTextStream(stdout) << '\n';
    const QList<double> umodRatios =
        Compare(QStringLiteral("UMOD of 200 MB: read and install against cp"), umodWhole, copy,
                QStringLiteral("ms"));
    PrintSpread(QStringLiteral("of which reading and checking for the preview"), umodRead,
                QStringLiteral("ms"));
    Compare(QStringLiteral("The same UMOD, installing alone against cp"), umodInstall, copy,
            QStringLiteral("ms"));
    bool met =
        Verdict(QStringLiteral("archive ratio (median)"), SpreadOf(archiveRatios).median, 1.3);
    met = Verdict(QStringLiteral("UMOD ratio (median)"), SpreadOf(umodRatios).median, 1.3) && met;

    const int large = arguments.size() == 2 ? arguments[1].toInt() : 1000;
    const long smallPeak = PeakMemory(10);
    const long largePeak = PeakMemory(large);
    QTextStream(stdout) << "\nPeak memory installing 10 MB: " << smallPeak / 1024 << " MiB; "
                        << large << " MB: " << largePeak / 1024 << " MiB" << Qt::endl;
    met = Verdict(QStringLiteral("growth of peak memory (MiB)"),
                  double(largePeak - smallPeak) / 1024, 32) &&
          met;
    return met ? 0 : 1;
}
