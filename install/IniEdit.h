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

    bool operator==(const IniEdit&) const = default;
};
