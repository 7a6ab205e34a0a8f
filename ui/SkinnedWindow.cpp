#include "ui/SkinnedWindow.h"

#include "ui/Pictures.h"
#include "ui/Twips.h"
#include "ui/Windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace {

QRect ScreenArea(const QPoint& point) {
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

SkinnedWindow::SkinnedWindow(Windows& windows, const Frame& frame, QWidget* owner)
    : QWidget(owner, (owner ? Qt::Tool : Qt::Window) | Qt::FramelessWindowHint), windows_(windows),
      skin_(QString::fromLatin1(frame.skin)), draggable_(frame.draggable) {
    setObjectName(QLatin1String(frame.name));
    setWindowTitle(QStringLiteral("Lobbyhall"));
    setFixedSize(Pixels(frame.width), Pixels(frame.height));
    // The skin covers every pixel: nothing needs clearing underneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Ending the program is the quit confirmation's decision, never a popup's.
    if (owner)
        setAttribute(Qt::WA_QuitOnClose, false);
}

bool SkinnedWindow::QueryUnload(UnloadMode) {
    return false;
}

void SkinnedWindow::ShowActive() {
    show();
    raise();
    activateWindow();
}

void SkinnedWindow::PlaceAt(int left, int top) {
    const QRect wanted(QPoint(Pixels(left), Pixels(top)), size());
    const QRect area = ScreenArea(wanted.center());
    if (area.isEmpty()) {
        move(wanted.topLeft());
        return;
    }
    // Clamped towards the top-left: a window larger than the screen keeps its title on it.
    const int x = std::max(area.left(), std::min(wanted.left(), area.right() + 1 - width()));
    const int y = std::max(area.top(), std::min(wanted.top(), area.bottom() + 1 - height()));
    move(x, y);
}

void SkinnedWindow::CentreOnScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}

void SkinnedWindow::CentreOn(const QWidget& other) {
    move(other.geometry().center() - rect().center());
}

void SkinnedWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, Picture(skin_, devicePixelRatioF()));
}

void SkinnedWindow::mousePressEvent(QMouseEvent* event) {
    if (draggable_ && event->button() == Qt::LeftButton) {
        drag_ = Drag::Ready;
        pressedAt_ = event->globalPosition().toPoint();
    }
}

void SkinnedWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pointer = event->globalPosition().toPoint();
    if (!(event->buttons() & Qt::LeftButton)) {
        drag_ = Drag::None;
        return;
    }
    if (drag_ == Drag::Ready &&
        (pointer - pressedAt_).manhattanLength() >= QApplication::startDragDistance())
        StartMove(pointer);
    else if (drag_ == Drag::Following)
        move(pointer - grabOffset_);
}

void SkinnedWindow::mouseReleaseEvent(QMouseEvent*) {
    drag_ = Drag::None;
}

void SkinnedWindow::StartMove(QPoint pointer) {
    // The platform's move takes the button over: nothing more is heard of this press.
    if (windowHandle() && windowHandle()->startSystemMove()) {
        drag_ = Drag::None;
        return;
    }
    drag_ = Drag::Following;
    grabOffset_ = pressedAt_ - pos();
    move(pointer - grabOffset_);
}

void SkinnedWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        EscapePressed();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SkinnedWindow::closeEvent(QCloseEvent* event) {
    if (windows_.Unload(*this, UnloadMode::System))
        event->accept();
    else
        event->ignore();
}
