#pragma once

#include "install/IniEdit.h"
#include "platform/FilesInside.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One file an install put in the game folder.
struct InstalledFile {
    int slot = 0;           // its number in the install's own folder, where a replaced file is kept
    QString target;         // game-relative, "/" separated, as the game folder spells it
    qint64 size = 0;        // what was written
    QByteArray fingerprint; // of what was written, in hex (FileFingerprint)
    bool replaced = false;  // a file stood there and is kept, to be put back on removal

    bool operator==(const InstalledFile&) const = default;
};

// What an install of Fragdeck's did to the game folder, as its record keeps it.
struct InstalledMod {
    QString name;
    std::vector<InstalledFile> files;
    QStringList folders;           // game-relative, made by the install, parents first
    std::vector<IniEdit> iniLines; // the configuration lines it added, not those already there

    bool operator==(const InstalledMod&) const = default;
};

// The mods Fragdeck installed in gameFolder, in no particular order. Records are kept in the game
// folder, where anything may change them: a damaged one is left out.
std::vector<InstalledMod> InstalledMods(const QString& gameFolder);

// edit as an install into gameFolder makes it: in the player's own configuration folder
// playerFolder (PlayerConfigurationFolder, empty when none) when the player has that file there,
// as a native build then reads it instead of the game folder's, and its file spelt as the disk
// spells it.
Result<IniEdit> PlaceIniEdit(const QString& gameFolder, const QString& playerFolder,
                             const IniEdit& edit);

// The line as the player is told of it: its file with the player's configuration folder in front
// when the line goes there.
QString IniLineText(const QString& gameFolder, const IniEdit& line);

// What a removal did, each path game-relative.
struct RemovalReport {
    QStringList removed;   // files the install wrote
    QStringList restored;  // files it had replaced, back in place
    QStringList kept;      // files changed since the install (or links put there), left alone
    QStringList notUndone; // what could not be undone and is still recorded: files, ini lines
};

// Removes the mod Fragdeck installed in gameFolder under name: deletes the files it wrote, puts
// back those it replaced, takes out the configuration lines it added, and the folders it made
// when they are empty. A file changed since is kept and listed. NotInstalledByFragdeck when no
// record has that name: nothing else is ever deleted.
Result<RemovalReport> RemoveInstalledMod(const QString& gameFolder, const QString& name);

// Rolls back an install a kill stopped while it moved files into place, and removes what
// unpacking left: to be called at start. Whether files were moved back (the mods listed before
// may have changed).
bool RecoverInterruptedInstalls(const QString& gameFolder);

// One install in progress: files are unpacked into a folder of Fragdeck's inside the game folder
// (on the same file system, so that placing them is renaming), then moved into place at once by
// Commit. Until then the game folder is as it was; a Staging that goes uncommitted removes what
// it unpacked.
class Staging {
  public:
    // Takes each part of a file's bytes as they arrive.
    using Sink = std::function<Result<>(QByteArrayView)>;

    // Starts installing the mod name (how the player will name it to remove it) into gameFolder,
    // where plannedBytes are to be written: NotEnoughSpace when they do not fit. The caller may
    // set cancel at any time: the install then stops at the next part of a file
    // (InstallCancelled), leaving the game folder as it was.
    static Result<Staging> Begin(const QString& gameFolder, const QString& name,
                                 qint64 plannedBytes, const std::atomic<bool>* cancel = nullptr);

    Staging(Staging&& other) noexcept;
    Staging& operator=(Staging&& other) noexcept;
    ~Staging();

    // Unpacks the file that goes to target (game-relative, "/" separated): produce gives its bytes
    // to the sink it is handed. Bounds on the number of files and bytes are checked as they
    // arrive. A target outside the game folder or in Fragdeck's own folder is refused, and so is
    // a target named twice whatever its letter case.
    Result<> AddFile(const QString& target, const std::function<Result<>(const Sink&)>& produce);

    // Moves every file into place, keeping aside the files they replace, then adds the
    // configuration lines (iniEdits) that are not there yet, and records the install. A link,
    // folder or anything but a file where a file goes refuses the install before anything moves;
    // any failure on the way puts everything back. moved, when given, is told after each file.
    Result<> Commit(const std::vector<IniEdit>& iniEdits,
                    const std::function<void(int done, int total)>& moved = {});

    // Removes what was unpacked; the game folder stays as it was.
    void Abort();

  private:
    Staging(QString gameFolder, QString name, QString folder, const std::atomic<bool>* cancel);

    bool Cancelled() const;
    // Lets go of the folders held open, which Windows would not let be renamed or removed.
    void CloseFolders();

    QString gameFolder_;
    QString name_;
    QString folder_; // game-relative; empty once committed or aborted
    std::optional<platform::FolderInside> unpacked_; // folder_'s "new", held open
    const std::atomic<bool>* cancel_ = nullptr;
    std::vector<InstalledFile> files_;
    QSet<QString> foldedTargets_;
    QHash<QString, QString> folderSpellings_; // folded folder -> the first spelling given
    qint64 bytes_ = 0;
};
