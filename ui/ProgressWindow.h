#pragma once

#include "ui/WindowMover.h"

#include <QDialog>

class ClickableLabel;
class QProgressBar;

// A skinned window that shows how far an install has got, with "Cancel". Escape cancels too; a
// drag from the background moves it.
class ProgressWindow : public QDialog {
    Q_OBJECT

  public:
    explicit ProgressWindow(QWidget* owner);

    // The bar at done of total bytes.
    void SetProgress(qint64 done, qint64 total);
    // Whether the player asked to stop.
    bool Cancelled() const { return cancelled_; }

    ClickableLabel* heading; // "Installing…"
    QProgressBar* bar;
    ClickableLabel* cancel; // "Cancel"

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Closing the window by the system's means is a cancel, not a way around it.
    void reject() override;

  private:
    bool cancelled_ = false;
    WindowMover mover_{*this};
};
