#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/ReadFile.h"
#include "platform/linux/LauncherPrefixes.h"
#include "platform/linux/YamlValues.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

// Far above any real Lutris game file.
constexpr qint64 MaxLutrisFileSize = 1024 * 1024;

// Where Lutris keeps its game files (games/) and runner defaults (runners/wine.yml), and the data
// folder that holds the Wine versions it installs (runners/wine/VERSION).
struct LutrisPlace {
    QString config;
    QString data;
};

std::vector<LutrisPlace> LutrisPlaces() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           QStringLiteral("/lutris");
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/lutris");
    const QString flatpak = QDir::homePath() + QStringLiteral("/.var/app/net.lutris.Lutris");
    return {
        {config, data}, // before 0.5.15
        {data, data},   // 0.5.15 and later
        {flatpak + QStringLiteral("/config/lutris"),
         flatpak + QStringLiteral("/data/lutris")}, // older Flatpak
        {flatpak + QStringLiteral("/data/lutris"),
         flatpak + QStringLiteral("/data/lutris")}, // Flatpak
    };
}

QByteArray ReadSmallFile(const QString& path) {
    return ReadRegularFile(path, MaxLutrisFileSize).value_or(QByteArray());
}

} // namespace

std::vector<LauncherPrefix> LutrisPrefixes() {
    std::vector<LauncherPrefix> prefixes;
    for (const LutrisPlace& place : LutrisPlaces()) {
        const QString games = place.config + QStringLiteral("/games");
        if (!QFileInfo(games).isDir())
            continue;
        qCDebug(PlatformLog) << "Lutris game files in" << games;
        // The Wine a game file names, else the one Lutris defaults to.
        const QString defaultVersion = YamlValue(
            ReadSmallFile(place.config + QStringLiteral("/runners/wine.yml")), u"wine", u"version");
        for (const QString& name :
             QDir(games).entryList({QStringLiteral("*.yml")}, QDir::Files, QDir::Name)) {
            const QByteArray text = ReadSmallFile(games + u'/' + name);
            QString path = ExpandHome(YamlValue(text, u"game", u"prefix"));
            if (path.isEmpty())
                continue;
            // Lutris takes a relative prefix as relative to the home folder.
            if (QDir::isRelativePath(path))
                path = QDir::homePath() + u'/' + path;
            LauncherPrefix prefix{path, {}, false, {}};
            QString version = YamlValue(text, u"wine", u"version");
            if (version.isEmpty())
                version = defaultVersion;
            // "system" is the system's Wine.
            if (!version.isEmpty() && !version.startsWith(u"system", Qt::CaseInsensitive) &&
                !version.contains(u'/'))
                prefix.wine = place.data + QStringLiteral("/runners/wine/") + version +
                              QStringLiteral("/bin/wine");
            // A game file may name the game's program itself, relative to the prefix.
            const QString exe = ExpandHome(YamlValue(text, u"game", u"exe"));
            if (!exe.isEmpty())
                prefix.programs << (QDir::isAbsolutePath(exe) ? exe : path + u'/' + exe);
            qCDebug(PlatformLog) << "Lutris game" << name << "prefix" << path << "exe" << exe
                                 << "Wine" << version;
            prefixes.push_back(prefix);
        }
    }
    return prefixes;
}

} // namespace platform
