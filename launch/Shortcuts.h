#pragma once

#include <QString>

class MainView;
class MainLogic;
struct Mod;

// Desktop shortcuts, each rebuilt from scratch when made again. A desktop that cannot be written
// is told to the user.

// Starts mod (the selected one) through the game, with the launch arguments too when
// createShortcutWith (the "Create shortcuts with these arguments" option) is 1.
void CreateModShortcut(MainLogic& logic, MainView& view, const Mod& mod, int createShortcutWith);

// Starts Fragdeck itself. A failure is told in language.
void CreateProgramShortcut(MainView& view, const QString& language);
