/*
 * Gives every skinned window its frameless body, sized from twips, with its skin painted as
 * background. Input is shared: background presses go to a WindowMover, and a bare Escape goes to
 * the virtual EscapePressed. A close request from the system goes through Windows::Unload in
 * system mode, and its answer decides whether the close is accepted. The placement helpers convert
 * twips to pixels, and PlaceAt keeps the window within the available area of the screen it lands
 * on.
 */
#include "ui/SkinnedWindow.h"

#include "ui/Application.h"
#include "ui/Pictures.h"
#include "ui/Twips.h"
#include "ui/Windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace {

// Falls back to the primary screen when the point lies on none. It returns an empty rectangle when
// there is no screen at all, which PlaceAt treats as a reason not to clamp.
QRect ScreenArea(const QPoint& point) {
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

SkinnedWindow::SkinnedWindow(Windows& windows, const Frame& frame, QWidget* owner)
    : QWidget(owner, (owner ? Qt::Tool : Qt::Window) | Qt::FramelessWindowHint), windows_(windows),
      skin_(QString::fromLatin1(frame.skin)) {
    setObjectName(QLatin1String(frame.name));
    setWindowTitle(ProgramName());
    setFixedSize(Pixels(frame.width), Pixels(frame.height));
    // The skin covers every pixel: nothing needs clearing underneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Ending the program is the quit confirmation's decision, never a popup's.
    if (owner)
        setAttribute(Qt::WA_QuitOnClose, false);
}

bool SkinnedWindow::QueryUnload(UnloadMode) {
    // By default nothing refuses the unload; a window that must refuse overrides this.
    return false;
}

void SkinnedWindow::ShowActive() {
    show();
    raise();
    activateWindow();
}

void SkinnedWindow::PlaceAt(int left, int top) {
    const QRect wanted(QPoint(Pixels(left), Pixels(top)), size());
    // The screen is chosen by the wanted centre, so a window placed mostly on a second monitor is
    // kept on that monitor.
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
    // For a top-level other window, its geometry is in screen coordinates, the same space that
    // move uses for this one.
    move(other.geometry().center() - rect().center());
}

void SkinnedWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, Picture(skin_, devicePixelRatioF()));
}

void SkinnedWindow::mousePressEvent(QMouseEvent* event) {
    mover_.Press(*event);
}

void SkinnedWindow::mouseMoveEvent(QMouseEvent* event) {
    mover_.Move(*event);
}

void SkinnedWindow::mouseReleaseEvent(QMouseEvent*) {
    mover_.Release();
}

void SkinnedWindow::keyPressEvent(QKeyEvent* event) {
    // Only a bare Escape counts; with any modifier, the key goes on to QWidget's handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        EscapePressed();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SkinnedWindow::closeEvent(QCloseEvent* event) {
    // Windows::Unload answers true for a window it no longer lists, so a close that reaches an
    // already unloaded window is accepted. For the main window it always answers false.
    if (windows_.Unload(*this, UnloadMode::System))
        event->accept();
    else
        event->ignore();
}
