#include "platform/ProcessStart.h"

#include "platform/WindowsPath.h"

#include <QDir>
#include <QTimer>
#include <windows.h>

namespace platform {

namespace {

// The program's path as it starts the command line. Programs take everything up to the first
// blank as their own name unless it is quoted, so a path with blanks ("C:\Program Files\...") is.
QString ProgramText(const QString& program) {
    const QString native = QDir::toNativeSeparators(program);
    if (native.contains(u' ') || native.contains(u'\t'))
        return u'"' + native + u'"';
    return native;
}

QString SystemMessage(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD size = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString message = size ? QString::fromWCharArray(text, size).trimmed() : QString();
    ::LocalFree(text);
    if (message.endsWith(u'.'))
        message.chop(1);
    return message.isEmpty() ? QStringLiteral("error %1").arg(error) : message;
}

// How long a started program is watched for a failure at once, and how often.
constexpr int WatchMilliseconds = 5000;
constexpr int WatchPollMilliseconds = 100;

// Looks at the started process every so often during the watch, tells a failure, and lets the
// process go (its handle closed) when the watch ends or its context is destroyed.
class ExitWatch : public QObject {
  public:
    ExitWatch(HANDLE process, const StartWatch& watch)
        : QObject(watch.context), process_(process), tell_(watch.tellFailure) {
        connect(&timer_, &QTimer::timeout, this, [this] { Look(); });
        timer_.start(WatchPollMilliseconds);
    }
    ExitWatch(const ExitWatch&) = delete;
    ExitWatch& operator=(const ExitWatch&) = delete;
    ~ExitWatch() override { ::CloseHandle(process_); }

  private:
    void Look() {
        waited_ += WatchPollMilliseconds;
        DWORD code = 0;
        const bool ended = ::WaitForSingleObject(process_, 0) == WAIT_OBJECT_0;
        if (!ended && waited_ < WatchMilliseconds)
            return;
        timer_.stop();
        const bool failed = ended && ::GetExitCodeProcess(process_, &code) && code != 0;
        // Telling may wait for the player: the watch is done before.
        const std::function<void(const Failure&)> tell = tell_;
        deleteLater();
        if (failed)
            tell({Reason::ExitedAtOnce, QString::number(code)});
    }

    HANDLE process_;
    QTimer timer_;
    int waited_ = 0;
    std::function<void(const Failure&)> tell_;
};

} // namespace

Failure NotFoundReason(const QString& program) {
    if (program.contains(u'\\') || program.contains(u'/') || program.isEmpty())
        return {Reason::FileMissing, {}};
    return {Reason::NotOnPath, program};
}

QString ShownCommandLine(const CommandLine& command) {
    return ProgramText(command.program) + command.argumentText;
}

namespace {

// Creates command's process in the folder that holds its program; the process's handle, or why
// it could not start.
Result<HANDLE> CreateProgramProcess(const CommandLine& command) {
    // Never from the working folder, whatever stands there.
    if (!QDir::isAbsolutePath(command.program))
        return NotFoundReason(command.program);
    const QString path = QDir::toNativeSeparators(command.program);
    const std::wstring program = WindowsPath(path);
    const DWORD attributes =
        program.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(program.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Failure{Reason::FileMissing, {}};
    // The program parses its command line itself, as the game does: it gets the very text the
    // player is shown, not arguments split and quoted again.
    const QString text = ShownCommandLine(command);
    if (text.contains(QChar(u'\0')))
        return Failure{Reason::ArgumentHoldsNul, {}};
    std::wstring commandLine = text.toStdWString();
    const std::wstring folder = program.substr(0, program.find_last_of(L'\\') + 1);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                          CREATE_DEFAULT_ERROR_MODE, nullptr, folder.c_str(), &startup, &process))
        return Failure{Reason::SystemError, SystemMessage(::GetLastError())};
    ::CloseHandle(process.hThread);
    return process.hProcess;
}

} // namespace

Result<> StartProgram(const CommandLine& command, const StartWatch& watch) {
    const Result<HANDLE> process = CreateProgramProcess(command);
    if (!process.Succeeded())
        return process.Why();
    // Never waited for; watched only for a few seconds.
    if (watch.context && watch.tellFailure)
        new ExitWatch(process.Value(), watch); // owned by the watch's context
    else
        ::CloseHandle(process.Value());
    return Result<>::Done();
}

Result<int> RunProgram(const CommandLine& command) {
    const Result<HANDLE> process = CreateProgramProcess(command);
    if (!process.Succeeded())
        return process.Why();
    DWORD code = 0;
    const bool ended = ::WaitForSingleObject(process.Value(), INFINITE) == WAIT_OBJECT_0 &&
                       ::GetExitCodeProcess(process.Value(), &code);
    const DWORD error = ::GetLastError();
    ::CloseHandle(process.Value());
    if (!ended)
        return Failure{Reason::SystemError, SystemMessage(error)};
    return int(code);
}

} // namespace platform
