#pragma once

#include "ui/WindowMover.h"

#include <QDialog>

class ClickableLabel;
class QPlainTextEdit;

// Fragdeck's own message box, skinned like the popups: a heading, the message as plain text that
// wraps only at blanks (a command line stays whole around its "-mod=") and can be selected and
// copied, and "OK". Enter, Escape and "OK" close it; a drag from its background moves it.
class MessageWindow : public QDialog {
    Q_OBJECT

  public:
    MessageWindow(const QString& text, QWidget* owner);

    // The message as it was given, with what was added since.
    const QString& Text() const { return text_; }
    // Adds text as a paragraph of its own below the message.
    void Add(const QString& text);

    QPlainTextEdit* MessageText; // the message, selectable
    ClickableLabel* OkButton;    // "OK"

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QString text_;
    WindowMover mover_{*this};
};
