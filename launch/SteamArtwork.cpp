/*
 * Draws the pictures Steam shows for a mod: a capsule of any size (gradient plate, steel frame,
 * scaled picture and, when titled, a darkened panel with corner marks and the title) and a logo of
 * at most 1280 × 720. Both call DrawTitle, which shrinks a bold font until the lines WrappedLines
 * gives pass Fits, then cuts what still overflows. CanDrawTitle decides titling for both. Without
 * it, the capsule's picture takes a taller area, and the logo is the picture alone, scaled down
 * only when it is larger.
 */
#include "launch/SteamArtwork.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

// The windows' own colours.
const QColor PlateTop(22, 40, 66);
const QColor PlateBottom(8, 16, 30);
const QColor Frame(74, 104, 140);
const QColor Orange(255, 128, 0);
const QColor Outline(12, 30, 58);

// Orange marks on the corners of area, as the skins frame their panels.
void DrawCornerMarks(QPainter& painter, const QRectF& area, qreal length, qreal width) {
    // Square caps and mitre joins keep each mark's ends and corner sharp.
    painter.setPen(QPen(Orange, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    const qreal left = area.left();
    const qreal right = area.right();
    const qreal top = area.top();
    const qreal bottom = area.bottom();
    // Each polyline runs from length along one edge, through the corner, to length along the
    // other.
    painter.drawPolyline(QPolygonF{{left, top + length}, {left, top}, {left + length, top}});
    painter.drawPolyline(QPolygonF{{right - length, top}, {right, top}, {right, top + length}});
    painter.drawPolyline(
        QPolygonF{{left, bottom - length}, {left, bottom}, {left + length, bottom}});
    painter.drawPolyline(
        QPolygonF{{right - length, bottom}, {right, bottom}, {right, bottom - length}});
}

// title broken into lines at blanks, each as wide as width allows; a word wider stays whole.
QStringList WrappedLines(const QString& title, const QFontMetricsF& metrics, qreal width) {
    QStringList lines;
    QString line;
    // Runs of blanks give no empty words.
    for (const QString& word : title.split(u' ', Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        // A line's first word is always taken, so a word wider than width gets a line of its own.
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

// Whether lines fit area in font.
bool Fits(const QStringList& lines, const QFontMetricsF& metrics, const QRectF& area) {
    // The block needs lineSpacing per line: 3 lines at spacing 20 need 60 pixels.
    if (metrics.lineSpacing() * qreal(lines.size()) > area.height())
        return false;
    for (const QString& line : lines)
        if (metrics.horizontalAdvance(line) > area.width())
            return false;
    return true;
}

// title in orange with a navy outline, centred in area: in the largest bold font, up to largest
// pixels, in which it fits; at the smallest, what still does not fit is cut with an ellipsis.
void DrawTitle(QPainter& painter, const QString& title, const QRectF& area, int largest) {
    constexpr int Smallest = 10;
    QFont font;
    font.setBold(true);
    QStringList lines;
    // Sizes go down by 2. When none fits, the font stays at the last size tried: 10 for an even
    // largest, 11 for an odd one.
    for (int pixels = largest; pixels >= Smallest; pixels -= 2) {
        font.setPixelSize(pixels);
        lines = WrappedLines(title, QFontMetricsF(font), area.width());
        if (Fits(lines, QFontMetricsF(font), area))
            break;
    }
    const QFontMetricsF metrics(font);
    // Whole lines that fit the height, at least one: a height of 100 at spacing 30 gives 3.
    const auto room = qsizetype(std::max(1.0, area.height() / metrics.lineSpacing()));
    if (lines.size() > room) {
        // The lines beyond room are dropped and the last kept line ends in " …". elidedText below
        // may still cut that line at the width.
        lines = lines.first(room);
        lines.last() += QStringLiteral(" \u2026");
    }
    QPainterPath path;
    // The first baseline centres the block: centre 500, two lines at spacing 40 and ascent 30 give
    // 500 − 40 + 30 = 490.
    qreal baseline =
        area.center().y() - metrics.lineSpacing() * qreal(lines.size()) / 2 + metrics.ascent();
    for (const QString& line : lines) {
        const QString fitted = metrics.elidedText(line, Qt::ElideRight, area.width());
        path.addText(area.center().x() - metrics.horizontalAdvance(fitted) / 2, baseline, font,
                     fitted);
        baseline += metrics.lineSpacing();
    }
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline is stroked before the fill, so the orange covers the stroke's inner half. Its
    // width is pixel size / 8, at least 2: 80 pixels give 10.
    painter.strokePath(path, QPen(Outline, std::max(2.0, font.pixelSize() / 8.0), Qt::SolidLine,
                                  Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, Orange);
}

bool CanDrawTitle(const QString& title) {
    // qobject_cast gives null when no application runs or when it is only a QCoreApplication.
    return !title.isEmpty() && qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

} // namespace

QImage SteamCapsule(const QSize& size, const QImage& picture, const QString& title) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient plate(0, 0, 0, size.height());
    plate.setColorAt(0, PlateTop);
    plate.setColorAt(1, PlateBottom);
    painter.fillRect(image.rect(), plate);
    // One unit is 1% of the shorter side: 600 × 900 gives 6.
    const qreal unit = std::min(size.width(), size.height()) / 100.0;
    painter.setPen(QPen(Frame, unit));
    // The inset of half the pen keeps the whole stroke inside the image.
    painter.drawRect(QRectF(image.rect()).adjusted(unit / 2, unit / 2, -unit / 2, -unit / 2));

    const bool titled = CanDrawTitle(title);
    // Titled, the picture keeps to 55% of the height, clear of the panel that starts at 69%.
    const QRect area(size.width() / 10, size.height() / 10, size.width() * 8 / 10,
                     size.height() * (titled ? 55 : 80) / 100);
    const QImage scaled =
        picture.scaled(area.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Scaled with its aspect kept, the picture may be narrower or shorter than area, so it is
    // centred.
    painter.drawImage(area.center() - scaled.rect().center(), scaled);
    if (titled) {
        const QRectF panel(size.width() * 0.06, size.height() * 0.69, size.width() * 0.88,
                           size.height() * 0.25);
        painter.fillRect(panel, QColor(0, 0, 0, 90));
        DrawCornerMarks(painter, panel, unit * 6, unit * 1.2);
        // The largest title size is height / 9: 47 pixels for a 430-high capsule.
        DrawTitle(painter, title, panel.adjusted(unit * 4, unit * 2, -unit * 4, -unit * 2),
                  int(size.height() / 9));
    }
    return image;
}

QImage SteamLogo(const QImage& picture, const QString& title) {
    const QSize largest(1280, 720);
    // An untitled logo keeps the picture's size unless it is larger: 2560 × 1000 becomes 1280 ×
    // 500.
    if (!CanDrawTitle(title))
        return picture.width() > largest.width() || picture.height() > largest.height()
                   ? picture.scaled(largest, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                   : picture;
    QImage image(largest, QImage::Format_ARGB32_Premultiplied);
    // A new image's pixels are undefined, so the transparent ground has to be filled in.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The picture takes the top 62%, and the title sits in the band from 66% to 98%.
    const QRect area(0, 0, largest.width(), largest.height() * 62 / 100);
    const QImage scaled =
        picture.scaled(area.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(area.center() - scaled.rect().center(), scaled);
    DrawTitle(painter, title,
              QRectF(largest.width() * 0.04, largest.height() * 0.66, largest.width() * 0.92,
                     largest.height() * 0.32),
              largest.height() / 9);
    return image;
}
