#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <sys/xattr.h>

// Writes bytes to root/relative, creating the folders on the way.
inline void WriteFixtureFile(const QString& root, const QString& relative,
                             const QByteArray& bytes = {}) {
    const QString path = root + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

inline QByteArray ReadFixtureFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives a file Windows' hidden attribute, as Wine keeps it. False where the file system keeps no
// extended attributes.
inline bool MarkHidden(const QString& path) {
    return setxattr(QFile::encodeName(path).constData(), "user.DOSATTRIB", "0x2", 3, 0) == 0;
}
