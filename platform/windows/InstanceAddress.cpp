/*
 * Names the instance "fragdeck-" plus the Windows user name, and lets any process bring its window
 * forward.
 */
#include "platform/InstanceAddress.h"

#include <iterator>
#include <windows.h>

namespace platform {

// If the user name cannot be read, the text is "fragdeck-" alone.
QString InstanceAddress() {
    wchar_t user[257] = {};
    DWORD size = DWORD(std::size(user));
    const QString name = ::GetUserNameW(user, &size) ? QString::fromWCharArray(user) : QString();
    return QStringLiteral("fragdeck-") + name;
}

void LetRunningInstanceComeForward() {
    ::AllowSetForegroundWindow(ASFW_ANY);
}

} // namespace platform
