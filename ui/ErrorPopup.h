#pragma once

#include "ui/SkinnedWindow.h"

class ClickableLabel;
class QTimer;

// The folder error popup: the typed folder holds no game. It closes itself after a while.
class ErrorPopup : public SkinnedWindow {
    Q_OBJECT

  public:
    explicit ErrorPopup(Windows& windows);

    // Starts the countdown to closing.
    void Load() override;

    // How long the popup stays, from its load.
    static constexpr int DisplayTime = 3000; // ms

    ClickableLabel* heading;      // Label1: "Error"
    ClickableLabel* message;      // Label2: the message
    ClickableLabel* closeCommand; // Label3: "CLOSE"
    QTimer* closeTimer;           // Timer1: closes the popup

  protected:
    void EscapePressed() override;

  private:
    void Close();
};
