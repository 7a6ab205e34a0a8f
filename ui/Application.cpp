#include "ui/Application.h"

#include "ui/Pictures.h"

#include <QApplication>
#include <QFont>

void ConfigureApplication() {
    QApplication::setApplicationName(QStringLiteral("Fragdeck"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.fragdeck.Fragdeck"));
    QApplication::setWindowIcon(ProgramIcon());
    // The windows are laid out for these fonts; metric-compatible ones stand in for them.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
}
