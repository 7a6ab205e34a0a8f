#pragma once

#include <QByteArrayView>
#include <QString>

// A read-me file a package offers: its name in the package, and the start of its text
// for the player to read before installing. Both come from the package: plain, untrusted text.
struct Readme {
    // How much of a read-me is read: far more than a readme says before its first screenful.
    static constexpr qint64 TextBytes = 64 * 1024;

    QString name;
    QString text; // empty when the file is no text (a PDF, a Word document) or holds none

    bool operator==(const Readme&) const = default;
};

// Whether a read-me of that name is text the player can read as it is (.txt, .nfo, .md, and the
// markup of .htm, .html and .rtf shown as written).
bool IsTextReadme(const QString& name);

// A read-me's bytes (at most Readme::TextBytes of them, maybe cut inside a character) as text to
// show: UTF-8 when they are, else Windows-1252 as old readmes are written; line ends made "\n",
// and every control character but the tab dropped, so that nothing in it moves or hides the text.
QString ReadmeText(QByteArrayView bytes);
