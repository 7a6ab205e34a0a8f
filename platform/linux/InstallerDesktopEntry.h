#pragma once

#include <QString>

namespace platform {

// The game folder that the community installer's desktop entry starts the game from: the
// installer, run with a folder of the player's choice, writes
// ~/.local/share/applications/OldUnreal-UT2004.desktop, whose Exec= names <folder>/System/UT2004.
// Empty when there is no such entry, or its Exec= names no program in a System folder.
QString InstallerDesktopEntryFolder();

} // namespace platform
