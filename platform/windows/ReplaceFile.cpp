#include "platform/ReplaceFile.h"

#include "platform/WindowsPath.h"

#include <QRandomGenerator>
#include <algorithm>
#include <memory>
#include <vector>
#include <windows.h>
// windows.h names ReplaceFileW so: Fragdeck's own ReplaceFile would be renamed too.
#undef ReplaceFile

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

// No write takes a minute: a temporary file older than that was left by a write that was killed.
constexpr qint64 StaleAfterSeconds = 60;
constexpr qint64 FileTimeUnitsPerSecond = 10'000'000;

const QString TemporaryStart = QStringLiteral(".fragdeck-");
const QString TemporaryEnd = QStringLiteral(".tmp");

bool WriteAll(HANDLE file, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        const DWORD chunk = DWORD(qMin<qsizetype>(bytes.size() - done, 1 << 30));
        if (!::WriteFile(file, bytes.constData() + done, chunk, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

// A new file in target's folder, its name short whatever target's is; INVALID_HANDLE_VALUE when
// none can be made.
HANDLE CreateTemporary(const std::wstring& target, std::wstring& name) {
    const std::wstring folder = target.substr(0, target.find_last_of(L'\\') + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + TemporaryStart.toStdWString() +
               QString::number(QRandomGenerator::global()->generate(), 36).toStdWString() +
               TemporaryEnd.toStdWString();
        const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

// Puts bytes in target's place through a new file beside it, hidden like the old one (hidden).
// False when it could not.
bool ReplaceWith(const std::wstring& target, const QByteArray& bytes, bool hidden) {
    std::wstring temporary;
    const HANDLE file = CreateTemporary(target, temporary);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // Flushed before the move, so that a crash of the system cannot leave an empty file either.
    bool ok = WriteAll(file, bytes) && ::FlushFileBuffers(file);
    ok = ::CloseHandle(file) && ok;
    if (ok && hidden)
        ok = ::SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_HIDDEN);
    // Replacing the name replaces a link there rather than writing through it.
    ok = ok && ::MoveFileExW(temporary.c_str(), target.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok)
        ::DeleteFileW(temporary.c_str());
    return ok;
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

bool NotFound(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The folder at path, its attributes only, a link or junction there opened as itself
// (followLinks false). Without FILE_SHARE_DELETE nobody can rename or remove it while it is open:
// the path then names this very folder.
Handle OpenFolder(const QString& path, bool followLinks) {
    const std::wstring name = WindowsPath(path);
    if (name.empty())
        return nullptr;
    const HANDLE handle = ::CreateFileW(
        name.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
        OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr);
    return Handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

bool IsPlainFolder(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info;
    return ::GetFileInformationByHandle(handle, &info) &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// The file at path as ChangeFileInside reads it: nullopt in old when there is none.
struct OldFile {
    std::optional<Reason> refusal; // why it cannot be changed
    std::optional<QByteArray> bytes;
    bool hidden = false;
    bool readOnly = false;
};

OldFile ReadOld(const std::wstring& path, qint64 limit) {
    OldFile old;
    const HANDLE opened = ::CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        // Folders open too, so that one standing at the path is refused as no file.
        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        if (!NotFound(::GetLastError()))
            old.refusal = Reason::FileNotWritten;
        return old;
    }
    const Handle file(opened);
    // A name such as "CON" opens a device; a link is never written through.
    BY_HANDLE_FILE_INFORMATION info;
    if (::GetFileType(file.get()) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
        old.refusal = Reason::FileNotInside;
        return old;
    }
    const qint64 size = (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size > limit) {
        old.refusal = Reason::FileNotWritten;
        return old;
    }
    QByteArray bytes(size + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (DWORD read = 1; read > 0 && got < bytes.size(); got += read) {
        if (!::ReadFile(file.get(), bytes.data() + got, DWORD(bytes.size() - got), &read,
                        nullptr)) {
            old.refusal = Reason::FileNotWritten;
            return old;
        }
    }
    if (got > size) { // grown since
        old.refusal = Reason::FileNotWritten;
        return old;
    }
    bytes.truncate(got);
    old.bytes = bytes;
    old.hidden = info.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN;
    old.readOnly = info.dwFileAttributes & FILE_ATTRIBUTE_READONLY;
    return old;
}

bool IsTemporaryName(const QString& name) {
    if (!name.startsWith(TemporaryStart) || !name.endsWith(TemporaryEnd) ||
        name.size() <= TemporaryStart.size() + TemporaryEnd.size())
        return false;
    const QStringView number = QStringView(name).sliced(
        TemporaryStart.size(), name.size() - TemporaryStart.size() - TemporaryEnd.size());
    return std::all_of(number.begin(), number.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z');
    });
}

} // namespace

// Windows has no executable bit: mode changes nothing there.
Result<> ReplaceFile(const QString& path, const QByteArray& bytes, FileMode) {
    const std::wstring target = WindowsPath(path);
    if (target.empty() || target.back() == L'\\')
        return Failure{Reason::FileNotWritten, path};
    const DWORD old = ::GetFileAttributesW(target.c_str());
    const bool file = old != INVALID_FILE_ATTRIBUTES && !(old & FILE_ATTRIBUTE_DIRECTORY);
    if (file && (old & FILE_ATTRIBUTE_READONLY))
        return Failure{Reason::FileReadOnly, path};
    // A hidden file stays hidden.
    if (!ReplaceWith(target, bytes, file && (old & FILE_ATTRIBUTE_HIDDEN)))
        return Failure{Reason::FileNotWritten, path};
    return Result<>::Done();
}

Result<> ChangeFileInside(const QString& path, const QString& folder, qint64 limit,
                          const FileChange& change) {
    const QString top = WithSeparator(FullPath(folder));
    const QString full = FullPath(path);
    const qsizetype separator = full.lastIndexOf(u'\\');
    if (top.size() < 2 || full.isEmpty() || !full.startsWith(top, Qt::CaseInsensitive) ||
        separator < top.size() - 1 || separator == full.size() - 1)
        return Failure{Reason::FileNotInside, path};

    // Every folder from the game folder down stays open until the file is in place, so none of
    // them can be swapped for a link or junction meanwhile; none is one now.
    std::vector<Handle> chain;
    chain.push_back(OpenFolder(top, true));
    if (!chain.back())
        return Failure{NotFound(::GetLastError()) ? Reason::FolderMissing : Reason::FileNotInside,
                       path};
    const QString realTop = FinalPath(chain.back().get());
    for (qsizetype end = top.size(); end <= separator; ++end) {
        if (full[end] != u'\\')
            continue;
        chain.push_back(OpenFolder(full.first(end), false));
        if (!chain.back())
            return Failure{
                NotFound(::GetLastError()) ? Reason::FolderMissing : Reason::FileNotInside, path};
        if (!IsPlainFolder(chain.back().get()))
            return Failure{Reason::FileNotInside, path};
    }
    // And the system's own word on where the last one is.
    const QString realFolder = FinalPath(chain.back().get());
    if (realTop.isEmpty() || realFolder.isEmpty() ||
        !WithSeparator(realFolder).startsWith(WithSeparator(realTop), Qt::CaseInsensitive))
        return Failure{Reason::FileNotInside, path};

    const std::wstring target = WindowsPath(full);
    const OldFile old = ReadOld(target, limit);
    if (old.refusal)
        return Failure{*old.refusal, path};
    const std::optional<QByteArray> bytes = change(old.bytes);
    if (!bytes)
        return Failure{Reason::FileNotWritten, path};
    if (old.bytes && *bytes == *old.bytes)
        return Result<>::Done();
    if (old.readOnly)
        return Failure{Reason::FileReadOnly, path};
    // A mod's folder is written only here: what a killed write left there goes now.
    RemoveStaleTemporaries(full.first(separator));
    if (!ReplaceWith(target, *bytes, old.hidden))
        return Failure{Reason::FileNotWritten, path};
    return Result<>::Done();
}

void RemoveStaleTemporaries(const QString& folder) {
    const std::wstring pattern = WindowsPath(WithSeparator(QDir::toNativeSeparators(folder)) +
                                             TemporaryStart + u'*' + TemporaryEnd);
    if (pattern.empty())
        return;
    WIN32_FIND_DATAW entry;
    const HANDLE first = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                            FindExSearchNameMatch, nullptr, 0);
    if (first == INVALID_HANDLE_VALUE)
        return;
    const FindHandle find(first);
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& time) {
        return (qint64(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    do {
        const QString name = QString::fromWCharArray(entry.cFileName);
        if (IsTemporaryName(name) &&
            !(entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
            ticks(now) - ticks(entry.ftLastWriteTime) > StaleAfterSeconds * FileTimeUnitsPerSecond)
            ::DeleteFileW(
                WindowsPath(WithSeparator(QDir::toNativeSeparators(folder)) + name).c_str());
    } while (::FindNextFileW(find.get(), &entry));
}

} // namespace platform
