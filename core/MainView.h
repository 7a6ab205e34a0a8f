#pragma once

#include "install/Readme.h"

#include <QString>
#include <QStringList>
#include <vector>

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

    // List1: shows names, in this order, with the entry at selected current (-1: none). This
    // raises no selection event: only the player's presses do.
    virtual void ShowModList(const QStringList& names, int selected) = 0;

    // ErrorPopup: the typed folder holds no game.
    virtual void ShowFolderError() = 0;

    // A message box with an OK button, titled with the program's name; returns when it is closed.
    virtual void ShowMessage(const QString& text) = 0;
    // Adds text, as a paragraph of its own, to the message that the latest ShowMessage, still
    // open, shows: what follows at once from what it tells (a start's failure while its command
    // line is on screen). A view that shows each message as it comes, as the terminal does, shows
    // it as one more.
    virtual void AddToMessage(const QString& text) { ShowMessage(text); }
    // A message that outlasts the window, as ShowMessage shows it; the window also writes it on
    // the standard error, for a player who started it from a terminal.
    virtual void ShowLastingMessage(const QString& text) { ShowMessage(text); }

    // Asks before an install: title, then what it does (details) and the package's readmes, whose
    // texts the player may read; when asksToReplace, the player must also allow replacing the
    // game's files listed. Whether the player said yes.
    virtual bool ConfirmInstall(const QString& title, const QString& details,
                                const std::vector<Readme>& readmes, bool asksToReplace) = 0;
    // Asks before removing a mod. Whether the player said yes.
    virtual bool ConfirmRemoval(const QString& title, const QString& details) = 0;
    // How far an install has got, done of total bytes; shown once it runs for half a second.
    // false once the player asked to cancel.
    virtual bool ShowInstallProgress(qint64 done, qint64 total) = 0;
    virtual void EndInstallProgress() = 0;
};
