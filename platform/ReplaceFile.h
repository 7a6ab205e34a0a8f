#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace platform {

enum class FileMode {
    Kept,      // an existing file's permissions; a new file's from the umask
    Executable // readable and executable by everyone, writable by the owner
};

// Puts bytes at path whole or not at all: they go to a new file in the same folder, which then
// takes path's place, so that a kill, a crash or a full disk leaves the old file as it was, and a
// link at path is replaced rather than followed. The new file is made executable (mode) only once
// it is complete. A failure leaves the file as it was: a file the player may not write is never
// replaced (FileReadOnly); FileNotWritten when the folder is missing or cannot be written, or the
// bytes do not fit. Each failure names path.
Result<> ReplaceFile(const QString& path, const QByteArray& bytes, FileMode mode = FileMode::Kept);

// What a change makes of a file's bytes (nullopt when there is no file yet); nullopt to refuse.
using FileChange = std::function<std::optional<QByteArray>(const std::optional<QByteArray>& old)>;

// Changes the file at path, which must stay inside folder, as ReplaceFile replaces it. Mods are
// unpacked from archives, which carry links, and anything may swap a folder for a link while
// Fragdeck writes: so the folders from folder down to the file are opened one by one, none through
// a link, and the old file is read and the new one put in place through that last opened folder.
// Names are looked up whatever their letter case (platform::ResolvePathForWriting), and a link
// below folder that leads inside it is resolved first, on Linux: the real path is then walked.
// On Windows no symbolic link or junction below folder is gone through: under Wine the system
// cannot say where they lead. The old file is read up to limit bytes; a larger one, or a change
// refused, is FileNotWritten. FolderMissing when the folder meant to hold the file is not there;
// FileNotInside when a link leads out or what stands there is no regular file.
Result<> ChangeFileInside(const QString& path, const QString& folder, qint64 limit,
                          const FileChange& change);

// Removes what writes killed midway left in folder: only the hidden temporary files Fragdeck
// names (".fragdeck-*.tmp"), regular files of the user's untouched for a minute, which no write
// takes. Links and anything else are left alone.
void RemoveStaleTemporaries(const QString& folder);

} // namespace platform
