#pragma once

#include "ui/SkinnedWindow.h"

class ClickableLabel;

// The quit confirmation: the only way the program ends on its own.
class Form5 : public SkinnedWindow {
    Q_OBJECT

  public:
    explicit Form5(Windows& windows);

    // The captions, in the game's language.
    void Load() override;

    ClickableLabel* Label1; // the question
    ClickableLabel* Label2; // yes
    ClickableLabel* Label3; // no

  protected:
    // Each time the question shows, the focus is on "no": Enter then keeps the program running.
    void showEvent(QShowEvent* event) override;
    // Escape answers no.
    void EscapePressed() override;

  private:
    void Refuse();
};
