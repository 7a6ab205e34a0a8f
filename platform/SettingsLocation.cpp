/*
 * Settings beside the program count only when their file already exists, hidden too.
 */
#include "platform/SettingsLocation.h"

#include "platform/Files.h"

namespace platform {

bool SettingsBesideProgram(const QString& path) {
    return FileExists(path, FileFilter::HiddenIncluded);
}

} // namespace platform
