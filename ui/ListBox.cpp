#include "ui/ListBox.h"

#include "ui/Controls.h"
#include "ui/SkinScrollBar.h"

#include <QMouseEvent>

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBar(new SkinScrollBar(this));
    UseFieldColours(this, Colours::ControlBlue);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && !pressing_)
            Q_EMIT selected();
    });
}

void ListBox::mousePressEvent(QMouseEvent* event) {
    const int before = currentRow();
    pressing_ = true;
    QListWidget::mousePressEvent(event);
    pressing_ = false;
    const QListWidgetItem* pressed = itemAt(event->position().toPoint());
    if ((currentRow() != before && currentRow() >= 0) ||
        (event->button() == Qt::LeftButton && pressed && pressed == currentItem()))
        Q_EMIT selected();
}
