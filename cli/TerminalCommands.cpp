/*
 * Runs the commands that need no window and turns each outcome into an exit status: results go to
 * the standard output, and anything wrong goes to the standard error through TellOnTerminal.
 * RunTerminalCommand first rejects a wrong command line or a lone non-mod file, in the language of
 * the game the settings point to. It answers help and version without any game folder. For the
 * other commands it starts a MainLogic over a TerminalView and opens the game folder, then lists
 * the mods, or selects the named mod before launching it or adding it to Steam.
 */
#include "cli/TerminalCommands.h"

#include "cli/TerminalView.h"
#include "core/GameFolder.h"
#include "core/MainLogic.h"
#include "core/Messages.h"
#include "launch/LaunchOptions.h"
#include "launch/Launcher.h"
#include "launch/SteamShortcuts.h"
#include "mods/ModDescriptor.h"
#include "mods/ModNames.h"
#include "platform/FileNames.h"
#include "platform/ProcessStart.h"
#include "platform/Terminal.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The language of the game Fragdeck would open, for what is told before one is open.
QString PlayerLanguage(const QString& settingsFile) {
    // No game folder is open yet, so the settings file is read again here; with no folder found,
    // messages fall back to "int".
    const std::optional<platform::GameLocation> found = FindGameFolder(Settings(settingsFile));
    return found ? ReadGameLanguage(found->folder) : QStringLiteral("int");
}

