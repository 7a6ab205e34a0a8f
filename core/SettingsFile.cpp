#include "core/SettingsFile.h"

#include "core/Log.h"
#include "core/ProfileFile.h"
#include "platform/Paths.h"
#include "platform/SettingsLocation.h"

#include <QDir>
#include <QFileInfo>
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
    static const QString path =
        ChooseSettingsFilePath(platform::ExecutableFolder(), platform::UserSettingsFolder());
    return path;
}

Result<> WriteSetting(const QString& key, const QString& value, const QString& settingsFile) {
    // The profile writer creates files, not folders; the user's settings folder is made by the
    // first setting stored, so that a run that only reads or prints leaves nothing behind. Any
    // other folder that is gone stays gone, and the setting is not stored.
    const QString folder = QFileInfo(settingsFile).absolutePath();
    const QString userFolder = platform::UserSettingsFolder();
    if (!settingsFile.isEmpty() && !userFolder.isEmpty() &&
        QDir::cleanPath(folder) == QDir::cleanPath(userFolder) && !QDir().mkpath(folder))
        qCWarning(CoreLog) << "could not create the settings folder" << folder;
    Result<> written = WriteProfileValue(SettingsSection, key, value, settingsFile);
    if (!written.Succeeded())
        qCWarning(CoreLog) << "could not store" << key << "in" << settingsFile
                           << (written.Why().reason == Reason::FileReadOnly
                                   ? "(the file is read-only)"
                                   : "");
    return written;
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

Result<> Settings::Store(const QString& key, const QString& value) {
    // A value that would read back the same is not written: the file is left as it is.
    const QString asRead = ValueAsRead(value);
    if (Value(key) == asRead)
        return Result<>::Done();
    Result<> written = WriteSetting(key, value, file_);
    if (written.Succeeded()) {
        written_[key.toCaseFolded()] = asRead;
    } else if (!failed_) {
        failed_ = true;
        if (tellFailure_)
            tellFailure_();
    }
    return written;
}
