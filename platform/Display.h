#pragma once

namespace platform {

// Whether a window can be shown at all: a desktop session, or a platform plugin chosen by hand.
bool HasDisplay();

} // namespace platform
