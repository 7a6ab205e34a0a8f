#pragma once

#include <QString>

namespace platform {

// Where the player's own settings of Fragdeck go when they are not kept beside the program,
// whether or not that folder exists: the per-user configuration folder (~/.config/Fragdeck on
// Linux, %APPDATA%\Fragdeck on Windows). Empty when the user has no home folder of their own to
// keep it in (on Linux: no absolute XDG_CONFIG_HOME, and HOME unset, relative, missing or "/").
QString UserSettingsFolder();

// Whether the settings file at path, beside the program, is the one to use. On Linux only when it
// is there already (a portable copy): an installed program's folder may be writable (~/.local/bin,
// or /usr/bin for root), and a settings file made there would be shared by every user. On Windows
// when the program's folder can be written, as players keep a portable copy in a folder of
// their own.
bool SettingsBesideProgram(const QString& path);

} // namespace platform
