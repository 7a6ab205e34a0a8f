#pragma once

#include "core/ProfileFile.h"
#include "platform/Result.h"

#include <QString>
#include <functional>
#include <map>
#include <optional>

// Where Fragdeck keeps its own settings in its settings file.
inline const QString SettingsSection = QStringLiteral("Fragdeck");
namespace SettingsKey {
inline const QString GameFolder = QStringLiteral("UTFolder");
inline const QString WinePrefix = QStringLiteral("WinePrefix"); // empty: none
inline const QString Arguments = QStringLiteral("Arguments");   // the launch arguments
} // namespace SettingsKey

// Fragdeck.ini beside the executable when the system keeps settings there (a portable copy,
// platform/SettingsLocation.h); otherwise in configFolder. Empty when configFolder is (the user
// has no home folder): there is then no settings file, every read gives its default and every
// write fails.
QString ChooseSettingsFilePath(const QString& executableFolder, const QString& configFolder);

// The settings file of this run, decided once, at the first call.
QString SettingsFilePath();

// Stores value under key in Fragdeck's section of settingsFile. A failure (a full disk, a file
// made read-only) leaves a warning too: the setting is then not remembered.
Result<> WriteSetting(const QString& key, const QString& value, const QString& settingsFile);

// Fragdeck's settings: the settings file read once per action that needs it (at start and at
// each rescan), and written through, a key at a time, only when a value changes.
class Settings {
  public:
    explicit Settings(QString file);

    // Reads the file again: a value the player edited by hand takes effect.
    void Reload();

    const QString& FilePath() const { return file_; }
    // The value of key in Fragdeck's section; nullopt when it holds none.
    std::optional<QString> Value(const QString& key) const;
    // Stores value under key unless the file holds it already; fails as WriteSetting does.
    Result<> Store(const QString& key, const QString& value);

    // Who hears of the first store that fails (a read-only file, a full disk, no home folder),
    // once for as long as these settings live, whichever value it was: the player is told once
    // that the settings are not kept.
    void OnFirstFailure(std::function<void()> tell) { tellFailure_ = std::move(tell); }

  private:
    QString file_;
    ProfileContents contents_;           // as read
    std::map<QString, QString> written_; // stored since, by case-folded key
    std::function<void()> tellFailure_;
    bool failed_ = false;
};
