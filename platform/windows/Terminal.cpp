#include "platform/Terminal.h"

#include <windows.h>

namespace platform {

namespace {

// Where which (STD_OUTPUT_HANDLE or STD_ERROR_HANDLE) goes. A window program started from a
// console has no standard handles unless they were redirected: it then writes to the console of
// the program that started it, if there is one.
HANDLE Destination(DWORD which) {
    const HANDLE given = ::GetStdHandle(which);
    if (given != nullptr && given != INVALID_HANDLE_VALUE)
        return given;
    static const HANDLE console = [] {
        if (!::AttachConsole(ATTACH_PARENT_PROCESS))
            return INVALID_HANDLE_VALUE;
        return ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    }();
    return console;
}

void Write(DWORD which, const QString& text) {
    const HANDLE destination = Destination(which);
    if (destination == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    DWORD mode = 0;
    // A console takes UTF-16 whatever its code page; a pipe or a file gets UTF-8.
    if (::GetConsoleMode(destination, &mode)) {
        const std::wstring wide = text.toStdWString();
        ::WriteConsoleW(destination, wide.data(), DWORD(wide.size()), &written, nullptr);
    } else {
        const QByteArray bytes = text.toUtf8();
        ::WriteFile(destination, bytes.constData(), DWORD(bytes.size()), &written, nullptr);
    }
}

} // namespace

void WriteOutput(const QString& text) {
    Write(STD_OUTPUT_HANDLE, text);
}

void WriteError(const QString& text) {
    Write(STD_ERROR_HANDLE, text);
}

} // namespace platform
