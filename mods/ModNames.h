#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// A mod as the player may name it on the command line: its folder's name and its title.
struct NamedMod {
    QString folder;
    QString title; // empty: none
};

// The index in mods of the one mod that asked names, tried in turn: its folder's name in the form
// the command line prints it (platform::EscapedFileName), then as it is; the same two letter case
// aside; its title; its title letter case aside. -1 when none does, or when two or more match at
// the first step any matches at (the player must then say which).
int FindNamedMod(const std::vector<NamedMod>& mods, const QString& asked);

// The mods in folders of gameFolder, with the titles their descriptors give.
std::vector<NamedMod> NamedMods(const QString& gameFolder, const QStringList& folders);
