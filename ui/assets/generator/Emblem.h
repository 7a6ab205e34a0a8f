#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

// Fragdeck's emblem: a bold leaning "F" over a crosshair ring. The program icon puts it on a
// bevelled rounded square; the logo buttons put it on their own plate.
namespace emblem {

enum class Glow { None, Soft, Bright };

// The ring and the "F", centred on `centre`, `size` logical pixels across the ring's ticks.
void paintMark(QPainter& p, QPointF centre, qreal size, Glow glow);

// The whole program icon filling the square `box`. Below 40 device pixels the ring is left
// out and the letter enlarged so it stays legible.
void paintIcon(QPainter& p, const QRectF& box);

// The same icon as an SVG document.
QString iconSvg();

} // namespace emblem
