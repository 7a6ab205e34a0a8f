#pragma once

#include <QString>

class QWidget;

// Writes the captions of window ("Form1", "Form3", "Form5", "InstallPreview", "RemoveQuestion"
// or "InstallProgress", its object name) from the table of language: "int" is English, "frt"
// French. Any other language or window changes nothing.
void ApplyCaptions(const QString& language, QWidget* window);

// The title of the folder chooser that "Browse…" opens, in language ("int" or "frt").
QString FolderChooserTitle(const QString& language);

// The title of the file chooser that "Install a mod…" opens, in language ("int" or "frt"), and
// the kinds of file it shows.
QString ModFileChooserTitle(const QString& language);
QString ModFileChooserFilter();

// The about text of the main window in language ("int" or "frt").
QString AboutText(const QString& language);
// The big title over the about text in language ("int" or "frt").
QString AboutTitle(const QString& language);
