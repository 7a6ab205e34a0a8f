#pragma once

#include "platform/CommandLine.h"
#include "platform/Result.h"

#include <QString>

class MainView;
class MainLogic;
struct Mod;

// Starts the game's programs from the game folder, without waiting for them. A start that fails
// is told to the user, and so is a start asked for before the game folder is confirmed, when
// nothing starts.

// Whether the game folder is confirmed; when not, the player is asked to choose it. Nothing of the
// game starts before: its program's path would be relative, found from wherever Fragdeck runs.
bool GameFolderKnown(const MainLogic& logic, MainView& view);

// The game on mod with its own arguments (from its descriptor), then launchArguments: what
// "Launch mod" starts (with the launch arguments of the moment) and a mod's shortcut holds. A
// folder name the game would cut short (at a blank, a tab or a comma) is quoted in the text:
// -mod="Alien Swarm"; the arguments hold -mod=Alien Swarm as one.
platform::CommandLine ModCommand(const MainLogic& logic, const Mod& mod,
                                 const QString& launchArguments);

// mod (the selected one), with its own and the launch arguments; the command line is then shown,
// and a failure of the game right after its start is added to that message while it is open.
// With no mod selected, the game starts with an empty "-mod=".
void LaunchMod(MainLogic& logic, MainView& view, const Mod& mod);

// The plain game, with the options of this run, which are saved first (for the selected mod).
void LaunchGame(MainLogic& logic, MainView& view);

// What the player is told, in language, when program could not start.
QString FailedStartText(const QString& program, const Failure& failure, const QString& language);

// The level editor. A game folder without it (the native builds have none) is told to the user
// and nothing starts. Steam's copy of the game runs it only in the prefix Steam's Proton made:
// before Steam has made one, the user is told why nothing starts.
void LaunchEditor(MainLogic& logic, MainView& view);
