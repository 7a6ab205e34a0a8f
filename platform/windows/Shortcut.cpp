#include "platform/Shortcut.h"

#include "platform/ProcessStart.h"
#include "platform/WindowsPath.h"

#include <QDir>
#include <QRandomGenerator>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <windows.h>

namespace platform {

namespace {

// A shortcut keeps nothing of its own beyond what the shell shows, so Fragdeck's mark, with what
// the shortcut is for, ends its description, on a line of its own.
const QString IdMarker = QStringLiteral("\nFragdeck-Id: ");

// COM for the calls of one operation, on whatever thread they run.
class ComScope {
  public:
    ComScope() : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComScope() {
        if (SUCCEEDED(result_))
            ::CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    // A thread already in the other threading model can make the calls all the same.
    bool Usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

  private:
    HRESULT result_;
};

// The copy WriteShortcut saves beside the shortcut, under a random number, before it takes the
// shortcut's place.
QString TemporaryName(quint32 number) {
    // Named as the files that a killed write leaves and the next start removes.
    return QStringLiteral(".fragdeck-%1.tmp").arg(QString::number(number, 36));
}

const qsizetype MaxTemporaryName = TemporaryName(UINT32_MAX).size();

// The longest name the file systems take, and the longest path the shell starts a shortcut from
// (MAX_PATH counts the ending NUL).
constexpr qsizetype MaxName = 255;
constexpr qsizetype MaxPath = MAX_PATH - 1;

template <typename Interface> struct Released {
    Interface* pointer = nullptr;
    ~Released() {
        if (pointer)
            pointer->Release();
    }
    Interface* operator->() const { return pointer; }
};

bool MakeLink(Released<IShellLinkW>& link, Released<IPersistFile>& file) {
    return SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                        IID_IShellLinkW,
                                        reinterpret_cast<void**>(&link.pointer))) &&
           SUCCEEDED(
               link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.pointer)));
}

} // namespace

QString DesktopFolder() {
    wchar_t* folder = nullptr;
    QString path;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Desktop, 0, nullptr, &folder)))
        path = QString::fromWCharArray(folder);
    ::CoTaskMemFree(folder);
    return path;
}

bool ShortcutPathFits(const QString& path) {
    const QString native = QDir::toNativeSeparators(path);
    const qsizetype folder = native.lastIndexOf(u'\\');
    return native.size() - folder - 1 <= MaxName && native.size() <= MaxPath &&
           folder + 1 + MaxTemporaryName <= MaxPath;
}

QString ShortcutSuffix() {
    return QStringLiteral(".lnk");
}

std::optional<QString> ShortcutId(const QString& path) {
    // A link or junction is never taken for Fragdeck's own: it could lead to any file.
    const std::wstring name = WindowsPath(path);
    const DWORD attributes =
        name.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
        return std::nullopt;
    const ComScope com;
    Released<IShellLinkW> link;
    Released<IPersistFile> file;
    if (!com.Usable() || !MakeLink(link, file) || FAILED(file->Load(name.c_str(), STGM_READ)))
        return std::nullopt;
    wchar_t description[INFOTIPSIZE] = {};
    if (FAILED(link->GetDescription(description, INFOTIPSIZE)))
        return std::nullopt;
    const QString text = QString::fromWCharArray(description);
    const qsizetype at = text.lastIndexOf(IdMarker);
    if (at < 0)
        return std::nullopt;
    return text.sliced(at + IdMarker.size());
}

Result<> WriteShortcut(const QString& path, const Shortcut& shortcut) {
    const QString native = QDir::toNativeSeparators(path);
    const QString folder = native.first(qMax<qsizetype>(native.lastIndexOf(u'\\'), 0));
    const DWORD attributes = ::GetFileAttributesW(WindowsPath(folder).c_str());
    if (folder.isEmpty() || attributes == INVALID_FILE_ATTRIBUTES ||
        !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Failure{Reason::DesktopFolderMissing, folder};

    // The shell starts the shortcut from a folder of its choosing: never a relative program.
    if (!QDir::isAbsolutePath(shortcut.command.program))
        return NotFoundReason(shortcut.command.program);
    const QString program = QDir::toNativeSeparators(shortcut.command.program);
    // The shell puts a blank between the program and its arguments itself.
    QString arguments = shortcut.command.argumentText;
    if (arguments.startsWith(u' '))
        arguments.remove(0, 1);
    const QString description = shortcut.comment + IdMarker + shortcut.id;
    const QString workingFolder = program.first(qMax<qsizetype>(program.lastIndexOf(u'\\'), 0));
    const std::wstring texts[] = {WindowsPath(program), arguments.toStdWString(),
                                  description.toStdWString(), WindowsPath(workingFolder)};
    for (const QString& text : {program, arguments, description})
        if (text.contains(QChar(u'\0')) || text.size() >= INFOTIPSIZE)
            return Failure{Reason::CommandTooLong, {}};

    const ComScope com;
    Released<IShellLinkW> link;
    Released<IPersistFile> file;
    if (!com.Usable() || !MakeLink(link, file))
        return Failure{Reason::NoShellLinks, {}};
    // The program's own icon, as the shell shows it anyway.
    const bool set = SUCCEEDED(link->SetPath(texts[0].c_str())) &&
                     SUCCEEDED(link->SetArguments(texts[1].c_str())) &&
                     SUCCEEDED(link->SetDescription(texts[2].c_str())) &&
                     SUCCEEDED(link->SetWorkingDirectory(texts[3].c_str())) &&
                     SUCCEEDED(link->SetShowCmd(SW_SHOWNORMAL)) &&
                     SUCCEEDED(link->SetIconLocation(texts[0].c_str(), 0));
    if (!set)
        return Failure{Reason::CommandNotInShortcut, {}};

    // Saved aside, then moved into place: a kill or a full disk leaves the old shortcut whole,
    // and a link at path is replaced, not followed.
    const std::wstring target = WindowsPath(native);
    const std::wstring temporary =
        WindowsPath(folder + u'\\' + TemporaryName(QRandomGenerator::global()->generate()));
    const bool saved = SUCCEEDED(file->Save(temporary.c_str(), TRUE)) &&
                       ::MoveFileExW(temporary.c_str(), target.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!saved) {
        ::DeleteFileW(temporary.c_str());
        return Failure{Reason::ShortcutNotWritten, native};
    }
    return Result<>::Done();
}

} // namespace platform
