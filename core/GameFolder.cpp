#include "core/GameFolder.h"

#include "core/ProfileFile.h"
#include "platform/Files.h"
#include "platform/GameExecutable.h"
#include "platform/Paths.h"
#include "platform/WineRegistry.h"

using platform::FileExists;
using platform::FileFilter;
using platform::GamePath;
using platform::ResolvePath;

std::optional<QString> FindGameFolder(const QString& settingsFile) {
    if (FileExists(settingsFile, FileFilter::HiddenIncluded))
        return ReadProfileValue(QStringLiteral("Fragdeck"), QStringLiteral("UTFolder"),
                                settingsFile, QString());

    const std::optional<QString> folder = platform::ReadGameRegistryFolder();
    // An empty value would name the root of a drive, never the game's folder.
    if (!folder || folder->isEmpty() || folder->startsWith(QLatin1Char(' ')))
        return std::nullopt;
    // Appended unconditionally: a value that already ends with one gives a doubled separator,
    // which every path lookup accepts.
    return *folder + platform::PathSeparator();
}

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
    const platform::GameExecutableName* executable = FindExecutable(folder);
    if (executable && executable->native) {
        const QString own = platform::NativeGameConfiguration();
        if (FileExists(own, FileFilter::HiddenIncluded))
            return own;
    }
    return GamePath(folder, u"\\System\\UT2004.ini");
}

QString ReadGameConfiguration(const QString& folder, const QString& section, const QString& key) {
    return ReadProfileValue(section, key, GameConfiguration(folder), MissingValue);
}

} // namespace

QString GameExecutable(const QString& folder) {
    const platform::GameExecutableName* executable = FindExecutable(folder);
    // With none there, the Windows build's name, so that what the user is told names a program.
    return ResolvePath(
        GamePath(folder, (executable ? *executable : platform::GameExecutableNames()[0]).path));
}

bool IsGameFolder(const QString& folder) {
    return FindExecutable(folder) != nullptr;
}

QString ReadGameLanguage(const QString& folder) {
    return ReadGameConfiguration(folder, QStringLiteral("Engine.Engine"),
                                 QStringLiteral("Language"));
}

QString ReadGameVersion(const QString& folder) {
    return ReadGameConfiguration(folder, QStringLiteral("FirstRun"), QStringLiteral("FirstRun"));
}
