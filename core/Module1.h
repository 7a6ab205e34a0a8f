#pragma once

#include <QString>

class MainView;

// The state every window shares, alive for the whole run.
struct SharedState {
    QString LaunchArguments; // empty or beginning with a blank
    QString ModArguments;    // empty or beginning with a blank
    QString GameLanguage = QStringLiteral("int");
    QString WinePrefix; // where the game's Windows programs run; empty: none known
    bool FolderConfirmed = false;
    bool ShowAllFolders = false;
};

// The start-up sequence and the mod list: brings the main window from its first appearance to
// the mods of a known game folder.
class Module1 {
  public:
    Module1(MainView& view, QString settingsFile);

    SharedState state;

    const QString& SettingsFilePath() const { return settingsFile_; }
    QString GameFolder() const; // the text of Text3

    void Start();
    void LoadModList();
    // False when folder cannot be listed; the list is then left empty.
    bool ScanModFolders(const QString& folder);
    void ShowFolderPrompt();
    void ConfirmFolder();
    void ToggleShowAll();

  private:
    MainView& view_;
    QString settingsFile_;
    bool toldSettingsFailure_ = false; // the player hears once a run that settings are not kept
};
