#pragma once

#include "platform/Result.h"

#include <QString>

namespace platform {

// Hands address to the user's browser or mail program. Only http, https and mailto addresses are
// opened: a mod's descriptor must not be able to start anything else (AddressNotAllowed).
// AddressNotOpened when no program took it.
Result<> OpenAddress(const QString& address);

} // namespace platform
