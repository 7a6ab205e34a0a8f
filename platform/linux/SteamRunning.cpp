#include "platform/SteamRunning.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether /proc/PID/stat names a live process "steam". Its line is "PID (NAME) STATE ...", NAME
// as the system shortens it (15 bytes) and free to hold blanks and parentheses. A process that
// has exited but is not yet reaped (Z) or is being reaped (X) runs no more: Steam wrote its
// shortcuts back before it ended.
bool IsLiveSteam(const QString& statFile) {
    QFile file(statFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = file.read(512);
    const qsizetype open = line.indexOf('(');
    const qsizetype close = line.lastIndexOf(')');
    if (open < 0 || close < open || close + 2 >= line.size())
        return false;
    const char state = line[close + 2];
    return line.sliced(open + 1, close - open - 1) == "steam" && state != 'Z' && state != 'X';
}

} // namespace

namespace platform {

bool SteamRunning() {
    const uid_t user = ::geteuid();
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& process : processes) {
        bool number = false;
        process.toUInt(&number);
        if (!number)
            continue;
        const QString folder = QStringLiteral("/proc/") + process;
        struct stat info {};
        if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || info.st_uid != user)
            continue;
        if (IsLiveSteam(folder + QStringLiteral("/stat")))
            return true;
    }
    return false;
}

} // namespace platform
