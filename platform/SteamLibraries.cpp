/*
 * Lists Steam library folders on Linux by reading libraryfolders.vdf under two Steam roots, and
 * tells whether a game folder sits in a steamapps/common folder. QuotedStrings splits one line
 * into its strings, and ParseLibraryFolders keeps the paths among them. SteamLibraries gathers
 * each root and the paths its lists name, each real folder once.
 */
#include "platform/SteamLibraries.h"

#include "platform/ReadFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

// Far above any real library list.
constexpr qint64 MaxVdfSize = 1024 * 1024;

// The quoted strings of a line of Valve's text format, escapes ("\\", "\"") undone.
QStringList QuotedStrings(QStringView line) {
    QStringList strings;
    qsizetype i = 0;
    // Each quote opens a string that runs to the next unescaped quote.
    while ((i = line.indexOf(u'"', i)) >= 0) {
        QString text;
        for (++i; i < line.size() && line[i] != u'"'; ++i) {
            if (line[i] == u'\\' && i + 1 < line.size())
                ++i;
            text += line[i];
        }
        // An unclosed string is dropped, and so is the rest of the line.
        if (i >= line.size())
            break;
        strings << text;
        ++i;
    }
    return strings;
}

bool IsNumber(const QString& text) {
    bool ok = false;
    text.toUInt(&ok);
    return ok;
}

} // namespace

QStringList ParseLibraryFolders(const QByteArray& vdf) {
    QStringList paths;
    for (const QString& line : QString::fromUtf8(vdf).split(u'\n')) {
        const QStringList strings = QuotedStrings(line);
        if (strings.size() != 2)
            continue;
        // Only a line of exactly two strings counts: "path" "/mnt/games" is kept, as is "1"
        // "/mnt/x", but "contentid" "123" is not.
        if (strings[0].compare(u"path", Qt::CaseInsensitive) == 0 ||
            (IsNumber(strings[0]) && strings[1].startsWith(u'/')))
            paths << strings[1];
    }
    return paths;
}

QStringList SteamLibraries() {
    const QString home = QDir::homePath();
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QStringList libraries;
    QStringList seen; // by real path: ~/.steam/steam usually links to the other root
    const auto add = [&](const QString& folder) {
        // A folder that does not exist has no canonical path and is skipped; a list that names its
        // own root adds nothing again.
        const QString real = QFileInfo(folder).canonicalFilePath();
        if (real.isEmpty() || seen.contains(real))
            return;
        seen << real;
        libraries << folder;
    };
    for (const QString& root :
         {dataHome + QStringLiteral("/Steam"), home + QStringLiteral("/.steam/steam")}) {
        add(root);
        for (const QString& list : {root + QStringLiteral("/steamapps/libraryfolders.vdf"),
                                    root + QStringLiteral("/config/libraryfolders.vdf")}) {
            if (const std::optional<QByteArray> vdf = ReadRegularFile(list, MaxVdfSize)) {
                for (const QString& library : ParseLibraryFolders(*vdf))
                    add(library);
            }
        }
    }
    return libraries;
}

bool StartsThroughSteam(const QString& folder) {
    const QString real = QFileInfo(folder).canonicalFilePath();
    // Links are resolved first; a missing folder gives an empty path, whose parent never ends so.
    const QString parent = QFileInfo(real).path();
    return parent.endsWith(QStringLiteral("/steamapps/common"));
}

} // namespace platform
