#include "platform/ProcessStart.h"

#include "platform/FileNames.h"
#include "platform/ReadFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform {

namespace {

// Starts argv[0] in folder as a grandchild, so that it is nobody's child to wait for. 0 when it
// started, otherwise the error number of what failed.
int SpawnDetached(const std::vector<QByteArray>& argv, const QByteArray& folder,
                  const QByteArray& winePrefix) {
    // Everything the children use is made before fork: after it, only system calls are safe.
    std::vector<char*> pointers;
    for (const QByteArray& argument : argv)
        pointers.push_back(const_cast<char*>(argument.constData()));
    pointers.push_back(nullptr);
    const QByteArray prefixVariable = "WINEPREFIX=" + winePrefix;
    std::vector<char*> environment;
    for (char** variable = environ; *variable; ++variable) {
        if (winePrefix.isEmpty() || std::strncmp(*variable, "WINEPREFIX=", 11) != 0)
            environment.push_back(*variable);
    }
    if (!winePrefix.isEmpty())
        environment.push_back(const_cast<char*>(prefixVariable.constData()));
    environment.push_back(nullptr);
    const char* program = pointers[0];
    const char* where = folder.constData();

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return errno;
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        return error;
    }
    if (child == 0) {
        ::setsid();
        const pid_t grandchild = ::fork();
        int error = 0;
        if (grandchild == 0) {
            if (::chdir(where) == 0)
                ::execve(program, pointers.data(), environment.data());
            error = errno;
        } else if (grandchild < 0) {
            error = errno;
        }
        if (error != 0) {
            [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
            ::_exit(127);
        }
        ::_exit(0);
    }
    ::close(report[1]);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    // The pipe closes without a word when the program started (close-on-exec).
    int error = 0;
    ssize_t got;
    do {
        got = ::read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    return got == ssize_t(sizeof error) ? error : 0;
}

} // namespace

QString NotFoundReason(const QString& program) {
    if (program.contains(u'/') || program.isEmpty())
        return QStringLiteral("the file does not exist");
    return QStringLiteral("it is not installed (no \"%1\" on PATH)").arg(program);
}

QString RelativePrefixReason(const QString& prefix) {
    return QStringLiteral("its Wine prefix \"%1\" is not an absolute path").arg(prefix);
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
    const QString wine = QStringLiteral("wine ") + command.program + command.argumentText;
    return command.winePrefix.isEmpty()
               ? wine
               : QStringLiteral("WINEPREFIX=") + command.winePrefix + QLatin1Char(' ') + wine;
}

Result StartProgram(const CommandLine& command) {
    // Never from the working folder, whatever stands there: a program looked for on PATH and not
    // found comes as its bare name.
    if (!QDir::isAbsolutePath(command.program))
        return Result::Failed(NotFoundReason(command.program));
    const QString& path = command.program;
    const QByteArray file = EncodeFileName(path);
    struct stat info {};
    if (file.contains('\0') || ::stat(file.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return Result::Failed(QStringLiteral("the file does not exist"));

    std::vector<QByteArray> argv;
    QByteArray winePrefix;
    if (IsWindowsExecutable(path)) {
        // Wine refuses a relative prefix; it would be relative to the game's folder anyway.
        if (!command.winePrefix.isEmpty() && !QDir::isAbsolutePath(command.winePrefix))
            return Result::Failed(RelativePrefixReason(command.winePrefix));
        winePrefix = EncodeFileName(command.winePrefix);
        const QString wine = WineProgram();
        if (wine.isEmpty())
            return Result::Failed(QStringLiteral("Wine is not installed (no \"wine\" on PATH)"));
        // Wine hands a Windows program its arguments as UTF-8 text: other bytes would name
        // another mod, or none.
        if (std::any_of(command.arguments.begin(), command.arguments.end(),
                        [](const QString& argument) { return HoldsRawBytes(argument); }))
            return Result::Failed(
                QStringLiteral("a name in its command line is not UTF-8 (as names unpacked from "
                               "some Windows archives are), which Wine cannot pass on; rename "
                               "the folder"));
        argv.push_back(EncodeFileName(wine));
    } else if (::access(file.constData(), X_OK) != 0) {
        return Result::Failed(QStringLiteral("the file is not executable"));
    }
    argv.push_back(file);
    for (const QString& argument : command.arguments) {
        if (argument.contains(u'\0'))
            return Result::Failed(QStringLiteral("an argument holds a NUL character"));
        argv.push_back(EncodeFileName(argument));
    }
    const int error = SpawnDetached(argv, file.first(file.lastIndexOf('/') + 1), winePrefix);
    return error == 0 ? Result::Done()
                      : Result::Failed(QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace platform
