#include "ui/WindowMover.h"

#include "platform/Display.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

std::function<bool(QWindow&)> WindowMover::SystemMove = [](QWindow& window) {
    return window.startSystemMove();
};

void WindowMover::Press(const QMouseEvent& event) {
    if (event.button() != Qt::LeftButton)
        return;
    drag_ = Drag::Ready;
    pressedAt_ = event.globalPosition().toPoint();
    grabOffset_ = pressedAt_ - window_.pos();
}

void WindowMover::Move(const QMouseEvent& event) {
    const QPoint pointer = event.globalPosition().toPoint();
    if (!(event.buttons() & Qt::LeftButton)) {
        drag_ = Drag::None;
        return;
    }
    if (drag_ == Drag::Ready &&
        (pointer - pressedAt_).manhattanLength() >= QApplication::startDragDistance())
        Start(pointer);
    else if (drag_ == Drag::Following)
        window_.move(pointer - grabOffset_);
}

void WindowMover::Release() {
    drag_ = Drag::None;
}

void WindowMover::Start(QPoint pointer) {
    // The system's move keeps the pointer where it is on the window when the move starts, the
    // few pixels of the start behind the point grabbed, and cannot be told otherwise. So the
    // window follows the pointer itself wherever the program may place it.
    if (!platform::ProgramPlacesWindows() && window_.windowHandle() &&
        SystemMove(*window_.windowHandle())) {
        drag_ = Drag::None; // the system's move takes the button over
        return;
    }
    drag_ = Drag::Following;
    window_.move(pointer - grabOffset_);
}
