#pragma once

#include <QString>

class MainLogic;
class MainView;

// Installs the mod in file (a UMOD installer or an archive) into the game folder: reads and checks
// it, shows the player what it will do, and on their yes installs it all or nothing while showing
// how far it has got; then lists the mods again with the new one selected, or says where a map or
// skin pack went. Failures are told in the game's language; the game folder is then as it was.
void InstallModFile(MainLogic& logic, MainView& view, const QString& file);

// Asks, then removes the mod that asked names, which Fragdeck installed, and lists the mods
// again. asked names it as the command line's --launch names a mod (mods/ModNames.h): its folder,
// or for a map or skin pack its installer's product; or its title. Files changed since the
// install are kept and told, and so is a mod Fragdeck did not install, which is left alone.
void RemoveMod(MainLogic& logic, MainView& view, const QString& asked);

// RemoveMod for the selected mod.
void RemoveSelectedMod(MainLogic& logic, MainView& view);

// Rolls back an install that a crash or a kill stopped midway, and what it had unpacked, in the
// game folder found at start; the mods are then listed again when that changed anything.
void FinishInterruptedInstalls(MainLogic& logic);

// Whether Fragdeck installed the mod called mod into gameFolder, and so can remove it.
bool InstalledByFragdeck(const QString& gameFolder, const QString& mod);
