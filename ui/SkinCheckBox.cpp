/*
 * Draws a check box with no caption: a rounded well in the box colour, with a tick in the mark
 * colour. Its three Qt states map onto the settings file's 0, 1 and 2. The whole widget rectangle
 * counts as the button, and no press passes through to the window behind it. A click only moves
 * between ticked and cleared, so the greyed state comes only through SetValue.
 */
#include "ui/SkinCheckBox.h"

#include "ui/Controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

SkinCheckBox::SkinCheckBox(const QColor& box, const QColor& mark, QWidget* parent)
    : QCheckBox(parent), box_(box), mark_(mark) {
    setCursor(Qt::PointingHandCursor);
}

int SkinCheckBox::Value() const {
    switch (checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    case Qt::Unchecked:
        break;
    }
    return 0;
}

void SkinCheckBox::SetValue(int value) {
    setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

void SkinCheckBox::mousePressEvent(QMouseEvent* event) {
    QCheckBox::mousePressEvent(event);
    // The base handler ignores presses it does not handle, such as those of other buttons.
    // Accepting afterwards keeps every press from reaching the parent, where a background press
    // would start a window drag.
    event->accept();
}

void SkinCheckBox::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // click() goes through nextCheckState, so Enter on a greyed box ticks it just as a mouse
        // click would. Returning without calling the base handler keeps Enter from passing up to
        // the window.
        click();
        return;
    }
    QCheckBox::keyPressEvent(event);
}

bool SkinCheckBox::hitButton(const QPoint& position) const {
    // A press anywhere in the widget's rectangle counts, whatever smaller rectangle the style
    // would give.
    return rect().contains(position);
}

void SkinCheckBox::nextCheckState() {
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void SkinCheckBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so that the antialiased 1-pixel outline falls on whole pixels.
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);

    // The well: a dark rim, the fill lit from above, and a sunk inner edge.
    QLinearGradient fill(0, 0, 0, height());
    // Pressed, the top darkens more (135 against 118) and the middle dims, so the well looks
    // pushed in.
    fill.setColorAt(0.0, box_.darker(isDown() ? 135 : 118));
    fill.setColorAt(0.45, isDown() ? box_.darker(112) : box_);
    fill.setColorAt(1.0, box_.lighter(108));
    painter.setPen(QPen(QColor(4, 10, 22), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(outer, 2, 2);
    painter.setPen(QPen(QColor(0, 0, 0, 70), 1));
    painter.drawLine(QPointF(2, 1.5), QPointF(width() - 2, 1.5));
    if (hasFocus()) {
        painter.setPen(QPen(Colours::Orange, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(outer, 2, 2);
    }

    if (checkState() == Qt::Unchecked)
        return;
    QColor mark = mark_;
    // Greyed and disabled boxes share the same faded tick, at 45% opacity.
    if (checkState() == Qt::PartiallyChecked || !isEnabled())
        mark.setAlphaF(0.45);
    const qreal w = width(), h = height();
    QPainterPath tick;
    // The tick's points are fractions of the size. In a 14 by 14 box they fall near (3.4, 7.3),
    // (6.0, 10.1) and (10.9, 3.8), with a pen 2 wide, since 14 / 7 exceeds the 1.6 floor.
    tick.moveTo(w * 0.24, h * 0.52);
    tick.lineTo(w * 0.43, h * 0.72);
    tick.lineTo(w * 0.78, h * 0.27);
    painter.setPen(QPen(mark, qMax(1.6, w / 7.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
}
