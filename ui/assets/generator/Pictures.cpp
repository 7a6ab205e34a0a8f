/*
 * Paints the 58×40 button pictures and the 14×14 list arrows. Every button function starts with
 * paintPlate, the shared metal plate with its sunken face. The logo variants then add the emblem
 * with different glows, and the pressed one sinks both plate and emblem by one pixel. lineArt is
 * the yellow-to-orange gradient that serves as ink for the arrows, the envelope and the globe.
 */
#include "Pictures.h"

#include "Emblem.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>
#include <cmath>

namespace pictures {

namespace {

// The plate is inset half a pixel so its 1 px outline falls on whole pixels: (0.5,0.5 57×39). The
// centre is (29,20).
const QRectF Plate(0.5, 0.5, ButtonSize.width() - 1, ButtonSize.height() - 1);
const QPointF ButtonCentre(ButtonSize.width() / 2.0, ButtonSize.height() / 2.0);

QLinearGradient lineArt(qreal top, qreal bottom) {
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0.0, QColor(255, 222, 60));
    g.setColorAt(1.0, QColor(255, 120, 0));
    return g;
}

// Rounded metal plate with a sunken face; `pressed` turns the bevel inside out.
void paintPlate(QPainter& p, bool pressed) {
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient metal(0, 0, 0, ButtonSize.height());
    // Pressed swaps the light and dark ends, so the light comes from below and the plate looks
    // sunk.
    metal.setColorAt(pressed ? 1.0 : 0.0, QColor(92, 132, 182));
    metal.setColorAt(0.5, QColor(44, 72, 112));
    metal.setColorAt(pressed ? 0.0 : 1.0, QColor(20, 36, 64));
    p.setPen(QPen(QColor(3, 7, 15), 1));
    p.setBrush(metal);
    p.drawRoundedRect(Plate, 7, 7);

    QLinearGradient rim(0, 1, 0, ButtonSize.height() - 1);
    // The rim is highlighted at the top and shaded at the bottom. When pressed, the highlight is
    // almost gone and the shade disappears.
    rim.setColorAt(0.0, QColor(200, 225, 255, pressed ? 20 : 130));
    rim.setColorAt(0.5, QColor(200, 225, 255, 0));
    rim.setColorAt(1.0, QColor(0, 0, 0, pressed ? 0 : 90));
    p.setPen(QPen(QBrush(rim), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(Plate.adjusted(1, 1, -1, -1), 6, 6);

    // The face is inset 3.5 px to (4,4 50×32) and moves one pixel down-right when pressed.
    const QRectF face =
        Plate.adjusted(3.5, 3.5, -3.5, -3.5).translated(pressed ? 1 : 0, pressed ? 1 : 0);
    QLinearGradient well(0, face.top(), 0, face.bottom());
    well.setColorAt(0.0, QColor(6, 16, 34));
    well.setColorAt(1.0, QColor(22, 54, 96));
    p.setPen(QPen(QColor(0, 0, 0, 170), 1));
    p.setBrush(well);
    p.drawRoundedRect(face, 4, 4);
}

void paintLogo(QPainter& p, emblem::Glow glow, bool pressed) {
    paintPlate(p, pressed);
    // The emblem follows the face's one-pixel shift, so it stays centred on the sunk face.
    const QPointF shift = pressed ? QPointF(1, 1) : QPointF(0, 0);
    emblem::paintMark(p, ButtonCentre + shift, 33, glow);
}

void paintArrow(QPainter& p, bool up) {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF plate(0.5, 0.5, ArrowSize.width() - 1, ArrowSize.height() - 1);
    QLinearGradient metal(0, 0, 0, ArrowSize.height());
    metal.setColorAt(0.0, QColor(84, 122, 170));
    metal.setColorAt(1.0, QColor(18, 34, 62));
    p.setPen(QPen(QColor(3, 7, 15), 1));
    p.setBrush(metal);
    p.drawRoundedRect(plate, 2.5, 2.5);

    // Up puts the apex at y 3.5 over a base at 10; down puts it at 10.5 under a base at 4. The
    // shadow copy is offset by (0.6,0.8).
    const qreal top = up ? 3.5 : 10.5;
    const qreal base = up ? 10 : 4;
    QPainterPath tri;
    tri.moveTo(7, top);
    tri.lineTo(11.5, base);
    tri.lineTo(2.5, base);
    tri.closeSubpath();
    p.fillPath(tri.translated(0.6, 0.8), QColor(0, 0, 0, 150));
    p.setPen(QPen(QColor(46, 16, 0), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(lineArt(3, 11));
    p.drawPath(tri);
}

} // namespace

void paintLogoButton(QPainter& p) {
    paintLogo(p, emblem::Glow::Soft, false);
}

void paintLogoButtonBright(QPainter& p) {
    paintLogo(p, emblem::Glow::Bright, false);
}

void paintLogoButtonPressed(QPainter& p) {
    paintLogo(p, emblem::Glow::None, true);
}

void paintMailButton(QPainter& p) {
    paintPlate(p, false);
    const QRectF env(16.5, 11.5, 25, 17);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 140));
    p.drawRoundedRect(env.translated(1, 1.5), 2, 2);

    QLinearGradient paper(0, env.top(), 0, env.bottom());
    paper.setColorAt(0.0, QColor(40, 96, 156));
    paper.setColorAt(1.0, QColor(18, 52, 96));
    const QPen ink(QBrush(lineArt(env.top(), env.bottom())), 1.6, Qt::SolidLine, Qt::RoundCap,
                   Qt::RoundJoin);
    p.setPen(ink);
    p.setBrush(paper);
    p.drawRoundedRect(env, 2, 2);

    // Flap and the two lower folds.
    const QPointF tip(env.center().x(), env.top() + env.height() * 0.62);
    const QPointF flap[3] = {env.topLeft() + QPointF(1.2, 1.2), tip,
                             env.topRight() + QPointF(-1.2, 1.2)};
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(flap, 3);
    p.setPen(QPen(QColor(255, 170, 30, 150), 1.1, Qt::SolidLine, Qt::RoundCap));
    // The lower folds run from the bottom corners towards points 4.5 px to either side of the tip
    // and 1.8 px above it.
    p.drawLine(env.bottomLeft() + QPointF(1.5, -1.5), tip + QPointF(-4.5, -1.8));
    p.drawLine(env.bottomRight() + QPointF(-1.5, -1.5), tip + QPointF(4.5, -1.8));
}

void paintWebButton(QPainter& p) {
    paintPlate(p, false);
    const QPointF c = ButtonCentre;
    const qreal r = 12.5;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 140));
    p.drawEllipse(c + QPointF(1, 1.5), r, r);

