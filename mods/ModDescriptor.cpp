/*
 * Reads a mod's descriptor, either from its file or from bytes already in memory, through
 * ProfileContents, taking each value from the Mod section. Both readers go through DescriptorOf,
 * so a file and a package's bytes give the same fields, with a stored "100" read as absent.
 */
#include "mods/ModDescriptor.h"

#include "core/ProfileFile.h"
#include "platform/Paths.h"

namespace {

const QString Section = QStringLiteral("Mod");

std::optional<QString> Read(const ProfileContents& contents, const QString& key) {
    std::optional<QString> value = contents.Value(Section, key);
    if (value == u"100")
        return std::nullopt;
    return value;
}

// The values fill the struct in its declared order (title, description, command line, address,
// logo), so reordering the struct's members would put them in the wrong fields.
ModDescriptor DescriptorOf(const ProfileContents& contents) {
    return {Read(contents, QStringLiteral("ModTitle")), Read(contents, QStringLiteral("ModDesc")),
            Read(contents, QStringLiteral("ModCmdLine")), Read(contents, QStringLiteral("ModURL")),
            Read(contents, QStringLiteral("ModLogo"))};
}

} // namespace

QString DescriptorPath(const QString& gameFolder, const QString& mod) {
    return platform::GamePath(gameFolder, mod, ModDescriptor::FileName);
}

ModDescriptor ReadModDescriptor(const QString& gameFolder, const QString& mod) {
    return DescriptorOf(ProfileContents::Read(DescriptorPath(gameFolder, mod)));
}

ModDescriptor ParseModDescriptor(const QByteArray& bytes) {
    return DescriptorOf(ProfileContents::FromBytes(bytes));
}
