#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

enum class FileMode {
    Kept,      // an existing file's permissions; a new file's from the umask
    Executable // readable and executable by everyone, writable by the owner
};

// Puts bytes at path whole or not at all: they go to a new file in the same folder, which then
// takes path's place, so that a kill, a crash or a full disk leaves the old file as it was, and a
// link at path is replaced rather than followed. False when the folder is missing or cannot be
// written, or the bytes do not fit.
[[nodiscard]] bool ReplaceFile(const QString& path, const QByteArray& bytes,
                               FileMode mode = FileMode::Kept);

} // namespace platform
