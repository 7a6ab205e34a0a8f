/*
 * Counts a display as present when QT_QPA_PLATFORM, DISPLAY or WAYLAND_DISPLAY is set, even to
 * empty text.
 */
#include "platform/Display.h"

#include <QtGlobal>

namespace platform {

bool HasDisplay() {
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY") ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

} // namespace platform
