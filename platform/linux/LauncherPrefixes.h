#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace platform {

// A Wine prefix a game launcher made and keeps, as the launcher's own files record it. Each
// launcher's files are read by a file of their own; a launcher that is not installed gives none.
struct LauncherPrefix {
    QString path;
    QString wine;         // the Wine the launcher runs it with; empty: "wine" on PATH
    bool proton = false;  // made by Proton, which alone may run programs there
    QStringList programs; // programs the launcher names directly (the game's, with no registry)
};

// Bottles, native and Flatpak: each bottle under bottles/, its runner from bottle.yml.
std::vector<LauncherPrefix> BottlesPrefixes();
// Lutris, its older and 0.5.15's places and its Flatpak: each game file's "prefix:", "exe:" and
// Wine "version:".
std::vector<LauncherPrefix> LutrisPrefixes();
// Heroic and its Flatpak: each game's winePrefix and Wine, the programs of sideloaded games, and
// the prefixes in its default folder.
std::vector<LauncherPrefix> HeroicPrefixes();
// Faugus, its data folder, its older configuration folder and its Flatpak's: each game of
// games.json, whose prefixes Proton makes and runs.
std::vector<LauncherPrefix> FaugusPrefixes();
// PlayOnLinux: each prefix under ~/.PlayOnLinux/wineprefix, its Wine version from playonlinux.cfg.
std::vector<LauncherPrefix> PlayOnLinuxPrefixes();

// All of them, in the order above.
std::vector<LauncherPrefix> LauncherPrefixes();

} // namespace platform
