#include "launch/Launcher.h"

#include "core/GameFolder.h"
#include "core/MainLogic.h"
#include "core/MainView.h"
#include "core/Messages.h"
#include "launch/LaunchOptions.h"
#include "mods/ModDetails.h"
#include "mods/ModList.h"
#include "platform/Files.h"
#include "platform/GameExecutable.h"
#include "platform/Paths.h"
#include "platform/ProcessStart.h"
#include "platform/Steam.h"
#include "platform/WindowsCommandLine.h"

#include <QFileInfo>
#include <memory>

namespace {

void TellFailedStart(const QString& program, const Failure& failure, const MainLogic& logic,
                     MainView& view) {
    view.ShowMessage(FailedStartText(program, failure, logic.state.GameLanguage));
}

// Whether the message that shows a start's command line is on screen.
using CommandShown = std::shared_ptr<const bool>;

// The command line shown to the user is built as text; a Linux program gets it split into
// arguments, never through a shell.
// A program that ends with a failure right after its start is told too, without waiting for it:
// while commandShown, in the message that shows its command line, rather than in a second one
// over it.
void Start(const platform::CommandLine& command, MainLogic& logic, MainView& view,
           CommandShown commandShown = {}) {
    const QString program = command.program;
    const Result<> started = platform::StartProgram(
        command,
        {&logic.StartedPrograms(), [program, &logic, &view, commandShown](const Failure& failure) {
             if (commandShown && *commandShown)
                 view.AddToMessage(FailedStartText(program, failure, logic.state.GameLanguage));
             else
                 TellFailedStart(program, failure, logic, view);
         }});
    if (!started.Succeeded())
        TellFailedStart(command.program, started.Why(), logic, view);
}

// The game reads a switch's value from its raw command line up to the first blank, tab or comma,
// unless the value starts with a double quote: then up to the next one. So a folder name holding
// any of those goes in quotes after "-mod=", which the C runtime's splitting also reads as the one
// argument "-mod=NAME"; any other name stays as it is.
QString ModSwitch(const QString& name) {
    const bool quoted = name.contains(u' ') || name.contains(u'\t') || name.contains(u',');
    return QStringLiteral("-mod=") + (quoted ? u'"' + name + u'"' : name);
}

platform::CommandLine GameCommand(const MainLogic& logic, const QString& argumentText) {
    return GameCommandLine(logic.GameFolder(), logic.state.WinePrefix, argumentText,
                           platform::SplitCommandLine(argumentText));
}

// The prefix the editor's Windows program runs in: the game's, but for Steam's copy the one
// Steam's Proton runs the game in, as Steam itself would not start the editor anywhere else. Until
// Steam has made that one there is none: Wine would make a prefix of its own instead.
Result<QString> EditorPrefix(const MainLogic& logic) {
    if (!platform::StartsThroughSteam(logic.GameFolder()))
        return logic.state.WinePrefix;
    const QString prefix = platform::SteamPrefix(logic.GameFolder());
    if (prefix.isEmpty())
        return Failure{Reason::SteamPrefixMissing, {}};
    return prefix;
}

} // namespace

bool GameFolderKnown(const MainLogic& logic, MainView& view) {
    if (logic.state.FolderConfirmed)
        return true;
    view.ShowMessage(MessageText(Message::ChooseGameFolder, logic.state.GameLanguage));
    return false;
}

platform::CommandLine ModCommand(const MainLogic& logic, const Mod& mod,
                                 const QString& launchArguments) {
    const QString modArguments = ModArguments(mod);
    // The folder name is one argument, whatever blanks it holds: as its exact bytes where the
    // arguments go one by one.
    return GameCommandLine(logic.GameFolder(), logic.state.WinePrefix,
                           QLatin1Char(' ') + ModSwitch(mod.name) + modArguments + launchArguments,
                           QStringList{QStringLiteral("-mod=") + mod.name} +
                               platform::SplitCommandLine(modArguments) +
                               platform::SplitCommandLine(launchArguments));
}

void LaunchMod(MainLogic& logic, MainView& view, const Mod& mod) {
    if (!GameFolderKnown(logic, view))
        return;
    const platform::CommandLine command = ModCommand(logic, mod, logic.state.LaunchArguments);
    const auto commandShown = std::make_shared<bool>(false);
    Start(command, logic, view, commandShown);
    *commandShown = true;
    view.ShowMessage(platform::ShownCommandLine(command));
    *commandShown = false;
}

void LaunchGame(MainLogic& logic, MainView& view) {
    if (!GameFolderKnown(logic, view))
        return;
    const Result<> saved =
        SaveLaunchOptions(CurrentLaunchOptions(logic), logic.state, logic.settings,
                          logic.GameFolder(), logic.Mods().Selected().name);
    if (!saved.Succeeded())
        view.ShowMessage(FullScreenRefusalText(saved.Why(), logic.state.GameLanguage));
    Start(GameCommand(logic, logic.state.LaunchArguments), logic, view);
}

void LaunchEditor(MainLogic& logic, MainView& view) {
    if (!GameFolderKnown(logic, view))
        return;
    // The first of the editor's starters the game folder holds.
    for (const platform::EditorName& name : platform::EditorNames()) {
        const QString editor = platform::GamePath(logic.GameFolder(), name.path);
        if (!platform::FileExists(editor, platform::FileFilter::HiddenIncluded))
            continue;
        if (!name.takesArguments) {
            // The installer's script, which runs the editor in a prefix of its own.
            Start({platform::ResolvePath(editor), {}, {}, {}}, logic, view);
            return;
        }
        const Result<QString> prefix = EditorPrefix(logic);
        if (prefix.Succeeded())
            Start({platform::ResolvePath(editor),
                   QStringLiteral(" -nogamma"),
                   {QStringLiteral("-nogamma")},
                   prefix.Value()},
                  logic, view);
        else
            TellFailedStart(editor, prefix.Why(), logic, view);
        return;
    }
    // Say why rather than that a file is missing.
    TellFailedStart(platform::GamePath(logic.GameFolder(), platform::EditorNames().back().path),
                    {Reason::EditorNotInstalled, {}}, logic, view);
}

QString FailedStartText(const QString& program, const Failure& failure, const QString& language) {
    return MessageText(Message::CouldNotStart, language)
        .arg(QFileInfo(program).fileName(), ReasonText(failure, language));
}
