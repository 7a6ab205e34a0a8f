#include "launch/Launcher.h"

#include "core/GameFolder.h"
#include "core/MainView.h"
#include "core/Module1.h"
#include "launch/LaunchOptions.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/ProcessStart.h"
#include "platform/WindowsCommandLine.h"

#include <QFileInfo>

namespace {

void TellFailedStart(const QString& program, const QString& reason, MainView& view) {
    view.ShowMessage(
        QStringLiteral("Could not start %1: %2.").arg(QFileInfo(program).fileName(), reason));
}

// Starts program (as found on disk) with arguments; the command line shown to the user is built
// as text, but the arguments are passed one by one, never through a shell.
void Start(const QString& program, const QStringList& arguments, MainView& view) {
    const QString failure = platform::StartProgram(program, arguments);
    if (!failure.isEmpty())
        TellFailedStart(program, failure, view);
}

} // namespace

void LaunchSelectedMod(Module1& module, MainView& view) {
    const SharedState& state = module.state;
    const QString program = GameExecutable(module.GameFolder());
    const QString modSwitch = QStringLiteral("-mod=") + view.SelectedMod();
    const QString commandLine =
        program + QLatin1Char(' ') + modSwitch + state.ModArguments + state.LaunchArguments;
    if (state.FolderConfirmed)
        Start(program,
              QStringList{modSwitch} + platform::SplitCommandLine(state.ModArguments) +
                  platform::SplitCommandLine(state.LaunchArguments),
              view);
    view.ShowMessage(commandLine);
}

void LaunchGame(const LaunchOptionControls& options, Module1& module, MainView& view) {
    SaveLaunchOptions(options, module.state, module.SettingsFilePath(), module.GameFolder(),
                      view.SelectedMod());
    Start(GameExecutable(module.GameFolder()),
          platform::SplitCommandLine(module.state.LaunchArguments), view);
}

void LaunchEditor(Module1& module, MainView& view) {
    const QString editor = platform::GamePath(module.GameFolder(), u"System\\UnrealEd.exe");
    // Say why rather than that a file is missing.
    if (!platform::FileExists(editor, platform::FileFilter::HiddenIncluded)) {
        TellFailedStart(editor,
                        QStringLiteral("the level editor is not installed; it comes only with "
                                       "the game's Windows build"),
                        view);
        return;
    }
    Start(platform::ResolvePath(editor), {QStringLiteral("-nogamma")}, view);
}
