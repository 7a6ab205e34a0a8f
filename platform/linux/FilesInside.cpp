/*
 * Reaches files below a given folder without leaving it. Each operation opens the top folder, then
 * walks the relative path one part at a time with openat and O_NOFOLLOW, so a link or ".." on the
 * way fails rather than leading elsewhere, and it acts on the last part through its parent's
 * descriptor. Failures come back as a Failure carrying a Reason and the relative path.
 * NewFileInside and FolderInside keep an open descriptor in a Handle, so their later calls act on
 * what was opened, not on whatever the path names by then. Listing, removal, chunked reading and
 * case-insensitive spelling all build on the same walk.
 */
#include "platform/FilesInside.h"

#include "platform/FileNames.h"

#include <QByteArrayList>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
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
    // The moved-from object is left at -1, so only one of the two ever closes the descriptor.
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    // Swapping hands the old descriptor to other, whose destructor closes it; this is what closes
    // each folder on the way when the next one is assigned over it.
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Gives up ownership without closing, so that the caller can close and check the result
    // itself.
    int Release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

// Folders on the way are only looked through, never read: O_PATH spares opening each for reading.
constexpr int FolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// Read size for ReadFileInside, 1 MiB; the sink is handed views into this one reused buffer.
constexpr qsizetype ChunkBytes = 1 << 20;
// Deeper than any folder a mod or Fragdeck makes; each level holds a descriptor open.
constexpr int MaxDepth = 128;

// The parts of relative as the system's bytes; nullopt when one is empty, "." or "..", or
// holds a NUL.
std::optional<QByteArrayList> PartsOf(const QString& relative) {
    // An empty or absolute path is refused as well: "/a" splits into "" and "a", and the empty
    // part fails below.
    const QByteArray bytes = EncodeFileName(relative);
    if (bytes.isEmpty() || bytes.contains('\0'))
        return std::nullopt;
    // For example "a/b" gives ["a", "b"], while "a//b" and "a/" hold an empty part and give
    // nullopt.
    QByteArrayList parts = bytes.split('/');
    for (const QByteArray& part : parts) {
        if (part.isEmpty() || part == "." || part == "..")
            return std::nullopt;
    }
    return parts;
}

// Why the folder on the way could not be opened, as errno says.
Reason FolderReason(int error) {
    // ELOOP is O_NOFOLLOW meeting a link and ENOTDIR a part that is no folder; either way the path
    // does not stay inside through folders.
    switch (error) {
    case ENOENT:
        return Reason::FolderMissing;
    case ELOOP:
    case ENOTDIR:
        return Reason::FileNotInside;
    default:
        return Reason::FileNotWritten;
    }
}

