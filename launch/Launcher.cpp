#include "launch/Launcher.h"

#include "core/GameFolder.h"
#include "core/MainView.h"
#include "core/Messages.h"
#include "core/Module1.h"
#include "launch/LaunchOptions.h"
#include "mods/ModDetails.h"
#include "mods/ModList.h"
#include "platform/Files.h"
#include "platform/GameExecutable.h"
#include "platform/Paths.h"
#include "platform/ProcessStart.h"
#include "platform/WindowsCommandLine.h"

#include <QFileInfo>

namespace {

void TellFailedStart(const QString& program, const Failure& failure, const Module1& module,
                     MainView& view) {
    const QString& language = module.state.GameLanguage;
    view.ShowMessage(MessageText(Message::CouldNotStart, language)
                         .arg(QFileInfo(program).fileName(), ReasonText(failure, language)));
}

// The command line shown to the user is built as text; a Linux program gets it split into
// arguments, never through a shell.
// A program that ends with a failure right after its start is told too, without waiting for it.
void Start(const platform::CommandLine& command, Module1& module, MainView& view) {
    const QString program = command.program;
    const Result<> started = platform::StartProgram(
        command, {&module.StartedPrograms(), [program, &module, &view](const Failure& failure) {
                      TellFailedStart(program, failure, module, view);
                  }});
    if (!started.Succeeded())
        TellFailedStart(command.program, started.Why(), module, view);
}

platform::CommandLine GameCommand(const Module1& module, const QString& argumentText) {
    return GameCommandLine(module.GameFolder(), module.state.WinePrefix, argumentText,
                           platform::SplitCommandLine(argumentText));
}

} // namespace

bool GameFolderKnown(const Module1& module, MainView& view) {
    if (module.state.FolderConfirmed)
        return true;
    view.ShowMessage(MessageText(Message::ChooseGameFolder, module.state.GameLanguage));
    return false;
}

platform::CommandLine ModCommand(const Module1& module, const Mod& mod,
                                 const QString& launchArguments) {
    const QString modSwitch = QStringLiteral("-mod=") + mod.name;
    const QString modArguments = ModArguments(mod);
    // The folder name is one argument, whatever blanks it holds.
    return GameCommandLine(module.GameFolder(), module.state.WinePrefix,
                           QLatin1Char(' ') + modSwitch + modArguments + launchArguments,
                           QStringList{modSwitch} + platform::SplitCommandLine(modArguments) +
                               platform::SplitCommandLine(launchArguments));
}

void LaunchMod(Module1& module, MainView& view, const Mod& mod) {
    if (!GameFolderKnown(module, view))
        return;
    const platform::CommandLine command = ModCommand(module, mod, module.state.LaunchArguments);
    Start(command, module, view);
    view.ShowMessage(platform::ShownCommandLine(command));
}

void LaunchGame(Module1& module, MainView& view) {
    if (!GameFolderKnown(module, view))
        return;
    const Result<> saved =
        SaveLaunchOptions(CurrentLaunchOptions(module), module.state, module.settings,
                          module.GameFolder(), module.Mods().Selected().name);
    if (!saved.Succeeded())
        view.ShowMessage(FullScreenRefusalText(saved.Why(), module.state.GameLanguage));
    Start(GameCommand(module, module.state.LaunchArguments), module, view);
}

void LaunchEditor(Module1& module, MainView& view) {
    if (!GameFolderKnown(module, view))
        return;
    // The first of the editor's starters the game folder holds.
    for (const platform::EditorName& name : platform::EditorNames()) {
        const QString editor = platform::GamePath(module.GameFolder(), name.path);
        if (!platform::FileExists(editor, platform::FileFilter::HiddenIncluded))
            continue;
        if (name.takesArguments)
            Start({platform::ResolvePath(editor),
                   QStringLiteral(" -nogamma"),
                   {QStringLiteral("-nogamma")},
                   module.state.WinePrefix},
                  module, view);
        else // the installer's script, which runs the editor in a prefix of its own
            Start({platform::ResolvePath(editor), {}, {}, {}}, module, view);
        return;
    }
    // Say why rather than that a file is missing.
    TellFailedStart(platform::GamePath(module.GameFolder(), platform::EditorNames().back().path),
                    {Reason::EditorNotInstalled, {}}, module, view);
}
