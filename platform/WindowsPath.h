#pragma once

#include <QDir>
#include <QString>
#include <string>

namespace platform {

// path as the wide text the Windows API takes, with its separators. Empty when it holds a NUL,
// which would end the name early: the API would then look up a shorter path.
inline std::wstring WindowsPath(const QString& path) {
    if (path.contains(QChar(u'\0')))
        return {};
    return QDir::toNativeSeparators(path).toStdWString();
}

} // namespace platform
