#include "Skins.h"

#include "Metal.h"
#include "ui/Tabs.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <iterator>
#include <numeric>

namespace skins {

namespace {

// Background, border, title bar and the shadow the bar casts.
void paintShell(QPainter& p, QSize size, qreal barBottom, unsigned seed) {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF whole(QPointF(0, 0), size);
    metal::brushedBackground(p, whole, seed);
    const qreal right = size.width() - 4;
    metal::dropShadow(p, 4, right, barBottom, 7);
    metal::raisedBand(p, QRectF(4, 4, right - 4, barBottom - 4));
    metal::frame(p, whole);
}

void warningSign(QPainter& p, QPointF centre, qreal size) {
    p.save();
    QPainterPath tri;
    tri.moveTo(centre.x(), centre.y() - size * 0.5);
    tri.lineTo(centre.x() + size * 0.55, centre.y() + size * 0.45);
    tri.lineTo(centre.x() - size * 0.55, centre.y() + size * 0.45);
    tri.closeSubpath();
    p.fillPath(tri.translated(1, 1.5), QColor(0, 0, 0, 150));
    QLinearGradient g(0, centre.y() - size * 0.5, 0, centre.y() + size * 0.45);
    g.setColorAt(0.0, QColor(255, 214, 40));
    g.setColorAt(1.0, QColor(255, 120, 0));
    p.setPen(QPen(QColor(46, 16, 0), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(tri);
    p.setPen(QPen(QColor(30, 10, 0), size * 0.11, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(centre.x(), centre.y() - size * 0.18),
               QPointF(centre.x(), centre.y() + size * 0.14));
    p.drawPoint(QPointF(centre.x(), centre.y() + size * 0.3));
    p.restore();
}

} // namespace

void paintMain(QPainter& p) {
    paintShell(p, MainSize, 24, 1);

    // Title well under the program name (211,5 217×17) and the close mark over the close
    // target (600,0 33×25).
    metal::titleWell(p, QRectF(211, 4, 217, 19), 4, 12);
    metal::closeMark(p, QRectF(606, 5, 21, 17));

    // Tab rail under the three tabs and the install command as the longer French captions place
    // them, and the version line's well (536,28 89×17), joined by a rule.
    const QRect tabs =
        std::accumulate(std::begin(Tabs), std::end(Tabs), QRect(),
                        [](QRect row, const TabPlace& tab) { return row | tab.french; });
    metal::recess(p, QRectF(tabs).adjusted(-4, -2, 4, 3), 3, 2);
    metal::recess(p, QRectF(530, 25, 100, 22), 3, 2);
    metal::accentRule(p, QPointF(tabs.right() + 14, 36.5), QPointF(520, 36.5), 120);

    // Left group: mod list (56,112 169×210), its arrows (232,136 and 232,304), the check
    // box row (64..225, y 352..385), and on the other pages the about text and the folder
    // prompt (48..241, y 128..417). The list draws its own outline: the other pages put text
    // where it is.
    metal::panel(p, QRectF(36, 84, 220, 342));

    // Right group: big title (320,96 265×33), then the description box (320,208 271×81, which
    // draws its own outline) or the about page's buttons, the picture buttons (x 320) with their
    // captions (to x 593) down to y 401, and "Add to Steam" (320,404 110×17) and "Remove this
    // mod" (432,404 160×17) under them.
    metal::panel(p, QRectF(308, 84, 296, 342));
    metal::recess(p, QRectF(316, 92, 280, 41), 3, 2);
    metal::accentRule(p, QPointF(326, 139.5), QPointF(586, 139.5));

    // Command strip for "Launch mod" (304..417), "See the Website" (424..553) and "QUIT"
    // (560..633), all from y 463.
    QPainterPath strip;
    strip.moveTo(280, 476);
    strip.lineTo(296, 452);
    strip.lineTo(636, 452);
    strip.lineTo(636, 476);
    strip.closeSubpath();
    metal::raisedBand(p, strip);
    metal::recess(p, QRectF(302, 457, 117, 19), 3, 2);
    metal::recess(p, QRectF(422, 457, 133, 19), 3, 2);
    metal::recess(p, QRectF(558, 457, 76, 19), 3, 2);

    metal::vents(p, QRectF(40, 448, 120, 18), 9);
    for (const QPointF c : {QPointF(14, 62), QPointF(626, 62), QPointF(14, 466)})
        metal::rivet(p, c);
}

void paintDescription(QPainter& p) {
    paintShell(p, DescriptionSize, 24, 2);
    // Grip on the left of the bar, close mark over the close target (320,0 33×25).
    metal::vents(p, QRectF(12, 8, 54, 12), 6);
    metal::closeMark(p, QRectF(326, 5, 21, 17));

    // Mod title (16,40 321×25) and the wrapped description (24,80 305×161).
    metal::recess(p, QRectF(12, 36, 330, 33), 3, 2);
    metal::panel(p, QRectF(16, 80, 322, 168));

    metal::vents(p, QRectF(20, 258, 70, 12), 8);
    for (const QPointF c : {QPointF(300, 264), QPointF(316, 264), QPointF(332, 264)})
        metal::rivet(p, c);
}

void paintLaunchOptions(QPainter& p) {
    paintShell(p, LaunchOptionsSize, 28, 3);
    // Window title (75,8 200×17) and the close mark over the close target (320,0 25×25).
    metal::titleWell(p, QRectF(75, 4, 200, 22), 4, 12);
    metal::closeMark(p, QRectF(322, 6, 21, 17));

    // Video group: "Resolution :" and its list (40,72 89×98), "Render :" and its list
    // (40,200 89×34); the lists draw their own outlines.
    metal::panel(p, QRectF(14, 40, 128, 204));

    // Options group: three check boxes at x 168 (y 80, 127, 181) with captions to x 329.
    metal::panel(p, QRectF(154, 40, 183, 204));
    for (const qreal y : {80.0, 127.0, 181.0})
        metal::bezel(p, QRectF(168, y, 13, 13));

    // Launch group: two picture buttons (72, y 262 and 310) with captions to x 265.
    metal::panel(p, QRectF(60, 256, 231, 102));

    // "Close" (248,378 65×17).
    metal::recess(p, QRectF(244, 375, 73, 21), 3, 2);
    metal::vents(p, QRectF(20, 378, 84, 16), 7);
    for (const QPointF c : {QPointF(16, 368), QPointF(335, 368)})
        metal::rivet(p, c);
}

void paintFolderError(QPainter& p) {
    paintShell(p, FolderErrorSize, 28, 4);
    // Heading (151,8 49×17), message (64,43 225×41), "CLOSE" (240,92 65×17).
    metal::titleWell(p, QRectF(151, 4, 49, 22), 4, 12);
    warningSign(p, QPointF(32, 60), 26);
    metal::inset(p, QRectF(56, 38, 241, 49));
    metal::recess(p, QRectF(236, 91, 73, 20), 3, 2);
    metal::vents(p, QRectF(20, 94, 84, 14), 7);
    for (const QPointF c : {QPointF(12, 40), QPointF(339, 40)})
        metal::rivet(p, c);
}

void paintQuit(QPainter& p) {
    paintShell(p, QuitSize, 28, 5);
    // Question (42,8 87×17); "yes" (24,48 57×33) right-aligned against "no" (88,48 57×33).
    metal::titleWell(p, QRectF(42, 4, 87, 22), 4, 10);
    metal::inset(p, QRectF(16, 42, 139, 44));
    p.save();
    p.setPen(QPen(QColor(0, 0, 0, 170), 1));
    p.drawLine(QPointF(84.5, 47), QPointF(84.5, 81));
    p.setPen(QPen(QColor(120, 160, 210, 80), 1));
    p.drawLine(QPointF(85.5, 47), QPointF(85.5, 81));
    p.restore();
    metal::vents(p, QRectF(56, 96, 60, 12), 6);
    for (const QPointF c : {QPointF(14, 102), QPointF(157, 102)})
        metal::rivet(p, c);
}

void paintMessage(QPainter& p) {
    paintShell(p, MessageSize, 28, 6);
    // Heading (150,8 120×17), the text (22,46 376×100) and "OK" (344,166 52×17).
    metal::titleWell(p, QRectF(150, 4, 120, 22), 4, 12);
    metal::inset(p, QRectF(14, 38, 392, 116));
    metal::recess(p, QRectF(340, 163, 60, 23), 3, 2);
    metal::vents(p, QRectF(20, 168, 84, 16), 7);
    for (const QPointF c : {QPointF(12, 186), QPointF(407, 186)})
        metal::rivet(p, c);
}

void paintInstall(QPainter& p) {
    paintShell(p, InstallSize, 28, 7);
    // Heading (110,8 240×17); what the install does (22,46 416×254); "Install" (244,362 90×17)
    // and "Cancel" (350,362 90×17).
    metal::titleWell(p, QRectF(110, 4, 240, 22), 4, 12);
    metal::inset(p, QRectF(14, 38, 432, 270));
    metal::recess(p, QRectF(240, 359, 98, 23), 3, 2);
    metal::recess(p, QRectF(346, 359, 98, 23), 3, 2);
    metal::vents(p, QRectF(20, 364, 84, 16), 7);
    for (const QPointF c : {QPointF(12, 386), QPointF(447, 386)})
        metal::rivet(p, c);
}

void paintInstallWithBox(QPainter& p) {
    paintInstall(p);
    // The check box (24,320) with its caption (44,318 396×17), for a question that asks.
    metal::bezel(p, QRectF(24, 320, 13, 13));
}

void paintProgress(QPainter& p) {
    paintShell(p, ProgressSize, 28, 8);
    // Heading (110,8 200×17); the bar (22,46 376×16); "Cancel" (316,84 90×17).
    metal::titleWell(p, QRectF(110, 4, 200, 22), 4, 12);
    metal::inset(p, QRectF(14, 40, 392, 28));
    metal::recess(p, QRectF(312, 81, 98, 23), 3, 2);
    metal::vents(p, QRectF(20, 86, 84, 16), 7);
    for (const QPointF c : {QPointF(12, 108), QPointF(407, 108)})
        metal::rivet(p, c);
}

} // namespace skins
