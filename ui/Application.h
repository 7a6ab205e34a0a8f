#pragma once

#include <QString>

// The program's name, as its windows, the taskbar and the desktop show it.
QString ProgramName();

// What every run of Fragdeck sets up before its first window: its names, the fonts its windows
// are laid out for, and the main window's skin, decoded on another thread. The program's icon
// comes with the main window's first paint.
void ConfigureApplication();

// Where the player chose no Qt theme, asks Qt for the desktop's own file chooser through the XDG
// desktop portal; Qt falls back to its own chooser where the session has no portal. Call it before
// the application is made, and EndPortalRequest once it is made, so that the programs Fragdeck
// starts keep the theme they would have had.
void RequestPortalFileChooser();
void EndPortalRequest();
