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

// The Wine builds that Lutris names after the system's packages rather than installing them
// itself, and where each package puts its Wine. WineHQ's stable package is not in Lutris' own
// list, but a game file written by hand may name it like the other two.
struct SystemWine {
    QStringView version;
    QStringView program;
};
constexpr SystemWine SystemWines[] = {
    {u"winehq-devel", u"/opt/wine-devel/bin/wine"},
    {u"winehq-staging", u"/opt/wine-staging/bin/wine"},
    {u"winehq-stable", u"/opt/wine-stable/bin/wine"},
    {u"wine-development", u"/usr/lib/wine-development/wine"},
};

// Sets prefix's Wine from the Wine version a game file names, as Lutris runs it: a system
// package's Wine where that package puts it; "system" the Wine on PATH, and "System NAME" the one
// Lutris found in /usr/lib/NAME; a name holding "Proton" (but not "lutris", as Lutris' own builds
// of Proton's Wine are named) Proton through umu-run, whose prefix no other Wine may run in;
// "custom" the path the game file or the runner's defaults give; any other name (and "custom"
// without an absolute path) the build Lutris installed in its runners/wine folder.
void SetWine(LauncherPrefix& prefix, const QString& version, const QString& customPath,
             const QString& data) {
    if (version.isEmpty() || version == u"system" || version.contains(u'/'))
        return;
    for (const SystemWine& wine : SystemWines) {
        if (version == wine.version) {
            prefix.wine = wine.program.toString();
            return;
        }
    }
    if (version.startsWith(u"System ")) {
        prefix.wine = QStringLiteral("/usr/lib/") + version.sliced(7) + QStringLiteral("/bin/wine");
        return;
    }
    if (version.contains(u"Proton") && !version.contains(u"lutris")) {
        prefix.proton = true;
        return;
    }
    if (version == u"custom" && QDir::isAbsolutePath(customPath)) {
        prefix.wine = customPath;
        return;
    }
    prefix.wine = data + QStringLiteral("/runners/wine/") + version + QStringLiteral("/bin/wine");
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
        const QByteArray defaults =
            ReadSmallFile(place.config + QStringLiteral("/runners/wine.yml"));
        const QString defaultVersion = YamlValue(defaults, u"wine", u"version");
        const QString defaultCustomPath = YamlValue(defaults, u"wine", u"custom_wine_path");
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
            QString customPath = ExpandHome(YamlValue(text, u"wine", u"custom_wine_path"));
            if (customPath.isEmpty())
                customPath = ExpandHome(defaultCustomPath);
            SetWine(prefix, version, customPath, place.data);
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
