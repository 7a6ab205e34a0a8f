#include "ui/ListBox.h"

#include "ui/Controls.h"
#include "ui/SkinScrollBar.h"

#include <QMouseEvent>

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBar(new SkinScrollBar(this));
    UseFieldColours(this);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && !pressing_)
            Q_EMIT selected();
    });
}

void ListBox::mousePressEvent(QMouseEvent* event) {
    pressing_ = true;
    QListWidget::mousePressEvent(event);
    pressing_ = false;
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()) &&
        currentItem() == itemAt(event->position().toPoint()))
        Q_EMIT selected();
}
