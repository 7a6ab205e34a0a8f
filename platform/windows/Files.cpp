/*
 * Answers file questions on Windows through file attributes of paths converted by WindowsPath, and
 * lists subfolders with a find handle that closes itself. Names need no case resolving, so the
 * resolve calls give paths back unchanged.
 */
#include "platform/Files.h"

#include "platform/WindowsPath.h"

#include <memory>
#include <windows.h>

namespace platform {

namespace {

struct FindCloser {
    void operator()(HANDLE handle) const { ::FindClose(handle); }
};
using FindHandle = std::unique_ptr<void, FindCloser>;

// A path WindowsPath cannot convert (empty result) counts as nothing there, like a failed
// attribute query.
DWORD Attributes(const QString& path) {
    const std::wstring name = WindowsPath(path);
    return name.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(name.c_str());
}

// "C:\Games" becomes "C:\Games\" and "C:\" stays, so names can be appended directly.
QString WithSeparator(const QString& folder) {
    return folder.endsWith(u'\\') ? folder : folder + u'\\';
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
    // Folders and system files never count; hidden ones count only when the filter includes them.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (attributes & FILE_ATTRIBUTE_SYSTEM))
        return false;
    return filter == FileFilter::HiddenIncluded || !(attributes & FILE_ATTRIBUTE_HIDDEN);
}

std::optional<std::vector<Subfolder>> ListSubfolders(const QString& folder, QStringView fileName) {
    const DWORD attributes = Attributes(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    const QString base = WithSeparator(QDir::toNativeSeparators(folder));
    const QString file = u'\\' + fileName.toString();
    const std::wstring pattern = WindowsPath(base + u'*');
    WIN32_FIND_DATAW entry;
    const HANDLE first = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                            FindExSearchNameMatch, nullptr, 0);
    std::vector<Subfolder> subfolders;
    if (first == INVALID_HANDLE_VALUE) {
        // Only the root of an empty drive has no entry at all.
        if (::GetLastError() == ERROR_FILE_NOT_FOUND)
            return subfolders;
        return std::nullopt;
    }
    // Each folder found records whether fileName exists inside it, hidden included: base "C:\G\"
    // and name "System" check "C:\G\System\" plus fileName.
    const FindHandle find(first);
    do {
        const QString name = QString::fromWCharArray(entry.cFileName);
        // Junctions and links to folders are folders too, as on Linux.
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != u"." && name != u"..")
            subfolders.push_back(
                {name, FileExists(base + name + file, FileFilter::HiddenIncluded)});
    } while (::FindNextFileW(find.get(), &entry));
    // The loop ends when FindNextFileW fails; only ERROR_NO_MORE_FILES means the listing is
    // complete, and any other error drops the whole result.
    if (::GetLastError() != ERROR_NO_MORE_FILES)
        return std::nullopt;
    return subfolders;
}

bool AnythingAt(const QString& path) {
    return Attributes(path) != INVALID_FILE_ATTRIBUTES;
}

} // namespace platform
