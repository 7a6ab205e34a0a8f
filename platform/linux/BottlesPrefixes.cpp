#include "platform/Log.h"
#include "platform/ReadFile.h"
#include "platform/linux/LauncherPrefixes.h"
#include "platform/linux/YamlValues.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

// Far above any real bottle.yml.
constexpr qint64 MaxBottleFileSize = 1024 * 1024;

// The Wine of runner in Bottles' runners folder: its bin/wine, or for the Proton-based runners
// files/bin/wine or dist/bin/wine; the first when none is there, so that the player is told which
// Wine is missing.
QString RunnerWine(const QString& runners, const QString& runner) {
    const QString root = runners + u'/' + runner;
    const QStringList candidates = {root + QStringLiteral("/bin/wine"),
                                    root + QStringLiteral("/files/bin/wine"),
                                    root + QStringLiteral("/dist/bin/wine")};
    for (const QString& wine : candidates) {
        if (QFileInfo(wine).isFile())
            return wine;
    }
    return candidates.front();
}

} // namespace

std::vector<LauncherPrefix> BottlesPrefixes() {
    std::vector<LauncherPrefix> prefixes;
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    for (const QString& root :
         {dataHome + QStringLiteral("/bottles"),
          QDir::homePath() + QStringLiteral("/.var/app/com.usebottles.bottles/data/bottles")}) {
        const QString bottles = root + QStringLiteral("/bottles");
        if (!QFileInfo(bottles).isDir())
            continue;
        qCDebug(PlatformLog) << "Bottles' bottles in" << bottles;
        for (const QString& name :
             QDir(bottles).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            LauncherPrefix prefix{bottles + u'/' + name, {}, false, {}};
            const QString runner = YamlValue(
                ReadRegularFile(prefix.path + QStringLiteral("/bottle.yml"), MaxBottleFileSize)
                    .value_or(QByteArray()),
                {}, u"Runner");
            // "sys-wine-9.0" and the like name the system's Wine.
            if (!runner.isEmpty() && !runner.startsWith(QStringLiteral("sys-")) &&
                !runner.contains(u'/'))
                prefix.wine = RunnerWine(root + QStringLiteral("/runners"), runner);
            qCDebug(PlatformLog) << "Bottles bottle" << prefix.path << "runner" << runner;
            prefixes.push_back(prefix);
        }
    }
    return prefixes;
}

} // namespace platform