// The top folder itself is opened following links, unlike every part below it.
Result<Descriptor> OpenTop(const QString& folder, const QString& relative) {
    const QByteArray name = EncodeFileName(folder);
    if (name.isEmpty() || name.contains('\0'))
        return Failure{Reason::FolderMissing, relative};
    Descriptor top(::open(name.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!top.Valid())
        return Failure{FolderReason(errno), relative};
    return top;
}

// folder, then its subfolders named by parts one at a time, none through a link.
Result<Descriptor> OpenFolders(const QString& folder, const QString& relative,
                               const QByteArrayList& parts) {
    Result<Descriptor> opened = OpenTop(folder, relative);
    if (!opened.Succeeded())
        return opened.Why();
    Descriptor current = std::move(opened.Value());
    for (const QByteArray& part : parts) {
        // openat runs on the old descriptor before the assignment closes it, so at most two
        // folders are open at once.
        current = Descriptor(::openat(current.Get(), part.constData(), FolderFlags));
        if (!current.Valid())
            return Failure{FolderReason(errno), relative};
    }
    return current;
}

// The folder at relative, empty for folder itself.
Result<Descriptor> OpenFolder(const QString& folder, const QString& relative) {
    // An empty relative gives no parts, so the top folder itself is returned.
    const std::optional<QByteArrayList> parts =
        relative.isEmpty() ? std::optional<QByteArrayList>(QByteArrayList()) : PartsOf(relative);
    if (!parts)
        return Failure{Reason::FileNotInside, relative};
    return OpenFolders(folder, relative, *parts);
}

// The folder holding relative's last part, and that part's name.
struct Parent {
    Descriptor folder;
    QByteArray name;
};

Result<Parent> OpenParent(const QString& folder, const QString& relative) {
    std::optional<QByteArrayList> parts = PartsOf(relative);
    if (!parts)
        return Failure{Reason::FileNotInside, relative};
    // For "a/b/c" the folders "a/b" are opened and "c" is kept; for a single part the parent is
    // the top folder.
    QByteArray name = parts->takeLast();
    Result<Descriptor> opened = OpenFolders(folder, relative, *parts);
    if (!opened.Succeeded())
        return opened.Why();
    return Parent{std::move(opened.Value()), std::move(name)};
}

// Why writing the last part failed, as errno says.
Reason WriteReason(int error) {
    return error == ELOOP ? Reason::FileNotInside : Reason::FileNotWritten;
}

// The names in the open folder, "." and ".." left out; nullopt when it cannot be listed.
std::optional<QByteArrayList> Names(int folder) {
    // A fresh descriptor opened for reading is needed, as readdir cannot list through an O_PATH
    // one; on success fdopendir owns it and closedir closes it.
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return std::nullopt;
    }
    QByteArrayList names;
    for (;;) {
        // Reset so that readdir returning null can be told apart: errno still zero means the end
        // of the listing, anything else an error.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        const QByteArrayView name(entry->d_name);
        if (name != "." && name != "..")
            names << name.toByteArray();
    }
    const bool ok = errno == 0;
    ::closedir(dir);
    if (!ok)
        return std::nullopt;
    return names;
}

// Removes name in folder and, when it is a folder, what it holds, depth levels down at most.
bool RemoveTreeIn(int folder, const QByteArray& name, int depth) {
    // lstat semantics: a link is removed itself and never followed, and a name already gone counts
    // as removed.
    struct stat info {};
    if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(info.st_mode))
        return ::unlinkat(folder, name.constData(), 0) == 0 || errno == ENOENT;
    // Each level keeps a descriptor open, so a tree deeper than depth is refused rather than
    // followed; what was removed before a failure stays removed.
    if (depth <= 0)
        return false;
    const Descriptor inner(::openat(folder, name.constData(), FolderFlags));
    if (!inner.Valid())
        return false;
    const std::optional<QByteArrayList> names = Names(inner.Get());
    if (!names)
        return false;
    for (const QByteArray& held : *names) {
        if (!RemoveTreeIn(inner.Get(), held, depth - 1))
            return false;
    }
    // ENOENT is accepted in case something else removed the folder after it was emptied.
    return ::unlinkat(folder, name.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT;
}

// The entry of folder that is name whatever its letter case: name itself when it is there, else
// the first case variant by byte order.
std::optional<QByteArray> MatchIgnoringCase(int folder, const QByteArray& name) {
    // The exact name costs one lstat; only when it is absent is the whole folder listed.
    struct stat info {};
    if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0)
        return name;
    const std::optional<QByteArrayList> names = Names(folder);
    if (!names)
        return std::nullopt;
    const QString wanted = DecodeFileName(name);
    std::optional<QByteArray> best;
    for (const QByteArray& candidate : *names) {
        if ((!best || candidate < *best) &&
            QString::compare(DecodeFileName(candidate), wanted, Qt::CaseInsensitive) == 0)
            best = candidate;
    }
    return best;
}

// name as one part of a path, in the system's bytes; nullopt when it is no such part.
std::optional<QByteArray> PartName(const QString& name) {
    // Exactly one part is accepted: "a/b", "", "." and ".." all give nullopt.
    const std::optional<QByteArrayList> parts = PartsOf(name);
    if (!parts || parts->size() != 1)
        return std::nullopt;
    return parts->front();
}

