#include "platform/SettingsLocation.h"

#include "platform/Files.h"

#include <QStandardPaths>

namespace platform {

QString UserSettingsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

bool SettingsBesideProgram(const QString& path) {
    return FileExists(path, FileFilter::HiddenIncluded);
}

} // namespace platform
