#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <variant>

// Why an action failed. Each reason has its words for the player, in English and French, in
// core/Messages.cpp; the detail a reason names (a path, a program, a number) travels beside it.
enum class Reason {
    // Starting a program.
    FileMissing,        // the program's file is not there
    NotExecutable,      // the program's file may not be run
    NotOnPath,          // detail: the program's bare name, looked for on PATH
    RelativeWinePrefix, // detail: the prefix
    WineMissing,        // no "wine" on PATH for a plain prefix
    ProtonPrefix,       // the prefix is Proton's
    PrefixWineMissing,  // detail: the Wine the prefix's launcher records
    NameNotUtf8ForWine, // an argument's bytes are no UTF-8
    ArgumentHoldsNul,   // an argument holds a NUL character
    ExitedAtOnce,       // detail: the exit status
    KilledAtOnce,       // detail: the signal
    EditorNotInstalled, // the game folder holds none of the editor's starters
    SteamPrefixMissing, // the game is Steam's, whose Proton has not made its prefix yet
    // Writing a shortcut.
    DesktopFolderMissing,   // detail: the desktop folder
    DesktopFolderReadOnly,  // detail: the desktop folder
    DesktopFolderTooLong,   // detail: the desktop folder
    ShortcutNamesTaken,     // every free name is another file's
    PercentAndEquals,       // the program's path holds "%" and "="
    ControlCharacter,       // the command holds a control character
    NameNotUtf8ForShortcut, // the command's bytes are no UTF-8
    CommandTooLong,         // the command does not fit a shell link
    NoShellLinks,           // the shell makes no shell links
    CommandNotInShortcut,   // the shell refused the command
    ShortcutNotWritten,     // detail: the shortcut
    // Writing and reading files.
    FileReadOnly,      // detail: the file, which the player made read-only
    FileNotWritten,    // detail: the file (a full disk, a folder that cannot be written)
    FolderMissing,     // detail: the file, whose folder is not there
    FileNotInside,     // detail: the file, reached through a link or no regular file
    FolderNotReadable, // detail: the folder
    // Opening an address.
    AddressNotAllowed, // detail: the address, no http, https or mailto one
    AddressNotOpened,  // detail: the address, which no program took
    // Names and layouts of the packages installed.
    EntryNotFile,        // detail: the entry, a link, device or FIFO, which an install never makes
    EntryNameAbsolute,   // detail: the name, absolute or with a drive letter
    EntryNameLeaves,     // detail: the name, whose ".." leads out
    EntryNameDevice,     // detail: the name, one Windows takes for a device
    EntryNameInvalid,    // detail: the name, with a character or an ending no file name has
    EntryNameTooLong,    // detail: the name
    EntryNameEmpty,      // detail: the name, which names nothing
    PackageEmpty,        // the package holds no file
    LayoutNotRecognised, // detail: what the package holds at its top
    TwoModFolders,       // detail: the mod folders
    SeveralUmods,        // detail: the installers
    ModWithoutFolder,    // detail: the mod's UT2K4Mod.ini, at the package's top
    SameTarget,          // detail: where two of the package's files would go
    // Reading a UMOD installer.
    UmodNotReadable,      // detail: the file, missing, no regular file or unreadable
    UmodNotUmod,          // detail: the file, which ends in no UMOD trailer
    UmodVersionUnknown,   // detail: the version the trailer gives
    UmodSizeWrong,        // detail: the file, whose size is not the one its trailer gives
    UmodChecksumWrong,    // detail: the file
    UmodDirectoryDamaged, // detail: the file, whose list of files cannot be read
    UmodMemberOutside,    // detail: the member, whose bytes leave the installer's data
    UmodMemberTooLarge,   // detail: the member, larger than its reader takes
    // Installing and removing mods.
    NotEnoughSpace,         // detail: the bytes the install needs
    InstallCancelled,       // the player cancelled it
    TooManyFiles,           // detail: the bound
    TooManyBytes,           // detail: the bound, in bytes
    TargetNotAllowed,       // detail: a path outside the game folder or in Fragdeck's own
    TargetTwice,            // detail: a path named twice, whatever its letter case
    TargetInTheWay,         // detail: a path where a folder, a link or a device stands
    AlreadyInstalled,       // detail: the mod's name
    NotInstalledByFragdeck, // detail: the mod's name
    // Reading an archive.
    ArchiveNotOpened,      // detail: the archive, missing, unreadable or no regular file
    ArchiveNotRecognised,  // detail: the archive, no zip, 7z, rar or tar
    ArchiveDamaged,        // detail: the archive, corrupt or cut short
    ArchiveEncrypted,      // detail: the entry, whose data needs a password
    ArchiveTooManyEntries, // detail: the most entries an archive may hold
    ArchiveNameTooLong,    // detail: the most bytes an entry's name may hold
    ArchiveTooLarge,       // detail: the most bytes an archive may unpack to
    ArchiveEntryTooLarge,  // detail: the entry, larger than its reader allows
    // Adding a mod to Steam.
    SteamNotFound,         // no Steam installation
    SteamRunning,          // Steam runs, and would write its shortcuts back over the change
    SteamNoUsers,          // detail: the Steam folder, where no one has signed in yet
    NotForSteamCommand,    // detail: the text, with a character Steam's command line would take
    ShortcutsFileCutShort, // detail: the file, which ends inside a value
    ShortcutsFileUnknown,  // detail: the file, with a value or layout Fragdeck does not know
    ShortcutsFileTooDeep,  // detail: the file, with maps nested deeper than its reader goes
    ShortcutsFileTooLarge, // detail: the file, larger or with more values than its reader takes
    // Anything else the system refused.
    SystemError, // detail: the system's own words
};

// The reason an action failed, with what it names.
struct Failure {
    Reason reason;
    QString detail;

    bool operator==(const Failure&) const = default;
};

// What an action that can fail gives back: its value (none for Result<>), or why it failed. It
// cannot be dropped unread.
template <typename T = void> class [[nodiscard]] Result {
  public:
    Result(T value) : outcome_(std::move(value)) {}
    Result(Failure failure) : outcome_(std::move(failure)) {}

    bool Succeeded() const { return outcome_.index() == 0; }
    const T& Value() const { return std::get<T>(outcome_); }           // when succeeded
    T& Value() { return std::get<T>(outcome_); }                       // to move a value out
    const Failure& Why() const { return std::get<Failure>(outcome_); } // when failed

  private:
    std::variant<T, Failure> outcome_;
};

template <> class [[nodiscard]] Result<void> {
  public:
    static Result Done() { return Result(); }
    Result(Failure failure) : failure_(std::move(failure)) {}

    bool Succeeded() const { return !failure_; }
    const Failure& Why() const { return *failure_; } // when failed

  private:
    Result() = default;

    std::optional<Failure> failure_;
};
