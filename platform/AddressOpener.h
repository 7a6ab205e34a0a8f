#pragma once

#include <QString>

namespace platform {

// The program that opens web and mail addresses for the desktop and ends with a failure when
// nothing is set up to open one, so that it can be started and watched: on Linux "xdg-open" found
// on PATH, outside a Flatpak or Snap sandbox (there Qt asks the desktop portal, which answers).
// Empty where there is none, and on Windows, whose shell says at once whether it opened one.
QString AddressOpener();

} // namespace platform
