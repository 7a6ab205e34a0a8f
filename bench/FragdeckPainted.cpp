// Fragdeck's start-up as ui/main.cpp does it, with the settings file given as the argument, ending
// once the main window is painted.

#include "bench/QuitAfterPaint.h"
#include "ui/Application.h"
#include "ui/MainWindow.h"
#include "ui/Windows.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2)
        qFatal("usage: fragdeck-painted SETTINGS_FILE");
    ConfigureApplication();

    Windows windows(QString::fromLocal8Bit(argv[1]));
    new QuitAfterPaint(&windows.Main());
    windows.Main().show();
    return app.exec();
}
