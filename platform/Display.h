#pragma once

namespace platform {

// Whether a window can be shown at all: a desktop session whose display can be reached (on Linux
// an X server that lets the user connect, or a Wayland compositor's socket), or a platform plugin
// chosen by hand that needs none.
bool HasDisplay();

// Whether the program may place its own windows on the screen. Wayland leaves that to the
// compositor alone: a window there moves only by the system's own move.
bool ProgramPlacesWindows();

} // namespace platform
