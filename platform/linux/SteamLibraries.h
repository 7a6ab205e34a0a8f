#pragma once

#include <QByteArray>
#include <QStringList>

namespace platform {

// The Steam libraries of this user: each Steam root there is (~/.local/share/Steam,
// ~/.steam/steam, ~/.steam/debian-installation, Flatpak Steam's under
// ~/.var/app/com.valvesoftware.Steam, Snap Steam's under
// ~/snap/steam/common) and every library its libraryfolders.vdf lists, each once, as folders that
// exist.
QStringList SteamLibraries();

// The library paths a libraryfolders.vdf lists, in its order: the "path" values of the current
// format, and the numbered values of the old one.
QStringList ParseLibraryFolders(const QByteArray& vdf);

} // namespace platform
