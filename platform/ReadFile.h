#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>
#include <optional>

namespace platform {

// The bytes of the regular file at path (a link to one included), when it holds at most limit
// bytes. nullopt for anything else: no file, a folder, a FIFO, a device, an unreadable or larger
// file. Never blocks: files in the game folder come from mod archives, and a FIFO or a link to a
// device must not freeze or exhaust the program.
[[nodiscard]] std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 limit);

// The regular file at path (a link to one included), open for reading and seeking; nullptr for
// anything else, as ReadRegularFile. Never blocks on a FIFO or opens a device.
[[nodiscard]] std::unique_ptr<QFile> OpenRegularFile(const QString& path);

} // namespace platform
