#include "platform/Display.h"

namespace platform {

// A Windows session always has its desktop.
bool HasDisplay() {
    return true;
}

bool ProgramPlacesWindows() {
    return true;
}

} // namespace platform
