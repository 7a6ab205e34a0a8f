#pragma once

namespace platform {

// Whether a window can be shown at all: a desktop session, or a platform plugin chosen by hand.
bool HasDisplay();

// Whether the program may place its own windows on the screen. Wayland leaves that to the
// compositor alone: a window there moves only by the system's own move.
bool ProgramPlacesWindows();

} // namespace platform
