#pragma once

#include "launch/LaunchOptions.h"
#include "ui/SkinnedWindow.h"

class ClickableLabel;
class PictureBox;
class QListWidget;
class SkinCheckBox;

// The launch options window: resolution, renderer and three flags, saved whenever it goes away;
// it also starts the plain game and the editor.
class Form3 : public SkinnedWindow {
    Q_OBJECT

  public:
    explicit Form3(Windows& windows);
    ~Form3() override;

    // Captions, the lists, and the stored options, which the controls then edit.
    void Load() override;
    // Saves the options, whoever unloads the window.
    bool QueryUnload(UnloadMode mode) override;

    ClickableLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9,
        *Label11;
    PictureBox *Image1, *Image3;
    QListWidget *List1, *List2;
    SkinCheckBox *Check9, *Check10, *Check1;

  private:
    void Save();
    void Close();

    QString toldFailure_; // the last refused write the player was told of, while loaded
};
