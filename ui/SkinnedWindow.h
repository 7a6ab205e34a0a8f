#pragma once

#include <QPoint>
#include <QWidget>

class Windows;

// Who asks a window to unload: the program's own code, or the system (the window manager's close
// command, the end of the session).
enum class UnloadMode { Code, System };

// The frame every Fragdeck window shares: no title bar or border, the window's skin painted at its
// top-left corner, and moving by its background where the window allows it.
class SkinnedWindow : public QWidget {
    Q_OBJECT

  public:
    // The Load handler: runs once each time the window is loaded, after its controls are built.
    virtual void Load() {}
    // The QueryUnload handler: true refuses the unload.
    virtual bool QueryUnload(UnloadMode mode);

    // Shows the window in front of the others, with the focus.
    void ShowActive();

  protected:
    struct Frame {
        const char* name;  // the design name, e.g. "Form3"
        const char* skin;  // the picture painted as background
        int width, height; // twips
        bool draggable;
    };
    // A window of the main window owner, or the main window itself without one. Only the main
    // window shows in the taskbar.
    SkinnedWindow(Windows& windows, const Frame& frame, QWidget* owner);

    Windows& windows_;

    // Puts the window at left, top (twips); a place that lies partly or wholly off the screen
    // moves just far enough for the whole window to be on it.
    void PlaceAt(int left, int top);
    void CentreOnScreen();
    void CentreOn(const QWidget& other);

    // What Escape does in this window; nothing unless the window says.
    virtual void EscapePressed() {}

    void paintEvent(QPaintEvent* event) override;
    // A press on the background, or on a text that only shows text, readies a move; the move
    // starts once the pointer has gone a few pixels with the left button held, so that a quick
    // tap never leaves the window following the pointer.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Only the system closes a window this way; the program unloads windows instead.
    void closeEvent(QCloseEvent* event) override;

  private:
    // Lets the user move the window as if by a title bar: the platform's own move where it has
    // one (X11, Wayland), otherwise the window follows the pointer until the button is released.
    void StartMove(QPoint pointer);

    QString skin_;
    bool draggable_;
    enum class Drag { None, Ready, Following } drag_ = Drag::None;
    QPoint pressedAt_;  // global, where the left button went down
    QPoint grabOffset_; // the pointer's place in the window while it follows the pointer
};
