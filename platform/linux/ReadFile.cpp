/*
 * Reads regular files only. The type is checked by name before opening and again on the open
 * descriptor, so a device, a FIFO or a file swapped in between is refused. ReadRegularFile returns
 * a file's whole contents up to a byte limit, while ReadOnlyFile keeps a descriptor and the file's
 * size for later positioned reads.
 */
#include "platform/ReadFile.h"

#include "platform/FileNames.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 limit) {
    const QByteArray name = EncodeFileName(path);
    if (name.isEmpty() || name.contains('\0'))
        return std::nullopt;
    // Looked at before opening: opening some devices does something by itself.
    struct stat info {};
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > limit)
        return std::nullopt;
    // O_NONBLOCK: should a FIFO have taken the file's place since, opening it returns at once.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    QByteArray bytes;
    // Checked again on the descriptor, since the file may have been replaced between stat and
    // open.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= limit;
    if (ok) {
        // One byte more than the limit tells a file that has grown since.
        bytes.resize(qsizetype(info.st_size) + 1);
        qsizetype size = 0;
        for (;;) {
            const ssize_t got = ::read(fd, bytes.data() + size, size_t(bytes.size() - size));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                // A zero read is end of file and a success; any other error fails the whole read.
                ok = got == 0;
                break;
            }
            size += got;
            if (size > limit) {
                ok = false;
                break;
            }
            if (size == bytes.size())
                bytes.resize(qMin(limit + 1, size * 2));
        }
        // Drops the spare byte and any unread room.
        bytes.truncate(size);
    }
    ::close(fd);
    if (!ok)
        return std::nullopt;
    return bytes;
}

std::optional<ReadOnlyFile> ReadOnlyFile::Open(const QString& path) {
    const QByteArray name = EncodeFileName(path);
    if (name.isEmpty() || name.contains('\0'))
        return std::nullopt;
    // As ReadRegularFile: looked at before opening, and never waiting on a FIFO.
    struct stat info {};
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    // The size is the one seen at open, and a file that shrinks later makes ReadAt fail.
    return ReadOnlyFile(fd, info.st_size);
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), size_(other.size_) {}

// Swapping means the moved-from object closes this one's former descriptor when it goes.
ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
    std::swap(handle_, other.handle_);
    std::swap(size_, other.size_);
    return *this;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (handle_ >= 0)
        ::close(int(handle_));
}

bool ReadOnlyFile::ReadAt(qint64 offset, char* data, qint64 count) const {
    if (offset < 0 || count < 0)
        return false;
    while (count > 0) {
        const ssize_t got = ::pread(int(handle_), data, size_t(count), off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        // End of file before count bytes is a failure, so a caller gets every byte asked for or
        // false.
        if (got <= 0)
            return false;
        data += got;
        offset += got;
        count -= got;
    }
    return true;
}

} // namespace platform
