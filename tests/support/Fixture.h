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

// A stand-in game folder: System/UT2004.exe holding program, and the game's configuration in
// language. A mod or two is the caller's to add.
inline void WriteStandInGame(const QString& game, const QByteArray& language = "int",
                             const QByteArray& program = "MZ") {
    WriteFixtureFile(game, QStringLiteral("System/UT2004.exe"), program);
    WriteFixtureFile(game, QStringLiteral("System/UT2004.ini"),
                     "[Engine.Engine]\r\nLanguage=" + language +
                         "\r\n\r\n[FirstRun]\r\nFirstRun=3369\r\n");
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
