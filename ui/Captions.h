#pragma once

#include <QString>

class QWidget;

// Writes the captions of window ("Form1", "Form3" or "Form5", its object name) from the table of
// language: "int" is English, "frt" French. Any other language or window changes nothing.
void ApplyCaptions(const QString& language, QWidget* window);

// The title of the folder chooser that "Browse…" opens, in language ("int" or "frt").
QString FolderChooserTitle(const QString& language);

// The about text of the main window in language ("int" or "frt").
QString AboutText(const QString& language);
