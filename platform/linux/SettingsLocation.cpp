#include "platform/SettingsLocation.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

QString UserSettingsFolder() {
    // Without a home of the user's own Qt names "/.config", which is nobody's (HOME unset, as
    // root under some service managers).
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString home = qEnvironmentVariable("HOME");
    const bool usableHome =
        QDir::isAbsolutePath(home) && QDir::cleanPath(home) != u"/" && QFileInfo(home).isDir();
    if (!QDir::isAbsolutePath(config) && !usableHome)
        return {};
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

} // namespace platform
