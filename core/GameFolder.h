#pragma once

#include <QString>
#include <optional>

// Where the game is installed: the folder stored in the settings file (taken as stored, even
// empty), else the game's registry entry with a separator appended. nullopt when neither knows.
std::optional<QString> FindGameFolder(const QString& settingsFile);

// The game's executable in folder (ending with a separator).
QString GameExecutable(const QString& folder);

// Whether folder (ending with a separator) holds the game's executable.
bool IsGameFolder(const QString& folder);

// The game's language code ("int", "frt", ...) and version number from its configuration;
// MissingValue when the configuration names none.
QString ReadGameLanguage(const QString& folder);
QString ReadGameVersion(const QString& folder);
