/*
 * Concatenates every launcher reader's prefixes into one list in a fixed order, keeping
 * duplicates.
 */
#include "platform/linux/LauncherPrefixes.h"

namespace platform {

std::vector<LauncherPrefix> LauncherPrefixes() {
    std::vector<LauncherPrefix> prefixes;
    for (std::vector<LauncherPrefix> (*const reader)() :
         {BottlesPrefixes, LutrisPrefixes, HeroicPrefixes, FaugusPrefixes, PlayOnLinuxPrefixes}) {
        std::vector<LauncherPrefix> found = reader();
        prefixes.insert(prefixes.end(), found.begin(), found.end());
    }
    return prefixes;
}

} // namespace platform
