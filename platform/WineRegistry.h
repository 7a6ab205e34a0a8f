#pragma once

#include <QString>

#include <optional>

namespace platform {

// The "Folder" value of the game's registry entry, as a native path. On Linux it is read from the
// Wine prefix's system.reg ($WINEPREFIX, else ~/.wine), under "Software\Unreal Technology\
// Installed Apps\UT2004" or its Wow6432Node twin, and the Windows path is mapped through the
// prefix's dosdevices links. A trailing separator in the stored value is kept. nullopt on any
// failure.
std::optional<QString> ReadGameRegistryFolder();

} // namespace platform
