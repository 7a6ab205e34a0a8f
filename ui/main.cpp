#include "core/SettingsFile.h"
#include "platform/Display.h"
#include "ui/Application.h"
#include "ui/MainWindow.h"
#include "ui/Windows.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <QTimer>

int main(int argc, char** argv) {
    if (!platform::HasDisplay()) {
        QTextStream(stderr) << "fragdeck: no display to open a window on; start it inside a "
                               "desktop session, or without one: xvfb-run fragdeck\n";
        return 1;
    }
    QApplication app(argc, argv);
    ConfigureApplication();

    QCommandLineParser arguments;
    const QCommandLineOption install(QStringLiteral("install"),
                                     QStringLiteral("Install the mod in FILE, after a preview."),
                                     QStringLiteral("FILE"));
    arguments.addOption(install);
    arguments.process(app);

    Windows windows(SettingsFilePath());
    MainWindow& main = windows.Main();
    main.show();
    if (arguments.isSet(install))
        // Once the window has found the game folder, as it does at every start.
        QTimer::singleShot(0, &main,
                           [&main, file = arguments.value(install)] { main.Install(file); });
    return app.exec();
}
