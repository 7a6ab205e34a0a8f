#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace platform {

// The bytes of the regular file at path (a link to one included), when it holds at most limit
// bytes. nullopt for anything else: no file, a folder, a FIFO, a device, an unreadable or larger
// file. Never blocks: files in the game folder come from mod archives, and a FIFO or a link to a
// device must not freeze or exhaust the program.
[[nodiscard]] std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 limit);

// A regular file (a link to one included) held open for reading at any offset, for files too
// large to be read whole. Opened as ReadRegularFile opens one: a FIFO, a device or a folder is
// refused, and opening never blocks.
class ReadOnlyFile {
  public:
    // nullopt for anything but a regular file that can be read.
    static std::optional<ReadOnlyFile> Open(const QString& path);

    ReadOnlyFile(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
    ~ReadOnlyFile();

    // The size when it was opened.
    qint64 Size() const { return size_; }

    // Reads exactly count bytes at offset into data; false when the system fails or the file
    // ends first (it has shrunk since it was opened).
    [[nodiscard]] bool ReadAt(qint64 offset, char* data, qint64 count) const;

  private:
    ReadOnlyFile(std::intptr_t handle, qint64 size) : handle_(handle), size_(size) {}

    std::intptr_t handle_; // the system's own: a descriptor or a HANDLE
    qint64 size_;
};

} // namespace platform
