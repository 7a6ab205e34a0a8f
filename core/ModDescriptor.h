#pragma once

#include <QString>
#include <QStringView>

// A mod's descriptor: the file in the mod's folder that names and describes it.
namespace ModDescriptor {

inline constexpr QStringView FileName = u"UT2K4Mod.ini";
inline const QString Section = QStringLiteral("Mod");
inline const QString Title = QStringLiteral("ModTitle");
inline const QString Description = QStringLiteral("ModDesc");
inline const QString CommandLine = QStringLiteral("ModCmdLine"); // arguments of the mod's own
inline const QString Address = QStringLiteral("ModURL");         // the mod's web page

} // namespace ModDescriptor

// The descriptor of the mod folder mod in gameFolder.
QString DescriptorPath(const QString& gameFolder, const QString& mod);
