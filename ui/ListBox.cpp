#include "ui/ListBox.h"

#include "ui/Controls.h"
#include "ui/SkinScrollBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// The entries as the design draws them, whatever the style: the system's styles paint the
// selection in their own colours and ignore the list's (Windows' a pale blue under orange text),
// so the list paints its entries itself. Text on one line, cut short with an ellipsis; the
// selected entry on a bar of the palette's highlight, in its highlighted text colour.
class EntryPainter : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem entry = option;
        initStyleOption(&entry, index);
        const bool enabled = entry.state & QStyle::State_Enabled;
        const bool selected = enabled && (entry.state & QStyle::State_Selected);
        const QPalette::ColorGroup group = enabled ? QPalette::Active : QPalette::Disabled;
        painter->save();
        if (selected)
            painter->fillRect(entry.rect, entry.palette.color(group, QPalette::Highlight));
        painter->setPen(
            entry.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(entry.font);
        const QRect text = entry.rect.adjusted(TextMargin, 0, -TextMargin, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                          entry.fontMetrics.elidedText(entry.text, Qt::ElideRight, text.width()));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem entry = option;
        initStyleOption(&entry, index);
        // One line of text a row, as every style sizes it.
        return {entry.fontMetrics.horizontalAdvance(entry.text) + 2 * TextMargin,
                entry.fontMetrics.height()};
    }

  private:
    static constexpr int TextMargin = 3; // left and right of the text, as Qt's own styles leave
};

} // namespace

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBar(new SkinScrollBar(this));
    setItemDelegate(new EntryPainter(this));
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
