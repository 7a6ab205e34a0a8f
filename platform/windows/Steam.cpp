#include "platform/Steam.h"

namespace platform {

bool StartsThroughSteam(const QString&) {
    return false;
}

QStringList SteamStarter(const QString&) {
    return {QStringLiteral("steam")};
}

} // namespace platform
