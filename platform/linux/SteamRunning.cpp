#include "platform/SteamRunning.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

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
        // The name the program was started by, as the system shortens it (15 bytes).
        QFile name(folder + QStringLiteral("/comm"));
        if (name.open(QIODevice::ReadOnly) && name.read(64).trimmed() == "steam")
            return true;
    }
    return false;
}

} // namespace platform
