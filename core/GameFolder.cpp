#include "core/GameFolder.h"

#include "core/Log.h"
#include "core/ProfileFile.h"
#include "core/SettingsFile.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "platform/GameExecutable.h"
#include "platform/Paths.h"
#include "platform/Steam.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using platform::FileExists;
using platform::FileFilter;
using platform::GamePath;
using platform::ResolvePath;

namespace {

// The first of the system's game executables that folder holds as a normal file; nullptr when
// it holds none.
const platform::GameExecutableName* FindExecutable(const QString& folder) {
    for (const platform::GameExecutableName& name : platform::GameExecutableNames())
        if (FileExists(GamePath(folder, name.path), FileFilter::NormalOnly))
            return &name;
    return nullptr;
}

// A native build reads the player's own configuration, when there is one, rather than the one
// installed with the game; the Windows build (under Wine) only ever reads the game folder's.
QString GameConfiguration(const QString& folder) {
    const QString own = PlayerConfigurationFolder(folder);
    return own.isEmpty() ? GamePath(folder, u"\\System\\UT2004.ini")
                         : platform::NativeGameConfiguration();
}

QString ReadGameConfiguration(const QString& folder, const QString& section, const QString& key) {
    return ReadProfileValue(section, key, GameConfiguration(folder)).value_or(NoGameValue);
}

} // namespace

QString GameExecutable(const QString& folder) {
    const platform::GameExecutableName* executable = FindExecutable(folder);
    // With none there, the Windows build's name (the last), so that what the user is told names
    // a program.
    return ResolvePath(
        GamePath(folder, (executable ? *executable : platform::GameExecutableNames().back()).path));
}

bool IsGameFolder(const QString& folder) {
    return FindExecutable(folder) != nullptr;
}

QString PlayerConfigurationFolder(const QString& folder) {
    const platform::GameExecutableName* executable = FindExecutable(folder);
    if (!executable || !executable->native)
        return {};
    const QString own = platform::NativeGameConfiguration();
    if (!FileExists(own, FileFilter::HiddenIncluded))
        return {};
    // The configuration is OWN/System/UT2004.ini.
    return QFileInfo(QFileInfo(own).path()).path() + u'/';
}

QString TypedFolder(const QString& text) {
    QString folder = platform::ExpandHome(text);
    // Windows takes "/" as well as its own separator.
    if (!folder.endsWith(u'/') && !folder.endsWith(platform::PathSeparator()))
        folder += platform::PathSeparator();
    // As the disk spells it, whatever letter case was typed.
    return ResolvePath(folder);
}

std::optional<QString> NamedGameFolder(const QString& text) {
    const QString folder = TypedFolder(
        QDir::toNativeSeparators(QFileInfo(platform::ExpandHome(text)).absoluteFilePath()));
    if (!IsGameFolder(folder))
        return std::nullopt;
    return folder;
}

bool IsNativeGame(const QString& folder) {
    const platform::GameExecutableName* executable = FindExecutable(folder);
    return executable && executable->native;
}

std::optional<platform::GameLocation> FindGameFolder(const Settings& settings) {
    // As the disk spells it: settings written before that kept the registry's spelling.
    const QString folder =
        FileExists(settings.FilePath(), FileFilter::HiddenIncluded)
            ? ResolvePath(settings.Value(SettingsKey::GameFolder).value_or(QString()))
            : QString();
    // A settings file may hold only launch options (the player quit at the folder prompt): no
    // folder there, or a relative one that depends on where Fragdeck started, is none stored.
    if (QDir::isAbsolutePath(folder)) {
        qCDebug(CoreLog) << "the game folder the settings name:" << folder;
        // Settings written before the prefix was kept have none: the folder tells it.
        const QString prefix = settings.Value(SettingsKey::WinePrefix).value_or(QString());
        return platform::GameLocation{folder,
                                      prefix.isEmpty() ? platform::WinePrefixOf(folder) : prefix};
    }
    qCDebug(CoreLog) << "no game folder in the settings" << settings.FilePath();
    for (platform::GameLocation& location : platform::KnownGameLocations()) {
        // A value starting with a blank names no folder Windows would keep.
        if (location.folder.startsWith(QLatin1Char(' '))) {
            qCDebug(CoreLog) << "passed over" << location.folder << ": it starts with a blank";
            continue;
        }
        if (!IsGameFolder(location.folder)) {
            qCDebug(CoreLog) << "passed over" << location.folder
                             << ": no game program there as a normal file";
            continue;
        }
        qCDebug(CoreLog) << "the game is in" << location.folder;
        // As the disk spells it: a registry's "C:\UT2004" may be drive_c/ut2004, and every later
        // check of a path inside the folder compares real paths.
        location.folder = ResolvePath(location.folder);
        return location;
    }
    return std::nullopt;
}

platform::CommandLine GameCommandLine(const QString& folder, const QString& winePrefix,
                                      const QString& argumentText, const QStringList& arguments) {
    const platform::GameExecutableName* executable = FindExecutable(folder);
    if ((!executable || !executable->native) && platform::StartsThroughSteam(folder)) {
        // Started the way that Steam is run: "steam", "flatpak run ...", "snap run steam".
        QStringList leading = platform::SteamStarter(folder);
        const QString starter = leading.takeFirst();
        // Steam reads its own switches anywhere on its command line (-shutdown, -login, another
        // -applaunch, steam:// addresses): the game's arguments, a mod's own among them, travel
        // percent-encoded inside one address, which Steam hands to the game as they are.
        QString address = QStringLiteral("steam://run/%1").arg(platform::SteamAppId);
        if (!arguments.isEmpty()) {
            QStringView text = argumentText;
            while (text.startsWith(u' '))
                text = text.sliced(1);
            // The exact bytes, should a folder name not be UTF-8.
            address += QStringLiteral("//") +
                       QString::fromLatin1(platform::EncodeFileName(text).toPercentEncoding()) +
                       u'/';
        }
        leading << address;
        // Looked up on PATH only; when it is not there, the bare name says so to the starter.
        const QString steam = QStandardPaths::findExecutable(starter);
        return {steam.isEmpty() ? starter : steam, u' ' + leading.join(u' '), leading, {}};
    }
    return {GameExecutable(folder), argumentText, arguments, winePrefix};
}

QString ReadGameLanguage(const QString& folder) {
    return ReadGameConfiguration(folder, QStringLiteral("Engine.Engine"),
                                 QStringLiteral("Language"));
}

QString ReadGameVersion(const QString& folder) {
    return ReadGameConfiguration(folder, QStringLiteral("FirstRun"), QStringLiteral("FirstRun"));
}
