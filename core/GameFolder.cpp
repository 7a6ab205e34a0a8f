#include "core/GameFolder.h"

#include "core/ProfileFile.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/WineRegistry.h"

using platform::FileExists;
using platform::FileFilter;
using platform::GamePath;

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

QString GameExecutable(const QString& folder) {
    return GamePath(folder, u"System\\UT2004.exe");
}

bool IsGameFolder(const QString& folder) {
    return FileExists(GameExecutable(folder), FileFilter::NormalOnly);
}

namespace {

QString ReadGameConfiguration(const QString& folder, const QString& section, const QString& key) {
    return ReadProfileValue(section, key, GamePath(folder, u"\\System\\UT2004.ini"), MissingValue);
}

} // namespace

QString ReadGameLanguage(const QString& folder) {
    return ReadGameConfiguration(folder, QStringLiteral("Engine.Engine"),
                                 QStringLiteral("Language"));
}

QString ReadGameVersion(const QString& folder) {
    return ReadGameConfiguration(folder, QStringLiteral("FirstRun"), QStringLiteral("FirstRun"));
}
