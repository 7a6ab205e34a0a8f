#pragma once

namespace platform {

// Whether a Steam client of this user runs now: on Linux a process of the user's named "steam"
// (Flatpak's and Snap's Steam too) that has not exited (one that has, but is not yet reaped, runs
// no more), on Windows a process "steam.exe". Steam writes its shortcuts
// back when it exits, so a change made meanwhile would be lost.
bool SteamRunning();

} // namespace platform
