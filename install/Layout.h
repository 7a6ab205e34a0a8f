#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>
#include <vector>

// One file of a package and where it goes: a game-relative "/" separated path.
struct Placement {
    QString source; // the file's name in the package
    QString target;

    bool operator==(const Placement&) const = default;
};

// Where a package's files go in the game folder.
struct InstallLayout {
    enum class Kind {
        ModFolder,   // a folder holding UT2K4Mod.ini, with any game folders beside it
        GameFolders, // folders of the game's own (System, Maps, ...), merged into the game's
        LooseFiles,  // files placed by kind (.ut2 into Maps, .u into System, ...)
        Umod,        // the game's own installer: umod names it, the caller installs it as such
    };

    Kind kind = Kind::LooseFiles;
    QString modFolder; // ModFolder: its name, as the game folder spells it when it has one
    std::vector<Placement> files;
    QStringList readmes; // offered to read, not copied
    // Neither installed nor offered: files of unknown kind, and folders (ending in "/") that are
    // neither a mod folder nor one of the game's, beside what is installed.
    QStringList leftOut;
    QString umod; // Umod: the installer's name in the package

    bool operator==(const InstallLayout&) const = default;
};

// How a package whose files are files (every file entry, names normalised by NormaliseEntryName)
// installs into a game folder whose top-level folders are gameTopFolders (as spelt on disk).
// Recognised at the top or under one wrapper folder: a mod folder, the game's own folders, loose
// files of known kinds. Folders of the game's are spelt as the game folder spells them (maps/x.ut2
// goes to Maps/x.ut2 where the game has "Maps"), and as the game spells them itself where it has
// none. A UMOD anywhere in the package makes it a Umod layout: the installer holds what the mod
// needs, and the rest is left out. Refused, naming what was found: an empty package
// (PackageEmpty), nothing recognised (LayoutNotRecognised), two mod folders (TwoModFolders),
// several UMODs (SeveralUmods), UT2K4Mod.ini outside a folder (ModWithoutFolder), and two files
// bound for the same place whatever their case, or a file where another goes into a folder
// (SameTarget).
Result<InstallLayout> PlanLayout(const std::vector<QString>& files,
                                 const QStringList& gameTopFolders);