// The file name made in folder, where nothing stood.
Result<Descriptor> CreateFileAt(int folder, const QByteArray& name, const QString& relative) {
    // 0666: the umask takes off what the user does not give new files.
    Descriptor file(::openat(folder, name.constData(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!file.Valid())
        return Failure{WriteReason(errno), relative};
    return file;
}

// Looked at without following links, so a link is Other; a missing entry is a result, not a
// failure, while any other stat error is.
Result<EntryKind> KindAt(int folder, const QByteArray& name, const QString& relative) {
    struct stat info {};
    if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Result<EntryKind>(EntryKind::Missing)
                               : Failure{Reason::FileNotWritten, relative};
    if (S_ISREG(info.st_mode))
        return EntryKind::File;
    return S_ISDIR(info.st_mode) ? EntryKind::Folder : EntryKind::Other;
}

// Renames name in from to toName in to (which failures call relativeTo), replacing nothing.
Result<> RenameAt(int from, const QByteArray& name, int to, const QByteArray& toName,
                  const QString& relativeTo) {
    // RENAME_NOREPLACE fails with EEXIST when toName exists; EINVAL and ENOSYS mean the flag
    // itself is not supported.
    if (::renameat2(from, name.constData(), to, toName.constData(), RENAME_NOREPLACE) == 0)
        return Result<>::Done();
    if (errno != EINVAL && errno != ENOSYS)
        return Failure{Reason::FileNotWritten, relativeTo};
    // A file system that cannot refuse to replace: looked at first, which leaves a moment in which
    // something put there would be replaced.
    struct stat info {};
    // Any stat outcome other than ENOENT, found or an error, refuses the rename.
    if (::fstatat(to, toName.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT ||
        ::renameat(from, name.constData(), to, toName.constData()) != 0)
        return Failure{Reason::FileNotWritten, relativeTo};
    return Result<>::Done();
}

} // namespace

// Owns the new file's descriptor so that it closes when the NewFileInside goes.
struct NewFileInside::Handle {
    Descriptor file;
};

NewFileInside::NewFileInside(std::unique_ptr<Handle> handle, QString relative)
    : handle_(std::move(handle)), relative_(std::move(relative)) {}
NewFileInside::NewFileInside(NewFileInside&&) noexcept = default;
NewFileInside& NewFileInside::operator=(NewFileInside&&) noexcept = default;
NewFileInside::~NewFileInside() = default;

// The parent's descriptor is closed on return; only the new file stays open.
Result<NewFileInside> NewFileInside::Create(const QString& folder, const QString& relative) {
    Result<Parent> opened = OpenParent(folder, relative);
    if (!opened.Succeeded())
        return opened.Why();
    Result<Descriptor> file =
        CreateFileAt(opened.Value().folder.Get(), opened.Value().name, relative);
    if (!file.Succeeded())
        return file.Why();
    return NewFileInside(std::make_unique<Handle>(Handle{std::move(file.Value())}), relative);
}

// Loops over short writes and retries on EINTR; a write of zero bytes counts as a failure so the
// loop cannot spin.
Result<> NewFileInside::Write(QByteArrayView bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written =
            ::write(handle_->file.Get(), bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return Failure{Reason::FileNotWritten, relative_};
        done += written;
    }
    return Result<>::Done();
}

// After Release the handle holds -1, so the destructor does not close the file a second time;
// close's own result is checked, as it can report a failed write.
Result<> NewFileInside::Finish() {
    if (::close(handle_->file.Release()) != 0)
        return Failure{Reason::FileNotWritten, relative_};
    return Result<>::Done();
}

// A folder missing on the way also reads as Missing: for "a/b" with no "a" the answer is Missing,
// while a link on the way stays a failure.
Result<EntryKind> EntryKindInside(const QString& folder, const QString& relative) {
    Result<Parent> opened = OpenParent(folder, relative);
    if (!opened.Succeeded())
        return opened.Why().reason == Reason::FolderMissing ? Result<EntryKind>(EntryKind::Missing)
                                                            : opened.Why();
    return KindAt(opened.Value().folder.Get(), opened.Value().name, relative);
}

// For "maps/DM-rankin.ut2" in a folder holding "Maps/dm-Rankin.ut2" the answer is
// "Maps/dm-Rankin.ut2"; for "maps/new/x" with no "new" it is "Maps/new/x".
Result<QString> SpellingInside(const QString& folder, const QString& relative) {
    const std::optional<QByteArrayList> parts = PartsOf(relative);
    if (!parts)
        return Failure{Reason::FileNotInside, relative};
    Result<Descriptor> opened = OpenTop(folder, relative);
    if (!opened.Succeeded())
        return opened.Why();
    Descriptor current = std::move(opened.Value());
    QByteArrayList spelt;
    for (const QByteArray& part : *parts) {
        const std::optional<QByteArray> match =
            current.Valid() ? MatchIgnoringCase(current.Get(), part) : std::nullopt;
        spelt << match.value_or(part);
        // Past a part that is missing, or no folder, the rest stays as given.
        if (current.Valid())
            current = match ? Descriptor(::openat(current.Get(), match->constData(), FolderFlags))
                            : Descriptor();
    }
    return DecodeFileName(spelt.join('/'));
}

Result<bool> MakeFolderInside(const QString& folder, const QString& relative) {
    Result<Parent> opened = OpenParent(folder, relative);
    if (!opened.Succeeded())
        return opened.Why();
    const Parent parent = std::move(opened.Value());
    // Returns true when made and false when a folder was already there; mode 0777 is cut down by
    // the umask.
    if (::mkdirat(parent.folder.Get(), parent.name.constData(), 0777) == 0)
        return true;
    const int error = errno;
    struct stat info {};
    // A file or a link standing at the name is FileNotInside, since the path would not lead to a
    // folder.
    if (error == EEXIST &&
        ::fstatat(parent.folder.Get(), parent.name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0)
        return S_ISDIR(info.st_mode) ? Result<bool>(false)
                                     : Failure{Reason::FileNotInside, relative};
    return Failure{WriteReason(error), relative};
}

// The two parents are opened separately and may be the same folder; a rename failure is reported
// under to.
Result<> RenameInside(const QString& folder, const QString& from, const QString& to) {
    Result<Parent> openedFrom = OpenParent(folder, from);
    if (!openedFrom.Succeeded())
        return openedFrom.Why();
    Result<Parent> openedTo = OpenParent(folder, to);
    if (!openedTo.Succeeded())
        return openedTo.Why();
    return RenameAt(openedFrom.Value().folder.Get(), openedFrom.Value().name,
                    openedTo.Value().folder.Get(), openedTo.Value().name, to);
}

// Without AT_REMOVEDIR this fails on a folder; every failure, a missing file included, is
// FileNotWritten.
Result<> RemoveFileInside(const QString& folder, const QString& relative) {
    Result<Parent> opened = OpenParent(folder, relative);
    if (!opened.Succeeded())
        return opened.Why();
    const Parent parent = std::move(opened.Value());
    if (::unlinkat(parent.folder.Get(), parent.name.constData(), 0) != 0)
        return Failure{Reason::FileNotWritten, relative};
    return Result<>::Done();
}

// Fails when the folder still holds anything.
Result<> RemoveEmptyFolderInside(const QString& folder, const QString& relative) {
    Result<Parent> opened = OpenParent(folder, relative);
    if (!opened.Succeeded())
        return opened.Why();
    const Parent parent = std::move(opened.Value());
    if (::unlinkat(parent.folder.Get(), parent.name.constData(), AT_REMOVEDIR) != 0)
        return Failure{Reason::FileNotWritten, relative};
    return Result<>::Done();
}

// A name that is already gone counts as removed; trees deeper than MaxDepth fail.
Result<> RemoveTreeInside(const QString& folder, const QString& relative) {
    Result<Parent> opened = OpenParent(folder, relative);
    if (!opened.Succeeded())
        return opened.Why();
    const Parent parent = std::move(opened.Value());
    if (!RemoveTreeIn(parent.folder.Get(), parent.name, MaxDepth))
        return Failure{Reason::FileNotWritten, relative};
    return Result<>::Done();
}

// The names come in the order the system lists them, not sorted.
Result<QStringList> ListInside(const QString& folder, const QString& relative) {
    Result<Descriptor> opened = OpenFolder(folder, relative);
    if (!opened.Succeeded())
        return opened.Why();
    const std::optional<QByteArrayList> names = Names(opened.Value().Get());
    if (!names)
        return Failure{Reason::FolderNotReadable, relative};
    QStringList decoded;
    decoded.reserve(names->size());
    for (const QByteArray& name : *names)
        decoded << DecodeFileName(name);
    return decoded;
}

// Each chunk goes to sink in order; the first sink failure stops reading and is returned as it is.
Result<> ReadFileInside(const QString& folder, const QString& relative,
                        const std::function<Result<>(QByteArrayView)>& sink) {
    Result<Parent> opened = OpenParent(folder, relative);
    if (!opened.Succeeded())
        return opened.Why();
    const Parent parent = std::move(opened.Value());
    // Looked at before opening: opening some devices does something by itself.
    struct stat info {};
    if (::fstatat(parent.folder.Get(), parent.name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return Failure{errno == ENOENT ? Reason::FileMissing : Reason::FileNotInside, relative};
    if (!S_ISREG(info.st_mode))
        return Failure{Reason::FileNotInside, relative};
    // O_NONBLOCK keeps a FIFO put there since the look from blocking the open, and fstat then
    // checks that what was opened is still a regular file.
    const Descriptor file(::openat(parent.folder.Get(), parent.name.constData(),
                                   O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.Valid() || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return Failure{Reason::FileNotInside, relative};
    QByteArray chunk(ChunkBytes, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(file.Get(), chunk.data(), size_t(chunk.size()));
        if (got < 0 && errno == EINTR)
            continue;
        // A failed read is reported as FolderNotReadable.
        if (got < 0)
            return Failure{Reason::FolderNotReadable, relative};
        if (got == 0)
            return Result<>::Done();
        if (Result<> taken = sink(QByteArrayView(chunk.constData(), got)); !taken.Succeeded())
            return taken;
    }
}

// Owns the opened folder's descriptor; every later call on the FolderInside works relative to it.
struct FolderInside::Handle {
    Descriptor folder;
};

FolderInside::FolderInside(std::unique_ptr<Handle> handle, QString relative)
    : handle_(std::move(handle)), relative_(std::move(relative)) {}
FolderInside::FolderInside(FolderInside&&) noexcept = default;
FolderInside& FolderInside::operator=(FolderInside&&) noexcept = default;
FolderInside::~FolderInside() = default;

// An empty relative opens folder itself, and Relative then gives bare names.
Result<FolderInside> FolderInside::Open(const QString& folder, const QString& relative) {
    Result<Descriptor> opened = OpenFolder(folder, relative);
    if (!opened.Succeeded())
        return opened.Why();
    return FolderInside(std::make_unique<Handle>(Handle{std::move(opened.Value())}), relative);
}

// Names used in failures and in new files: with relative_ "Maps" and name "x" this gives "Maps/x",
// with relative_ empty just "x".
QString FolderInside::Relative(const QString& name) const {
    return relative_.isEmpty() ? name : relative_ + u'/' + name;
}

// name must be a single part, checked before anything is looked at.
Result<EntryKind> FolderInside::Kind(const QString& name) const {
    const std::optional<QByteArray> part = PartName(name);
    if (!part)
        return Failure{Reason::FileNotInside, Relative(name)};
    return KindAt(handle_->folder.Get(), *part, Relative(name));
}

Result<NewFileInside> FolderInside::NewFile(const QString& name) const {
    const std::optional<QByteArray> part = PartName(name);
    if (!part)
        return Failure{Reason::FileNotInside, Relative(name)};
    Result<Descriptor> file = CreateFileAt(handle_->folder.Get(), *part, Relative(name));
    if (!file.Succeeded())
        return file.Why();
    return NewFileInside(
        std::make_unique<NewFileInside::Handle>(NewFileInside::Handle{std::move(file.Value())}),
        Relative(name));
}

// Works between two open folders, which may be one and the same; a failure names the destination
// unless only the source name is bad.
Result<> FolderInside::Rename(const QString& name, const FolderInside& to,
                              const QString& toName) const {
    const std::optional<QByteArray> from = PartName(name);
    const std::optional<QByteArray> into = PartName(toName);
    if (!from || !into)
        return Failure{Reason::FileNotInside, from ? to.Relative(toName) : Relative(name)};
    return RenameAt(handle_->folder.Get(), *from, to.handle_->folder.Get(), *into,
                    to.Relative(toName));
}

} // namespace platform
