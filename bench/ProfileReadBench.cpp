// Profile reads: ReadProfileValue on a 200 KB game configuration against reading the same file's
// bytes.

#include "bench/Measure.h"
#include "core/ProfileFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int Rounds = 15;
constexpr int ReadsPerRound = 200;

// Sections like the game's own, each with keys repeated as ServerPackages is, until about
// 200 KB; the key read is in the last section, so that the whole file is searched.
QByteArray Configuration() {
    QByteArray text;
    for (int section = 0; text.size() < 200 * 1024; ++section) {
        text += "[Engine.Section" + QByteArray::number(section) + "]\r\n";
        for (int key = 0; key < 8; ++key)
            text += "ServerPackages=Package" + QByteArray::number(key) + "\r\n";
        text += "; a comment, and a key with brackets\r\nPaths=../Maps/[*].ut2\r\n\r\n";
    }
    return text + "[Engine.Engine]\r\nServerPackages=First\r\nLanguage=int\r\n";
}

double MicrosecondsPerRead(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e3 / ReadsPerRound;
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
    if (ReadProfileValue(QStringLiteral("engine.engine"), QStringLiteral("LANGUAGE"), path,
                         QString()) != QStringLiteral("int"))
        qFatal("the benchmark's key does not read back");

    QList<double> reads, bytesRead;
    qsizetype total = 0;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < ReadsPerRound; ++i)
            total += ReadProfileValue(QStringLiteral("engine.engine"), QStringLiteral("LANGUAGE"),
                                      path, QString())
                         .size();
        reads << MicrosecondsPerRead(timer);

        timer.start();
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
    return Verdict(QStringLiteral("ratio (median)"), SpreadOf(ratios).median, 3) ? 0 : 1;
}
