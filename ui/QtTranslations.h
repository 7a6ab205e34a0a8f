#pragma once

#include <QString>

// Puts the texts of Qt's own dialogs (the file chooser where the system has none of its own, its
// buttons and columns) in the game's language: "frt" French from the translations installed with
// Qt, anything else English. Kept in English when Qt's French is not installed.
void TranslateQtTexts(const QString& language);
