#include "platform/GameLocations.h"

#include "platform/Paths.h"
#include "platform/ReadFile.h"
#include "platform/SteamLibraries.h"
#include "platform/WineRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

// Far above any real Lutris game file.
constexpr qint64 MaxLutrisFileSize = 1024 * 1024;

bool IsWinePrefix(const QString& folder) {
    return QFileInfo(folder + QStringLiteral("/system.reg")).isFile() &&
           QFileInfo(folder + QStringLiteral("/drive_c")).isDir();
}

QString WithSeparator(QString folder) {
    if (!folder.endsWith(PathSeparator()))
        folder += PathSeparator();
    return folder;
}

void AddRegistryFolder(const QString& prefix, std::vector<GameLocation>& locations) {
    const std::optional<QString> folder = ReadGameRegistryFolder(prefix);
    // An empty value would name the root of a drive, never the game's folder.
    // The separator is appended even to a value that ends with one: a doubled one is still the
    // same folder to every lookup.
    if (folder && !folder->isEmpty())
        locations.push_back({*folder + PathSeparator(), prefix});
}

// The prefixes Bottles keeps, one folder per bottle, in its native and its Flatpak home.
QStringList BottlesPrefixes(const QString& dataHome) {
    QStringList prefixes;
    for (const QString& bottles :
         {dataHome + QStringLiteral("/bottles/bottles"),
          QDir::homePath() +
              QStringLiteral("/.var/app/com.usebottles.bottles/data/bottles/bottles")}) {
        for (const QString& name :
             QDir(bottles).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            prefixes << bottles + u'/' + name;
    }
    return prefixes;
}

// The prefixes Lutris games name: the "prefix:" line of each game's file.
QStringList LutrisPrefixes() {
    const QString games = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                          QStringLiteral("/lutris/games");
    QStringList prefixes;
    for (const QString& name :
         QDir(games).entryList({QStringLiteral("*.yml")}, QDir::Files, QDir::Name)) {
        const std::optional<QByteArray> text =
            ReadRegularFile(games + u'/' + name, MaxLutrisFileSize);
        if (!text)
            continue;
        for (const QByteArray& line : text->split('\n')) {
            const QByteArray trimmed = line.trimmed();
            if (!trimmed.startsWith("prefix:"))
                continue;
            QString prefix = QString::fromUtf8(trimmed.sliced(7).trimmed());
            if (prefix.size() >= 2 && (prefix.front() == u'"' || prefix.front() == u'\'') &&
                prefix.back() == prefix.front())
                prefix = prefix.sliced(1, prefix.size() - 2);
            // Lutris takes a relative prefix as relative to the home folder.
            prefix = ExpandHome(prefix);
            if (!prefix.isEmpty() && QDir::isRelativePath(prefix))
                prefix = QDir::homePath() + u'/' + prefix;
            prefixes << prefix;
        }
    }
    return prefixes;
}

} // namespace

std::vector<GameLocation> KnownGameLocations() {
    std::vector<GameLocation> locations;
    AddRegistryFolder(DefaultWinePrefix(), locations);

    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    locations.push_back({WithSeparator(dataHome + QStringLiteral("/OldUnreal/UT2004")), {}});

    for (const QString& library : SteamLibraries()) {
        const QString proton =
            library + QStringLiteral("/steamapps/compatdata/%1/pfx").arg(SteamAppId);
        locations.push_back(
            {WithSeparator(library + QStringLiteral("/steamapps/common/Unreal Tournament 2004")),
             IsWinePrefix(proton) ? proton : QString()});
    }

    for (const QString& prefix : BottlesPrefixes(dataHome) + LutrisPrefixes()) {
        if (IsWinePrefix(prefix))
            AddRegistryFolder(prefix, locations);
    }
    return locations;
}

QString WinePrefixOf(const QString& folder) {
    // As written first: a path through a prefix's dosdevices link names the prefix before the
    // link is resolved away.
    const QStringList written = QDir::cleanPath(folder).split(u'/');
    const qsizetype devices = written.lastIndexOf(QStringLiteral("dosdevices"));
    if (devices > 0) {
        const QString prefix = written.first(devices).join(u'/');
        if (IsWinePrefix(prefix))
            return prefix;
    }
    const QString real = QFileInfo(folder).canonicalFilePath();
    QStringList parts = real.split(u'/');
    const qsizetype drive = parts.lastIndexOf(QStringLiteral("drive_c"));
    if (drive > 0) {
        const QString prefix = parts.first(drive).join(u'/');
        if (IsWinePrefix(prefix))
            return prefix;
    }
    return {};
}

} // namespace platform
