#pragma once

#include "install/IniEdit.h"
#include "install/Readme.h"

#include <QString>
#include <QStringList>
#include <vector>

// What an install will do to the game folder, for the player to read before anything is written.
// Names and titles come from the package: plain, untrusted text.
struct InstallPreview {
    QString title; // the installer's product, else the mod's title, its folder's or the file's name
    QString version;      // empty when the package gives none
    QString modFolder;    // the mod's own folder in the game folder; empty: the game's folders only
    QStringList targets;  // game-relative, every file it writes
    qint64 byteCount = 0; // as the package declares them
    QStringList replaced; // files already in the game folder that it would replace
    std::vector<IniEdit> iniEdits; // as the installer asks them
    QStringList iniLines;          // the same as the player reads them, naming the file they change
    QStringList unmetRequirements; // products it needs that the game folder lacks
    QStringList notDone;           // what it asks that Fragdeck does not do, files left out
    std::vector<Readme> readmes;   // offered to read
};

// The preview as the player reads it, in language ("frt" French, any other English).
QString DescribeInstall(const InstallPreview& preview, const QString& language);
