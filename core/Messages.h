#pragma once

#include <QString>

// What Fragdeck tells the player, in the game's language like the captions: "frt" is French, any
// other language English. Texts with %1 and %2 take their details through QString::arg.
enum class Message {
    CouldNotStart,          // %1 the program's file name, %2 why
    EditorNotInstalled,     // why the editor does not start
    CouldNotCreateShortcut, // %1 why
    ShortcutNamesTaken,     // why: no free name for the shortcut
    ShortcutFolderTooLong,  // why: %1 the desktop folder, too long for any shortcut's path
    SelectModForShortcut,
    FullScreenNotInside,  // %1 the mod's configuration
    FullScreenNotWritten, // %1 the mod's configuration
    SettingsNotSaved,     // %1 the settings file
    ChooseGameFolder,     // nothing starts before the game folder is known
    CouldNotOpenAddress,  // %1 the web or mail address
    FullScreenReadOnly,   // %1 the mod's configuration
    SettingsNoHome,       // no home folder to keep the settings in
};

QString MessageText(Message message, const QString& language);

// A reason the platform gave for a failure (a program that did not start, a shortcut not
// written), in language. A reason it does not know stays as it is.
QString ReasonText(const QString& reason, const QString& language);
