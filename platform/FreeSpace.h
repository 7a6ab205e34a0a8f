#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace platform {

// The bytes the player may still write on the file system that holds folder; nullopt when the
// system cannot tell.
std::optional<qint64> FreeSpace(const QString& folder);

} // namespace platform
