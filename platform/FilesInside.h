#pragma once

#include "platform/Result.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace platform {

// Writing inside the game folder, which mods and their archives fill with whatever they hold,
// links too, and which anything may change while Fragdeck writes. Every function here takes the
// game folder (folder, which may itself be reached through a link) and a path below it
// (relative: "/" separated, no empty, "." or ".." part), and walks the folders from folder down
// one at a time without going through a link: a link or anything but a folder on the way is
// FileNotInside, a folder on the way that is not there FolderMissing. Each failure names
// relative. Names are taken exactly as given: SpellingInside finds how the folder spells them.

// What stands at a path, the last part not followed either.
enum class EntryKind {
    Missing,
    File,   // a regular file
    Folder, // a folder, no link to one
    Other   // a link, a device, a FIFO, anything else
};

Result<EntryKind> EntryKindInside(const QString& folder, const QString& relative);

// relative as folder spells it: each part that exists matched whatever its letter case (its exact
// name first; among case variants the first by byte order), the parts past the first missing one
// as given. Windows matches names whatever their case itself: there it comes back as given.
Result<QString> SpellingInside(const QString& folder, const QString& relative);

// A file created inside folder, its bytes written in parts, and closed when it goes.
class NewFileInside {
  public:
    // Creates the file at relative, which must not exist yet: nothing there is overwritten or
    // written through. Its folder must exist.
    static Result<NewFileInside> Create(const QString& folder, const QString& relative);

    NewFileInside(NewFileInside&&) noexcept;
    NewFileInside& operator=(NewFileInside&&) noexcept;
    ~NewFileInside();

    // FileNotWritten when the bytes do not fit.
    Result<> Write(QByteArrayView bytes);
    // Closes the file, all its bytes written.
    Result<> Finish();

    struct Handle; // the system's

  private:
    friend class FolderInside;
    NewFileInside(std::unique_ptr<Handle> handle, QString relative);

    std::unique_ptr<Handle> handle_;
    QString relative_;
};

// Makes the folder relative, whose parent must exist. False when a folder was there already.
Result<bool> MakeFolderInside(const QString& folder, const QString& relative);

// Renames the file or folder from to to, both inside folder; to must not exist yet, nothing is
// replaced (FileNotWritten). A link at from is renamed as itself.
Result<> RenameInside(const QString& folder, const QString& from, const QString& to);

// Removes the file at relative; a link there is removed as itself. Never a folder.
Result<> RemoveFileInside(const QString& folder, const QString& relative);

// Removes the folder at relative when it is empty (FileNotWritten when it is not).
Result<> RemoveEmptyFolderInside(const QString& folder, const QString& relative);

// Removes relative and, when it is a folder, everything in it, links as themselves: nothing a
// link leads to is touched.
Result<> RemoveTreeInside(const QString& folder, const QString& relative);

// The names in the folder relative (empty: folder itself), "." and ".." left out.
Result<QStringList> ListInside(const QString& folder, const QString& relative);

// Streams the bytes of the regular file at relative to sink in parts of at most 1 MiB; a link or
// anything but a regular file there is FileNotInside. Never blocks on a FIFO.
Result<> ReadFileInside(const QString& folder, const QString& relative,
                        const std::function<Result<>(QByteArrayView)>& sink);

// A folder walked to once as the functions above walk, and held open while this lives: for the
// thousands of files an install creates and moves in a few folders, where walking the whole path
// again for each took much of the time. Each function takes a name in this folder (one
// part, else FileNotInside) and does what its counterpart above does at folder/relative/name.
class FolderInside {
  public:
    // The folder at relative, empty for folder itself.
    static Result<FolderInside> Open(const QString& folder, const QString& relative);

    FolderInside(FolderInside&&) noexcept;
    FolderInside& operator=(FolderInside&&) noexcept;
    ~FolderInside();

    // EntryKindInside.
    Result<EntryKind> Kind(const QString& name) const;
    // NewFileInside::Create.
    Result<NewFileInside> NewFile(const QString& name) const;
    // RenameInside, from name here to toName in to.
    Result<> Rename(const QString& name, const FolderInside& to, const QString& toName) const;

    struct Handle; // the system's

  private:
    FolderInside(std::unique_ptr<Handle> handle, QString relative);
    // folder/relative/name, as failures name it.
    QString Relative(const QString& name) const;

    std::unique_ptr<Handle> handle_;
    QString relative_;
};

} // namespace platform
