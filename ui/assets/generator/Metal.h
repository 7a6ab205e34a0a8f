#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

class QPainter;

// The dark blue metal look of the window skins. All coordinates are logical
// pixels; the painter's device pixel ratio decides how finely they are rendered.
namespace metal {

// Vertical navy gradient with faint brushed streaks and scan lines. The seed keeps the
// streaks identical at every scale and on every run.
void brushedBackground(QPainter& p, const QRectF& area, unsigned seed);

// Bevelled window border, 4 px wide, drawn inside `outer`.
void frame(QPainter& p, const QRectF& outer);

// Raised metal band, e.g. a title bar.
void raisedBand(QPainter& p, const QPainterPath& shape);
void raisedBand(QPainter& p, const QRectF& band);

// Area sunk into the metal: dark fill, shadow inside its top-left edges, light rim
// outside its bottom-right edges.
void recess(QPainter& p, const QPainterPath& shape, int depth = 2);
void recess(QPainter& p, const QRectF& area, qreal radius = 3, int depth = 2);

// A recessed area with a faint steel outline, for a group of controls.
void inset(QPainter& p, const QRectF& area);

// An inset with orange corner brackets, for the main groups of a window.
void panel(QPainter& p, const QRectF& area);

// Engraved outline 2 px outside a control that paints its own background.
void bezel(QPainter& p, const QRectF& control);

// Trapezoid well hanging from a title bar, `bottom` being the part that holds the text.
void titleWell(QPainter& p, const QRectF& bottom, qreal topY, qreal flare);

void rivet(QPainter& p, QPointF centre);

// A row of slanted vent slots filling `area`.
void vents(QPainter& p, const QRectF& area, int count);

// Thin orange rule that fades out at both ends.
void accentRule(QPainter& p, QPointF from, QPointF to, int alpha = 170);

// Recessed square with an orange cross: the close mark of the draggable windows.
void closeMark(QPainter& p, const QRectF& square);

// Soft shadow cast downwards by a raised band whose lower edge is at y.
void dropShadow(QPainter& p, qreal left, qreal right, qreal y, qreal height);

} // namespace metal
