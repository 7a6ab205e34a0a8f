#pragma once

#include <QLabel>

// A label of a skinned window. One that only shows text lets presses through to its window, so
// that the window drags from it; a clickable one (SetClickable) reports presses and clicks, takes
// the focus from Tab, shows it with a mark in the skin's colours, and is clicked by Enter or Space.
class ClickableLabel : public QLabel {
    Q_OBJECT

  public:
    using QLabel::QLabel;

    bool IsClickable() const { return clickable_; }
    void SetClickable(bool clickable);

  Q_SIGNALS:
    // Named as Qt's buttons name theirs.
    void pressed(Qt::MouseButton button); // NOLINT(readability-identifier-naming)
    void clicked();                       // NOLINT(readability-identifier-naming)

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The focus mark around the label, drawn over what the label paints.
    void PaintFocusMark();

  private:
    bool clickable_ = false;
};
