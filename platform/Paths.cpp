#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

QChar PathSeparator() {
    return QDir::separator();
}

namespace {

bool EndsWithSeparator(const QString& path) {
    // Windows takes "/" as well as its own separator.
    return path.endsWith(u'/') || path.endsWith(PathSeparator());
}

// The Windows-style relative path with native separators.
QString NativeRelative(QStringView relative) {
    QString path = relative.toString();
    path.replace(u'\\', PathSeparator());
    return path;
}

} // namespace

QString JoinedPath(const QString& folder, const QString& name) {
    if (folder.isEmpty())
        return name;
    if (name.isEmpty())
        return folder;
    qsizetype start = 0;
    while (start < name.size() && (name[start] == u'/' || name[start] == PathSeparator()))
        ++start;
    QString path = folder;
    if (!EndsWithSeparator(path))
        path += PathSeparator();
    path += QStringView(name).sliced(start);
    return path;
}

QString GamePath(const QString& folder, QStringView relative) {
    // Only the relative part is Windows-style; the folder is already native.
    return JoinedPath(folder, NativeRelative(relative));
}

QString GamePath(const QString& folder, const QString& subfolder, QStringView relative) {
    return JoinedPath(JoinedPath(folder, subfolder), NativeRelative(relative));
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
