/*
 * Keeps the mod names sorted by case-folded name, with ties broken by the raw name, along with the
 * selected entry and its descriptor. Assign resets the selected index and name but not the
 * descriptor; Select sets both.
 */
#include "mods/ModList.h"

#include <algorithm>
#include <utility>
#include <vector>

void ModList::Assign(QStringList names) {
    // Each name is folded once, not at each comparison: a game folder may hold thousands.
    struct Keyed {
        QString folded, name;
        bool operator<(const Keyed& other) const {
            // Names that fold alike, such as "Foo" and "foo", fall back to the raw comparison, so
            // their order is the same every time.
            return folded != other.folded ? folded < other.folded : name < other.name;
        }
    };
    std::vector<Keyed> keyed;
    keyed.reserve(names.size());
    for (QString& name : names)
        keyed.push_back({name.toCaseFolded(), std::move(name)});
    std::sort(keyed.begin(), keyed.end());
    names_.clear();
    names_.reserve(qsizetype(keyed.size()));
    for (Keyed& entry : keyed)
        names_ << std::move(entry.name);
    selectedIndex_ = -1;
    selected_.name.clear();
}

void ModList::Select(int index, ModDescriptor descriptor) {
    if (index < 0 || index >= names_.size()) {
        selectedIndex_ = -1;
        selected_ = {};
        return;
    }
    selectedIndex_ = index;
    selected_ = {names_.at(index), std::move(descriptor)};
}
