#include "cli/CommandLineRequest.h"
#include "cli/TerminalCommands.h"
#include "core/GameFolder.h"
#include "core/SettingsFile.h"
#include "platform/Display.h"
#include "platform/ProgramArguments.h"
#include "ui/Application.h"
#include "ui/InstanceChannel.h"
#include "ui/MainWindow.h"
#include "ui/Pictures.h"
#include "ui/Windows.h"

#include <QApplication>
#include <QTimer>

namespace {

// The command line as the C runtime gives it, only to choose which application to make: the
// application's own arguments keep every character of a Windows file name.
QStringList ArgumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// What a start of Fragdeck, this one or a later one, asks of the window once it shows.
void Answer(MainWindow& main, const HandedRequest& request) {
    main.ComeForward();
    if (!request.installFile.isEmpty())
        main.Install(request.installFile);
    else if (!request.removeMod.isEmpty())
        main.Remove(request.removeMod);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName(ProgramName());
    QCoreApplication::setApplicationVersion(QStringLiteral(FRAGDECK_VERSION));
    if (!ShowsWindow(ReadCommandLine(ArgumentsOf(argc, argv)))) {
        // The list, a launch, the help and the version need no display, and run beside a window.
        const QCoreApplication app(argc, argv);
        return RunTerminalCommand(ReadCommandLine(platform::ProgramArguments(argc, argv)),
                                  SettingsFilePath(), ProgramPicture);
    }
    if (!platform::HasDisplay())
        return TellOnTerminal(QStringLiteral("fragdeck: no display to open a window on; start it "
                                             "inside a desktop session, or without one: xvfb-run "
                                             "fragdeck"),
                              ExitStatus::NoDisplay);
    RequestPortalFileChooser();
    QApplication app(argc, argv);
    EndPortalRequest();
    const CommandLineRequest request = ReadCommandLine(platform::ProgramArguments(argc, argv));
    const HandedRequest handed{request.installFile, request.removeMod};
    if (InstanceChannel::HandOver(handed))
        return ExitStatus::Done;
    ConfigureApplication();

    std::optional<QString> folderForThisRun;
    if (!request.gameFolder.isEmpty() && !(folderForThisRun = NamedGameFolder(request.gameFolder)))
        return TellNoGameIn(request.gameFolder);
    Windows windows(SettingsFilePath(), folderForThisRun.value_or(QString()));
    MainWindow& main = windows.Main();
    InstanceChannel channel;
    channel.Listen([&main](const HandedRequest& later) { Answer(main, later); });
    main.show();
    if (!handed.installFile.isEmpty() || !handed.removeMod.isEmpty())
        // Once the window has found the game folder, as it does at every start.
        QTimer::singleShot(0, &main, [&main, handed] { Answer(main, handed); });
    return app.exec();
}
