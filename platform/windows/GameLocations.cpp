#include "platform/GameLocations.h"

#include "platform/Log.h"

#include <string>
#include <windows.h>

namespace platform {

namespace {

// The "Folder" value of the game's registry key in one view of the registry; empty when the key
// or a string value is not there.
QString RegistryFolder(REGSAM view) {
    HKEY key = nullptr;
    // Read access is all it takes: asking for more fails for a player who is no administrator.
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Unreal Technology\\Installed Apps\\UT2004",
                        0, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS) {
        qCDebug(PlatformLog) << "passed over: the game has no registry key there";
        return {};
    }
    QString folder;
    DWORD type = 0;
    DWORD size = 0;
    if (::RegQueryValueExW(key, L"Folder", nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        // One unit more: a stored string need not end with its NUL.
        std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
        if (::RegQueryValueExW(key, L"Folder", nullptr, &type, reinterpret_cast<BYTE*>(text.data()),
                               &size) == ERROR_SUCCESS)
            folder = QString::fromWCharArray(text.c_str());
        if (type == REG_EXPAND_SZ && !folder.isEmpty()) {
            const std::wstring unexpanded = folder.toStdWString();
            std::wstring expanded(32768, L'\0');
            const DWORD length = ::ExpandEnvironmentStringsW(unexpanded.c_str(), expanded.data(),
                                                             DWORD(expanded.size()));
            folder = length ? QString::fromWCharArray(expanded.c_str()) : QString();
        }
    }
    ::RegCloseKey(key);
    return folder;
}

} // namespace

std::vector<GameLocation> KnownGameLocations() {
    std::vector<GameLocation> locations;
    // The game is a 32-bit program: on 64-bit Windows its installer wrote the 32-bit view.
    for (const REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
        qCDebug(PlatformLog) << "the game's registry entry in the registry's"
                             << (view == KEY_WOW64_32KEY ? "32-bit" : "64-bit") << "view";
        const QString folder = RegistryFolder(view);
        // An empty value would name the root of a drive, never the game's folder. The separator
        // is appended even to a value that ends with one: a doubled one is the same folder.
        if (!folder.isEmpty())
            locations.push_back({folder + u'\\', {}});
        else
            qCDebug(PlatformLog) << "passed over: no Folder text in the game's registry key";
    }
    return locations;
}

// Windows programs run on Windows itself.
QString WinePrefixOf(const QString&) {
    return {};
}

} // namespace platform
