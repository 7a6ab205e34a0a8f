/*
 * A label that works as a command once SetClickable(true) is called: it takes the focus, shows a
 * pointing hand, emits pressed on a mouse press and clicked on a left release inside it while
 * enabled, and emits both on Return, Enter or Space. While not clickable, it ignores mouse events
 * so that they reach the window beneath.
 */
#include "ui/ClickableLabel.h"

#include "ui/Controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

void ClickableLabel::SetClickable(bool clickable) {
    clickable_ = clickable;
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
    if (clickable)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
    if (!clickable_) {
        event->ignore(); // the window's, to move it
        return;
    }
    // Sent for whichever button went down; clicked waits for the left release.
    Q_EMIT pressed(event->button());
    event->accept(); // a command is not the window's background
}

void ClickableLabel::mouseMoveEvent(QMouseEvent* event) {
    if (clickable_)
        event->accept();
    else
        event->ignore();
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (!clickable_) {
        event->ignore();
        return;
    }
    // A release outside the label, after dragging away, cancels the click.
    if (isEnabled() && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    event->accept();
}

void ClickableLabel::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Modifiers must be none, so Shift+Space and the like go on to QLabel.
    if (clickable_ && event->modifiers() == Qt::NoModifier &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        Q_EMIT pressed(Qt::LeftButton);
        Q_EMIT clicked();
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ClickableLabel::paintEvent(QPaintEvent*) {
    // Plain text drawn as QLabel draws it, but always so: a label that takes the focus would
    // otherwise be laid out through a whole text document.
    QPainter painter(this);
    drawFrame(&painter);
    int flags = int(QStyle::visualAlignment(layoutDirection(), alignment()));
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), text(),
                          foregroundRole());
    // Ended here because PaintFocusMark opens its own painter on the same widget, and Qt allows
    // only one active painter per paint device.
    painter.end();
    PaintFocusMark();
}

void ClickableLabel::PaintFocusMark() {
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setPen(QPen(Colours::Yellow, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // Shrinking by one pixel keeps the dotted frame's right and bottom edges inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
