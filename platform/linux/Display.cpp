#include "platform/Display.h"

#include "platform/FileNames.h"

#include <QDir>
#include <QGuiApplication>
#include <QtGlobal>
#include <sys/stat.h>
#include <xcb/xcb.h>

namespace platform {

namespace {

// Whether the X server that DISPLAY names lets this user connect: Qt aborts when it cannot.
bool XDisplayOpens() {
    if (qEnvironmentVariable("DISPLAY").isEmpty())
        return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool opened = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opened;
}

// Whether a Wayland compositor's socket is where WAYLAND_DISPLAY says: a path, or a name in the
// runtime folder.
bool WaylandSocketExists() {
    const QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (name.isEmpty())
        return false;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!QDir::isAbsolutePath(name) && !QDir::isAbsolutePath(runtime))
        return false;
    const QString path = QDir::isAbsolutePath(name) ? name : runtime + u'/' + name;
    struct stat info {};
    return ::stat(EncodeFileName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

} // namespace

bool HasDisplay() {
    const QString chosen = qEnvironmentVariable("QT_QPA_PLATFORM");
    const bool x = chosen.isEmpty() || chosen.contains(QLatin1String("xcb"));
    const bool wayland = chosen.isEmpty() || chosen.contains(QLatin1String("wayland"));
    // A platform chosen by hand that draws without a desktop's server (offscreen, vnc, eglfs).
    if (!x && !wayland)
        return true;
    return (wayland && WaylandSocketExists()) || (x && XDisplayOpens());
}

bool ProgramPlacesWindows() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace platform
