#include "platform/ReadFile.h"

#include "platform/FileNames.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
        bytes.truncate(size);
    }
    ::close(fd);
    if (!ok)
        return std::nullopt;
    return bytes;
}

std::unique_ptr<QFile> OpenRegularFile(const QString& path) {
    const QByteArray name = EncodeFileName(path);
    if (name.isEmpty() || name.contains('\0'))
        return nullptr;
    // Looked at before opening, as above; O_NONBLOCK for a FIFO that has taken its place since.
    struct stat info {};
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    auto file = std::make_unique<QFile>();
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

} // namespace platform
