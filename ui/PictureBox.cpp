/*
 * Paints the named built-in picture stretched over the box, or nothing while no name is set, then
 * the focus mark.
 */
#include "ui/PictureBox.h"

#include "ui/Pictures.h"

#include <QPainter>

void PictureBox::SetPicture(const QString& name) {
    picture_ = name;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    if (!picture_.isEmpty()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), Picture(picture_, devicePixelRatioF()));
    }
    PaintFocusMark();
}
