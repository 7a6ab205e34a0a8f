#pragma once

#include <QString>

// One line an install adds to a configuration file of the game: "Key=Value" in section. Keys
// such as ServerPackages are lists written as many lines of the same key, so an edit adds its
// line beside the others and never replaces one; removing the mod takes out exactly that line.
struct IniEdit {
    QString file; // game-relative, as the installer names it ("System/UT2004.ini")
    QString section;
    QString key;
    QString value;
    // In the player's own configuration folder of a native build (~/.ut2004), which the game reads
    // instead of the game folder's, rather than in the game folder: decided as the install runs.
    bool playerFile = false;

    bool operator==(const IniEdit&) const = default;
};
