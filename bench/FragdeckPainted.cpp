// Fragdeck's start-up as ui/main.cpp does it, with the settings file given as the argument, ending
// once the main window is painted.

#include "bench/QuitAfterPaint.h"
#include "ui/Form1.h"

#include <QApplication>
#include <QFont>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2)
        qFatal("usage: fragdeck-painted SETTINGS_FILE");
    QApplication::setApplicationName(QStringLiteral("Fragdeck"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));

    Form1 window(QString::fromLocal8Bit(argv[1]));
    new QuitAfterPaint(&window);
    window.Load();
    window.show();
    return app.exec();
}
