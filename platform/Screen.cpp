/*
 * Gives the primary screen's size in device pixels; nullopt without a GUI application, without a
 * screen, or when the size is empty.
 */
#include "platform/Screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {

std::optional<QSize> ScreenSize() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    // The logical size is scaled by the ratio: 1280x720 at 2.0 gives 2560x1440.
    const QSize size = (QSizeF(screen->size()) * screen->devicePixelRatio()).toSize();
    return size.isEmpty() ? std::nullopt : std::optional<QSize>(size);
}

} // namespace platform
