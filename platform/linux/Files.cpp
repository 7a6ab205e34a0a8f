#include "platform/Files.h"

#include "platform/FileNames.h"

#include <cerrno>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <vector>

namespace platform {

namespace {

// DOS attribute bits as Wine and Samba store them.
constexpr unsigned HiddenAttribute = 0x2;
constexpr unsigned SystemAttribute = 0x4;

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

DirHandle OpenFolder(const QByteArray& folder) {
    return DirHandle(::opendir(folder.isEmpty() ? "." : folder.constData()));
}

// Where a path component lies in the path text.
struct Span {
    qsizetype begin;
    qsizetype end;
};

// The non-empty components of path; separators, doubled or not, stay where they are.
std::vector<Span> Components(const QByteArray& path) {
    std::vector<Span> spans;
    qsizetype i = 0;
    while (i < path.size()) {
        while (i < path.size() && path[i] == '/')
            ++i;
        const qsizetype begin = i;
        while (i < path.size() && path[i] != '/')
            ++i;
        if (i > begin)
            spans.push_back({begin, i});
    }
    return spans;
}

// The entry of folder whose name equals name ignoring letter case; when several do, the first by
// byte order, so the choice does not depend on the order the filesystem lists them in.
std::optional<QByteArray> MatchIgnoringCase(const QByteArray& folder, const QByteArray& name) {
    const DirHandle dir = OpenFolder(folder);
    if (!dir)
        return std::nullopt;
    const QString wanted = DecodeFileName(name);
    std::optional<QByteArray> best;
    while (const dirent* entry = ::readdir(dir.get())) {
        const QByteArray candidate(entry->d_name);
        if ((!best || candidate < *best) &&
            QString::compare(DecodeFileName(candidate), wanted, Qt::CaseInsensitive) == 0)
            best = candidate;
    }
    return best;
}

struct Lookup {
    QByteArray path;    // as on disk; as written when some component exists in no case
    bool found = false; // whether path could be stat'ed, into info
    struct stat info {};
};

// A path that exists as written costs one stat; only the components that do not are listed.
Lookup LookUp(const QByteArray& written) {
    Lookup result{written};
    // The system calls would stop at a NUL and look up a shorter path: no name holds one.
    if (written.contains('\0'))
        return result;
    if (::stat(written.constData(), &result.info) == 0) {
        result.found = true;
        return result;
    }

    // Usually only the last components differ in case, so the longest prefix that exists as
    // written is searched for from the end.
    const std::vector<Span> spans = Components(written);
    const qsizetype count = qsizetype(spans.size());
    qsizetype first = 0;
    struct stat info {};
    for (qsizetype i = count - 2; i >= 0; --i) {
        if (::stat(written.left(spans[i].end).constData(), &info) == 0) {
            first = i + 1;
            break;
        }
    }

    QByteArray path = written;
    qsizetype shift = 0; // a case variant may differ in length when it is not ASCII
    for (qsizetype i = first; i < count; ++i) {
        const qsizetype begin = spans[i].begin + shift;
        const qsizetype length = spans[i].end - spans[i].begin;
        // Past the first resolved component the exact name has not been tried yet.
        if (i > first && ::stat(path.left(begin + length).constData(), &info) == 0)
            continue;
        const std::optional<QByteArray> match =
            MatchIgnoringCase(path.left(begin), path.mid(begin, length));
        if (!match)
            return result;
        path.replace(begin, length, *match);
        shift += match->size() - length;
    }
    result.path = path;
    result.found = ::stat(path.constData(), &result.info) == 0;
    return result;
}

// The DOS attributes Wine and Samba keep in an extended attribute: the text "0x" and hex digits,
// which Samba follows with a NUL and a binary record. No attribute, or another form, is none.
unsigned DosAttributes(const QByteArray& path) {
    char value[256];
    const ssize_t size = ::getxattr(path.constData(), "user.DOSATTRIB", value, sizeof value);
    if (size <= 2)
        return 0;
    QByteArrayView text(value, size);
    if (const qsizetype end = text.indexOf('\0'); end >= 0)
        text = text.first(end);
    if (!text.startsWith("0x"))
        return 0;
    bool ok = false;
    const unsigned attributes = text.sliced(2).toByteArray().toUInt(&ok, 16);
    return ok ? attributes : 0;
}

bool IsFolder(DIR* dir, const dirent* entry) {
    if (entry->d_type == DT_DIR)
        return true;
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
        return false;
    struct stat info {};
    return ::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

QString ResolvePath(const QString& path) {
    const QByteArray written = EncodeFileName(path);
    const Lookup found = LookUp(written);
    return found.path == written ? path : DecodeFileName(found.path);
}

QString ResolvePathForWriting(const QString& path) {
    const QString resolved = ResolvePath(path);
    const qsizetype slash = path.lastIndexOf(u'/');
    if (resolved != path || slash < 0 || AnythingAt(path))
        return resolved;
    return ResolvePath(path.first(slash)) + path.sliced(slash);
}

bool FileExists(const QString& path, FileFilter filter) {
    const Lookup found = LookUp(EncodeFileName(path));
    if (!found.found || !S_ISREG(found.info.st_mode))
        return false;
    const bool dotName = found.path.at(found.path.lastIndexOf('/') + 1) == '.';
    if (dotName && filter == FileFilter::NormalOnly)
        return false;
    const unsigned attributes = DosAttributes(found.path);
    if (attributes & SystemAttribute)
        return false;
    return filter == FileFilter::HiddenIncluded || !(attributes & HiddenAttribute);
}

std::optional<std::vector<Subfolder>> ListSubfolders(const QString& folder, QStringView fileName) {
    const Lookup found = LookUp(EncodeFileName(folder));
    if (!found.found || !S_ISDIR(found.info.st_mode))
        return std::nullopt;
    const DirHandle dir = OpenFolder(found.path);
    if (!dir)
        return std::nullopt;
    const QByteArray file = EncodeFileName(fileName);
    // The file's path below each subfolder, and from the root for its attributes; built in place,
    // as a game folder may hold thousands of mods.
    QByteArray below;
    QByteArray path = found.path;
    if (!path.endsWith('/'))
        path += '/';
    const qsizetype base = path.size();
    std::vector<Subfolder> subfolders;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (!entry)
            break;
        const QByteArrayView name(entry->d_name);
        if (name == "." || name == ".." || !IsFolder(dir.get(), entry))
            continue;
        below.truncate(0);
        below += name;
        below += '/';
        below += file;
        path.truncate(base);
        path += below;
        struct stat info {};
        bool holds = false;
        if (::fstatat(::dirfd(dir.get()), below.constData(), &info, 0) == 0)
            holds = S_ISREG(info.st_mode) && !(DosAttributes(path) & SystemAttribute);
        else if (errno == ENOENT) // perhaps in another letter case
            holds = FileExists(DecodeFileName(path), FileFilter::HiddenIncluded);
        subfolders.push_back({DecodeFileName(name), holds});
    }
    if (errno != 0)
        return std::nullopt;
    return subfolders;
}

bool AnythingAt(const QString& path) {
    const QByteArray name = EncodeFileName(path);
    struct stat info {};
    return !name.contains('\0') && ::lstat(name.constData(), &info) == 0;
}

} // namespace platform
