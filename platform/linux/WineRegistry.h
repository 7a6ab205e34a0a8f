#pragma once

#include <QString>
#include <optional>

namespace platform {

// The prefix Wine uses when told none: $WINEPREFIX, else ~/.wine.
QString DefaultWinePrefix();

// The "Folder" value of the game's registry entry in the Wine prefix, as a native path. It is read
// from the prefix's system.reg, under the key
// "Software\Unreal Technology\Installed Apps\UT2004" of the local machine or its Wow6432Node
// twin (which wins when both hold the value: it is what the 32-bit game sees in a 64-bit prefix).
// The Windows path is mapped through the prefix's dosdevices link for its drive, and a trailing
// separator in the stored value is kept. An empty value gives an empty text; nullopt on any
// failure (no file, key, string value, drive letter or drive link).
std::optional<QString> ReadGameRegistryFolder(const QString& prefix);

} // namespace platform
