#pragma once

#include <QWidget>

// The engraved outline around a control that paints its own background (a list, the folder box).
// It belongs to that control: it shows and hides with it, so that a page which puts text where a
// hidden control was never shows an empty frame; and it lights up in the headings' yellow while
// the control has the focus.
class Outline : public QWidget {
    Q_OBJECT

  public:
    // An outline of control, in control's window, behind it.
    explicit Outline(QWidget* control);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QWidget* control_;
};
