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

    ClickableLabel *Label1, *Label2, *Label3;
};
