#include "platform/AddressOpener.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

QString AddressOpener() {
    // Where Qt would use the desktop portal rather than xdg-open.
    if (QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP"))
        return {};
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

} // namespace platform
