// Configuration reads: ReadProfileValue on a 200 KB game configuration, and the game's folder
// from a 200 MB Wine registry (system.reg), each against reading the same file's bytes.

#include "bench/Measure.h"
#include "core/ProfileFile.h"
#include "platform/linux/WineRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

// MicrosecondsPerRead divides a round's time by ReadsPerRound, so each of the 15 figures is an
// average over 200 reads.
constexpr int Rounds = 15;
constexpr int ReadsPerRound = 200;

// Sections like the game's own, each with keys repeated as ServerPackages is, until about
// 200 KB; the key read is in the last section, so that the whole file is searched.
QByteArray Configuration() {
    QByteArray text;
    // Whole sections are added until the text reaches 200 KB, so it ends a little above that; each
    // carries eight ServerPackages lines and a value with brackets in it.
    for (int section = 0; text.size() < 200 * 1024; ++section) {
        text += "[Engine.Section" + QByteArray::number(section) + "]\r\n";
        for (int key = 0; key < 8; ++key)
            text += "ServerPackages=Package" + QByteArray::number(key) + "\r\n";
        text += "; a comment, and a key with brackets\r\nPaths=../Maps/[*].ut2\r\n\r\n";
    }
    // The looked-up section is appended after the loop, so a reader passes every generated section
    // before finding Language=int.
    return text + "[Engine.Engine]\r\nServerPackages=First\r\nLanguage=int\r\n";
}

double MicrosecondsPerRead(const QElapsedTimer& timer) {
    // Nanoseconds over 1e3 give the round's microseconds, then per read: a round of 400,000 ns is
    // 2 us a read.
    return double(timer.nsecsElapsed()) / 1e3 / ReadsPerRound;
}

constexpr int RegistryRounds = 9;
constexpr qsizetype RegistryBytes = 200 * 1024 * 1024;

// A Wine prefix whose system.reg holds keys and values as Wine writes them until about 200 MB,
// the game's key last, so that the whole file is read.
void WritePrefix(const QString& prefix) {
    QDir().mkpath(prefix + QStringLiteral("/drive_c/UT2004"));
    QDir().mkpath(prefix + QStringLiteral("/dosdevices"));
    // The relative link maps the drive letter C: to drive_c, so the Folder value C:\UT2004 written
    // below can resolve to the drive_c/UT2004 folder made above.
    QFile::link(QStringLiteral("../drive_c"), prefix + QStringLiteral("/dosdevices/c:"));
    QByteArray text = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n";
    // Reserving first keeps the 200 MB text from being reallocated as it grows.
    text.reserve(RegistryBytes + 4096);
    for (int key = 0; text.size() < RegistryBytes; ++key) {
        const QByteArray number = QByteArray::number(key);
        text += "[Software\\\\Classes\\\\CLSID\\\\{" + number +
                "-0000-0000-C000-000000000046}\\\\InprocServer32] 1700000000\n"
                "#time=1da0c0ffee00000\n@=\"C:\\\\windows\\\\system32\\\\ole" +
                number + ".dll\"\n\"ThreadingModel\"=\"Both\"\n\n";
    }
    text += "[Software\\\\Unreal Technology\\\\Installed Apps\\\\UT2004] 1700000000\n"
            "\"Folder\"=\"C:\\\\UT2004\"\n";
    QFile file(prefix + QStringLiteral("/system.reg"));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
}

double MillisecondsSince(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// The registry read against reading the file's bytes; returns the median ratio.
double CompareRegistryRead(const QString& prefix) {
    // Checked once before timing, so a fixture the reader cannot use ends the run instead of
    // timing a failed search.
    if (!platform::ReadGameRegistryFolder(prefix))
        qFatal("the benchmark's registry names no folder");
    QList<double> reads, bytesRead;
    qsizetype total = 0;
    for (int round = 0; round < RegistryRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        // A missing folder adds zero; summing lengths into total, checked after the rounds, keeps
        // both reads' results in use.
        total += platform::ReadGameRegistryFolder(prefix).value_or(QString()).size();
        reads << MillisecondsSince(timer);

        // The plainest read: the bytes through one buffer, kept nowhere.
        timer.start();
        QFile input(prefix + QStringLiteral("/system.reg"));
        // The 1 MiB buffer is made inside the timed span, so its cost counts against the baseline.
        QByteArray buffer(1024 * 1024, Qt::Uninitialized);
        if (input.open(QIODevice::ReadOnly)) {
            // Loops until read returns 0 at end of file or -1 on error; only the byte counts are
            // kept.
            for (qint64 got; (got = input.read(buffer.data(), buffer.size())) > 0;)
                total += got;
        }
        bytesRead << MillisecondsSince(timer);
    }
    // Zero means neither kind of read produced anything, so the run stops instead of reporting
    // those timings.
    if (total == 0)
        qFatal("nothing read");
    // The title's size comes from RegistryBytes: 209,715,200 / 1,048,576 gives 200.
    return SpreadOf(Compare(QStringLiteral("Registry read: the game's folder from a %1 MB "
                                           "system.reg, against reading its bytes")
                                .arg(RegistryBytes / (1024 * 1024)),
                            reads, bytesRead, QStringLiteral("ms")))
        .median;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir temp;
    const QString path = temp.filePath(QStringLiteral("UT2004.ini"));
    QFile file(path);
    const QByteArray bytes = Configuration();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    // The file spells them Engine.Engine and Language, so this check passes only if
    // ReadProfileValue matches section and key names regardless of letter case.
    if (ReadProfileValue(QStringLiteral("engine.engine"), QStringLiteral("LANGUAGE"), path) !=
        QStringLiteral("int"))
        qFatal("the benchmark's key does not read back");

    QList<double> reads, bytesRead;
    qsizetype total = 0;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < ReadsPerRound; ++i)
            total +=
                ReadProfileValue(QStringLiteral("engine.engine"), QStringLiteral("LANGUAGE"), path)
                    .value_or(QString())
                    .size();
        reads << MicrosecondsPerRead(timer);

        timer.start();
        // The baseline opens and reads the whole file ReadsPerRound times too, so both figures are
        // per-read averages over the same count.
        for (int i = 0; i < ReadsPerRound; ++i) {
            QFile input(path);
            if (input.open(QIODevice::ReadOnly))
                total += input.readAll().size();
        }
        bytesRead << MicrosecondsPerRead(timer);
    }
    if (total == 0)
        qFatal("nothing read");

    const QList<double> ratios = Compare(
        QStringLiteral("Profile read: ReadProfileValue on a %1 KB configuration, against reading "
                       "its bytes")
            .arg(bytes.size() / 1024),
        reads, bytesRead, QStringLiteral("us"));
    // The profile read may take at most three times the plain read; the registry read below may
    // take at most twice.
    const bool profileMet = Verdict(QStringLiteral("ratio (median)"), SpreadOf(ratios).median, 3);

    const QString prefix = temp.filePath(QStringLiteral("prefix"));
    WritePrefix(prefix);
    const bool registryMet =
        Verdict(QStringLiteral("ratio (median)"), CompareRegistryRead(prefix), 2);
    // Both verdicts are computed before this test, so both print even when the first one misses.
    return profileMet && registryMet ? 0 : 1;
}
