#include "ui/Application.h"

#include "ui/Controls.h"

#include <QApplication>
#include <QFont>

void ConfigureApplication() {
    QApplication::setApplicationName(QStringLiteral("Fragdeck"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.fragdeck.Fragdeck"));
    // The windows are laid out for these fonts; metric-compatible ones stand in for them.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
    // Controls that name no font of their own take the labels' one, so that no font is looked up
    // only to be replaced.
    QApplication::setFont(LabelFont());
}
