#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The game's app id on Steam.
inline constexpr int SteamAppId = 13230;

// How the Steam that keeps the game's folder (".../steamapps/common/NAME") is started, the program
// first: "steam"; for Flatpak Steam "flatpak run com.valvesoftware.Steam"; for Snap Steam
// "snap run steam". "steam" when no Steam lists the folder's library, and on Windows.
QStringList SteamStarter(const QString& folder);

// Whether the game's Windows build in folder is started through Steam rather than directly: on
// Linux when folder is a game's folder inside a Steam library (".../steamapps/common/NAME"), so
// that Proton runs it; never on Windows, where the program runs by itself.
bool StartsThroughSteam(const QString& folder);

// The Wine prefix Steam's Proton runs the game in folder in when StartsThroughSteam(folder): the
// library's "steamapps/compatdata/13230/pfx". Empty while Steam has not made it (it does at the
// game's first start), for any other folder, and on Windows.
QString SteamPrefix(const QString& folder);

// The folders of this user's Steam installations, each real folder once, as folders that exist:
// on Linux ~/.local/share/Steam, ~/.steam/steam, ~/.steam/debian-installation, Flatpak Steam's
// under ~/.var/app/com.valvesoftware.Steam and Snap Steam's under ~/snap/steam/common; on Windows
// the SteamPath value of HKEY_CURRENT_USER\Software\Valve\Steam.
QStringList SteamFolders();

} // namespace platform
