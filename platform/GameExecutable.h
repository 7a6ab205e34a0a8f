#pragma once

#include <QString>
#include <QStringView>
#include <span>

namespace platform {

// A program that can be the game's executable.
struct GameExecutableName {
    QStringView path; // relative to the game folder, with backslashes, as GamePath takes it
    bool native;      // a build for this system rather than the Windows build
};

// The game's executables this system runs, in order of preference: the Windows build's
// "System\UT2004.exe" first, then on Linux the native builds' "System\UT2004" (the community
// patch), "System\ut2004-bin-linux-amd64" and "System\ut2004-bin" (the older port).
std::span<const GameExecutableName> GameExecutableNames();

// The configuration file a native build keeps for the player, whichever folder it runs from
// (~/.ut2004/System/UT2004.ini on Linux).
QString NativeGameConfiguration();

} // namespace platform
