#pragma once

#include "launch/LaunchOptions.h"
#include "ui/ListBox.h"
#include "ui/SkinnedWindow.h"

class ClickableLabel;
class PictureBox;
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

    ClickableLabel* Label1;  // "Windowed"
    ClickableLabel* Label2;  // "Launch Mods with these arguments"
    ClickableLabel* Label3;  // "Create shortcuts with these arguments"
    ClickableLabel* Label4;  // "Close"
    ClickableLabel* Label5;  // "Launch UT2004"
    ClickableLabel* Label6;  // "Launch UnrealEd"
    ClickableLabel* Label7;  // "Resolution :"
    ClickableLabel* Label8;  // "Render :"
    ClickableLabel* Label9;  // window title
    ClickableLabel* Label11; // close target over the skin's close mark
    PictureBox* Image1;      // editor button
    PictureBox* Image3;      // game button
    ListBox* List1;          // resolutions
    ListBox* List2;          // renderers
    SkinCheckBox* Check9;    // windowed
    SkinCheckBox* Check10;   // launch mods with these arguments
    SkinCheckBox* Check1;    // create shortcuts with these arguments

  protected:
    // Escape closes the window, saving the options as any close does.
    void EscapePressed() override;

  private:
    void Save();
    void Close();

    std::optional<Failure>
        toldFailure_; // the last refused write the player was told of, while loaded
};
