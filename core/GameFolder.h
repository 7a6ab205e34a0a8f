#pragma once

#include "platform/CommandLine.h"
#include "platform/GameLocations.h"

#include <QString>
#include <optional>

class Settings;

// Where the game is installed and the Wine prefix it runs in. The folder stored in the settings
// file (taken as stored, when it is an absolute path) with the prefix stored beside it, or else
// the one the folder lies in; otherwise the first of the system's known locations
// (platform/GameLocations.h) that holds the game. nullopt when none does.
std::optional<platform::GameLocation> FindGameFolder(const Settings& settings);

// The game's executable in folder (ending with a separator), as found on disk whatever its letter
// case: the first of the system's game executables (platform/GameExecutable.h) that is there as
// a normal file (neither hidden nor a system file), a native build before the Windows one. When
// none is, the Windows build's "System\UT2004.exe" all the same.
QString GameExecutable(const QString& folder);

// Whether folder (ending with a separator) holds any of the system's game executables as a
// normal file.
bool IsGameFolder(const QString& folder);

// A folder the player typed, as the mod list takes it: the home folder's "~/" expanded, ending
// with a separator, spelt as on disk.
QString TypedFolder(const QString& text);

// The game folder a command line names (relative to the folder it was given in, "~/" expanded),
// as TypedFolder spells it; nullopt when it holds no game.
std::optional<QString> NamedGameFolder(const QString& text);

// Whether the game in folder is a build for this system rather than the Windows build.
bool IsNativeGame(const QString& folder);

// How the game's program in folder is started with arguments (argumentText split): directly, or
// for the Windows build through Wine in winePrefix, or, in a Steam library without a native
// build, through Steam, so that Proton and its prefix are used: "steam steam://run/13230//ARGS/"
// with the argument text percent-encoded, so that Steam takes none of it as its own switch.
// Steam is the one found on PATH; when there is none, the bare name "steam", which no starter
// looks for anywhere else.
platform::CommandLine GameCommandLine(const QString& folder, const QString& winePrefix,
                                      const QString& argumentText, const QStringList& arguments);

// The folder where the native build in folder reads the player's own configuration instead of the
// game folder's (~/.ut2004/ on Linux, ending with a separator: its "System" folder holds
// UT2004.ini), when the player has one; empty otherwise.
QString PlayerConfigurationFolder(const QString& folder);

// What the game's language and version read as when its configuration names none: the version
// line shows it as it is.
inline const QString NoGameValue = QStringLiteral("100");

// The game's language code ("int", "frt", ...) and version number from its configuration;
// NoGameValue when the configuration names none, or names 100. The configuration is the game
// folder's "System\UT2004.ini", except for a native build when the player has a configuration of
// their own (platform::NativeGameConfiguration()).
QString ReadGameLanguage(const QString& folder);
QString ReadGameVersion(const QString& folder);
