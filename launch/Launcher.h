#pragma once

#include "platform/CommandLine.h"

#include <QString>

class MainView;
class Module1;

// Starts the game's programs from the game folder, without waiting for them. A start that fails
// is told to the user, and so is a start asked for before the game folder is confirmed, when
// nothing starts.

// Whether the game folder is confirmed; when not, the player is asked to choose it. Nothing of the
// game starts before: its program's path would be relative, found from wherever Fragdeck runs.
bool GameFolderKnown(const Module1& module, MainView& view);

// The game on mod with its own arguments (ModArguments of the selected mod), then launchArguments:
// what "Launch mod" starts (with the launch arguments of the moment) and a mod's shortcut holds.
platform::CommandLine ModCommand(const Module1& module, const QString& mod,
                                 const QString& launchArguments);

// The selected mod, with its own and the launch arguments; the command line is then shown.
void LaunchSelectedMod(Module1& module, MainView& view);

// The plain game, with the options of this run, which are saved first.
void LaunchGame(Module1& module, MainView& view);

// The level editor. A game folder without it (the native builds have none) is told to the user
// and nothing starts.
void LaunchEditor(Module1& module, MainView& view);
