#pragma once

#include "mods/ModDescriptor.h"

#include <QString>
#include <QStringList>

// A mod as launching and shortcuts act on it: its folder in the game folder and its descriptor,
// read when it was selected. An empty name is no mod listed; its descriptor may still be the one
// whose details the window shows (see ModList::Assign).
struct Mod {
    QString name;
    ModDescriptor descriptor;
};

// The mods of the game folder in the order the list shows them, and the one selected.
class ModList {
  public:
    // names, in any order, sorted as a player expects, letter case aside; nothing selected. The
    // descriptor of the mod selected before stays, without its name: the window goes on showing
    // that mod's title until another is selected, and its address and command line go with it.
    void Assign(QStringList names);

    const QStringList& Names() const { return names_; }
    int SelectedIndex() const { return selectedIndex_; } // -1 for none
    // The selected mod; a mod without a name when none is.
    const Mod& Selected() const { return selected_; }

    // Selects the entry at index with its descriptor; an index outside the list selects none.
    void Select(int index, ModDescriptor descriptor);

  private:
    QStringList names_;
    int selectedIndex_ = -1;
    Mod selected_;
};
