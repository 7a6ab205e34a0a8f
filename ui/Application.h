#pragma once

// What every run of Fragdeck sets up before its first window: its names, its icon, and the fonts
// its windows are laid out for.
void ConfigureApplication();
