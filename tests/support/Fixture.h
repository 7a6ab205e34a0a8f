#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#ifdef Q_OS_WIN
#include <windows.h>
// windows.h names ReplaceFileW so: Fragdeck's own ReplaceFile would be renamed too.
#undef ReplaceFile
#else
#include <sys/xattr.h>
#endif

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

// Gives a file Windows' hidden attribute, on Linux as Wine keeps it. False where the file system
// keeps no extended attributes.
inline bool MarkHidden(const QString& path) {
#ifdef Q_OS_WIN
    return SetFileAttributesW(
        reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
        FILE_ATTRIBUTE_HIDDEN);
#else
    return setxattr(QFile::encodeName(path).constData(), "user.DOSATTRIB", "0x2", 3, 0) == 0;
#endif
}
