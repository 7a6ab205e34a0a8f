/*
 * Tells whether a process named steam.exe, in any letter case, is running, by walking a snapshot
 * of the system's processes; false when no snapshot can be taken.
 */
#include "platform/SteamRunning.h"

#include <QString>
#include <windows.h>
// After windows.h, whose types it uses.
#include <tlhelp32.h>

namespace platform {

bool SteamRunning() {
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    PROCESSENTRY32W process{};
    // The size must be set before Process32FirstW, which refuses the entry without it.
    process.dwSize = sizeof process;
    bool found = false;
    for (bool more = ::Process32FirstW(snapshot, &process); more && !found;
         more = ::Process32NextW(snapshot, &process))
        found = QString::fromWCharArray(process.szExeFile)
                    .compare(QLatin1String("steam.exe"), Qt::CaseInsensitive) == 0;
    ::CloseHandle(snapshot);
    return found;
}

} // namespace platform
