#include "core/SettingsFile.h"

#include "core/Log.h"
#include "core/ProfileFile.h"
#include "platform/Paths.h"
#include "platform/SettingsLocation.h"

#include <QDir>
#include <utility>

namespace {

QString SettingsFileIn(QString folder) {
    if (!folder.endsWith(platform::PathSeparator()))
        folder += platform::PathSeparator();
    return folder + QStringLiteral("Fragdeck.ini");
}

} // namespace

QString ChooseSettingsFilePath(const QString& executableFolder, const QString& configFolder) {
    const QString portable = SettingsFileIn(executableFolder);
    if (platform::SettingsBesideProgram(portable))
        return portable;
    return configFolder.isEmpty() ? QString() : SettingsFileIn(configFolder);
}

QString SettingsFilePath() {
    static const QString path = [] {
        const QString configFolder = platform::UserSettingsFolder();
        const QString chosen = ChooseSettingsFilePath(platform::ExecutableFolder(), configFolder);
        if (!configFolder.isEmpty() && chosen.startsWith(configFolder))
            // The profile writer creates files, not folders.
            if (!QDir().mkpath(configFolder))
                qCWarning(CoreLog) << "could not create the settings folder" << configFolder;
        return chosen;
    }();
    return path;
}

bool WriteSetting(const QString& key, const QString& value, const QString& settingsFile) {
    const platform::WriteStatus status =
        WriteProfileValue(SettingsSection, key, value, settingsFile);
    if (status == platform::WriteStatus::Written)
        return true;
    qCWarning(CoreLog) << "could not store" << key << "in" << settingsFile
                       << (status == platform::WriteStatus::ReadOnly ? "(the file is read-only)"
                                                                     : "");
    return false;
}

Settings::Settings(QString file)
    : file_(std::move(file)), contents_(ProfileContents::Read(file_)) {}

void Settings::Reload() {
    contents_ = ProfileContents::Read(file_);
    written_.clear();
}

std::optional<QString> Settings::Value(const QString& key) const {
    if (const auto written = written_.find(key.toCaseFolded()); written != written_.end())
        return written->second;
    return contents_.Value(SettingsSection, key);
}

bool Settings::Store(const QString& key, const QString& value) {
    // A value that would read back the same is not written: the file is left as it is.
    const QString asRead = ValueAsRead(value);
    if (Value(key) == asRead)
        return true;
    if (!WriteSetting(key, value, file_))
        return false;
    written_[key.toCaseFolded()] = asRead;
    return true;
}
