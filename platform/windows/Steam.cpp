#include "platform/Steam.h"

#include <QDir>
#include <QFileInfo>
#include <string>
#include <windows.h>

namespace platform {

bool StartsThroughSteam(const QString&) {
    return false;
}

QString SteamPrefix(const QString&) {
    return {};
}

QStringList SteamStarter(const QString&) {
    return {QStringLiteral("steam")};
}

QStringList SteamFolders() {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Valve\\Steam", 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return {};
    QString folder;
    DWORD type = 0;
    DWORD size = 0;
    if (::RegQueryValueExW(key, L"SteamPath", nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        type == REG_SZ) {
        // One unit more: a stored string need not end with its NUL.
        std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
        if (::RegQueryValueExW(key, L"SteamPath", nullptr, &type,
                               reinterpret_cast<BYTE*>(text.data()), &size) == ERROR_SUCCESS)
            folder = QString::fromWCharArray(text.c_str());
    }
    ::RegCloseKey(key);
    // Steam writes it with forward slashes, in lower case: Windows finds it all the same.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    return {QDir::fromNativeSeparators(folder)};
}

} // namespace platform
