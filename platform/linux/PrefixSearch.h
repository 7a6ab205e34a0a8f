#pragma once

#include <QStringList>

namespace platform {

// Game folders in prefix without a registry entry (copied in rather than installed): the folders
// holding one of the game's executables (platform/GameExecutable.h) in their System folder,
// looked for one or two levels below drive_c's "Program Files (x86)", "Program Files", "Games" and
// "GOG Games", and one level below drive_c itself. Bounded in depth and in the number of folders
// looked at, so that a large prefix costs little. Each ends with a separator.
QStringList GameFoldersInPrefix(const QString& prefix);

} // namespace platform
