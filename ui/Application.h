#pragma once

#include <QString>

// The program's name, as its windows, the taskbar and the desktop show it.
QString ProgramName();

// What every run of Fragdeck sets up before its first window: its names, the fonts its windows
// are laid out for, and the main window's skin, decoded on another thread. The program's icon
// comes with the main window's first paint.
void ConfigureApplication();
