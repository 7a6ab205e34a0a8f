/*
 * Gathers folders that may hold the game, each paired with the Wine prefix it runs in (empty when
 * none is known). KnownGameLocations builds the list in a fixed order: the default prefix's
 * registry entry, the community data folder, the installer's desktop entry, each Steam library's
 * game folder, then each launcher prefix's registry entry and named programs. Last comes a search
 * of the drive_c of every real prefix met along the way. WinePrefixOf maps a folder back to the
 * prefix holding it, first through a dosdevices link as written, then through the resolved drive_c
 * path.
 */
#include "platform/GameLocations.h"

#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Steam.h"
#include "platform/linux/InstallerDesktopEntry.h"
#include "platform/linux/LauncherPrefixes.h"
#include "platform/linux/PrefixSearch.h"
#include "platform/linux/SteamLibraries.h"
#include "platform/linux/WineRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

// A folder counts as a prefix only when it has both system.reg and drive_c, so a half-made or
// emptied prefix is passed over.
bool IsWinePrefix(const QString& folder) {
    return QFileInfo(folder + QStringLiteral("/system.reg")).isFile() &&
           QFileInfo(folder + QStringLiteral("/drive_c")).isDir();
}

// Appends the separator only when it is missing: "/a/b" becomes "/a/b/", and "/a/b/" stays as it
// is.
QString WithSeparator(QString folder) {
    if (!folder.endsWith(PathSeparator()))
        folder += PathSeparator();
    return folder;
}

void AddRegistryFolder(const QString& prefix, std::vector<GameLocation>& locations) {
    qCDebug(PlatformLog) << "the game's registry entry in" << prefix;
    const std::optional<QString> folder = ReadGameRegistryFolder(prefix);
    // An empty value would name the root of a drive, never the game's folder.
    // The separator is appended even to a value that ends with one: a doubled one is still the
    // same folder to every lookup.
    if (folder && !folder->isEmpty())
        locations.push_back({*folder + PathSeparator(), prefix});
    else
        qCDebug(PlatformLog) << "passed over: no game folder in that registry";
}

// The game folder of a program a launcher names directly: ".../FOLDER/System/UT2004.exe".
void AddProgramFolder(const QString& program, const QString& prefix,
                      std::vector<GameLocation>& locations) {
    // system is the folder holding the program, so for ".../UT2004/System/UT2004.exe" its name is
    // "System" and its parent ".../UT2004" is the game folder; the name is compared without regard
    // to case.
    const QFileInfo system(QFileInfo(program).path());
    if (system.fileName().compare(u"System", Qt::CaseInsensitive) == 0 ||
        system.fileName().compare(u"SystemARM64", Qt::CaseInsensitive) == 0)
        locations.push_back({WithSeparator(system.path()), prefix});
    else
        qCDebug(PlatformLog) << "passed over the launcher's program" << program
                             << ": not in the game's System folder";
}

} // namespace

std::vector<GameLocation> KnownGameLocations() {
    std::vector<GameLocation> locations;
    const QString defaultPrefix = DefaultWinePrefix();
    AddRegistryFolder(defaultPrefix, locations);

    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Pushed with no prefix and without checking that the folder exists.
    locations.push_back({WithSeparator(dataHome + QStringLiteral("/OldUnreal/UT2004")), {}});
    const QString installed = InstallerDesktopEntryFolder();
    if (!installed.isEmpty())
        locations.push_back({WithSeparator(installed), WinePrefixOf(installed)});

    QStringList searched; // prefixes whose drive_c is looked through last
    // The default prefix's registry was read above regardless, but its drive_c is searched only
    // when it really is a prefix.
    if (IsWinePrefix(defaultPrefix))
        searched << defaultPrefix;
    for (const QString& library : SteamLibraries()) {
        // Proton's prefix for the game's Steam id goes with the Steam folder only when it is a
        // real prefix; otherwise the folder gets an empty prefix.
        const QString proton =
            library + QStringLiteral("/steamapps/compatdata/%1/pfx").arg(SteamAppId);
        locations.push_back(
            {WithSeparator(library + QStringLiteral("/steamapps/common/Unreal Tournament 2004")),
             IsWinePrefix(proton) ? proton : QString()});
    }

    for (const LauncherPrefix& prefix : LauncherPrefixes()) {
        if (IsWinePrefix(prefix.path)) {
            AddRegistryFolder(prefix.path, locations);
            searched << prefix.path;
        } else {
            qCDebug(PlatformLog) << "passed over the launcher's prefix" << prefix.path
                                 << ": no system.reg and drive_c in it";
        }
        for (const QString& program : prefix.programs)
            AddProgramFolder(program, prefix.path, locations);
    }

    // Run after every direct source, so folders from registries, desktop entries, Steam and
    // launchers come before any found by search; the same folder may appear more than once.
    for (const QString& prefix : searched) {
        for (const QString& folder : GameFoldersInPrefix(prefix))
            locations.push_back({folder, prefix});
    }
    return locations;
}

QString WinePrefixOf(const QString& folder) {
    // As written first: a path through a prefix's dosdevices link names the prefix before the
    // link is resolved away.
    const QStringList written = QDir::cleanPath(folder).split(u'/');
    // lastIndexOf takes the innermost dosdevices. For "/home/u/.wine/dosdevices/c:/Games/UT2004"
    // the parts are "", "home", "u", ".wine", "dosdevices", ...; devices is 4 and the prefix
    // "/home/u/.wine".
    const qsizetype devices = written.lastIndexOf(QStringLiteral("dosdevices"));
    if (devices > 0) {
        const QString prefix = written.first(devices).join(u'/');
        if (IsWinePrefix(prefix))
            return prefix;
    }
    // canonicalFilePath resolves links and is empty when folder does not exist, in which case no
    // drive_c is found and the result is empty.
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
