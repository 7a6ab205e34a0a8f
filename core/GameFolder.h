#pragma once

#include <QString>
#include <optional>

// Where the game is installed: the folder stored in the settings file (taken as stored, even
// empty), else the game's registry entry with a separator appended. nullopt when neither knows.
std::optional<QString> FindGameFolder(const QString& settingsFile);

// The game's executable in folder (ending with a separator), as found on disk whatever its letter
// case: the first of the system's game executables (platform/GameExecutable.h) that is there as
// a normal file (neither hidden nor a system file). When none is, the Windows build's
// "System\UT2004.exe" all the same.
QString GameExecutable(const QString& folder);

// Whether folder (ending with a separator) holds any of the system's game executables as a
// normal file.
bool IsGameFolder(const QString& folder);

// The game's language code ("int", "frt", ...) and version number from its configuration;
// MissingValue when the configuration names none. The configuration is the game folder's
// "System\UT2004.ini", except for a native build when the player has a configuration of their
// own (platform::NativeGameConfiguration()).
QString ReadGameLanguage(const QString& folder);
QString ReadGameVersion(const QString& folder);
