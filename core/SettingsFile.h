#pragma once

#include "platform/Result.h"

#include <QString>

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
