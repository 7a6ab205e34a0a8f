#pragma once

#include "platform/Result.h"

#include <QString>

// What Fragdeck tells the player, in the game's language like the captions: "frt" is French, any
// other language English. Texts with %1 and %2 take their details through QString::arg.
enum class Message {
    CouldNotStart,          // %1 the program's file name, %2 why
    CouldNotCreateShortcut, // %1 why
    SelectModForShortcut,
    FullScreenNotInside,      // %1 the mod's configuration
    FullScreenNotWritten,     // %1 the mod's configuration
    SettingsNotSaved,         // %1 the settings file
    ChooseGameFolder,         // nothing starts before the game folder is known
    CouldNotOpenAddress,      // %1 the web or mail address
    FullScreenReadOnly,       // %1 the mod's configuration
    SettingsNoHome,           // no home folder to keep the settings in
    CouldNotInstall,          // %1 why
    InstallCancelled,         // the game folder is as it was
    InstalledIntoGameFolders, // %1 the mod's title, %2 the files, one a line
    RemoveQuestion,           // %1 the mod's name
    CouldNotRemove,           // %1 why
    RemovedWithLeftovers,     // %1 the mod's name, %2 the files left, one a line
    AddedToSteam,             // %1 the mod's title, %2 the Steam users
    CouldNotAddToSteam,       // %1 the mod's title, %2 why
    NotAddedForSteamUser,     // %1 the Steam user, %2 why
    // The command line's.
    NoGameFolderKnown, // neither found nor named
    NoGameInFolder,    // %1 the folder named
    NoSuchMod,         // %1 the name asked for, %2 the game folder
    CloseModNames,     // %1 the mods' names, one a line
    NotAModFile,       // %1 the file named
    CommandLineWrong,  // %1 what is wrong
    // What is wrong with it.
    UnknownOption,   // %1 the option as written
    MissingValue,    // %1 the option as written
    UnexpectedValue, // %1 the option as written
    OneModFileAtATime,
    OneCommandAtATime,
    AllWithoutList,
    WaitWithoutLaunch,
};

QString MessageText(Message message, const QString& language);

// Why an action failed (a program that did not start, a shortcut not written), in language, with
// the detail it names.
QString ReasonText(const Failure& failure, const QString& language);
