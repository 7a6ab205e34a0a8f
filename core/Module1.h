#pragma once

#include "core/SharedState.h"

#include <QObject>
#include <QString>

class MainView;

// The start-up sequence and the mod list: brings the main window from its first appearance to
// the mods of a known game folder.
class Module1 {
  public:
    Module1(MainView& view, QString settingsFile);

    SharedState state;

    const QString& SettingsFilePath() const { return settingsFile_; }
    // The game folder the mod list shows, as found at start or confirmed by the player; the
    // folder prompt's text box shows it.
    const QString& GameFolder() const { return gameFolder_; }
    void SetGameFolder(const QString& folder);

    void Start();
    void LoadModList();
    // False when folder cannot be listed; the list is then left empty.
    bool ScanModFolders(const QString& folder);
    void ShowFolderPrompt();
    void ConfirmFolder();
    void ToggleShowAll();

    // What the watches on the programs started this run belong to: a failure reported after the
    // module is gone is dropped.
    QObject& StartedPrograms() { return startedPrograms_; }

  private:
    MainView& view_;
    QString settingsFile_;
    QString gameFolder_;
    bool toldSettingsFailure_ = false; // the player hears once a run that settings are not kept
    QObject startedPrograms_;
};
