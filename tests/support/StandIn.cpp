// Stands in for the game's programs on Windows. It records how it was started, in UTF-8 files
// beside itself: LastLaunch.txt (or the file FRAGDECK_LAUNCH_LOG names) holds its own file name and
// then each argument as the command line splits, one a line; LastCommandLine.txt the command line
// exactly as it came; LastFolder.txt the folder it was started in. It ends with the status
// FRAGDECK_STAND_IN_STATUS names, 0 without it.
#include <string>
#include <windows.h>

namespace {

std::string Utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(), size, nullptr,
                        nullptr);
    return bytes;
}

// Written aside and moved into place, so that a reader never sees half a record.
void Record(const std::wstring& folder, const wchar_t* name, const std::string& bytes) {
    const std::wstring path = folder + name;
    const std::wstring part = path + L".part";
    const HANDLE file =
        CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(file);
    MoveFileExW(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    std::wstring self(MAX_PATH, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), DWORD(self.size())));
    const size_t separator = self.find_last_of(L'\\');
    const std::wstring folder = self.substr(0, separator + 1);

    std::string launch = Utf8(self.substr(separator + 1)) + "\n";
    int count = 0;
    if (wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i)
            launch += Utf8(arguments[i]) + "\n";
        LocalFree(arguments);
    }
    std::wstring current(MAX_PATH, L'\0');
    current.resize(GetCurrentDirectoryW(DWORD(current.size()), current.data()));

    Record(folder, L"LastCommandLine.txt", Utf8(GetCommandLineW()));
    Record(folder, L"LastFolder.txt", Utf8(current));
    std::wstring log(MAX_PATH, L'\0');
    log.resize(GetEnvironmentVariableW(L"FRAGDECK_LAUNCH_LOG", log.data(), DWORD(log.size())));
    Record(folder, log.empty() ? L"LastLaunch.txt" : log.c_str(), launch);
    // The exit status FRAGDECK_STAND_IN_STATUS names, as a game that ends with one.
    wchar_t status[16] = {};
    GetEnvironmentVariableW(L"FRAGDECK_STAND_IN_STATUS", status, 16);
    return _wtoi(status);
}
