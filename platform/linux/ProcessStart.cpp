#include "platform/ProcessStart.h"

#include "platform/FileNames.h"
#include "platform/ReadFile.h"
#include "platform/linux/PrefixWine.h"
#include "platform/linux/StopSignals.h"

#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform {

namespace {

// How long a started program is watched for a failure at once, and how often the watcher looks.
constexpr int WatchMilliseconds = 5000;
constexpr int WatchPollMilliseconds = 100;

// A program started as a grandchild: 0 and the intermediate child's pid when it started (with,
// when it is watched, the pipe that brings its wait status if it ends within the watch), otherwise
// the error number of what failed.
struct Spawned {
    int error = 0;
    pid_t watcher = -1;
    int watchPipe = -1;
};

void CloseEach(std::initializer_list<int> descriptors) {
    for (const int fd : descriptors)
        if (fd >= 0)
            ::close(fd);
}

// argv and the environment as execve takes them, made before fork: after it, only system calls
// are safe. WINEPREFIX is set to winePrefix, or removed when removePrefix.
class ExecArguments {
  public:
    ExecArguments(const std::vector<QByteArray>& argv, const QByteArray& winePrefix,
                  bool removePrefix)
        : prefixVariable_("WINEPREFIX=" + winePrefix) {
        for (const QByteArray& argument : argv)
            argv_.push_back(const_cast<char*>(argument.constData()));
        argv_.push_back(nullptr);
        const bool replacePrefix = removePrefix || !winePrefix.isEmpty();
        for (char** variable = environ; *variable; ++variable) {
            if (!replacePrefix || std::strncmp(*variable, "WINEPREFIX=", 11) != 0)
                environment_.push_back(*variable);
        }
        if (!removePrefix && !winePrefix.isEmpty())
            environment_.push_back(const_cast<char*>(prefixVariable_.constData()));
        environment_.push_back(nullptr);
    }
    ExecArguments(const ExecArguments&) = delete;
    ExecArguments& operator=(const ExecArguments&) = delete;

    const char* Program() const { return argv_.front(); }
    char* const* Argv() const { return argv_.data(); }
    char* const* Environment() const { return environment_.data(); }

