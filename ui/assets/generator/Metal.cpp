/*
 * Painting primitives for the dark blue metal of the window skins, all working in logical pixels
 * on whatever painter they are given. Larger pieces are built from smaller ones: inset wraps
 * recess, panel wraps inset, and titleWell, vents and closeMark each sink their shape with recess
 * before adding their own marks. Most functions bracket their work in save and restore, so the
 * caller's pen, brush, clip and hints come back unchanged. brushedBackground takes its streaks
 * from the Streaks generator, so one seed always yields the same streaks.
 */
#include "Metal.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QRadialGradient>
#include <cmath>
#include <cstdint>

namespace metal {

namespace {

// Small fixed generator: the standard distributions differ between libraries, and the
// pictures must come out the same everywhere.
class Streaks {
  public:
    // A 32-bit xorshift. The odd multiplier spreads nearby seeds apart, and the +1 keeps seed 0
    // from starting at state 0, where xorshift would return 0 forever.
    explicit Streaks(unsigned seed) : state_(seed * 2654435761u + 1u) {}
    // Three shift-xor steps advance the state, then the remainder gives a value from 0 to limit-1.
    // limit must be positive.
    int below(int limit) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return int(state_ % std::uint32_t(limit));
    }

  private:
    std::uint32_t state_;
};

QColor withAlpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

QPainterPath rounded(const QRectF& r, qreal radius) {
    QPainterPath path;
    if (radius > 0)
        path.addRoundedRect(r, radius, radius);
    else
        path.addRect(r);
    return path;
}

} // namespace

void brushedBackground(QPainter& p, const QRectF& area, unsigned seed) {
    p.save();
    QLinearGradient base(area.topLeft(), area.bottomLeft());
    base.setColorAt(0.0, QColor(22, 40, 68));
    base.setColorAt(0.45, QColor(14, 28, 50));
    base.setColorAt(1.0, QColor(8, 17, 33));
    p.fillRect(area, base);

    // Brushing: hairlines one device pixel high, light and dark, fading at their ends.
    const qreal dpr = p.device()->devicePixelRatioF();
    const qreal hair = 1.0 / dpr;
    Streaks rng(seed);
    // There is about one streak per 260 square logical pixels, e.g. 640×480 gives 307200/260 =
    // 1181. The count and every draw depend only on the area and the seed, never on the device
    // pixel ratio, so the 1x and 2x pictures get the same streaks.
    const int count = int(area.width() * area.height() / 260);
    for (int i = 0; i < count; ++i) {
        // y moves in half-pixel steps. x may start up to 40 px left of the area, so streaks can
        // run in across its left edge.
        const qreal y = area.top() + rng.below(int(area.height() * 2)) / 2.0;
        const qreal x = area.left() + rng.below(int(area.width())) - 40;
        const qreal length = 30 + rng.below(220);
        // Two draws in three are light. Light streaks get alpha 5 to 13, dark ones 14 to 29.
        const bool light = rng.below(3) != 0;
        const QColor tone = light ? QColor(150, 190, 240) : QColor(0, 0, 0);
        const int alpha = light ? 5 + rng.below(9) : 14 + rng.below(16);
        QLinearGradient g(x, 0, x + length, 0);
        g.setColorAt(0.0, withAlpha(tone, 0));
        g.setColorAt(0.5, withAlpha(tone, alpha));
        g.setColorAt(1.0, withAlpha(tone, 0));
        // Snaps the hairline to a device row so it stays one sharp pixel: at ratio 2, y 10.7
        // becomes floor(21.4)/2 = 10.5.
        const qreal row = std::floor(y * dpr) / dpr;
        p.fillRect(QRectF(x, row, length, hair), g);
    }

    // Scan lines every third pixel, faint enough not to disturb text.
    for (qreal y = area.top() + 2; y < area.bottom(); y += 3)
        p.fillRect(QRectF(area.left(), y, area.width(), 1), QColor(0, 0, 0, 26));
    p.restore();
}

