#pragma once

#include "launch/LaunchOptions.h"
#include "ui/ListBox.h"
#include "ui/SkinnedWindow.h"

class ClickableLabel;
class PictureBox;
class SkinCheckBox;

// The launch options window: resolution, renderer and three flags, saved whenever it goes away;
// it also starts the plain game and the editor.
class LaunchOptionsWindow : public SkinnedWindow {
    Q_OBJECT

  public:
    explicit LaunchOptionsWindow(Windows& windows);
    ~LaunchOptionsWindow() override;

    // Captions, the lists, and the stored options, which the controls then edit.
    void Load() override;
    // Saves the options, whoever unloads the window.
    bool QueryUnload(UnloadMode mode) override;

    ClickableLabel* windowedCaption;                // Label1: "Windowed"
    ClickableLabel* launchModsWithArgumentsCaption; // Label2: "Launch Mods with these arguments"
    ClickableLabel*
        shortcutsWithArgumentsCaption;     // Label3: "Create shortcuts with these arguments"
    ClickableLabel* closeCommand;          // Label4: "Close"
    ClickableLabel* launchGame;            // Label5: "Launch UT2004"
    ClickableLabel* launchEditor;          // Label6: "Launch UnrealEd"
    ClickableLabel* resolutionCaption;     // Label7: "Resolution :"
    ClickableLabel* rendererCaption;       // Label8: "Render :"
    ClickableLabel* titleCaption;          // Label9: window title
    ClickableLabel* closeMark;             // Label11: close target over the skin's close mark
    PictureBox* editorButton;              // Image1: editor button
    PictureBox* gameButton;                // Image3: game button
    ListBox* resolutionList;               // List1: resolutions
    ListBox* rendererList;                 // List2: renderers
    SkinCheckBox* windowed;                // Check9: windowed
    SkinCheckBox* launchModsWithArguments; // Check10: launch mods with these arguments
    SkinCheckBox* shortcutsWithArguments;  // Check1: create shortcuts with these arguments

  protected:
    // Escape closes the window, saving the options as any close does.
    void EscapePressed() override;

  private:
    void Save();
    void Close();

    std::optional<Failure>
        toldFailure_; // the last refused write the player was told of, while loaded
};