// The edits that turn one name into the other, letter case aside.
qsizetype Distance(const QString& one, const QString& other) {
    const QString a = one.toCaseFolded();
    const QString b = other.toCaseFolded();
    // Levenshtein distance kept in one row: before pass i, row[j] is the distance between the
    // first i-1 letters of a and the first j of b. Case folded, "Mod" against "mods" gives 1, one
    // insertion.
    std::vector<qsizetype> row(size_t(b.size()) + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        row[size_t(j)] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        // diagonal holds the previous pass's row[j-1], which the inner loop overwrites before the
        // next column needs it.
        qsizetype diagonal = row[0];
        row[0] = i;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype above = row[size_t(j)];
            // The cheapest of a deletion (above), an insertion (left) and a substitution, which is
            // free when the letters match.
            row[size_t(j)] = std::min(
                {above + 1, row[size_t(j) - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[size_t(b.size())];
}

// The names a player who typed asked may have meant: those a few edits away or holding it, the
// closest first, at most five.
QStringList CloseNames(const QStringList& names, const QString& asked) {
    std::vector<std::pair<qsizetype, QString>> close;
    // At least two edits, or a third of what was typed: "capturetheflag", 14 letters, allows 4.
    const qsizetype allowed = std::max<qsizetype>(2, asked.size() / 3);
    for (const QString& name : names) {
        const qsizetype distance = Distance(name, asked);
        // A name holding the typed text is offered however far away it is, so a long name can
        // follow a short fragment.
        if (distance <= allowed || name.contains(asked, Qt::CaseInsensitive))
            close.emplace_back(distance, name);
    }
    // The stable sort keeps the mod list's order among names at the same distance.
    std::stable_sort(close.begin(), close.end(),
                     [](const auto& one, const auto& other) { return one.first < other.first; });
    QStringList shown;
    for (size_t i = 0; i < close.size() && i < 5; ++i)
        shown << platform::EscapedFileName(close[i].second);
    return shown;
}

// Brings logic to the mods of the game folder of this run, as the window's start does. The exit
// status when there is none.
std::optional<int> OpenGameFolder(MainLogic& logic, const CommandLineRequest& request) {
    // A folder named with --game-folder replaces the found one for this run only; one without a
    // game ends with NoGameFolder.
    if (!request.gameFolder.isEmpty()) {
        const std::optional<QString> named = NamedGameFolder(request.gameFolder);
        if (!named)
            return TellNoGameIn(request.gameFolder);
        logic.UseFolderForThisRun(*named);
    }
    // Start runs after UseFolderForThisRun so that it opens the named folder.
    logic.Start();
    if (!logic.state.FolderConfirmed)
        return TellOnTerminal(MessageText(Message::NoGameFolderKnown, logic.state.GameLanguage),
                              ExitStatus::NoGameFolder);
    // A saved folder the game has left since.
    if (!IsGameFolder(logic.GameFolder()))
        return TellOnTerminal(
            MessageText(Message::NoGameInFolder, logic.state.GameLanguage).arg(logic.GameFolder()),
            ExitStatus::NoGameFolder);
    // This runs after Start, which has built the list that --all changes.
    if (request.allFolders)
        logic.ToggleShowAll();
    return std::nullopt;
}

// Writes one line per mod: the escaped folder name, a tab, then the title through TerminalText, so
// no title can break the line or add a column. A mod without a title gets an empty one.
int ListMods(const MainLogic& logic) {
    QString lines;
    for (const QString& name : logic.Mods().Names()) {
        const ModDescriptor descriptor = ReadModDescriptor(logic.GameFolder(), name);
        lines += platform::EscapedFileName(name) + u'\t' +
                 TerminalText(descriptor.title.value_or(QString())) + u'\n';
    }
    platform::WriteOutput(lines);
    return ExitStatus::Done;
}

// Selects the mod the command line names. The exit status when there is none, with the names
// close to it.
std::optional<int> SelectNamedMod(MainLogic& logic, const QString& asked) {
    const QString& language = logic.state.GameLanguage;
    // A negative index means no mod answers to the name.
    const int index = FindNamedMod(NamedMods(logic.GameFolder(), logic.Mods().Names()), asked);
    if (index >= 0) {
        logic.SelectMod(index);
        return std::nullopt;
    }
    // This call only writes the message; the status it hands back is dropped, and the function
    // returns NoSuchMod below.
    TellOnTerminal(MessageText(Message::NoSuchMod, language)
                       .arg(platform::EscapedFileName(asked), logic.GameFolder()),
                   ExitStatus::NoSuchMod);
    // Close names come as a second message, and only when there are any.
    if (const QStringList close = CloseNames(logic.Mods().Names(), asked); !close.isEmpty())
        TellOnTerminal(MessageText(Message::CloseModNames, language).arg(close.join(u'\n')),
                       ExitStatus::NoSuchMod);
    return ExitStatus::NoSuchMod;
}

int AddToSteam(const MainLogic& logic, const std::function<QImage()>& programPicture) {
    const Mod& mod = logic.Mods().Selected();
    // programPicture is called on every run and is passed along as the mod's fallback artwork.
    const Result<SteamAddition> added = AddModToSteam(logic, mod, programPicture());
    const QString told = SteamAdditionText(mod, added, logic.state.GameLanguage);
    // The result succeeds only when the addition succeeded with no failures listed. Partial
    // success goes to the standard error with NotAddedToSteam.
    if (added.Succeeded() && added.Value().failures.empty()) {
        platform::WriteOutput(told + u'\n');
        return ExitStatus::Done;
    }
    return TellOnTerminal(told, ExitStatus::NotAddedToSteam);
}

int Launch(MainLogic& logic, const CommandLineRequest& request) {
    const QString& language = logic.state.GameLanguage;
    const Mod& mod = logic.Mods().Selected();
    // As the window does before a start: the options saved, full screen written into the mod's
    // configuration when the player wants it.
    if (const Result<> saved = SaveLaunchOptions(CurrentLaunchOptions(logic), logic.state,
                                                 logic.settings, logic.GameFolder(), mod.name);
        !saved.Succeeded())
        TellOnTerminal(FullScreenRefusalText(saved.Why(), language), ExitStatus::Done);
    // A refused save above is only told (its status is dropped), and the game is started anyway.
    const platform::CommandLine command = ModCommand(logic, mod, logic.state.LaunchArguments);
    // The command is shown on the standard output before the start, so it is visible even when
    // starting fails.
    platform::WriteOutput(TerminalText(platform::ShownCommandLine(command)) + u'\n');
    const auto tellFailure = [&](const Failure& failure) {
        return TellOnTerminal(FailedStartText(command.program, failure, language),
                              ExitStatus::GameNotStarted);
    };
    // With --wait, Fragdeck's exit status is the game's own. Without it, Fragdeck returns Done
    // once the program has started.
    if (request.wait) {
        const Result<int> ended = platform::RunProgram(command);
        return ended.Succeeded() ? ended.Value() : tellFailure(ended.Why());
    }
    const Result<> started = platform::StartProgram(command);
    return started.Succeeded() ? int(ExitStatus::Done) : tellFailure(started.Why());
}

} // namespace

bool ShowsWindow(const CommandLineRequest& request) {
    // A wrong command line or a lone non-mod file keeps the window closed, so that
    // RunTerminalCommand reports them on the terminal.
    return request.action == CommandLineRequest::Action::Window && !request.wrong &&
           request.notModFile.isEmpty();
}

int TellNoGameIn(const QString& folder) {
    // The folder's own language is unknown: it holds no game.
    return TellOnTerminal(MessageText(Message::NoGameInFolder, QStringLiteral("int"))
                              .arg(QDir::toNativeSeparators(folder)),
                          ExitStatus::NoGameFolder);
}

int TellOnTerminal(const QString& text, int status) {
    platform::WriteError(text + u'\n');
    return status;
}

// The wrong command line is checked before the non-mod file, so only the first problem is told.
int RunTerminalCommand(const CommandLineRequest& request, const QString& settingsFile,
                       const std::function<QImage()>& programPicture) {
    if (request.wrong)
        return TellOnTerminal(WrongCommandLineText(*request.wrong, PlayerLanguage(settingsFile)),
                              ExitStatus::CommandLineWrong);
    if (!request.notModFile.isEmpty())
        return TellOnTerminal(MessageText(Message::NotAModFile, PlayerLanguage(settingsFile))
                                  .arg(TerminalText(request.notModFile)),
                              ExitStatus::CommandLineWrong);
    switch (request.action) {
    case CommandLineRequest::Action::Help:
        platform::WriteOutput(CommandLineHelp());
        return ExitStatus::Done;
    case CommandLineRequest::Action::Version:
        platform::WriteOutput(QCoreApplication::applicationName() + u' ' +
                              QCoreApplication::applicationVersion() + u'\n');
        return ExitStatus::Done;
    case CommandLineRequest::Action::List:
    case CommandLineRequest::Action::Launch:
    case CommandLineRequest::Action::AddToSteam:
        break;
    case CommandLineRequest::Action::Window:
        return ExitStatus::CommandLineWrong; // the window's, never asked here
    }
    // The terminal view answers no to every question, so no install or removal can wait for a
    // player.
    TerminalView view;
    MainLogic logic(view, settingsFile);
    if (const std::optional<int> status = OpenGameFolder(logic, request))
        return *status;
    if (request.action == CommandLineRequest::Action::List)
        return ListMods(logic);
    // Launch and AddToSteam both act on the selected mod; List has already returned above.
    if (const std::optional<int> status = SelectNamedMod(logic, request.mod))
        return *status;
    return request.action == CommandLineRequest::Action::Launch ? Launch(logic, request)
                                                                : AddToSteam(logic, programPicture);
}
