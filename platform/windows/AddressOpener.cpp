/*
 * Returns an empty text on this platform, whatever is asked.
 */
#include "platform/AddressOpener.h"

namespace platform {

QString AddressOpener() {
    return {};
}

} // namespace platform
