#pragma once

#include <QLabel>

// A label that reports presses and clicks, as the window's command labels and tabs need.
class ClickableLabel : public QLabel {
    Q_OBJECT

  public:
    using QLabel::QLabel;

  Q_SIGNALS:
    void pressed(Qt::MouseButton button);
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
