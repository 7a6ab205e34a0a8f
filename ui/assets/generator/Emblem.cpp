/*
 * Draws the program's emblem, a forward-leaning letter inside a ticked ring, from one set of
 * design coordinates on a 256-unit grid. It renders the emblem three ways. paintMark scales the
 * ring and letter alone around a given centre. paintIcon lays them on a rounded blue plate whose
 * detail depends on the icon's size in device pixels. iconSvg writes the plate, ring and letter as
 * SVG text. All three read the same point list, gradient stops and colours, so a change to those
 * reaches every output.
 */
#include "Emblem.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRadialGradient>
#include <QTransform>
#include <array>

namespace emblem {

namespace {

// Design grid: the icon is 256 units square; the mark's ticks span 30..226.
constexpr qreal Grid = 256;
// Equals 2 × TickOuter, so the size passed to paintMark is the span between the outer ends of
// opposite ticks.
constexpr qreal MarkSpan = 196;
constexpr QPointF Centre{128, 128};
// Stroked 10 wide, the ring runs from radius 73 to 83, inside the ticks' reach of 66 to 98, so
// each tick crosses it.
constexpr qreal RingRadius = 78;
constexpr qreal RingWidth = 10;
constexpr qreal TickInner = 66;
constexpr qreal TickOuter = 98;
constexpr qreal Lean = 0.2; // the letter leans right by this much per unit of height
constexpr qreal ShadowOffset = 5;
constexpr qreal OutlineWidth = 7;

// Upright outline of the letter; the slanted ends of the bars give it speed.
constexpr std::array<QPointF, 10> LetterPoints{{{86, 60},
                                                {176, 60},
                                                {167, 94},
                                                {122, 94},
                                                {122, 114},
                                                {158, 114},
                                                {150, 146},
                                                {122, 146},
                                                {122, 196},
                                                {86, 196}}};

QPolygonF letter() {
    QPolygonF poly;
    for (const QPointF& pt : LetterPoints)
        poly << QPointF(pt.x() + (Centre.y() - pt.y()) * Lean, pt.y());
    return poly;
}

struct Stop {
    qreal at;
    QColor colour;
};

// Stop positions are fractions along a vertical gradient, from its top to its bottom.
const std::array<Stop, 3> LetterFill{
    {{0.0, QColor(255, 232, 96)}, {0.45, QColor(255, 178, 0)}, {1.0, QColor(255, 108, 0)}}};
const QColor LetterOutline(46, 16, 0);
const std::array<Stop, 2> RingFill{{{0.0, QColor(255, 210, 0)}, {1.0, QColor(255, 128, 0)}}};

const std::array<Stop, 2> PlateFill{{{0.0, QColor(88, 134, 192)}, {1.0, QColor(12, 28, 58)}}};
const std::array<Stop, 2> FaceFill{{{0.0, QColor(8, 22, 46)}, {1.0, QColor(30, 72, 124)}}};
const QColor PlateEdge(2, 6, 14);

// A gradient in grid units from top to bottom, the same at every x. Stops may be any container of
// Stop, so the arrays of two and three stops share this one function.
QLinearGradient vertical(qreal top, qreal bottom, const auto& stops) {
    QLinearGradient g(0, top, 0, bottom);
    for (const Stop& s : stops)
        g.setColorAt(s.at, s.colour);
    return g;
}

// Four ticks, at north, east, south and west, each from radius 66 to 98; the north one runs from
// (128, 30) to (128, 62).
std::array<QLineF, 4> ticks() {
    return {QLineF(Centre.x(), Centre.y() - TickOuter, Centre.x(), Centre.y() - TickInner),
            QLineF(Centre.x() + TickInner, Centre.y(), Centre.x() + TickOuter, Centre.y()),
            QLineF(Centre.x(), Centre.y() + TickInner, Centre.x(), Centre.y() + TickOuter),
            QLineF(Centre.x() - TickOuter, Centre.y(), Centre.x() - TickInner, Centre.y())};
}

// Bright edges along the top of the two bars, where the light catches them.
std::array<QLineF, 2> highlights() {
    const QPolygonF f = letter();
    // Points 0 and 1 are the top bar's upper edge, and points 4 and 5 the middle bar's, both after
    // the lean. The offsets move each line a few units inside the outline and stop it short of the
    // slanted right end.
    return {QLineF(f[0] + QPointF(5, 5), f[1] + QPointF(-6, 5)),
            QLineF(f[4] + QPointF(2, 4), f[5] + QPointF(-6, 4))};
}
const QColor HighlightColour(255, 250, 210, 200);
constexpr qreal HighlightWidth = 3;

// Paints in design units; the caller has already mapped the grid onto the target.
void paintMarkInGrid(QPainter& p, bool withRing, Glow glow) {
    const QPolygonF f = letter();
    QPainterPath fPath;
    fPath.addPolygon(f);
    fPath.closeSubpath();

    // Each ring element is stroked twice: first 16 wide in translucent black, then 10 wide in the
    // gradient, leaving a dark border 3 units wide on each side.
    if (withRing) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0, 0, 0, 170), RingWidth + 6, Qt::SolidLine, Qt::FlatCap));
        p.drawEllipse(Centre, RingRadius, RingRadius);
        for (const QLineF& t : ticks())
            p.drawLine(t);
        const QLinearGradient ring =
            vertical(Centre.y() - TickOuter, Centre.y() + TickOuter, RingFill);
        p.setPen(QPen(QBrush(ring), RingWidth, Qt::SolidLine, Qt::FlatCap));
        p.drawEllipse(Centre, RingRadius, RingRadius);
        for (const QLineF& t : ticks())
            p.drawLine(t);
    }

    // Glow: widening orange strokes of falling strength behind the letter.
    const int glowSteps = glow == Glow::None ? 0 : 4;
    const int glowAlpha = glow == Glow::Bright ? 60 : 34;
    // Widest and faintest first. With Bright, step 4 is 7 + 36 = 43 wide at alpha 15, and step 1
    // is 16 wide at alpha 60; each step draws over the one before.
    for (int i = glowSteps; i >= 1; --i) {
        p.setPen(QPen(QColor(255, 150, 20, glowAlpha / i), OutlineWidth + 9 * i, Qt::SolidLine,
                      Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(fPath);
    }

    // The shadow lies 5 units down and right, under the letter but over the glow.
    p.fillPath(fPath.translated(ShadowOffset, ShadowOffset), QColor(0, 0, 0, 140));
    // Square caps and miter joins keep the letter's corners sharp in the outline.
    p.setPen(QPen(LetterOutline, OutlineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // The fill spans the letter's own height, from its top at 60 to its foot at 196.
    p.setBrush(vertical(60, 196, LetterFill));
    p.drawPath(fPath);

    p.setPen(QPen(HighlightColour, HighlightWidth, Qt::SolidLine, Qt::FlatCap));
    for (const QLineF& h : highlights())
        p.drawLine(h);
}

} // namespace

void paintMark(QPainter& p, QPointF centre, qreal size, Glow glow) {
    // save and restore leave the caller's transform, pen, brush and hints as they were.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(centre);
    // Size 98 centred at (50, 50) gives a scale of 0.5: the grid centre maps to (50, 50), and the
    // outer tick tips land 49 pixels from it.
    p.scale(size / MarkSpan, size / MarkSpan);
    p.translate(-Centre);
    paintMarkInGrid(p, true, glow);
    p.restore();
}

void paintIcon(QPainter& p, const QRectF& box) {
    // Detail is judged in device pixels. A 32-unit box at ratio 2 is 64 device pixels and gets the
    // gloss and ring; at ratio 1 it is 32 and gets neither.
    const qreal devicePixels = box.width() * p.device()->devicePixelRatioF();
    const bool detailed = devicePixels >= 40;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.topLeft());
    // The x and y scales are separate, so a box that is not square stretches the icon.
    p.scale(box.width() / Grid, box.height() / Grid);

    const QRectF plate(10, 10, 236, 236);
    p.setPen(QPen(PlateEdge, 6));
    p.setBrush(vertical(10, 246, PlateFill));
    p.drawRoundedRect(plate, 48, 48);
    // The face is inset 16 units on every side, from 26 to 230.
    const QRectF face = plate.adjusted(16, 16, -16, -16);
    p.setPen(QPen(QColor(0, 0, 0, 160), 3));
    p.setBrush(vertical(26, 230, FaceFill));
    p.drawRoundedRect(face, 34, 34);

    if (detailed) {
        // Gloss over the upper half of the plate.
        QPainterPath clip;
        clip.addRoundedRect(plate, 48, 48);
        // The clip keeps the large gloss ellipse inside the plate's rounded outline.
        p.setClipPath(clip);
        // The centre lies above the icon, at y -40, so only the outer part of the gradient falls
        // on the plate, brightest at its top edge.
        QRadialGradient gloss(128, -40, 220);
        gloss.setColorAt(0.0, QColor(255, 255, 255, 70));
        gloss.setColorAt(0.7, QColor(255, 255, 255, 12));
        gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(gloss);
        p.drawEllipse(QPointF(128, -40), 260, 200);
        p.setClipping(false);
    }

    // Small icons get a larger letter: every pixel of it counts.
    if (!detailed) {
        // Scales by 1.25 about the grid centre, then shifts every point 2.5 units left: grid point
        // (130, 128) lands on the centre.
        p.translate(Centre);
        p.scale(1.25, 1.25);
        p.translate(-Centre - QPointF(2, 0));
    }
    // Small icons drop the ring and glow, leaving the plate, the face and the enlarged letter.
    paintMarkInGrid(p, detailed, detailed ? Glow::Soft : Glow::None);
    p.restore();
}

QString iconSvg() {
    // userSpaceOnUse makes the SVG gradient coordinates the same grid units that paintIcon passes
    // to vertical.
    const auto gradient = [](const QString& id, qreal top, qreal bottom, const auto& stops) {
        QString s = QStringLiteral(
                        "    <linearGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" "
                        "y1=\"%2\" x2=\"0\" y2=\"%3\">\n")
                        .arg(id)
                        .arg(top)
                        .arg(bottom);
        for (const Stop& st : stops)
            s += QStringLiteral("      <stop offset=\"%1\" stop-color=\"%2\"/>\n")
                     .arg(st.at)
                     .arg(st.colour.name());
        return s + QStringLiteral("    </linearGradient>\n");
    };

    QString points;
    // The points come from letter(), already leaned, so the SVG letter matches the painted one.
    for (const QPointF& pt : letter())
        points += QStringLiteral("%1,%2 ").arg(pt.x()).arg(pt.y());
    points = points.trimmed();
    QString tickLines;
    for (const QLineF& t : ticks())
        tickLines += QStringLiteral("M%1 %2L%3 %4").arg(t.x1()).arg(t.y1()).arg(t.x2()).arg(t.y2());

    QString svg =
        QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                       "viewBox=\"0 0 256 256\">\n  <defs>\n");
    svg += gradient(QStringLiteral("plate"), 10, 246, PlateFill);
    svg += gradient(QStringLiteral("face"), 26, 230, FaceFill);
    svg +=
        gradient(QStringLiteral("ring"), Centre.y() - TickOuter, Centre.y() + TickOuter, RingFill);
    svg += gradient(QStringLiteral("letter"), 60, 196, LetterFill);
    // The gloss opacities 0.27 and 0.05 stand for the painted alphas 70 and 12 out of 255.
    svg += QStringLiteral(
        "    <radialGradient id=\"gloss\" gradientUnits=\"userSpaceOnUse\" cx=\"128\" cy=\"-40\" "
        "r=\"220\">\n"
        "      <stop offset=\"0\" stop-color=\"#ffffff\" stop-opacity=\"0.27\"/>\n"
        "      <stop offset=\"0.7\" stop-color=\"#ffffff\" stop-opacity=\"0.05\"/>\n"
        "      <stop offset=\"1\" stop-color=\"#ffffff\" stop-opacity=\"0\"/>\n"
        "    </radialGradient>\n"
        "    <clipPath id=\"plateClip\"><rect x=\"10\" y=\"10\" width=\"236\" height=\"236\" "
        "rx=\"48\"/></clipPath>\n"
        "  </defs>\n");
    svg += QStringLiteral("  <rect x=\"10\" y=\"10\" width=\"236\" height=\"236\" rx=\"48\" "
                          "fill=\"url(#plate)\" stroke=\"%1\" stroke-width=\"6\"/>\n")
               .arg(PlateEdge.name());
    // A stroke opacity of 0.63 stands for the painted alpha of 160 out of 255.
    svg += QStringLiteral("  <rect x=\"26\" y=\"26\" width=\"204\" height=\"204\" rx=\"34\" "
                          "fill=\"url(#face)\" stroke=\"#000000\" stroke-opacity=\"0.63\" "
                          "stroke-width=\"3\"/>\n");
    // The gloss is written whatever size the SVG is later shown at, as in paintIcon's detailed
    // branch.
    svg += QStringLiteral("  <ellipse cx=\"128\" cy=\"-40\" rx=\"260\" ry=\"200\" "
                          "fill=\"url(#gloss)\" clip-path=\"url(#plateClip)\"/>\n");
    // The dark border pass is 16 wide at opacity 0.67, which stands for the painted alpha of 170.
    svg += QStringLiteral("  <g fill=\"none\" stroke=\"#000000\" stroke-opacity=\"0.67\" "
                          "stroke-width=\"%1\">\n"
                          "    <circle cx=\"%2\" cy=\"%3\" r=\"%4\"/>\n"
                          "    <path d=\"%5\"/>\n  </g>\n")
               .arg(RingWidth + 6)
               .arg(Centre.x())
               .arg(Centre.y())
               .arg(RingRadius)
               .arg(tickLines);
    svg += QStringLiteral("  <g fill=\"none\" stroke=\"url(#ring)\" stroke-width=\"%1\">\n"
                          "    <circle cx=\"%2\" cy=\"%3\" r=\"%4\"/>\n"
                          "    <path d=\"%5\"/>\n  </g>\n")
               .arg(RingWidth)
               .arg(Centre.x())
               .arg(Centre.y())
               .arg(RingRadius)
               .arg(tickLines);
    // The shadow's 0.55 stands for alpha 140, and one argument fills both translate values with 5.
    svg += QStringLiteral("  <polygon points=\"%1\" fill=\"#000000\" fill-opacity=\"0.55\" "
                          "transform=\"translate(%2 %2)\"/>\n")
               .arg(points)
               .arg(ShadowOffset);
    // The letter follows its shadow, in the same order as paintMarkInGrid; SVG strokes centre on
    // the edge, as QPen does.
    svg += QStringLiteral("  <polygon points=\"%1\" fill=\"url(#letter)\" stroke=\"%2\" "
                          "stroke-width=\"%3\" stroke-linejoin=\"miter\"/>\n")
               .arg(points)
               .arg(LetterOutline.name())
               .arg(OutlineWidth);
    QString edges;
    for (const QLineF& h : highlights())
        edges += QStringLiteral("M%1 %2L%3 %4").arg(h.x1()).arg(h.y1()).arg(h.x2()).arg(h.y2());
    svg += QStringLiteral("  <path d=\"%1\" stroke=\"%2\" stroke-opacity=\"%3\" "
                          "stroke-width=\"%4\"/>\n")
               .arg(edges, HighlightColour.name())
               .arg(HighlightColour.alphaF(), 0, 'f', 2)
               .arg(HighlightWidth);
    svg += QStringLiteral("</svg>\n");
    return svg;
}

} // namespace emblem
