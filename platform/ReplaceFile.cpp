#include "platform/ReplaceFile.h"

#include "platform/FileNames.h"

#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool WriteAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// A new hidden file in target's folder; -1 when none can be made. Its name is short whatever
// target's is, since target's may already be as long as a name can be.
int CreateTemporary(const QByteArray& target, QByteArray& name) {
    const QByteArray folder = target.first(target.lastIndexOf('/') + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + ".fragdeck-" +
               QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        // 0666: the umask takes off what the user does not give new files.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

bool ReplaceFile(const QString& path, const QByteArray& bytes, FileMode mode) {
    const QByteArray target = EncodeFileName(path);
    if (target.isEmpty() || target.contains('\0') || target.endsWith('/'))
        return false;
    QByteArray temporary;
    const int fd = CreateTemporary(target, temporary);
    if (fd < 0)
        return false;

    bool ok = true;
    struct stat old {};
    if (mode == FileMode::Executable)
        ok = ::fchmod(fd, 0755) == 0;
    else if (::stat(target.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    // Synced before the rename, so that a crash of the system cannot leave an empty file either.
    ok = ok && WriteAll(fd, bytes) && ::fdatasync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.constData(), target.constData()) == 0;
    if (!ok)
        ::unlink(temporary.constData());
    return ok;
}

} // namespace platform
