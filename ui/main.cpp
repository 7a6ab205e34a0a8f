#include "core/SettingsFile.h"
#include "platform/Display.h"
#include "ui/Application.h"
#include "ui/MainWindow.h"
#include "ui/Windows.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    if (!platform::HasDisplay()) {
        QTextStream(stderr) << "fragdeck: no display to open a window on; start it inside a "
                               "desktop session, or without one: xvfb-run fragdeck\n";
        return 1;
    }
    QApplication app(argc, argv);
    ConfigureApplication();

    Windows windows(SettingsFilePath());
    windows.Main().show();
    return app.exec();
}
