#pragma once

#include <QString>
#include <vector>

namespace platform {

// A folder the game may be installed in, and the Wine prefix its Windows programs run in (empty
// where Wine is not involved).
struct GameLocation {
    QString folder; // ends with a separator
    QString winePrefix;
};

// Where this system's usual places say the game is, in order of preference; none of them is
// checked to hold the game. On Linux: the game's registry entry in the default Wine prefix, the
// community installer's folder and the folder its desktop entry starts, every Steam library
// (native, Flatpak, Snap), then for each prefix a launcher keeps
// (platform/linux/LauncherPrefixes.h) its registry entry and the game's program the launcher names,
// and last the game folders found under the drive_c of each of these prefixes
// (platform/linux/PrefixSearch.h). On Windows: the game's registry entry, in the registry's 32-bit
// view (where the 32-bit game's installer writes on 64-bit Windows), then its 64-bit view.
std::vector<GameLocation> KnownGameLocations();

// The Wine prefix that folder lies in: under its drive_c, or reached through its dosdevices.
// Empty when it lies in none, and always on Windows.
QString WinePrefixOf(const QString& folder);

} // namespace platform
