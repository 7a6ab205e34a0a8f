#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

QChar PathSeparator() {
    return QDir::separator();
}

namespace {

// Appends the Windows-style relative path with native separators.
void AppendRelative(QString& path, QStringView relative) {
    const qsizetype start = path.size();
    path += relative;
    for (qsizetype i = start; i < path.size(); ++i) {
        if (path[i] == u'\\')
            path[i] = PathSeparator();
    }
}

} // namespace

QString GamePath(const QString& folder, QStringView relative) {
    // Only the relative part is Windows-style; the folder is already native.
    QString path = folder;
    AppendRelative(path, relative);
    return path;
}

QString GamePath(const QString& folder, const QString& subfolder, QStringView relative) {
    QString path;
    path.reserve(folder.size() + subfolder.size() + 1 + relative.size());
    path += folder;
    path += subfolder;
    path += PathSeparator();
    AppendRelative(path, relative);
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
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

} // namespace platform