void frame(QPainter& p, const QRectF& outer) {
    p.save();
    // Antialiasing is off so the 1 px bands land on whole pixels. From the outside in, the 4 px
    // border is a 1 px edge, a 2 px metal ring and a 1 px seam.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRectF band = outer.adjusted(1, 1, -1, -1);
    // Two nested rectangles in one path fill only the space between them under the default
    // odd-even rule, which gives a 2 px ring.
    QPainterPath ring;
    ring.addRect(band);
    ring.addRect(band.adjusted(2, 2, -2, -2));
    QLinearGradient metal(band.topLeft(), band.bottomLeft());
    metal.setColorAt(0.0, QColor(112, 144, 186));
    metal.setColorAt(0.5, QColor(66, 94, 134));
    metal.setColorAt(1.0, QColor(40, 60, 94));
    p.fillPath(ring, metal);

    // Light on the top and left of the band, shade on the bottom and right.
    const QColor light(190, 215, 245, 150);
    const QColor shade(0, 0, 0, 120);
    p.fillRect(QRectF(band.left(), band.top(), band.width(), 1), light);
    p.fillRect(QRectF(band.left(), band.top(), 1, band.height()), light);
    p.fillRect(QRectF(band.left(), band.bottom() - 1, band.width(), 1), shade);
    p.fillRect(QRectF(band.right() - 1, band.top(), 1, band.height()), shade);

    // Outermost edge and the dark seam where the band meets the window.
    QPainterPath edge;
    edge.addRect(outer);
    edge.addRect(band);
    p.fillPath(edge, QColor(3, 7, 15));
    QPainterPath seam;
    seam.addRect(band.adjusted(2, 2, -2, -2));
    seam.addRect(band.adjusted(3, 3, -3, -3));
    p.fillPath(seam, QColor(2, 5, 11));
    p.restore();
}

void raisedBand(QPainter& p, const QPainterPath& shape) {
    p.save();
    const QRectF r = shape.boundingRect();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, QColor(70, 104, 150));
    g.setColorAt(0.48, QColor(42, 68, 106));
    g.setColorAt(0.52, QColor(34, 56, 90));
    g.setColorAt(1.0, QColor(24, 40, 68));
    p.fillPath(shape, g);
    // With the clip on, the 2 px strokes of copies moved up-left and down-right show only inside
    // the shape. This leaves a highlight along its top and left and a shadow along its bottom and
    // right.
    p.setClipPath(shape);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(170, 200, 240, 120), 2));
    p.drawPath(shape.translated(-1, -1));
    p.setPen(QPen(QColor(0, 0, 0, 150), 2));
    p.drawPath(shape.translated(1, 1));
    p.restore();
    // The clip is dropped before the dark outline, so the outline covers both sides of the edge.
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(3, 7, 15), 1));
    p.drawPath(shape);
    p.restore();
}

void raisedBand(QPainter& p, const QRectF& band) {
    QPainterPath path;
    path.addRect(band);
    raisedBand(p, path);
}

void recess(QPainter& p, const QPainterPath& shape, int depth) {
    p.save();
    // This light fill is drawn first, moved by (1,1). The dark fill below covers all of it except
    // the sliver past the bottom-right edges, which remains as the light rim.
    p.fillPath(shape.translated(1, 1), QColor(120, 160, 210, 70));
    const QRectF r = shape.boundingRect();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, QColor(5, 14, 30, 230));
    g.setColorAt(1.0, QColor(10, 26, 50, 210));
    p.fillPath(shape, g);
    p.setClipPath(shape);
    p.setBrush(Qt::NoBrush);
    // Each level draws a fainter shadow one pixel further in. Alpha is 150/i in integers, so depth
    // 3 gives 150, 75 and 50.
    for (int i = 1; i <= depth; ++i) {
        p.setPen(QPen(QColor(0, 0, 0, 150 / i), 2));
        p.drawPath(shape.translated(i, i));
    }
    p.restore();
}

void recess(QPainter& p, const QRectF& area, qreal radius, int depth) {
    recess(p, rounded(area, radius), depth);
}

void inset(QPainter& p, const QRectF& area) {
    recess(p, area, 4, 3);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(90, 130, 185, 90), 1));
    p.drawRoundedRect(area.adjusted(-1.5, -1.5, 1.5, 1.5), 5, 5);
    p.restore();
}

void panel(QPainter& p, const QRectF& area) {
    inset(p, area);
    p.save();

    // Corner brackets just outside the panel, where no caption ever reaches.
    const qreal leg = 12;
    // The brackets sit 3 px outside the area, with 12 px legs that `dirs` turns back along the
    // panel's edges. For example, the top-left corner gives the points (x, y+12), (x, y) and
    // (x+12, y).
    const QRectF o = area.adjusted(-3, -3, 3, 3);
    QPen pen(QColor(255, 128, 0, 200), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p.setPen(pen);
    const QPointF corners[4] = {o.topLeft(), o.topRight(), o.bottomRight(), o.bottomLeft()};
    const QPointF dirs[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (int i = 0; i < 4; ++i) {
        const QPointF c = corners[i];
        const QPointF d = dirs[i];
        const QPointF poly[3] = {c + QPointF(0, d.y() * leg), c, c + QPointF(d.x() * leg, 0)};
        p.drawPolyline(poly, 3);
    }
    p.restore();
}

void bezel(QPainter& p, const QRectF& control) {
    // Kept light: a frame around the control, not a well under it.
    const QRectF ring = control.adjusted(-2.5, -2.5, 2.5, 2.5);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(120, 160, 210, 80), 1));
    p.drawRoundedRect(ring.translated(1, 1), 2, 2);
    p.setPen(QPen(QColor(0, 0, 0, 170), 1));
    p.drawRoundedRect(ring, 2, 2);
    p.restore();
}

