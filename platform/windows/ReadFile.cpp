#include "platform/ReadFile.h"

#include "platform/WindowsPath.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace platform {

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 limit) {
    const std::wstring name = WindowsPath(path);
    if (name.empty())
        return std::nullopt;
    // Shared for every access, so that the game or an editor holding the file open does not make
    // it read as missing.
    const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    // A name such as "CON" or "COM1" opens a device, not a file: only disk files are read.
    LARGE_INTEGER size;
    bool ok = ::GetFileType(file) == FILE_TYPE_DISK && ::GetFileSizeEx(file, &size) &&
              size.QuadPart <= limit;
    QByteArray bytes;
    if (ok) {
        // One byte more than the limit tells a file that has grown since.
        bytes.resize(qsizetype(size.QuadPart) + 1);
        qsizetype got = 0;
        for (;;) {
            DWORD read = 0;
            const DWORD wanted = DWORD(qMin<qsizetype>(bytes.size() - got, 1 << 30));
            if (!::ReadFile(file, bytes.data() + got, wanted, &read, nullptr)) {
                ok = false;
                break;
            }
            if (read == 0)
                break;
            got += read;
            if (got > limit) {
                ok = false;
                break;
            }
            if (got == bytes.size())
                bytes.resize(qMin(limit + 1, got * 2));
        }
        bytes.truncate(got);
    }
    ::CloseHandle(file);
    if (!ok)
        return std::nullopt;
    return bytes;
}

std::unique_ptr<QFile> OpenRegularFile(const QString& path) {
    const std::wstring name = WindowsPath(path);
    if (name.empty())
        return nullptr;
    const HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return nullptr;
    // A name such as "CON" or "COM1" opens a device, not a file.
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        ::CloseHandle(handle);
        return nullptr;
    }
    // Binary: the C runtime would otherwise translate line ends.
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        return nullptr;
    }
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::_close(fd); // closes the handle too
        return nullptr;
    }
    return file;
}

} // namespace platform
