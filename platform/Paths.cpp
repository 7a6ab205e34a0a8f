#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

QChar PathSeparator() {
    return u'/';
}

QString GamePath(const QString& folder, QStringView relative) {
    QString path = folder;
    path += relative;
    // Only the relative part is Windows-style; the folder is already native.
    for (qsizetype i = folder.size(); i < path.size(); ++i) {
        if (path[i] == u'\\')
            path[i] = PathSeparator();
    }
    return path;
}

QString ExpandHome(const QString& folder) {
    if (folder == u"~")
        return QDir::homePath();
    if (!folder.startsWith(u"~/"))
        return folder;
    QString home = QDir::homePath();
    if (home.endsWith(u'/')) // a home of "/" must not give "//..."
        home.chop(1);
    return home + folder.mid(1);
}

QString ExecutableFolder() {
    return QCoreApplication::applicationDirPath();
}

} // namespace platform
