#pragma once

#include <QString>

namespace platform {

// Hands address to the user's browser or mail program. Only http, https and mailto addresses are
// opened: a mod's descriptor must not be able to start anything else. False when not opened.
[[nodiscard]] bool OpenAddress(const QString& address);

} // namespace platform
