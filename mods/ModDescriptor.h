#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

// A mod's descriptor: the file in the mod's folder that names and describes it, read once into
// its values. A value stored as "100" reads as absent, as the game's own readers take it.
struct ModDescriptor {
    static constexpr QStringView FileName = u"UT2K4Mod.ini";

    std::optional<QString> title;       // ModTitle
    std::optional<QString> description; // ModDesc
    std::optional<QString> commandLine; // ModCmdLine: arguments of the mod's own
    std::optional<QString> address;     // ModURL: the mod's web page
    std::optional<QString> logo;        // ModLogo: a picture file (the game reads a texture)
};

// The descriptor of the mod folder mod in gameFolder.
QString DescriptorPath(const QString& gameFolder, const QString& mod);

// The descriptor of the mod folder mod in gameFolder, read with one opening of its file; every
// value absent when there is none.
ModDescriptor ReadModDescriptor(const QString& gameFolder, const QString& mod);

// A descriptor from its bytes, taken out of a package before it is installed, read as
// ReadModDescriptor reads one.
ModDescriptor ParseModDescriptor(const QByteArray& bytes);
