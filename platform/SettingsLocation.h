#pragma once

#include <QString>

namespace platform {

// Where the player's own settings of Fragdeck go when they are not kept beside the program,
// whether or not that folder exists: the per-user configuration folder (~/.config/Fragdeck on
// Linux, %APPDATA%\Fragdeck on Windows). Empty when the user has no home folder of their own to
// keep it in (on Linux: no absolute XDG_CONFIG_HOME, and HOME unset, relative, missing or "/").
QString UserSettingsFolder();

// Whether the settings file at path, beside the program, is the one to use: only when it is there
// already (a portable copy ships one). An installed program's folder may be writable (~/.local/bin,
// /usr/bin for root, %LOCALAPPDATA%\Programs on Windows), and a settings file made there would be
// shared by every user, or deleted with the program by its uninstaller.
bool SettingsBesideProgram(const QString& path);

} // namespace platform
