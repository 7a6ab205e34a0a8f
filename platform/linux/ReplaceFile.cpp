#include "platform/ReplaceFile.h"

#include "platform/FileNames.h"
#include "platform/Files.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// A file descriptor closed when it goes.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

// No write takes a minute: a temporary file older than that was left by a write that was killed.
constexpr time_t StaleAfterSeconds = 60;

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

// Whether the player may write the file info describes, the file being name in folder. Root may
// write any file, but one that nobody may write is a file the player made read-only.
bool PlayerMayWrite(int folder, const QByteArray& name, const struct stat& info) {
    if ((info.st_mode & 0222) == 0)
        return false;
    return ::geteuid() == 0 ||
           ::faccessat(folder, name.constData(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0;
}

// Puts bytes in place of name in folder through a new hidden file there, made executable (mode)
// or given keptMode only once complete. Its name is short whatever name's is, since name's may
// already be as long as a name can be. False when it could not.
bool ReplaceIn(int folder, const QByteArray& name, const QByteArray& bytes, FileMode mode,
               std::optional<mode_t> keptMode) {
    QByteArray temporary;
    Descriptor file;
    for (int attempt = 0; attempt < 100 && !file.Valid(); ++attempt) {
        temporary =
            ".fragdeck-" + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        // 0666: the umask takes off what the user does not give new files.
        file = Descriptor(::openat(folder, temporary.constData(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!file.Valid() && errno != EEXIST)
            return false;
    }
    if (!file.Valid())
        return false;

    // Synced before the rename, so that a crash of the system cannot leave an empty file either.
    bool ok = WriteAll(file.Get(), bytes);
    if (ok && mode == FileMode::Executable)
        ok = ::fchmod(file.Get(), 0755) == 0;
    else if (ok && keptMode)
        ok = ::fchmod(file.Get(), *keptMode & 07777) == 0;
    ok = ok && ::fdatasync(file.Get()) == 0;
    ok = ::close(file.Release()) == 0 && ok;
    ok = ok && ::renameat(folder, temporary.constData(), folder, name.constData()) == 0;
    if (!ok)
        ::unlinkat(folder, temporary.constData(), 0);
    return ok;
}

// The path with every link resolved; nullopt when some part of it does not exist (errno says).
std::optional<QByteArray> RealPath(const QByteArray& path) {
    char real[PATH_MAX];
    if (!::realpath(path.isEmpty() ? "." : path.constData(), real))
        return std::nullopt;
    return QByteArray(real);
}

// folder's subfolder at relative (a real path below it), opened one folder at a time, none
// through a link: a folder swapped for a link since the path was resolved makes this fail.
Descriptor OpenBelow(Descriptor folder, const QByteArray& relative) {
    for (const QByteArray& name : relative.split('/')) {
        if (name.isEmpty())
            continue;
        folder = Descriptor(::openat(folder.Get(), name.constData(),
                                     O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!folder.Valid())
            break;
    }
    return folder;
}

// The bytes of the regular file descriptor file, up to limit; nullopt when there are more.
std::optional<QByteArray> ReadAll(int file, qint64 limit) {
    QByteArray bytes;
    qsizetype size = 0;
    for (;;) {
        if (size == bytes.size())
            bytes.resize(qMin<qint64>(limit + 1, qMax<qsizetype>(4096, size * 2)));
        const ssize_t got = ::read(file, bytes.data() + size, size_t(bytes.size() - size));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        size += got;
        if (size > limit)
            return std::nullopt;
    }
    bytes.truncate(size);
    return bytes;
}

// Whether name is one ReplaceIn gives its files: ".fragdeck-" and a number in base 36.
bool IsTemporaryName(QByteArrayView name) {
    const QByteArrayView start = ".fragdeck-";
    const QByteArrayView end = ".tmp";
    if (!name.startsWith(start) || !name.endsWith(end) || name.size() <= start.size() + end.size())
        return false;
    const QByteArrayView number =
        name.sliced(start.size(), name.size() - start.size() - end.size());
    return std::all_of(number.begin(), number.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// See RemoveStaleTemporaries.
void RemoveStaleIn(int folder) {
    // The listing takes a descriptor of its own.
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        struct stat info {};
        if (IsTemporaryName(entry->d_name) &&
            ::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            now - info.st_mtime > StaleAfterSeconds)
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace

void RemoveStaleTemporaries(const QString& folder) {
    const QByteArray name = EncodeFileName(folder);
    if (name.isEmpty() || name.contains('\0'))
        return;
    const Descriptor opened(::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (opened.Valid())
        RemoveStaleIn(opened.Get());
}

Result<> ReplaceFile(const QString& path, const QByteArray& bytes, FileMode mode) {
    const QByteArray target = EncodeFileName(path);
    if (target.isEmpty() || target.contains('\0') || target.endsWith('/'))
        return Failure{Reason::FileNotWritten, path};
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folderName = slash < 0 ? "." : target.first(slash + 1);
    const Descriptor folder(::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.Valid())
        return Failure{Reason::FileNotWritten, path};
    const QByteArray name = target.sliced(slash + 1);

    // What a link at path leads to keeps its say over the mode, as the file the player sees.
    std::optional<mode_t> keptMode;
    struct stat old {};
    if (::fstatat(folder.Get(), name.constData(), &old, 0) == 0 && S_ISREG(old.st_mode)) {
        if (!PlayerMayWrite(folder.Get(), name, old))
            return Failure{Reason::FileReadOnly, path};
        keptMode = old.st_mode;
    }
    if (!ReplaceIn(folder.Get(), name, bytes, mode, keptMode))
        return Failure{Reason::FileNotWritten, path};
    return Result<>::Done();
}

Result<> ChangeFileInside(const QString& path, const QString& folder, qint64 limit,
                          const FileChange& change) {
    const QByteArray top = EncodeFileName(folder);
    const QByteArray written = EncodeFileName(ResolvePathForWriting(path));
    if (top.contains('\0') || written.contains('\0'))
        return Failure{Reason::FileNotInside, path};
    const std::optional<QByteArray> realTop = RealPath(top);
    if (!realTop)
        return Failure{Reason::FolderMissing, path};

    // A link in the game folder that leads inside it is followed here, to the real path, which is
    // then walked without following any.
    std::optional<QByteArray> real;
    struct stat info {};
    if (::lstat(written.constData(), &info) == 0 && S_ISLNK(info.st_mode)) {
        real = RealPath(written);
    } else {
        const qsizetype slash = written.lastIndexOf('/');
        const QByteArray name = written.sliced(slash + 1);
        if (name.isEmpty() || name == "." || name == "..")
            return Failure{Reason::FileNotInside, path};
        const QByteArray parent = written.first(slash + 1);
        const std::optional<QByteArray> realParent = RealPath(parent);
        if (!realParent) {
            // No folder at all to hold the file: nothing to write, rather than a refusal.
            return Failure{errno == ENOENT && ::lstat(parent.constData(), &info) != 0 &&
                                   errno == ENOENT
                               ? Reason::FolderMissing
                               : Reason::FileNotInside,
                           path};
        }
        real = *realParent + (realParent->endsWith('/') ? "" : "/") + name;
    }
    const QByteArray inside = realTop->endsWith('/') ? *realTop : *realTop + '/';
    if (!real || !real->startsWith(inside))
        return Failure{Reason::FileNotInside, path};
    const qsizetype slash = real->lastIndexOf('/');
    const QByteArray name = real->sliced(slash + 1);
    const Descriptor below =
        OpenBelow(Descriptor(::open(realTop->constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
                  real->sliced(inside.size(), qMax<qsizetype>(0, slash - inside.size())));
    if (!below.Valid())
        return Failure{Reason::FileNotInside, path};

    // O_NONBLOCK: a FIFO put there since opens at once, and is then refused as no regular file.
    std::optional<QByteArray> old;
    std::optional<mode_t> keptMode;
    const Descriptor file(::openat(below.Get(), name.constData(),
                                   O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Valid()) {
        if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
            return Failure{Reason::FileNotInside, path};
        if (info.st_size > limit || !(old = ReadAll(file.Get(), limit)))
            return Failure{Reason::FileNotWritten, path};
        keptMode = info.st_mode;
    } else if (errno != ENOENT) {
        // ELOOP: a link took the file's place.
        return Failure{errno == ELOOP ? Reason::FileNotInside : Reason::FileNotWritten, path};
    }

    const std::optional<QByteArray> bytes = change(old);
    if (!bytes)
        return Failure{Reason::FileNotWritten, path};
    if (old && *bytes == *old)
        return Result<>::Done();
    if (old && !PlayerMayWrite(below.Get(), name, info))
        return Failure{Reason::FileReadOnly, path};
    // A mod's folder is written only here: what a killed write left there goes now.
    RemoveStaleIn(below.Get());
    if (!ReplaceIn(below.Get(), name, *bytes, FileMode::Kept, keptMode))
        return Failure{Reason::FileNotWritten, path};
    return Result<>::Done();
}

} // namespace platform
