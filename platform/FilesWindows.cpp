#include "platform/Files.h"
#include "platform/WindowsPath.h"

#include <memory>
#include <windows.h>

namespace platform {

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

struct FindCloser {
    void operator()(HANDLE handle) const { ::FindClose(handle); }
};
using FindHandle = std::unique_ptr<void, FindCloser>;

DWORD Attributes(const QString& path) {
    const std::wstring name = WindowsPath(path);
    return name.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(name.c_str());
}

// The path of what handle is open on, every link and junction resolved, as "C:\..." or
// "\\server\share\..."; empty when the system cannot tell.
QString FinalPath(HANDLE handle) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = ::GetFinalPathNameByHandleW(handle, buffer.data(), DWORD(buffer.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (size == 0)
            return {};
        if (size < buffer.size()) {
            buffer.resize(size);
            break;
        }
        buffer.resize(size);
    }
    QString path = QString::fromStdWString(buffer);
    if (path.startsWith(u"\\\\?\\UNC\\"))
        return QStringLiteral("\\\\") + path.sliced(8);
    if (path.startsWith(u"\\\\?\\"))
        return path.sliced(4);
    return path;
}

// What path leads to, opened for its attributes only: a file or a folder, links followed.
Handle OpenFollowingLinks(const QString& path) {
    const std::wstring name = WindowsPath(path);
    if (name.empty())
        return nullptr;
    // FILE_FLAG_BACKUP_SEMANTICS opens folders too.
    const HANDLE handle = ::CreateFileW(
        name.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    return Handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

QString WithSeparator(const QString& folder) {
    return folder.endsWith(u'\\') ? folder : folder + u'\\';
}

// path made absolute, "." and ".." resolved as text; empty when it cannot be.
QString FullPath(const QString& path) {
    const std::wstring name = WindowsPath(path);
    std::wstring full(MAX_PATH, L'\0');
    DWORD size = name.empty()
                     ? 0
                     : ::GetFullPathNameW(name.c_str(), DWORD(full.size()), full.data(), nullptr);
    if (size >= full.size()) {
        full.resize(size);
        size = ::GetFullPathNameW(name.c_str(), DWORD(full.size()), full.data(), nullptr);
    }
    return size > 0 && size < full.size() ? QString::fromWCharArray(full.data(), size) : QString();
}

// Whether a symbolic link or junction stands on path below folder. Wine cannot say where a link
// leads (the final path of a file opened through one is the path as written), so below the game
// folder no link is written through, wherever it points.
bool LinkBelow(const QString& path, const QString& folder) {
    const QString full = FullPath(path);
    const QString top = WithSeparator(FullPath(folder));
    if (full.isEmpty() || top.size() < 2 || !full.startsWith(top, Qt::CaseInsensitive))
        return false;
    for (qsizetype end = top.size(); end <= full.size(); ++end) {
        if (end < full.size() && full[end] != u'\\')
            continue;
        const DWORD attributes = Attributes(full.first(end));
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return true;
    }
    return false;
}

} // namespace

// The file system matches names whatever their letter case by itself.
QString ResolvePath(const QString& path) {
    return path;
}

QString ResolvePathForWriting(const QString& path) {
    return path;
}

bool FileExists(const QString& path, FileFilter filter) {
    const DWORD attributes = Attributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (attributes & FILE_ATTRIBUTE_SYSTEM))
        return false;
    return filter == FileFilter::HiddenIncluded || !(attributes & FILE_ATTRIBUTE_HIDDEN);
}

std::optional<QStringList> ListSubfolders(const QString& folder) {
    const DWORD attributes = Attributes(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    const std::wstring pattern =
        WindowsPath(WithSeparator(QDir::toNativeSeparators(folder)) + u'*');
    WIN32_FIND_DATAW entry;
    const HANDLE first = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                            FindExSearchNameMatch, nullptr, 0);
    QStringList names;
    if (first == INVALID_HANDLE_VALUE) {
        // Only the root of an empty drive has no entry at all.
        if (::GetLastError() == ERROR_FILE_NOT_FOUND)
            return names;
        return std::nullopt;
    }
    const FindHandle find(first);
    do {
        const QString name = QString::fromWCharArray(entry.cFileName);
        // Junctions and links to folders are folders too, as on Linux.
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != u"." && name != u"..")
            names.append(name);
    } while (::FindNextFileW(find.get(), &entry));
    if (::GetLastError() != ERROR_NO_MORE_FILES)
        return std::nullopt;
    return names;
}

bool AnythingAt(const QString& path) {
    return Attributes(path) != INVALID_FILE_ATTRIBUTES;
}

std::optional<QString> WritableFileInside(const QString& path, const QString& folder) {
    const Handle folderHandle = OpenFollowingLinks(folder);
    const QString realFolder = folderHandle ? FinalPath(folderHandle.get()) : QString();
    if (realFolder.isEmpty())
        return std::nullopt;

    if (WindowsPath(path).empty() || LinkBelow(path, folder))
        return std::nullopt;
    QString real;
    if (AnythingAt(path)) {
        // A link or junction counts by what it leads to; a dangling one cannot be opened.
        const Handle file = OpenFollowingLinks(path);
        BY_HANDLE_FILE_INFORMATION info;
        if (!file || ::GetFileType(file.get()) != FILE_TYPE_DISK ||
            !::GetFileInformationByHandle(file.get(), &info) ||
            (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return std::nullopt;
        real = FinalPath(file.get());
    } else {
        if (::GetLastError() != ERROR_FILE_NOT_FOUND)
            return std::nullopt;
        const QString native = QDir::toNativeSeparators(path);
        const qsizetype separator = native.lastIndexOf(u'\\');
        const QString name = native.sliced(separator + 1);
        if (separator < 0 || name.isEmpty() || name == u"." || name == u"..")
            return std::nullopt;
        const Handle parent = OpenFollowingLinks(native.first(separator + 1));
        const QString realParent = parent ? FinalPath(parent.get()) : QString();
        if (realParent.isEmpty())
            return std::nullopt;
        real = WithSeparator(realParent) + name;
    }
    if (real.isEmpty() || !real.startsWith(WithSeparator(realFolder), Qt::CaseInsensitive))
        return std::nullopt;
    return real;
}

} // namespace platform
