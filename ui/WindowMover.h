#pragma once

#include <QPoint>
#include <functional>

class QMouseEvent;
class QWidget;
class QWindow;

// Moves a window without a title bar by its background, as if by a title bar. A press of the left
// button readies a move; the move starts once the pointer has gone a few pixels with the button
// held, so that a quick tap never leaves the window following the pointer. From then on the point
// grabbed stays under the pointer.
class WindowMover {
  public:
    explicit WindowMover(QWidget& window) : window_(window) {}

    // The window's mouse events that reach its background.
    void Press(const QMouseEvent& event);
    void Move(const QMouseEvent& event);
    void Release();

    // Hands the move over to the system, for where the program cannot place its windows itself;
    // false where the system has no move of its own. Tests put a stand-in here.
    static std::function<bool(QWindow& window)> SystemMove;

  private:
    void Start(QPoint pointer);

    QWidget& window_;
    enum class Drag { None, Ready, Following } drag_ = Drag::None;
    QPoint grabOffset_; // the point grabbed, from the window's top-left corner
    QPoint pressedAt_;  // global, where the left button went down
};
