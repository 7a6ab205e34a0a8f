#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The pictures Steam shows for a mod in its library, drawn from picture (the mod's logo, or
// Fragdeck's icon) and the mod's title in the style of Fragdeck's windows, so that mods that share
// a picture are told apart. Titles are drawn only when a QGuiApplication runs, which fonts need;
// without one, or without a title, each is the picture alone.

// A capsule of size: picture above title on a navy plate, in a steel frame, the title in orange
// between orange corner marks.
QImage SteamCapsule(const QSize& size, const QImage& picture, const QString& title);

// The logo Steam lays over the game's page: picture above title in orange, on a transparent
// ground, at most 1280 × 720.
QImage SteamLogo(const QImage& picture, const QString& title);
