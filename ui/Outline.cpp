/*
 * Keeps a mouse-transparent sibling of the control, Margin pixels larger on each side and stacked
 * beneath it. An event filter on the control makes it follow the control's show, hide, move and
 * resize. It repaints on focus changes so paintEvent can choose between the yellow focus ring and
 * the engraved lines.
 */
#include "ui/Outline.h"

#include "ui/Controls.h"

#include <QEvent>
#include <QPainter>

namespace {

constexpr int Margin = 3; // pixels between the control and the outline's outer edge

} // namespace

Outline::Outline(QWidget* control) : QWidget(control->parentWidget()), control_(control) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(control->geometry().adjusted(-Margin, -Margin, Margin, Margin));
    stackUnder(control);
    // isHidden, not isVisible: the control counts as shown here even before its window is.
    setVisible(!control->isHidden());
    control->installEventFilter(this);
}

bool Outline::eventFilter(QObject* watched, QEvent* event) {
    if (watched == control_) {
        switch (event->type()) {
        // ShowToParent and HideToParent follow the control's own show and hide, not its window's.
        case QEvent::ShowToParent:
            show();
            break;
        case QEvent::HideToParent:
            hide();
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            update();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            setGeometry(control_->geometry().adjusted(-Margin, -Margin, Margin, Margin));
            break;
        default:
            break;
        }
    }
    // The filter only watches; every event still reaches the control.
    return QWidget::eventFilter(watched, event);
}

void Outline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // The half-pixel offset puts the 1-pixel pen on whole pixels, and the ring is trimmed so its
    // copy moved by one pixel still fits.
    const QRectF ring = QRectF(rect()).adjusted(0.5, 0.5, -1.5, -1.5);
    if (control_->hasFocus()) {
        painter.setPen(QPen(Colours::Yellow, 1));
        painter.drawRoundedRect(ring.adjusted(0, 0, 1, 1), 2, 2);
        return;
    }
    // Engraved: a dark line with a faint light one below and to the right.
    painter.setPen(QPen(QColor(120, 160, 210, 80), 1));
    painter.drawRoundedRect(ring.translated(1, 1), 2, 2);
    painter.setPen(QPen(QColor(0, 0, 0, 170), 1));
    painter.drawRoundedRect(ring, 2, 2);
}
