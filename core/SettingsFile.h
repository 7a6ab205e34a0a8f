#pragma once

#include <QString>

// Fragdeck.ini beside the executable when that file already exists there (a portable copy);
// otherwise in configFolder. No settings file is ever made beside the executable.
QString ChooseSettingsFilePath(const QString& executableFolder, const QString& configFolder);

// The settings file of this run, decided once, at the first call.
QString SettingsFilePath();
