/*
 * Carries out Windows file operations confined to a folder. Each relative path is checked part by
 * part, then OpenChain opens every folder from the top one down to the target's parent, and the
 * operation runs on the composed native path while those handles stay open. Kinds are read from
 * handles opened on the item itself, so a link or junction shows as Other rather than as what it
 * leads to. NewFileInside owns a created file that Write fills and Finish closes; FolderInside
 * keeps a chain ending at a folder so names can be queried, made or renamed in it without
 * reopening. Failures carry the relative path and a Reason telling missing folders from items
 * outside or unwritable.
 */
#include "platform/FilesInside.h"

#include "platform/WindowsPath.h"

#include <QByteArray>
#include <array>
#include <optional>
#include <vector>
#include <windows.h>

namespace platform {

namespace {

// Lets unique_ptr own a CreateFileW handle; unique_ptr never calls its deleter on null, so failed
// opens are stored as null, not INVALID_HANDLE_VALUE.
struct HandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// Find handles are closed with FindClose, not CloseHandle, hence a second deleter.
struct FindCloser {
    void operator()(HANDLE handle) const { ::FindClose(handle); }
};
using FindHandle = std::unique_ptr<void, FindCloser>;

// Reads go in pieces of 1 << 20 = 1048576 bytes, so a file of 2.5 MiB reaches the sink as three
// views.
constexpr DWORD ChunkBytes = 1 << 20;
// Deeper than any folder a mod or Fragdeck makes.
constexpr int MaxDepth = 128;

// Both codes mean nothing is there; ERROR_PATH_NOT_FOUND comes when a folder on the way is
// missing.
bool NotFound(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Whether the system would read name as a device ("CON", "nul.txt", "COM1 ") rather than a file.
bool IsDeviceName(const QString& name) {
    static const std::array<QStringView, 6> devices = {u"CON", u"PRN",    u"AUX",
                                                       u"NUL", u"CONIN$", u"CONOUT$"};
    // The stem is the text before the first dot: "aux.tar.gz" gives "aux", compared below without
    // regard to case.
    QString stem = name.section(u'.', 0, 0);
    while (stem.endsWith(u' '))
        stem.chop(1);
    for (const QStringView device : devices) {
        if (stem.compare(device, Qt::CaseInsensitive) == 0)
            return true;
    }
    // COM and LPT count only with one digit after them: "COM1" and "lpt9" are devices, "COM10" and
    // "COMX" are not.
    return stem.size() == 4 &&
           (stem.first(3).compare(u"COM", Qt::CaseInsensitive) == 0 ||
            stem.first(3).compare(u"LPT", Qt::CaseInsensitive) == 0) &&
           stem.at(3).isDigit();
}

// The parts of relative; nullopt when one is empty, "." or "..", or is no plain file name here:
// one the system would cut (trailing dots and blanks), read as a stream or a device.
std::optional<QStringList> PartsOf(const QString& relative) {
    // Relative paths use "/" alone; a "\" would hide further parts from the checks below, and a
    // colon names a drive or stream.
    if (relative.isEmpty() || relative.contains(QChar(u'\0')) || relative.contains(u'\\') ||
        relative.contains(u':'))
        return std::nullopt;
    // "a/b/c" gives three parts; "a//b" or a trailing "/" gives an empty part and is refused.
    const QStringList parts = relative.split(u'/');
    for (const QString& part : parts) {
        if (part.isEmpty() || part == u"." || part == u".." || part.endsWith(u'.') ||
            part.endsWith(u' ') || IsDeviceName(part))
            return std::nullopt;
    }
    return parts;
}

// What stands at path, itself, never what a link there leads to; null when nothing.
Handle OpenItself(const QString& path, DWORD access) {
    // FILE_FLAG_BACKUP_SEMANTICS lets folders open too, and FILE_FLAG_OPEN_REPARSE_POINT opens a
    // link itself instead of following it.
    const std::wstring name = WindowsPath(path);
    if (name.empty())
        return nullptr;
    const HANDLE handle = ::CreateFileW(
        name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // Failure becomes null so callers test the Handle itself and the deleter never sees
    // INVALID_HANDLE_VALUE.
    return Handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

// Pipes, devices, failed queries and any reparse point (link, junction) give Other; the rest is
// Folder or File by its directory bit.
EntryKind KindOf(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info;
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return EntryKind::Other;
    return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::Folder : EntryKind::File;
}

// The folders from folder down to the one holding relative's last part (or to relative itself,
// whole), each open until this goes, so that none can be swapped for a link or junction
// meanwhile; none is one now.
struct Chain {
    // The top folder first, then one handle per part below it, in path order.
    std::vector<Handle> folders;
    QString path; // of the last one opened, with "\" separators
    QString last; // relative's last part, when the chain ends at its folder
};

// whole makes the chain end at relative itself rather than its parent; an empty relative is
// allowed only then, naming the top folder.
Result<Chain> OpenChain(const QString& folder, const QString& relative, bool whole) {
    const std::optional<QStringList> parts =
        relative.isEmpty() && whole ? std::optional<QStringList>(QStringList()) : PartsOf(relative);
    if (!parts)
        return Failure{Reason::FileNotInside, relative};
    Chain chain;
    chain.path = QDir::toNativeSeparators(folder);
    // "C:\Mods\\" becomes "C:\Mods", while a drive root such as "C:\" (size 3) keeps its
    // separator.
    while (chain.path.endsWith(u'\\') && chain.path.size() > 3)
        chain.path.chop(1);
    const std::wstring top = WindowsPath(chain.path);
    // The top folder is opened without the reparse flag, so a link given as the folder is
    // followed; only the parts below it are held to being real folders.
    const HANDLE opened =
        top.empty()
            ? INVALID_HANDLE_VALUE
            : ::CreateFileW(top.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return Failure{NotFound(::GetLastError()) ? Reason::FolderMissing : Reason::FileNotWritten,
                       relative};
    chain.folders.emplace_back(opened);
    // For "a/b/c", whole opens a, b and c; otherwise only a and b, and c is kept in last.
    const qsizetype count = whole ? parts->size() : parts->size() - 1;
    for (qsizetype i = 0; i < count; ++i) {
        chain.path += u'\\' + parts->at(i);
        const std::wstring name = WindowsPath(chain.path);
        // Without FILE_SHARE_DELETE nobody can rename or remove it while it is open.
        const HANDLE handle = ::CreateFileW(
            name.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        // Missing parts give FolderMissing, which EntryKindInside turns into an absent entry;
        // other open failures mean the part cannot be counted as inside.
        if (handle == INVALID_HANDLE_VALUE)
            return Failure{NotFound(::GetLastError()) ? Reason::FolderMissing
                                                      : Reason::FileNotInside,
                           relative};
        // Stored before the kind check so the Chain owns the handle and closes it if the check
        // fails.
        chain.folders.emplace_back(handle);
        if (KindOf(handle) != EntryKind::Folder)
            return Failure{Reason::FileNotInside, relative};
    }
    if (!whole)
        chain.last = parts->back();
    return chain;
}

// Chain path "C:\Mods\a" and last "b.txt" give "C:\Mods\a\b.txt"; last is set only for chains
// opened without whole.
QString Target(const Chain& chain) {
    return chain.path + u'\\' + chain.last;
}

// folder picks RemoveDirectoryW, which succeeds only on an empty folder or a folder link, over
// DeleteFileW.
bool RemoveItself(const QString& path, bool folder) {
    const std::wstring name = WindowsPath(path);
    return folder ? ::RemoveDirectoryW(name.c_str()) : ::DeleteFileW(name.c_str());
}

// Removes what is at path and, in a folder that is no link, what it holds, depth levels down.
bool RemoveTree(const QString& path, int depth) {
    // A missing entry counts as removed: attribute failure returns true only when nothing is
    // found.
    const DWORD attributes = ::GetFileAttributesW(WindowsPath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return NotFound(::GetLastError());
    const bool folder = attributes & FILE_ATTRIBUTE_DIRECTORY;
    // Files and any reparse point are removed as themselves, so a junction in the tree is cut off
    // without touching what it leads to.
    if (!folder || (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return RemoveItself(path, folder);
    // Past MaxDepth levels removal stops with false instead of recursing further.
    if (depth <= 0)
        return false;
    WIN32_FIND_DATAW entry;
    const HANDLE first =
        ::FindFirstFileExW(WindowsPath(path + QStringLiteral("\\*")).c_str(), FindExInfoBasic,
                           &entry, FindExSearchNameMatch, nullptr, 0);
    // A failed listing is no error by itself; removing the folder afterwards fails if anything is
    // still in it.
    if (first != INVALID_HANDLE_VALUE) {
        const FindHandle find(first);
        do {
            const QString name = QString::fromWCharArray(entry.cFileName);
            // The first child that cannot be removed stops the walk; children removed before it
            // stay removed.
            if (name != u"." && name != u".." && !RemoveTree(path + u'\\' + name, depth - 1))
                return false;
        } while (::FindNextFileW(find.get(), &entry));
    }
    return RemoveItself(path, true);
}

// name as one part of a path; false when it is no such part.
bool IsPartName(const QString& name) {
    // "a.txt" passes; "a/b", "..", "con" and "x." do not.
    const std::optional<QStringList> parts = PartsOf(name);
    return parts && parts->size() == 1;
}

// The file at path made, where nothing stood.
Result<Handle> CreateFileAt(const QString& path, const QString& relative) {
    // CREATE_NEW: whatever stands there, a link too, is neither replaced nor written through.
    const HANDLE file =
        ::CreateFileW(WindowsPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    // CREATE_NEW fails when anything, a folder too, already stands there, giving FileNotWritten.
    if (file == INVALID_HANDLE_VALUE)
        return Failure{Reason::FileNotWritten, relative};
    // Owned before the type check so the handle is closed on the early return.
    Handle opened(file);
    // A name that opened a device or pipe rather than a disk file is refused as not inside.
    if (::GetFileType(file) != FILE_TYPE_DISK)
        return Failure{Reason::FileNotInside, relative};
    return opened;
}

// Nothing there gives EntryKind::Missing as a value, not a Failure; any other open failure is
// FileNotWritten.
Result<EntryKind> KindAt(const QString& path, const QString& relative) {
    const Handle item = OpenItself(path, FILE_READ_ATTRIBUTES);
    if (!item)
        return NotFound(::GetLastError()) ? Result<EntryKind>(EntryKind::Missing)
                                          : Failure{Reason::FileNotWritten, relative};
    return KindOf(item.get());
}

// MOVEFILE_WRITE_THROUGH returns only once the move reaches the disk; a failure names relativeTo,
// the destination.
Result<> RenameAt(const QString& from, const QString& to, const QString& relativeTo) {
    // Without MOVEFILE_REPLACE_EXISTING nothing at to is replaced; a link at from moves as itself.
    if (!::MoveFileExW(WindowsPath(from).c_str(), WindowsPath(to).c_str(), MOVEFILE_WRITE_THROUGH))
        return Failure{Reason::FileNotWritten, relativeTo};
    return Result<>::Done();
}

} // namespace

// Keeps the Windows handle out of the header; the special members are defaulted here, where this
// type is complete, so the unique_ptr can destroy it.
struct NewFileInside::Handle {
    platform::Handle file;
};

NewFileInside::NewFileInside(std::unique_ptr<Handle> handle, QString relative)
    : handle_(std::move(handle)), relative_(std::move(relative)) {}
NewFileInside::NewFileInside(NewFileInside&&) noexcept = default;
NewFileInside& NewFileInside::operator=(NewFileInside&&) noexcept = default;
NewFileInside::~NewFileInside() = default;

// The parent chain is held only until the file is made; the new file's handle is then the only one
// kept.
Result<NewFileInside> NewFileInside::Create(const QString& folder, const QString& relative) {
    const Result<Chain> chain = OpenChain(folder, relative, false);
    if (!chain.Succeeded())
        return chain.Why();
    Result<platform::Handle> file = CreateFileAt(Target(chain.Value()), relative);
    if (!file.Succeeded())
        return file.Why();
    return NewFileInside(std::make_unique<Handle>(Handle{std::move(file.Value())}), relative);
}

// WriteFile takes a 32-bit count, so bytes go in chunks of at most 1 << 30: 3 GiB goes out as
// three full chunks. A write of zero bytes fails rather than looping forever.
Result<> NewFileInside::Write(QByteArrayView bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        const DWORD chunk = DWORD(qMin<qsizetype>(bytes.size() - done, 1 << 30));
        if (!::WriteFile(handle_->file.get(), bytes.constData() + done, chunk, &written, nullptr) ||
            written == 0)
            return Failure{Reason::FileNotWritten, relative_};
        done += written;
    }
    return Result<>::Done();
}

// Closing can fail, so it is reported; release hands the handle over so the deleter does not close
// it again. Call it once, after the last Write.
Result<> NewFileInside::Finish() {
    if (!::CloseHandle(handle_->file.release()))
        return Failure{Reason::FileNotWritten, relative_};
    return Result<>::Done();
}

// A missing folder on the way means the entry is missing too, so FolderMissing becomes
// EntryKind::Missing; other chain failures pass through.
Result<EntryKind> EntryKindInside(const QString& folder, const QString& relative) {
    const Result<Chain> chain = OpenChain(folder, relative, false);
    if (!chain.Succeeded())
        return chain.Why().reason == Reason::FolderMissing ? Result<EntryKind>(EntryKind::Missing)
                                                           : chain.Why();
    return KindAt(Target(chain.Value()), relative);
}

// The file system matches names whatever their letter case by itself.
Result<QString> SpellingInside(const QString&, const QString& relative) {
    // Only the form of relative is checked; it is returned as given, even when nothing by that
    // name exists.
    if (!PartsOf(relative))
        return Failure{Reason::FileNotInside, relative};
    return relative;
}

// true when the folder was made, false when a real folder already stood there; an existing file or
// link of that name fails as FileNotInside.
Result<bool> MakeFolderInside(const QString& folder, const QString& relative) {
    const Result<Chain> chain = OpenChain(folder, relative, false);
    if (!chain.Succeeded())
        return chain.Why();
    const QString target = Target(chain.Value());
    if (::CreateDirectoryW(WindowsPath(target).c_str(), nullptr))
        return true;
    if (::GetLastError() != ERROR_ALREADY_EXISTS)
        return Failure{Reason::FileNotWritten, relative};
    // ERROR_ALREADY_EXISTS comes for any existing entry, so the item itself is opened to see
    // whether it is a real folder.
    const Handle item = OpenItself(target, FILE_READ_ATTRIBUTES);
    if (!item || KindOf(item.get()) != EntryKind::Folder)
        return Failure{Reason::FileNotInside, relative};
    return false;
}

// Each end gets its own chain, so both parents stay held until the move; a chain failure names the
// path it was opened for.
Result<> RenameInside(const QString& folder, const QString& from, const QString& to) {
    const Result<Chain> source = OpenChain(folder, from, false);
    if (!source.Succeeded())
        return source.Why();
    const Result<Chain> target = OpenChain(folder, to, false);
    if (!target.Succeeded())
        return target.Why();
    return RenameAt(Target(source.Value()), Target(target.Value()), to);
}

// Only a file or a link is removed: a real folder fails as FileNotWritten, leaving it to the
// folder removals below.
Result<> RemoveFileInside(const QString& folder, const QString& relative) {
    const Result<Chain> chain = OpenChain(folder, relative, false);
    if (!chain.Succeeded())
        return chain.Why();
    const QString target = Target(chain.Value());
    const DWORD attributes = ::GetFileAttributesW(WindowsPath(target).c_str());
    // A missing target is a failure here, unlike in RemoveTreeInside.
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return Failure{Reason::FileNotWritten, relative};
    const bool folderItself = attributes & FILE_ATTRIBUTE_DIRECTORY;
    // A link to a folder is removed as a folder is, which leaves what it leads to alone.
    if ((folderItself && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) ||
        !RemoveItself(target, folderItself))
        return Failure{Reason::FileNotWritten, relative};
    return Result<>::Done();
}

// Removes only a real folder, and only when it is empty, since RemoveDirectoryW refuses one with
// entries; files and links fail.
Result<> RemoveEmptyFolderInside(const QString& folder, const QString& relative) {
    const Result<Chain> chain = OpenChain(folder, relative, false);
    if (!chain.Succeeded())
        return chain.Why();
    const QString target = Target(chain.Value());
    const DWORD attributes = ::GetFileAttributesW(WindowsPath(target).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) || !RemoveItself(target, true))
        return Failure{Reason::FileNotWritten, relative};
    return Result<>::Done();
}

// The target may be a file, a link or a folder tree; a missing target succeeds, since RemoveTree
// counts not found as removed, but a missing parent fails in OpenChain.
Result<> RemoveTreeInside(const QString& folder, const QString& relative) {
    const Result<Chain> chain = OpenChain(folder, relative, false);
    if (!chain.Succeeded())
        return chain.Why();
    if (!RemoveTree(Target(chain.Value()), MaxDepth))
        return Failure{Reason::FileNotWritten, relative};
    return Result<>::Done();
}

// Names directly in relative (the top folder when empty), without "." and "..", in the order the
// file system gives them; links are listed like other names.
Result<QStringList> ListInside(const QString& folder, const QString& relative) {
    const Result<Chain> chain = OpenChain(folder, relative, true);
    if (!chain.Succeeded())
        return chain.Why();
    WIN32_FIND_DATAW entry;
    const HANDLE first =
        ::FindFirstFileExW(WindowsPath(chain.Value().path + QStringLiteral("\\*")).c_str(),
                           FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (first == INVALID_HANDLE_VALUE)
        return Failure{Reason::FolderNotReadable, relative};
    const FindHandle find(first);
    QStringList names;
    do {
        const QString name = QString::fromWCharArray(entry.cFileName);
        if (name != u"." && name != u"..")
            names << name;
    } while (::FindNextFileW(find.get(), &entry));
    // Only ERROR_NO_MORE_FILES means the whole folder was read; any other stop fails the listing
    // instead of returning part of it.
    if (::GetLastError() != ERROR_NO_MORE_FILES)
        return Failure{Reason::FolderNotReadable, relative};
    return names;
}

// Hands the file to sink chunk by chunk; the sink's first failure ends reading and is returned as
// it is, and a read error reports FolderNotReadable.
Result<> ReadFileInside(const QString& folder, const QString& relative,
                        const std::function<Result<>(QByteArrayView)>& sink) {
    const Result<Chain> chain = OpenChain(folder, relative, false);
    if (!chain.Succeeded())
        return chain.Why();
    // Opened on the item itself, so a link at relative is seen as a link and refused below instead
    // of read through.
    const Handle file = OpenItself(Target(chain.Value()), GENERIC_READ);
    if (!file)
        return Failure{NotFound(::GetLastError()) ? Reason::FileMissing : Reason::FileNotInside,
                       relative};
    if (KindOf(file.get()) != EntryKind::File)
        return Failure{Reason::FileNotInside, relative};
    // One buffer serves every chunk, so each view given to sink is only good until sink returns.
    QByteArray chunk(ChunkBytes, Qt::Uninitialized);
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.get(), chunk.data(), ChunkBytes, &got, nullptr))
            return Failure{Reason::FolderNotReadable, relative};
        // A read of zero bytes marks the end; for an empty file sink is never called.
        if (got == 0)
            return Result<>::Done();
        if (Result<> taken = sink(QByteArrayView(chunk.constData(), got)); !taken.Succeeded())
            return taken;
    }
}

// Keeps every folder down to this one open, so none can be moved or removed while the FolderInside
// lives.
struct FolderInside::Handle {
    Chain chain; // ending at the folder itself
};

FolderInside::FolderInside(std::unique_ptr<Handle> handle, QString relative)
    : handle_(std::move(handle)), relative_(std::move(relative)) {}
FolderInside::FolderInside(FolderInside&&) noexcept = default;
FolderInside& FolderInside::operator=(FolderInside&&) noexcept = default;
FolderInside::~FolderInside() = default;

// whole makes the chain end at relative itself, which must be a real folder; an empty relative
// opens the top folder.
Result<FolderInside> FolderInside::Open(const QString& folder, const QString& relative) {
    Result<Chain> chain = OpenChain(folder, relative, true);
    if (!chain.Succeeded())
        return chain.Why();
    return FolderInside(std::make_unique<Handle>(Handle{std::move(chain.Value())}), relative);
}

// relative_ "maps" and name "a.ut2" give "maps/a.ut2"; at the top, just the name.
QString FolderInside::Relative(const QString& name) const {
    return relative_.isEmpty() ? name : relative_ + u'/' + name;
}

// Needs no chain of its own: this folder's handles are already held, so only name's form is
// checked.
Result<EntryKind> FolderInside::Kind(const QString& name) const {
    if (!IsPartName(name))
        return Failure{Reason::FileNotInside, Relative(name)};
    return KindAt(handle_->chain.path + u'\\' + name, Relative(name));
}

// Makes the file directly in the held folder; like NewFileInside::Create, it fails when anything
// already stands there.
Result<NewFileInside> FolderInside::NewFile(const QString& name) const {
    if (!IsPartName(name))
        return Failure{Reason::FileNotInside, Relative(name)};
    Result<platform::Handle> file =
        CreateFileAt(handle_->chain.path + u'\\' + name, Relative(name));
    if (!file.Succeeded())
        return file.Why();
    return NewFileInside(
        std::make_unique<NewFileInside::Handle>(NewFileInside::Handle{std::move(file.Value())}),
        Relative(name));
}

// to may be this same folder. A bad name is reported first; when name is fine, the failure names
// the bad toName under to.
Result<> FolderInside::Rename(const QString& name, const FolderInside& to,
                              const QString& toName) const {
    if (!IsPartName(name) || !IsPartName(toName))
        return Failure{Reason::FileNotInside,
                       IsPartName(name) ? to.Relative(toName) : Relative(name)};
    return RenameAt(handle_->chain.path + u'\\' + name, to.handle_->chain.path + u'\\' + toName,
                    to.Relative(toName));
}

} // namespace platform
