/*
 * Resolves a name the player gives on the command line to a single mod by trying six matchers in
 * order and stopping at the first step that matches anything. Two matches at that step give -1
 * instead of falling through to a later step. NamedMods builds the input by reading each folder's
 * descriptor for its title.
 */
#include "mods/ModNames.h"

#include "mods/ModDescriptor.h"
#include "platform/FileNames.h"

#include <functional>

int FindNamedMod(const std::vector<NamedMod>& mods, const QString& asked) {
    using Matcher = std::function<bool(const NamedMod&)>;
    const auto printedIs = [&asked](Qt::CaseSensitivity letterCase) -> Matcher {
        return [&asked, letterCase](const NamedMod& mod) {
            return platform::EscapedFileName(mod.folder).compare(asked, letterCase) == 0;
        };
    };
    const auto folderIs = [&asked](Qt::CaseSensitivity letterCase) -> Matcher {
        return [&asked, letterCase](const NamedMod& mod) {
            return mod.folder.compare(asked, letterCase) == 0;
        };
    };
    const auto titleIs = [&asked](Qt::CaseSensitivity letterCase) -> Matcher {
        return [&asked, letterCase](const NamedMod& mod) {
            // A mod without a title never matches here, so an empty asked name cannot pick out
            // titleless mods.
            return !mod.title.isEmpty() && mod.title.compare(asked, letterCase) == 0;
        };
    };
    // The printed form before the raw name: what --list printed always names that folder, even
    // beside a folder whose own name is that text.
    const Matcher steps[] = {printedIs(Qt::CaseSensitive),   folderIs(Qt::CaseSensitive),
                             printedIs(Qt::CaseInsensitive), folderIs(Qt::CaseInsensitive),
                             titleIs(Qt::CaseSensitive),     titleIs(Qt::CaseInsensitive)};
    for (const Matcher& matches : steps) {
        int found = -1;
        for (size_t i = 0; i < mods.size(); ++i) {
            if (!matches(mods[i]))
                continue;
            // A second match at the same step ends the whole search: no looser later step is
            // tried, even one that might single out a mod.
            if (found >= 0)
                return -1; // the player must say which
            found = int(i);
        }
        if (found >= 0)
            return found;
    }
    return -1;
}

std::vector<NamedMod> NamedMods(const QString& gameFolder, const QStringList& folders) {
    std::vector<NamedMod> mods;
    mods.reserve(size_t(folders.size()));
    for (const QString& folder : folders)
        mods.push_back({folder, ReadModDescriptor(gameFolder, folder).title.value_or(QString())});
    return mods;
}
