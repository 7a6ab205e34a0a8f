#pragma once

// What every run of Fragdeck sets up before its first window: its names and the fonts its windows
// are laid out for. The program's icon comes with the main window's first paint.
void ConfigureApplication();
