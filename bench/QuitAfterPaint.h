#pragma once

#include <QObject>

// Once widget has been painted for the first time (the moment a player sees the window), writes
// a line to the standard output, for the process that started this one to time, and ends the
// application.
class QuitAfterPaint : public QObject {
  public:
    explicit QuitAfterPaint(QObject* widget);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
