#include "platform/InstanceAddress.h"

#include "platform/FileNames.h"

#include <QDir>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Whether the folder at name is the user's alone: another user who can write there, or owns it,
// could listen at the address first and be handed the player's files.
bool OwnFolder(const QByteArray& name, bool followLink) {
    struct stat info {};
    const int found =
        followLink ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info);
    return found == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

} // namespace

QString InstanceAddress() {
    // The runtime folder is made for the user alone, but may be shared after su or sudo -E, or in
    // a container: it is checked as the temporary one is.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && OwnFolder(EncodeFileName(runtime), true))
        return QDir(runtime).filePath(QStringLiteral("fragdeck"));
    // The temporary folder is everyone's: the socket goes into a folder of the user's own, which
    // another user could have made first.
    const QString folder =
        QDir(QDir::tempPath()).filePath(QStringLiteral("fragdeck-") + QString::number(::getuid()));
    const QByteArray name = EncodeFileName(folder);
    ::mkdir(name.constData(), S_IRWXU);
    if (!OwnFolder(name, false))
        return {};
    return QDir(folder).filePath(QStringLiteral("instance"));
}

void LetRunningInstanceComeForward() {}

} // namespace platform
