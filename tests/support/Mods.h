#pragma once

#include "mods/ModList.h"

// The mod folder name as selected, its descriptor giving a title and commandLine (none when
// empty).
inline Mod DescribedMod(const QString& name, const QString& commandLine = {}) {
    Mod mod{name, {}};
    mod.descriptor.title = name + QStringLiteral(" Title");
    if (!commandLine.isEmpty())
        mod.descriptor.commandLine = commandLine;
    return mod;
}
