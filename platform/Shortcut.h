#pragma once

#include "platform/CommandLine.h"
#include "platform/Result.h"

#include <QString>
#include <optional>

namespace platform {

// The user's desktop folder, whether or not it exists.
QString DesktopFolder();

// What a shortcut file's name ends with on this system (".desktop" on Linux, ".lnk" on Windows).
QString ShortcutSuffix();

// name made usable as a file name on either system: control characters, characters that reorder
// text (platform/VisibleText.h), '/', '\' and the characters Windows forbids in names (<>:"|?*)
// each become '_', and so do dots at its start (a
// shortcut must not be hidden); a name Windows keeps for a device (CON, NUL, COM1, ...) gets a
// '_' in front. A result that is empty or only '_' from dots is replaced by fallback made safe the
// same way, or, when fallback too is only dots, by as many '_'. Empty only when fallback is.
QString SafeFileName(const QString& name, const QString& fallback);

// Whether a shortcut can be written at path and started from there: on Linux a name of at most
// 255 bytes in a path shorter than PATH_MAX; on Windows a name of at most 255 characters in a path
// shorter than MAX_PATH (the shell starts no shortcut past it), with room in the folder for the
// copy written aside first.
bool ShortcutPathFits(const QString& path);

// base + tag + suffix as the name of a shortcut in folder, base cut at a character boundary so
// that the whole path fits (ShortcutPathFits). nullopt when not even base's first character fits.
std::optional<QString> FitFileName(const QString& folder, const QString& base, const QString& tag,
                                   const QString& suffix);

// A shortcut on the desktop.
struct Shortcut {
    QString name;        // the title under the icon
    QString comment;     // the tooltip; left out when empty or the same as name
    CommandLine command; // on Linux a Windows program is started through wine
    QString icon;        // on Linux, left out when empty; Windows shows the program's own
    // What the shortcut is for. Fragdeck marks its shortcuts with it, and replaces a file only
    // when it is its own shortcut for the same thing.
    QString id;
};

// The id of the Fragdeck shortcut at path; nullopt when path holds anything else (nothing, a
// link, a folder, a file Fragdeck did not write).
std::optional<QString> ShortcutId(const QString& path);

// Writes shortcut to path, replacing what is there whole: the new file is written aside and then
// takes path's place, so a kill or a full disk leaves the old one as it was, and a link at path is
// replaced, not followed. On Linux a ".desktop" file in UTF-8, executable for everyone (desktops
// trust only executable entries), every Exec argument quoted so that any text survives, a Windows
// program run through wine (its absolute path when wine is on PATH) in the command's prefix, and
// the program's folder as the folder it starts in (Path). On Windows a shell link (".lnk") to the
// program with its argument text, its folder as the working folder and its own icon; the id ends
// its description. Fails with why: the folder is missing or cannot be
// written, the command holds something no shortcut can carry, or the file could not be written.
Result<> WriteShortcut(const QString& path, const Shortcut& shortcut);

} // namespace platform
