#include "platform/Display.h"

namespace platform {

// A Windows session always has its desktop.
bool HasDisplay() {
    return true;
}

} // namespace platform
