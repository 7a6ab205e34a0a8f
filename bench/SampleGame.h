#pragma once

#include <QString>

// Writes a game installation into folder (ending with a separator): the game's executable and
// configuration, and count mod folders, each with a descriptor.
void WriteSampleGame(const QString& folder, int count);

// Writes a settings file at path that names game as the game folder.
void WriteSettingsFile(const QString& path, const QString& game);
