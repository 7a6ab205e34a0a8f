#pragma once

#include "cli/CommandLineRequest.h"

#include <QImage>
#include <QString>
#include <functional>

// Runs what request asks that needs no window (its help, its version, the mod list, a launch,
// adding a mod to Steam, with programPicture as its artwork when the mod has none), or tells on
// the standard error what is wrong with it, in the game's language; returns the exit status. The
// settings are those of settingsFile.
int RunTerminalCommand(const CommandLineRequest& request, const QString& settingsFile,
                       const std::function<QImage()>& programPicture);

// Whether request shows the main window: nothing is wrong with it and no command runs without one.
bool ShowsWindow(const CommandLineRequest& request);

// Tells that folder, named on the command line, holds no game; returns the exit status.
int TellNoGameIn(const QString& folder);

// Tells text on the standard error, on a line of its own, and returns status.
int TellOnTerminal(const QString& text, int status);
