#pragma once

#include "platform/Result.h"

#include <QString>

namespace platform {

// Whether path names a Windows executable (a regular file whose first two bytes are
// "MZ"); such a file runs through Wine.
bool IsWindowsExecutable(const QString& path);

// Where Wine is, "wine" found on PATH; empty when it is not installed.
QString WineProgram();

// The Wine that runs Windows programs in a prefix.
struct PrefixWine {
    QString program; // empty when none can or may
    Failure failure; // why not, when program is empty
    bool plain;      // a prefix of no launcher's: "wine" on PATH is its Wine
};

// The Wine for prefix (Wine's default prefix when empty), on Linux: the one the launcher that made
// it records (platform/linux/LauncherPrefixes.h: a Bottles runner, a Lutris Wine version, Heroic's
// Wine, PlayOnLinux's), else, for a plain prefix, "wine" on PATH. None for a prefix Proton made (by
// Steam, Heroic, Faugus): another Wine would update it behind Proton's back. None either when the
// recorded Wine is not installed.
PrefixWine WineForPrefix(const QString& prefix);

} // namespace platform
