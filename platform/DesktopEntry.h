#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The user's desktop folder, whether or not it exists.
QString DesktopFolder();

// name made usable as a file name: control characters, '/', '\' and the characters Windows
// forbids in names (<>:"|?*) each become '_'. A result that is empty or only dots is replaced by
// fallback made safe the same way; when that is empty or only dots too, the result is empty: no
// file can be named.
QString SafeFileName(const QString& name, const QString& fallback);

// A freedesktop shortcut that starts program with arguments.
struct DesktopEntry {
    QString name;    // the title under the icon
    QString comment; // the tooltip; left out when empty or the same as name
    QString program; // a Windows executable is started through wine
    QStringList arguments;
    QString icon; // left out when empty
};

// Writes entry to path (a ".desktop" file in UTF-8) with the executable bit set for everyone, as
// desktops trust only executable entries. A file already at path is deleted first, whatever it
// is. Every Exec argument is quoted, so any text survives; a Windows program gets wine as the
// first argument (its absolute path when wine is on PATH). Returns an empty string on success,
// otherwise a short reason for the user: the folder is missing or cannot be written, the command
// holds a control character no shortcut can carry, or the file could not be replaced.
QString WriteDesktopEntry(const QString& path, const DesktopEntry& entry);

} // namespace platform
