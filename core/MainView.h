#pragma once

#include <QString>

// What the start-up and mod list sequences need of the main window. The main window implements
// it; tests use a plain stand-in.
class MainView {
  public:
    virtual ~MainView() = default;

    // Text3, which holds the game folder.
    virtual QString FolderText() const = 0;
    virtual void SetFolderText(const QString& text) = 0;

    virtual void SetBigTitle(const QString& text) = 0;         // Label6
    virtual void SetExcerpt(const QString& text) = 0;          // Label5
    virtual void SetVersionLine(const QString& text) = 0;      // Label11
    virtual void SetFolderPromptText(const QString& text) = 0; // Label20
    virtual void DisableScanTab() = 0;                         // Label9
    virtual void HideArrows() = 0;                             // Image4 and Image5

    // The captions of the main window in language ("int", "frt"); any other language changes
    // nothing.
    virtual void ApplyCaptions(const QString& language) = 0;

    virtual void ShowListPanel() = 0;
    virtual void HideListPanel() = 0;
    virtual void ShowAboutPanel() = 0;
    virtual void HideAboutPanel() = 0;
    virtual void ShowFolderPanel() = 0;
    virtual void HideFolderPanel() = 0;

    // List1, which keeps its entries sorted by itself. Setting the current index raises the
    // selection event, as a user's click does.
    virtual void ClearList() = 0;
    virtual void AppendEntry(const QString& name) = 0;
    virtual int EntryCount() const = 0;
    virtual void SetCurrentIndex(int index) = 0;
    virtual QString SelectedMod() const = 0; // empty when there is no current entry

    // Form4: the typed folder holds no game.
    virtual void ShowFolderError() = 0;

    // A message box with an OK button, titled with the program's name; returns when it is closed.
    virtual void ShowMessage(const QString& text) = 0;
};