    QRadialGradient sea(c - QPointF(4, 5), r * 1.6);
    sea.setColorAt(0.0, QColor(60, 130, 200));
    sea.setColorAt(0.6, QColor(28, 86, 144));
    sea.setColorAt(1.0, QColor(10, 34, 70));
    const QPen ink(QBrush(lineArt(c.y() - r, c.y() + r)), 1.6);
    p.setPen(ink);
    p.setBrush(sea);
    p.drawEllipse(c, r, r);

    // Meridians and parallels, clipped to the sphere.
    QPainterPath sphere;
    // The clip is half a pixel inside the globe, so the grid lines stay within its outline.
    sphere.addEllipse(c, r - 0.5, r - 0.5);
    p.save();
    p.setClipPath(sphere);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 176, 30, 210), 1.1));
    p.drawEllipse(c, r * 0.42, r);
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    // The parallels at ±52% of the radius end on the circle: dy = 6.5 and half = √(12.5² − 6.5²) =
    // √114 ≈ 10.68.
    for (const qreal dy : {-r * 0.52, r * 0.52}) {
        const qreal half = std::sqrt(r * r - dy * dy);
        p.drawLine(QPointF(c.x() - half, c.y() + dy), QPointF(c.x() + half, c.y() + dy));
    }
    p.restore();

    p.setPen(Qt::NoPen);
    // A white highlight up-left of the centre that fades out over 7 px.
    QRadialGradient shine(c - QPointF(5, 6), 7);
    shine.setColorAt(0.0, QColor(255, 255, 255, 90));
    shine.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(shine);
    p.drawEllipse(c - QPointF(5, 6), 7, 7);
}

void paintArrowUp(QPainter& p) {
    paintArrow(p, true);
}

void paintArrowDown(QPainter& p) {
    paintArrow(p, false);
}

} // namespace pictures
