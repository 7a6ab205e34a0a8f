#pragma once

#include "ui/SkinnedWindow.h"

class ClickableLabel;

// The quit confirmation: the only way the program ends on its own.
class QuitQuestion : public SkinnedWindow {
    Q_OBJECT

  public:
    explicit QuitQuestion(Windows& windows);

    // The captions, in the game's language.
    void Load() override;

    ClickableLabel* question; // Label1: the question
    ClickableLabel* yes;      // Label2: yes
    ClickableLabel* no;       // Label3: no

  protected:
    // Each time the question shows, the focus is on "no": Enter then keeps the program running.
    void showEvent(QShowEvent* event) override;
    // Escape answers no.
    void EscapePressed() override;

  private:
    void Refuse();
};
