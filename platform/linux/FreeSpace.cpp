#include "platform/FreeSpace.h"

#include "platform/FileNames.h"

#include <sys/statvfs.h>

namespace platform {

std::optional<qint64> FreeSpace(const QString& folder) {
    const QByteArray name = EncodeFileName(folder);
    struct statvfs info {};
    if (name.isEmpty() || name.contains('\0') || ::statvfs(name.constData(), &info) != 0)
        return std::nullopt;
    // f_bavail: the blocks left to users who are not root.
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}

} // namespace platform
