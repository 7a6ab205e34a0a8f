#pragma once

#include <QString>

// Fragdeck.ini beside the executable when that file already exists or that folder is writable
// (portable use); otherwise in configFolder.
QString ChooseSettingsFilePath(const QString& executableFolder, const QString& configFolder);

// The settings file of this run, decided once, at the first call.
QString SettingsFilePath();
