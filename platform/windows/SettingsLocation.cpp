/*
 * Builds the user's settings folder as the roaming application data folder plus the application's
 * name, or an empty path when the shell cannot give that folder.
 */
#include "platform/SettingsLocation.h"

#include <QCoreApplication>
#include <shlobj.h>
#include <windows.h>

namespace platform {

QString UserSettingsFolder() {
    wchar_t* folder = nullptr;
    QString path;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder)))
        path = QString::fromWCharArray(folder) + u'\\' + QCoreApplication::applicationName();
    ::CoTaskMemFree(folder);
    return path;
}

} // namespace platform
