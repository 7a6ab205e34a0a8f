#include "core/SettingsFile.h"
#include "platform/Display.h"
#include "ui/Form1.h"
#include "ui/Pictures.h"
#include "ui/Windows.h"

#include <QApplication>
#include <QFont>
#include <QTextStream>

int main(int argc, char** argv) {
    if (!platform::HasDisplay()) {
        QTextStream(stderr) << "fragdeck: no display to open a window on; start it inside a "
                               "desktop session, or without one: xvfb-run fragdeck\n";
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fragdeck"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.fragdeck.Fragdeck"));
    QApplication::setWindowIcon(ProgramIcon());
    // The windows are laid out for these fonts; metric-compatible ones stand in for them.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));

    Windows windows(SettingsFilePath());
    windows.Main().show();
    return app.exec();
}
