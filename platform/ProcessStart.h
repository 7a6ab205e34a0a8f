#pragma once

#include "platform/CommandLine.h"
#include "platform/Result.h"

#include <QObject>
#include <QString>
#include <functional>

namespace platform {

// Why program cannot be started when it is not an absolute path: a bare name is a program looked
// for on PATH and not found there (NotOnPath); anything else names no file a program may start
// from (FileMissing). No program is started from the working folder.
Failure NotFoundReason(const QString& program);

// Why a Windows program cannot be started in prefix, a relative path (as a hand-edited settings
// file may hold): Wine takes only absolute ones.
Failure RelativePrefixReason(const QString& prefix);

// The command line as the player is shown it: what actually runs, on Linux with the prefix and its
// Wine ("wine", or a launcher's Wine by its path) in front of a Windows program
// ("WINEPREFIX=/home/p/.wine wine /games/UT2004.exe -log");
// on Windows the very text the program gets, its path quoted when it holds a blank.
QString ShownCommandLine(const CommandLine& command);

// Who is told when a started program ends with a failure within its first few seconds (an exit
// status other than 0, or on Linux a signal): tellFailure gets why, from the event loop, and never
// once context is destroyed. Without a context nothing is watched.
struct StartWatch {
    QObject* context = nullptr;
    std::function<void(const Failure& failure)> tellFailure;
};

// Starts command's program, detached and not waited for, never through a shell, in the folder
// that holds the program; it inherits the environment, and is watched as watch says without
// blocking. On Windows with CreateProcessW and the command line ShownCommandLine gives, which the
// program parses itself. On Linux a Windows executable is started as
// "WINE <program> <arguments...>" with the prefix's own Wine (platform/linux/PrefixWine.h: a
// launcher's, else "wine" on PATH; refused on a Proton prefix) and WINEPREFIX set to command's
// prefix (when it names one); any other file directly, without WINEPREFIX (a script such as the
// community installer's editor starter picks its own prefix), with the arguments' exact bytes (a
// folder name need not be UTF-8). A program that is not an absolute path is not started
// (NotFoundReason). Fails with why, such as FileMissing, WineMissing, NotExecutable or the system's
// own error.
Result<> StartProgram(const CommandLine& command, const StartWatch& watch = {});

// Starts command's program as StartProgram does, but as Fragdeck's own child, and waits for it to
// end: its exit status (on Linux 128 plus the signal's number for a program killed by one), or
// why it could not start. On Linux a SIGTERM or SIGINT sent to Fragdeck while it waits goes on to
// the program, and once the program has ended Fragdeck ends by that signal.
Result<int> RunProgram(const CommandLine& command);

} // namespace platform
