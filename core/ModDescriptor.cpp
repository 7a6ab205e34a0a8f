/*
 * Builds a mod's descriptor path from game folder, mod folder and descriptor file name.
 */
#include "core/ModDescriptor.h"

#include "platform/Paths.h"

QString DescriptorPath(const QString& gameFolder, const QString& mod) {
    return platform::GamePath(gameFolder, mod, ModDescriptor::FileName);
}
