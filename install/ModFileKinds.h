#pragma once

#include <QString>
#include <QStringList>

// The names of the files Fragdeck installs mods from: UMOD installers and archives.
inline const QStringList& ModFilePatterns() {
    static const QStringList patterns{QStringLiteral("*.ut4mod"),  QStringLiteral("*.ut2mod"),
                                      QStringLiteral("*.umod"),    QStringLiteral("*.zip"),
                                      QStringLiteral("*.7z"),      QStringLiteral("*.rar"),
                                      QStringLiteral("*.tar.gz"),  QStringLiteral("*.tgz"),
                                      QStringLiteral("*.tar.bz2"), QStringLiteral("*.tar.xz")};
    return patterns;
}

// Whether file's name is one of ModFilePatterns, whatever its letter case.
inline bool IsModFileName(const QString& file) {
    for (const QString& pattern : ModFilePatterns())
        if (file.endsWith(QStringView(pattern).sliced(1), Qt::CaseInsensitive))
            return true;
    return false;
}
