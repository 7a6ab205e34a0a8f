#pragma once

#include <QCheckBox>

// A check box that is only its box: the label beside it carries the caption. The box is filled
// with the window's chosen colour and outlined like the skin's wells, so that it sits in the skin
// rather than on it.
class SkinCheckBox : public QCheckBox {
    Q_OBJECT

  public:
    SkinCheckBox(const QColor& box, const QColor& mark, QWidget* parent);

    // 0 cleared, 1 ticked, 2 greyed, as the settings file stores them.
    int Value() const;
    // Any other value is taken as cleared.
    void SetValue(int value);

  protected:
    void paintEvent(QPaintEvent* event) override;
    // Every press is the box's own, whatever the button: none reaches the window's background.
    void mousePressEvent(QMouseEvent* event) override;
    bool hitButton(const QPoint& position) const override;
    // Enter ticks or clears the box, as Space does.
    void keyPressEvent(QKeyEvent* event) override;
    // A click ticks a greyed box, as the system's own check boxes do; only the settings file can
    // grey it.
    void nextCheckState() override;

  private:
    QColor box_, mark_;
};
