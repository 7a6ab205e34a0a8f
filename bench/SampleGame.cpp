#include "bench/SampleGame.h"

#include <QDir>
#include <QFile>

namespace {

void Write(const QString& path, const QByteArray& bytes) {
    // The text before the last '/' is the parent folder; mkpath also makes any missing folders
    // above it.
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

void WriteSampleGame(const QString& folder, int count) {
    Write(folder + QStringLiteral("System/UT2004.exe"), "MZ");
    Write(folder + QStringLiteral("System/UT2004.ini"),
          "[Engine.Engine]\r\nLanguage=int\r\n[FirstRun]\r\nFirstRun=3369\r\n");
    for (const char* standard : {"Maps", "Music", "Sounds", "Textures"})
        QDir().mkpath(folder + QLatin1String(standard));
    for (int i = 0; i < count; ++i) {
        // Mixed letter case, so that the list's ordering has work to do.
        const QString name = (i % 2 ? QStringLiteral("mod%1") : QStringLiteral("Mod%1"))
                                 .arg((i * 7919) % count, 5, 10, QLatin1Char('0'));
        Write(folder + name + QStringLiteral("/UT2K4Mod.ini"),
              "[Mod]\r\nModTitle=" + name.toUtf8() +
                  "\r\nModDesc=A generated mod for the benchmarks.\r\n"
                  "ModURL=example.org\r\nModCmdLine=-mod=" +
                  name.toUtf8() + "\r\n");
    }
}

void WriteSettingsFile(const QString& path, const QString& game) {
    // Same writer, so a settings file that cannot be written also ends the run.
    Write(path, "[Fragdeck]\r\nUTFolder=" + game.toUtf8() + "\r\n");
}
