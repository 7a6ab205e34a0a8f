#include "platform/ReplaceFile.h"
#include "platform/WindowsPath.h"

#include <QRandomGenerator>
#include <windows.h>
// windows.h names ReplaceFileW so: Fragdeck's own ReplaceFile would be renamed too.
#undef ReplaceFile

namespace platform {

namespace {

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
        name = folder + L".fragdeck-" +
               QString::number(QRandomGenerator::global()->generate(), 36).toStdWString() + L".tmp";
        const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

} // namespace

// Windows has no executable bit: mode changes nothing there.
bool ReplaceFile(const QString& path, const QByteArray& bytes, FileMode) {
    const std::wstring target = WindowsPath(path);
    if (target.empty() || target.back() == L'\\')
        return false;
    std::wstring temporary;
    const HANDLE file = CreateTemporary(target, temporary);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // Flushed before the move, so that a crash of the system cannot leave an empty file either.
    bool ok = WriteAll(file, bytes) && ::FlushFileBuffers(file);
    ok = ::CloseHandle(file) && ok;
    // A hidden file stays hidden.
    const DWORD old = ::GetFileAttributesW(target.c_str());
    if (ok && old != INVALID_FILE_ATTRIBUTES && !(old & FILE_ATTRIBUTE_DIRECTORY) &&
        (old & FILE_ATTRIBUTE_HIDDEN))
        ok = ::SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_HIDDEN);
    // Replacing the name replaces a link there rather than writing through it.
    ok = ok && ::MoveFileExW(temporary.c_str(), target.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok)
        ::DeleteFileW(temporary.c_str());
    return ok;
}

} // namespace platform
