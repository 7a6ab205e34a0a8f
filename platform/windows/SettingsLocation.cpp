#include "platform/SettingsLocation.h"

#include "platform/WindowsPath.h"

#include <QCoreApplication>
#include <QRandomGenerator>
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

bool SettingsBesideProgram(const QString& path) {
    // Whether a file can be made there is the one sure test: access rights, a read-only medium
    // and the folder virtualisation of Program Files all have their say.
    const QString native = QDir::toNativeSeparators(path);
    const QString probe =
        native.first(native.lastIndexOf(u'\\') + 1) + QStringLiteral(".fragdeck-") +
        QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".tmp");
    const std::wstring name = WindowsPath(probe);
    if (name.empty())
        return false;
    const HANDLE file =
        ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(file);
    return true;
}

} // namespace platform