  private:
    QByteArray prefixVariable_;
    std::vector<char*> argv_;
    std::vector<char*> environment_;
};

// The error number the pipe brings from a child that failed to start its program; 0 when the
// pipe closed without a word, as it does when the program starts (close-on-exec).
int ReadStartError(int pipe) {
    int error = 0;
    ssize_t got;
    do {
        got = ::read(pipe, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(pipe);
    return got == ssize_t(sizeof error) ? error : 0;
}

// A program started as a child of Fragdeck's, to be waited for: 0 and its pid when it started,
// otherwise the error number of what failed.
struct ChildProcess {
    int error = 0;
    pid_t pid = -1;
};

// Starts argv[0] in folder as a child, in Fragdeck's own process group, so that whatever stops
// Fragdeck's group (a terminal's Ctrl+C, Steam) stops the program too.
ChildProcess SpawnChild(const std::vector<QByteArray>& argv, const QByteArray& folder,
                        const QByteArray& winePrefix, bool removePrefix) {
    const ExecArguments exec(argv, winePrefix, removePrefix);
    const char* where = folder.constData();
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return {errno};
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        CloseEach({report[0], report[1]});
        return {error};
    }
    if (child == 0) {
        if (::chdir(where) == 0)
            ::execve(exec.Program(), exec.Argv(), exec.Environment());
        const int error = errno;
        [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    const int error = ReadStartError(report[0]);
    if (error != 0) {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        return {error};
    }
    return {0, child};
}

// Starts argv[0] in folder as a grandchild, so that it is nobody's child to wait for, with
// WINEPREFIX set to winePrefix, or removed when removePrefix. When watched, the intermediate child
// stays for a few seconds to tell through a pipe whether the program ended in that time.
Spawned SpawnDetached(const std::vector<QByteArray>& argv, const QByteArray& folder,
                      const QByteArray& winePrefix, bool removePrefix, bool watched) {
    const ExecArguments exec(argv, winePrefix, removePrefix);
    const char* where = folder.constData();

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return {errno};
    int watch[2] = {-1, -1};
    if (watched && ::pipe2(watch, O_CLOEXEC) != 0) {
        const int error = errno;
        CloseEach({report[0], report[1]});
        return {error};
    }
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        CloseEach({report[0], report[1], watch[0], watch[1]});
        return {error};
    }
    if (child == 0) {
        ::setsid();
        const pid_t grandchild = ::fork();
        int error = 0;
        if (grandchild == 0) {
            if (::chdir(where) == 0)
                ::execve(exec.Program(), exec.Argv(), exec.Environment());
            error = errno;
        } else if (grandchild < 0) {
            error = errno;
        }
        if (error != 0) {
            [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
            ::_exit(127);
        }
        // The report pipe now closes when the program starts (close-on-exec).
        ::close(report[1]);
        for (int waited = 0; watch[1] >= 0 && waited < WatchMilliseconds;
             waited += WatchPollMilliseconds) {
            int status = 0;
            const pid_t ended = ::waitpid(grandchild, &status, WNOHANG);
            if (ended == grandchild) {
                [[maybe_unused]] const ssize_t written = ::write(watch[1], &status, sizeof status);
                break;
            }
            if (ended < 0 && errno != EINTR)
                break;
            ::poll(nullptr, 0, WatchPollMilliseconds);
        }
        ::_exit(0);
    }
    CloseEach({report[1], watch[1]});
    const int error = ReadStartError(report[0]);
    if (error == 0 && watched)
        return {0, child, watch[0]};
    // Not watched, or nothing to watch: the intermediate child is gone or going at once.
    CloseEach({watch[0]});
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return {error};
}

// Why a program that ended had failed, from its wait status; nothing when it ended well.
std::optional<Failure> FailureOf(int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        return Failure{Reason::ExitedAtOnce, QString::number(WEXITSTATUS(status))};
    if (WIFSIGNALED(status))
        return Failure{Reason::KilledAtOnce, QString::number(WTERMSIG(status))};
    return std::nullopt;
}

// Reads the watcher's pipe when it speaks or closes, tells a failure, and reaps the watcher.
// Destroyed with its context before then, it stops the watcher.
class ExitWatch : public QObject {
  public:
    ExitWatch(pid_t watcher, int pipe, const StartWatch& watch)
        : QObject(watch.context), watcher_(watcher), pipe_(pipe),
          notifier_(pipe, QSocketNotifier::Read, this), tell_(watch.tellFailure) {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] { Report(); });
    }
    ExitWatch(const ExitWatch&) = delete;
    ExitWatch& operator=(const ExitWatch&) = delete;
    ~ExitWatch() override {
        notifier_.setEnabled(false);
        ::close(pipe_);
        if (!reported_)
            ::kill(watcher_, SIGKILL);
        while (::waitpid(watcher_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }

  private:
    void Report() {
        notifier_.setEnabled(false);
        reported_ = true;
        int status = 0;
        ssize_t got;
        do {
            got = ::read(pipe_, &status, sizeof status);
        } while (got < 0 && errno == EINTR);
        const std::optional<Failure> failure =
            got == ssize_t(sizeof status) ? FailureOf(status) : std::nullopt;
        // Telling may wait for the player: the watch is done before.
        const std::function<void(const Failure&)> tell = tell_;
        deleteLater();
        if (failure)
            tell(*failure);
    }

    pid_t watcher_;
    int pipe_;
    QSocketNotifier notifier_;
    std::function<void(const Failure&)> tell_;
    bool reported_ = false;
};

} // namespace

Failure NotFoundReason(const QString& program) {
    if (program.contains(u'/') || program.isEmpty())
        return {Reason::FileMissing, {}};
    return {Reason::NotOnPath, program};
}

Failure RelativePrefixReason(const QString& prefix) {
    return {Reason::RelativeWinePrefix, prefix};
}

bool IsWindowsExecutable(const QString& path) {
    // Only the start is needed; a larger file is read in part. Nothing is read from the working
    // folder.
    if (!QDir::isAbsolutePath(path))
        return false;
    const QByteArray name = EncodeFileName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat info {};
    char start[2] = {};
    const bool isExe = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                       ::read(fd, start, 2) == 2 && start[0] == 'M' && start[1] == 'Z';
    ::close(fd);
    return isExe;
}

QString WineProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("wine"));
}

QString ShownCommandLine(const CommandLine& command) {
    if (!IsWindowsExecutable(command.program))
        return command.program + command.argumentText;
    // A launcher's own Wine by its path; "wine" on PATH by its name.
    const PrefixWine prefixWine = WineForPrefix(command.winePrefix);
    const QString wine = (prefixWine.plain || prefixWine.program.isEmpty() ? QStringLiteral("wine")
                                                                           : prefixWine.program) +
                         u' ' + command.program + command.argumentText;
    return command.winePrefix.isEmpty()
               ? wine
               : QStringLiteral("WINEPREFIX=") + command.winePrefix + QLatin1Char(' ') + wine;
}

namespace {

// What starting a command takes: the program's argv (Wine first for a Windows program), the folder
// it starts in and its WINEPREFIX.
struct Prepared {
    std::vector<QByteArray> argv;
    QByteArray folder;
    QByteArray winePrefix;
    bool removePrefix = false;
};

Result<Prepared> Prepare(const CommandLine& command) {
    // Never from the working folder, whatever stands there: a program looked for on PATH and not
    // found comes as its bare name.
    if (!QDir::isAbsolutePath(command.program))
        return NotFoundReason(command.program);
    const QString& path = command.program;
    const QByteArray file = EncodeFileName(path);
    struct stat info {};
    if (file.contains('\0') || ::stat(file.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return Failure{Reason::FileMissing, {}};

    Prepared prepared;
    const bool windowsProgram = IsWindowsExecutable(path);
    if (windowsProgram) {
        // Wine refuses a relative prefix; it would be relative to the game's folder anyway.
        if (!command.winePrefix.isEmpty() && !QDir::isAbsolutePath(command.winePrefix))
            return RelativePrefixReason(command.winePrefix);
        prepared.winePrefix = EncodeFileName(command.winePrefix);
        const PrefixWine wine = WineForPrefix(command.winePrefix);
        if (wine.program.isEmpty())
            return wine.failure;
        // Wine hands a Windows program its arguments as UTF-8 text: other bytes would name
        // another mod, or none.
        if (std::any_of(command.arguments.begin(), command.arguments.end(),
                        [](const QString& argument) { return HoldsRawBytes(argument); }))
            return Failure{Reason::NameNotUtf8ForWine, {}};
        prepared.argv.push_back(EncodeFileName(wine.program));
    } else if (::access(file.constData(), X_OK) != 0) {
        return Failure{Reason::NotExecutable, {}};
    }
    prepared.argv.push_back(file);
    for (const QString& argument : command.arguments) {
        if (argument.contains(u'\0'))
            return Failure{Reason::ArgumentHoldsNul, {}};
        prepared.argv.push_back(EncodeFileName(argument));
    }
    prepared.folder = file.first(file.lastIndexOf('/') + 1);
    // WINEPREFIX is for the Windows programs Fragdeck runs through Wine: any other program (the
    // community installer's editor script) picks its own prefix.
    prepared.removePrefix = !windowsProgram;
    return prepared;
}

Failure SystemFailure(int error) {
    return Failure{Reason::SystemError, QString::fromLocal8Bit(std::strerror(error))};
}

} // namespace

Result<> StartProgram(const CommandLine& command, const StartWatch& watch) {
    const Result<Prepared> prepared = Prepare(command);
    if (!prepared.Succeeded())
        return prepared.Why();
    const Prepared& start = prepared.Value();
    const bool watched = watch.context && watch.tellFailure;
    const Spawned spawned =
        SpawnDetached(start.argv, start.folder, start.winePrefix, start.removePrefix, watched);
    if (spawned.error != 0)
        return SystemFailure(spawned.error);
    if (watched)
        new ExitWatch(spawned.watcher, spawned.watchPipe, watch); // owned by the watch's context
    return Result<>::Done();
}

Result<int> RunProgram(const CommandLine& command) {
    const Result<Prepared> prepared = Prepare(command);
    if (!prepared.Succeeded())
        return prepared.Why();
    const Prepared& start = prepared.Value();
    StopSignalsPassedOn stopSignals; // from before the start, so that no stop is lost
    const ChildProcess child =
        SpawnChild(start.argv, start.folder, start.winePrefix, start.removePrefix);
    if (child.error != 0)
        return SystemFailure(child.error);
    stopSignals.PassTo(child.pid);
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0) {
        if (errno != EINTR)
            return SystemFailure(errno);
    }
    stopSignals.EndIfStopped();
    // As a shell tells a program killed by a signal.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

} // namespace platform
