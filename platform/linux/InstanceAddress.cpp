#include "platform/InstanceAddress.h"

#include "platform/FileNames.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

QString InstanceAddress() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(QStringLiteral("fragdeck"));
    // The temporary folder is everyone's: the socket goes into a folder of the user's own, which
    // another user could have made first.
    const QString folder =
        QDir(QDir::tempPath()).filePath(QStringLiteral("fragdeck-") + QString::number(::getuid()));
    const QByteArray name = EncodeFileName(folder);
    ::mkdir(name.constData(), S_IRWXU);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid() || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return {};
    return QDir(folder).filePath(QStringLiteral("instance"));
}

void LetRunningInstanceComeForward() {}

} // namespace platform
