#pragma once

#include <QListWidget>

// A list box as the windows show it: orange entries on the controls' blue, a scroll bar in the
// skin's colours, no frame of its own (an Outline gives it one). As in a Windows list box, every
// press on an entry selects it, the selected one included, and every change of the current entry
// from the keyboard or the program is a selection too: each raises selected() once.
class ListBox : public QListWidget {
    Q_OBJECT

  public:
    explicit ListBox(QWidget* parent);

  Q_SIGNALS:
    void selected(); // NOLINT(readability-identifier-naming): named as Qt names its signals

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    bool pressing_ = false; // a press is changing the current entry: it reports the selection
};