void titleWell(QPainter& p, const QRectF& bottom, qreal topY, qreal flare) {
    // The top edge at topY widens by `flare` on each side, while the bottom narrows to 4 px beyond
    // `bottom`. For (211,4 217×19) with topY 4 and flare 12, the top runs from 199 to 440 and the
    // bottom, at y 23, from 207 to 432. The orange line at y 24.5 runs from 208 to 431.
    QPainterPath path;
    path.moveTo(bottom.left() - flare, topY);
    path.lineTo(bottom.right() + flare, topY);
    path.lineTo(bottom.right() + 4, bottom.bottom());
    path.lineTo(bottom.left() - 4, bottom.bottom());
    path.closeSubpath();
    recess(p, path, 2);
    p.save();
    QPen edge(QColor(255, 160, 40, 110), 1);
    p.setPen(edge);
    p.drawLine(QPointF(bottom.left() - 3, bottom.bottom() + 1.5),
               QPointF(bottom.right() + 3, bottom.bottom() + 1.5));
    p.restore();
}

void rivet(QPainter& p, QPointF centre) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 150));
    p.drawEllipse(centre + QPointF(0.6, 0.8), 2.4, 2.4);
    QRadialGradient g(centre - QPointF(0.8, 0.8), 2.6);
    g.setColorAt(0.0, QColor(200, 220, 245));
    g.setColorAt(0.5, QColor(100, 130, 170));
    g.setColorAt(1.0, QColor(36, 54, 84));
    p.setBrush(g);
    p.drawEllipse(centre, 2.1, 2.1);
    p.restore();
}

void vents(QPainter& p, const QRectF& area, int count) {
    // The slant is 35% of the height. The width left after it is split into count pitches, and
    // each slot fills half of one. For (40,448 120×18) with 9 slots: slant 6.3, pitch about 12.63,
    // slot about 6.32.
    const qreal slant = area.height() * 0.35;
    const qreal pitch = (area.width() - slant) / count;
    const qreal slot = pitch * 0.5;
    for (int i = 0; i < count; ++i) {
        const qreal x = area.left() + i * pitch;
        QPainterPath path;
        path.moveTo(x + slant, area.top());
        path.lineTo(x + slant + slot, area.top());
        path.lineTo(x + slot, area.bottom());
        path.lineTo(x, area.bottom());
        path.closeSubpath();
        recess(p, path, 1);
    }
}

void accentRule(QPainter& p, QPointF from, QPointF to, int alpha) {
    p.save();
    // The gradient runs along the line itself. It is transparent at both ends and at full alpha
    // from 20% to 80% of the length.
    QLinearGradient g(from, to);
    g.setColorAt(0.0, QColor(255, 128, 0, 0));
    g.setColorAt(0.2, QColor(255, 140, 0, alpha));
    g.setColorAt(0.8, QColor(255, 140, 0, alpha));
    g.setColorAt(1.0, QColor(255, 128, 0, 0));
    p.setPen(QPen(QBrush(g), 1));
    p.drawLine(from, to);
    p.restore();
}

void closeMark(QPainter& p, const QRectF& square) {
    recess(p, square, 3, 2);
    p.save();
    // The cross spans the middle 40% of the square: (606,5 21×17) gives a box from (612.3, 10.1)
    // to (620.7, 16.9).
    const QRectF x = square.adjusted(square.width() * 0.3, square.height() * 0.3,
                                     -square.width() * 0.3, -square.height() * 0.3);
    p.setPen(QPen(QColor(0, 0, 0, 200), 4.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(x.topLeft() + QPointF(0.5, 0.8), x.bottomRight() + QPointF(0.5, 0.8));
    p.drawLine(x.topRight() + QPointF(0.5, 0.8), x.bottomLeft() + QPointF(0.5, 0.8));
    QLinearGradient g(x.topLeft(), x.bottomLeft());
    g.setColorAt(0.0, QColor(255, 200, 60));
    g.setColorAt(1.0, QColor(255, 110, 0));
    p.setPen(QPen(QBrush(g), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(x.topLeft(), x.bottomRight());
    p.drawLine(x.topRight(), x.bottomLeft());
    p.restore();
}

void dropShadow(QPainter& p, qreal left, qreal right, qreal y, qreal height) {
    QLinearGradient g(0, y, 0, y + height);
    g.setColorAt(0.0, QColor(0, 0, 0, 110));
    g.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(left, y, right - left, height), g);
}

} // namespace metal
