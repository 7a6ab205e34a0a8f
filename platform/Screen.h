#pragma once

#include <QSize>
#include <optional>

namespace platform {

// The size of the primary screen in its own pixels (a screen scaled to 200% counts twice its
// size in each direction), as a game started full screen on it would fill it; nullopt without a
// screen, as when no QGuiApplication runs (the command line's own commands).
std::optional<QSize> ScreenSize();

} // namespace platform
