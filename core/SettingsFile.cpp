#include "core/SettingsFile.h"

#include "platform/Files.h"
#include "platform/Paths.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString SettingsFileIn(QString folder) {
    if (!folder.endsWith(platform::PathSeparator()))
        folder += platform::PathSeparator();
    return folder + QStringLiteral("Fragdeck.ini");
}

} // namespace

QString ChooseSettingsFilePath(const QString& executableFolder, const QString& configFolder) {
    const QString portable = SettingsFileIn(executableFolder);
    // An installed program's folder (~/.local/bin, or /usr/bin for root) may be writable; a
    // settings file made there would be shared by every user, or lost among programs.
    if (platform::FileExists(portable, platform::FileFilter::HiddenIncluded))
        return portable;
    return SettingsFileIn(configFolder);
}

QString SettingsFilePath() {
    static const QString path = [] {
        const QString configFolder =
            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        const QString chosen = ChooseSettingsFilePath(platform::ExecutableFolder(), configFolder);
        if (chosen.startsWith(configFolder))
            QDir().mkpath(configFolder); // the profile writer creates files, not folders
        return chosen;
    }();
    return path;
}
