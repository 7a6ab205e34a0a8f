/*
 * StartsThroughSteam answers false for every folder, without looking at it.
 */
#include "platform/SteamLibraries.h"

namespace platform {

bool StartsThroughSteam(const QString&) {
    return false;
}

} // namespace platform
