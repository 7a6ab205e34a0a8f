#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// The bytes of the regular file at path (a link to one included), when it holds at most limit
// bytes. nullopt for anything else: no file, a folder, a FIFO, a device, an unreadable or larger
// file. Never blocks: files in the game folder come from mod archives, and a FIFO or a link to a
// device must not freeze or exhaust the program.
[[nodiscard]] std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 limit);

} // namespace platform
