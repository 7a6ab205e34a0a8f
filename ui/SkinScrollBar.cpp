/*
 * Paints a vertical scroll bar by hand in the skin's palette, while QScrollBar and its style keep
 * all hit testing and scrolling. Each paint asks the current style for the sub-line, add-line and
 * slider rectangles. Rounded blue arrow buttons with yellow triangles go into the first two, and
 * an orange handle shaded left to right goes into the slider. A button lightens while the style
 * reports it pressed, and the handle turns yellow while it is dragged.
 */
#include "ui/SkinScrollBar.h"

#include "ui/Controls.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionSlider>

namespace {

void PaintArrow(QPainter& painter, const QRect& button, bool up, bool pressed) {
    // Some styles give no arrow buttons; an empty rectangle then draws nothing.
    if (button.isEmpty())
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(pressed ? Colours::ControlBlue.lighter(130) : Colours::ControlBlue);
    painter.drawRoundedRect(QRectF(button).adjusted(1, 1, -1, -1), 2, 2);
    const QPointF centre = QRectF(button).center();
    // The half-width is a quarter of the button width, at least 2. A 16-pixel button gives 4, so
    // the triangle is 8 wide and 4 tall around the centre.
    const qreal half = qMax(2.0, button.width() / 4.0);
    QPainterPath triangle;
    // Up arrows put the base below the centre and the apex above it; down arrows swap them.
    triangle.moveTo(centre.x() - half, centre.y() + (up ? half / 2 : -half / 2));
    triangle.lineTo(centre.x() + half, centre.y() + (up ? half / 2 : -half / 2));
    triangle.lineTo(centre.x(), centre.y() + (up ? -half / 2 : half / 2));
    triangle.closeSubpath();
    painter.setBrush(Colours::Yellow);
    painter.drawPath(triangle);
}

} // namespace

SkinScrollBar::SkinScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {}

void SkinScrollBar::paintEvent(QPaintEvent*) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    // Where the style puts each part, so that presses land where they are drawn.
    const auto part = [&](QStyle::SubControl control) {
        return style()->subControlRect(QStyle::CC_ScrollBar, &option, control, this);
    };
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Colours::Navy);

    const auto pressed = [&](QStyle::SubControl control) {
        // A button reads as pressed only while the bar is sunken and that button is the active
        // sub-control.
        return (option.state & QStyle::State_Sunken) && option.activeSubControls == control;
    };
    PaintArrow(painter, part(QStyle::SC_ScrollBarSubLine), true,
               pressed(QStyle::SC_ScrollBarSubLine));
    PaintArrow(painter, part(QStyle::SC_ScrollBarAddLine), false,
               pressed(QStyle::SC_ScrollBarAddLine));

    // Inset 2 pixels at the sides and 1 at the ends so the groove shows around the handle. When
    // the style gives no handle, or one too small for the inset, only the groove and arrows show.
    const QRectF handle = QRectF(part(QStyle::SC_ScrollBarSlider)).adjusted(2, 1, -2, -1);
    if (handle.isEmpty())
        return;
    QLinearGradient fill(handle.topLeft(), handle.topRight());
    const QColor orange = isSliderDown() ? Colours::Yellow : Colours::Orange;
    fill.setColorAt(0.0, orange.lighter(115));
    fill.setColorAt(1.0, orange.darker(130));
    painter.setPen(QPen(QColor(46, 16, 0), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(handle, 3, 3);
}
