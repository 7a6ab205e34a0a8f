#pragma once

#include <QStringView>
#include <array>

// The game's own folders, never mods. Compared exactly: a mod may be called "maps".
inline constexpr std::array<QStringView, 19> StandardFolders = {
    u"Animations", u"Benchmark",   u"Cache",    u"ForceFeedback", u"Help",
    u"KarmaData",  u"Manual",      u"Maps",     u"Music",         u"Prefabs",
    u"Saves",      u"ScreenShots", u"Sounds",   u"Speech",        u"StaticMeshes",
    u"System",     u"Textures",    u"UserLogs", u"Web",
};
