#pragma once

#include "platform/ProcessStart.h"
#include "platform/Result.h"

#include <QString>

namespace platform {

// Hands address to the user's browser or mail program. Only http, https and mailto addresses are
// opened: a mod's descriptor must not be able to start anything else (AddressNotAllowed).
// AddressNotOpened when no program took it. Where the desktop's opener only says so once it ends
// (platform/AddressOpener.h), it is started and watched as StartProgram watches a program, and
// watch is told AddressNotOpened when it ends with a failure.
Result<> OpenAddress(const QString& address, const StartWatch& watch = {});

} // namespace platform
