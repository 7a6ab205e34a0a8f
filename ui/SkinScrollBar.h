#pragma once

#include <QScrollBar>

// A vertical scroll bar drawn in the skin's colours: a dark groove, an orange handle, and arrow
// buttons to match, where the system's own would show a bright bar inside a dark list.
class SkinScrollBar : public QScrollBar {
    Q_OBJECT

  public:
    explicit SkinScrollBar(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};
