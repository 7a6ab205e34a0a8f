#include "platform/ReadFile.h"

#include "platform/WindowsPath.h"

#include <utility>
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

std::optional<ReadOnlyFile> ReadOnlyFile::Open(const QString& path) {
    const std::wstring name = WindowsPath(path);
    if (name.empty())
        return std::nullopt;
    const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    // Only disk files: a name such as "CON" or a pipe opens something else.
    LARGE_INTEGER size;
    if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileSizeEx(file, &size)) {
        ::CloseHandle(file);
        return std::nullopt;
    }
    return ReadOnlyFile(reinterpret_cast<std::intptr_t>(file), size.QuadPart);
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : handle_(std::exchange(other.handle_, 0)), size_(other.size_) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
    std::swap(handle_, other.handle_);
    std::swap(size_, other.size_);
    return *this;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (handle_ != 0)
        ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool ReadOnlyFile::ReadAt(qint64 offset, char* data, qint64 count) const {
    if (offset < 0 || count < 0)
        return false;
    while (count > 0) {
        // The offset travels with each read, so that reads do not depend on one another.
        OVERLAPPED at{};
        at.Offset = DWORD(quint64(offset) & 0xFFFFFFFFu);
        at.OffsetHigh = DWORD(quint64(offset) >> 32);
        DWORD read = 0;
        const DWORD wanted = DWORD(qMin<qint64>(count, 1 << 30));
        if (!::ReadFile(reinterpret_cast<HANDLE>(handle_), data, wanted, &read, &at) || read == 0)
            return false;
        data += read;
        offset += read;
        count -= read;
    }
    return true;
}

} // namespace platform
