#include "platform/FreeSpace.h"

#include "platform/WindowsPath.h"

#include <limits>
#include <windows.h>

namespace platform {

std::optional<qint64> FreeSpace(const QString& folder) {
    const std::wstring name = WindowsPath(folder);
    ULARGE_INTEGER available{};
    // What the caller may use, its quota counted.
    if (name.empty() || !::GetDiskFreeSpaceExW(name.c_str(), &available, nullptr, nullptr))
        return std::nullopt;
    return qint64(qMin<quint64>(available.QuadPart, quint64(std::numeric_limits<qint64>::max())));
}

} // namespace platform
