#pragma once

#include "ui/SkinnedWindow.h"

class ClickableLabel;

// The description popup: the selected mod's full title and description.
class DescriptionWindow : public SkinnedWindow {
    Q_OBJECT

  public:
    explicit DescriptionWindow(Windows& windows);

    void Load() override;
    // Shows the selected mod's title and description.
    void ShowContent();

    ClickableLabel* modTitle;        // Label1: mod title
    ClickableLabel* fullDescription; // Label2: full description
    ClickableLabel* closeMark;       // Label3: close target over the skin's close mark

  protected:
    void EscapePressed() override;
    // Gaining the focus rereads the selection; losing it closes the launch options window.
    void changeEvent(QEvent* event) override;

  private:
    void Close();

    bool focused_ = false;
};
