#pragma once

#include "ui/WindowMover.h"

#include <QWidget>

class Windows;

// Who asks a window to unload: the program's own code, or the system (the window manager's close
// command, the end of the session).
enum class UnloadMode { Code, System };

// The frame every Fragdeck window shares: no title bar or border, the window's skin painted at its
// top-left corner, and moving by its background.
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
    // A drag from the background, or from a text that only shows text, moves the window.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Only the system closes a window this way; the program unloads windows instead.
    void closeEvent(QCloseEvent* event) override;

  private:
    QString skin_;
    WindowMover mover_{*this};
};
