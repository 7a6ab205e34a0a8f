#pragma once

#include "core/SettingsFile.h"
#include "core/SharedState.h"
#include "mods/ModList.h"
#include "platform/Result.h"

#include <QObject>
#include <QString>

class MainView;

// The start-up sequence and the mod list: brings the main window from its first appearance to
// the mods of a known game folder.
class MainLogic {
  public:
    MainLogic(MainView& view, QString settingsFile);

    SharedState state;
    // Read when the logic is made and at each rescan; written when a value changes.
    Settings settings;

    const QString& SettingsFilePath() const { return settings.FilePath(); }
    // The game folder the mod list shows, as found at start or confirmed by the player; the
    // folder prompt's text box shows it.
    const QString& GameFolder() const { return gameFolder_; }
    void SetGameFolder(const QString& folder);

    // Before Start: folder (a game folder as NamedGameFolder gives it) is the game folder of this
    // run, whatever the settings say, and is not kept in them.
    void UseFolderForThisRun(const QString& folder) { folderForThisRun_ = folder; }
    void Start();
    // Reads the settings again, then shows the mods of the game folder.
    void LoadModList();
    // Lists the mods of folder and selects the first; fails when folder cannot be listed, and the
    // list is then left empty.
    Result<> ScanModFolders(const QString& folder);
    // The mods listed and the one selected.
    const ModList& Mods() const { return mods_; }
    // The player's press on the list's entry at index: reads that mod's descriptor afresh, and
    // shows its details.
    void SelectMod(int index);
    // Selects the mod of that folder name and shows it in the list, as the player's press would;
    // nothing when the list does not show it.
    void ShowMod(const QString& name);
    void ShowFolderPrompt();
    void ConfirmFolder();
    void ToggleShowAll();

    // What the watches on the programs started this run belong to: a failure reported after the
    // module is gone is dropped.
    QObject& StartedPrograms() { return startedPrograms_; }

  private:
    // LoadModList on the settings as read.
    void ShowModsOfGameFolder();

    MainView& view_;
    QString gameFolder_;
    QString folderForThisRun_; // as UseFolderForThisRun found it; empty: none
    ModList mods_;
    QObject startedPrograms_;
};
