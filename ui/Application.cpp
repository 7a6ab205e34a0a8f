#include "ui/Application.h"

#include "ui/Controls.h"
#include "ui/MainWindow.h"
#include "ui/Pictures.h"

#include <QApplication>
#include <QFont>
#include <QScreen>
#include <QtGlobal>

namespace {

bool portalRequested = false;

} // namespace

QString ProgramName() {
    return QStringLiteral("Fragdeck");
}

void ConfigureApplication() {
    // The main window shows once its skin, the largest picture, is decoded and its fonts are set
    // up, the longest work of the start: the skin decodes on another core meanwhile.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        DecodeAhead(QString::fromLatin1(MainWindow::Skin), screen->devicePixelRatio());
    QApplication::setApplicationName(ProgramName());
    QGuiApplication::setDesktopFileName(QStringLiteral("org.fragdeck.fragdeck"));
    // The windows are laid out for these fonts; metric-compatible ones stand in for them.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
    // Controls that name no font of their own take the labels' one, so that no font is looked up
    // only to be replaced.
    QApplication::setFont(LabelFont());
}

void RequestPortalFileChooser() {
#ifdef Q_OS_LINUX
    // Outside Flatpak and Snap, Qt shows its own file chooser on most desktops; the portal's is the
    // one the player knows, in the desktop's language. Without a desktop's display (offscreen)
    // there is no portal to ask, and Qt's portal theme leaks its pending call at a quick exit.
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    const bool onDesktop = platform.isEmpty() || platform.startsWith(QLatin1String("xcb")) ||
                           platform.startsWith(QLatin1String("wayland"));
    if (onDesktop && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME")) {
        qputenv("QT_QPA_PLATFORMTHEME", "xdgdesktopportal");
        portalRequested = true;
    }
#endif
}

void EndPortalRequest() {
    if (portalRequested)
        qunsetenv("QT_QPA_PLATFORMTHEME");
    portalRequested = false;
}
