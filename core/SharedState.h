#pragma once

#include <QString>
#include <optional>

// What the launch options window shows and edits: list indexes (-1 for none) and check box
// states (0 cleared, 1 ticked, 2 grayed), as the settings file stores them.
struct LaunchOptionValues {
    int Resolution;
    int Render;
    int Windowed;
    int LaunchModWith;
    int CreateShortcutWith;
    friend bool operator==(const LaunchOptionValues&, const LaunchOptionValues&) = default;
};

// The state every window shares, alive for the whole run.
struct SharedState {
    QString LaunchArguments; // empty or beginning with a blank
    QString GameLanguage = QStringLiteral("int");
    QString WinePrefix; // where the game's Windows programs run; empty: none known
    bool FolderConfirmed = false;
    bool ShowAllFolders = false;
    // Restored from the settings when first needed, and again each time the launch options
    // window loads.
    std::optional<LaunchOptionValues> LaunchOptions;
};
