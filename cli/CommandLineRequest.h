#pragma once

#include "core/Messages.h"

#include <QString>
#include <QStringList>
#include <optional>

// What Fragdeck is asked to do by its command line.
struct CommandLineRequest {
    enum class Action {
        Window,     // show the main window (and install or remove what is named below)
        Help,       // --help
        Version,    // --version
        List,       // --list
        Launch,     // --launch MOD
        AddToSteam, // --add-to-steam MOD
    };
    // What is wrong with the command line: one of the command line's messages, and the argument
    // it names (an option as written) when it takes one.
    struct Wrong {
        Message message;
        QString detail;
    };

    Action action = Action::Window;
    std::optional<Wrong> wrong; // nullopt: nothing
    QString notModFile;         // a file named alone that is no mod file; empty: none

    QString gameFolder;      // --game-folder, for this run; empty: the one found
    bool allFolders = false; // --all: --list shows folders without a descriptor too
    QString mod;             // --launch, --add-to-steam
    bool wait = false;       // --wait: --launch stays until the game ends
    QString installFile;     // --install FILE, or a mod file named alone; an absolute path
    QString removeMod;       // --remove
};

// Reads arguments (the program's name first).
CommandLineRequest ReadCommandLine(const QStringList& arguments);

// What is wrong, in language, for the player.
QString WrongCommandLineText(const CommandLineRequest::Wrong& wrong, const QString& language);

// What --help shows: the usage, each option, and the exit statuses.
QString CommandLineHelp();

// The exit statuses of the commands that run without a window. --launch --wait ends with the
// game's own status.
enum ExitStatus : int {
    Done = 0,
    CommandLineWrong = 1,
    NoGameFolder = 2,
    NoSuchMod = 3,
    GameNotStarted = 4,
    NotAddedToSteam = 5,
    NoDisplay = 6, // the window was asked for, with no display to show it on
};
