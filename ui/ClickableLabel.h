#pragma once

#include <QLabel>

// A label that reports presses and clicks, as the window's command labels and tabs need.
class ClickableLabel : public QLabel {
    Q_OBJECT

  public:
    using QLabel::QLabel;

  Q_SIGNALS:
    // Named as Qt's buttons name theirs.
    void pressed(Qt::MouseButton button); // NOLINT(readability-identifier-naming)
    void clicked();                       // NOLINT(readability-identifier-naming)

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
