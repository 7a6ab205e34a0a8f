/*
 * Finds this user's Steam installations and the libraries and game folders they hold. SteamRoots
 * lists fixed candidate roots, each with the command that starts that Steam. AddLibraries takes a
 * root that exists and every library its libraryfolders.vdf files name, deduplicated by canonical
 * path through a seen list the caller passes in. SteamLibraries shares one seen list across all
 * roots, while SteamStarter gives each root a fresh one to find the root that owns a game's
 * library. SteamPrefix derives the prefix from a game folder under steamapps/common.
 */
#include "platform/Steam.h"

#include "platform/Log.h"
#include "platform/ReadFile.h"
#include "platform/linux/SteamLibraries.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <vector>

namespace platform {

namespace {

// Far above any real library list.
constexpr qint64 MaxVdfSize = 1024 * 1024;

// The quoted strings of a line of Valve's text format, escapes ("\\", "\"") undone.
QStringList QuotedStrings(QStringView line) {
    QStringList strings;
    qsizetype i = 0;
    while ((i = line.indexOf(u'"', i)) >= 0) {
        QString text;
        // A backslash skips ahead, so the next character is kept as is, even a quote; a backslash
        // that ends the line is kept itself.
        for (++i; i < line.size() && line[i] != u'"'; ++i) {
            if (line[i] == u'\\' && i + 1 < line.size())
                ++i;
            text += line[i];
        }
        // An unclosed quote ends the scan and its text is dropped: `"a" "b` gives only "a".
        if (i >= line.size())
            break;
        strings << text;
        ++i;
    }
    return strings;
}

// True when the whole text reads as an unsigned number, as the old format's keys "1", "2" do.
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
        // Only key and value lines count: a section name such as "libraryfolders" has one string.
        if (strings.size() != 2)
            continue;
        // A numbered key counts only with a value starting with "/", so numeric pairs that are not
        // paths are left out.
        if (strings[0].compare(u"path", Qt::CaseInsensitive) == 0 ||
            (IsNumber(strings[0]) && strings[1].startsWith(u'/')))
            paths << strings[1];
    }
    return paths;
}

namespace {

// A Steam installation: its root, and how it is started.
struct SteamRoot {
    QString folder;
    QStringList starter; // the program and the arguments that start this Steam
};

std::vector<SteamRoot> SteamRoots() {
    const QString home = QDir::homePath();
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QStringList native{QStringLiteral("steam")};
    return {
        {dataHome + QStringLiteral("/Steam"), native},
        {home + QStringLiteral("/.steam/steam"), native},
        {home + QStringLiteral("/.steam/debian-installation"), native},
        {home + QStringLiteral("/.var/app/com.valvesoftware.Steam/.local/share/Steam"),
         {QStringLiteral("flatpak"), QStringLiteral("run"),
          QStringLiteral("com.valvesoftware.Steam")}},
        {home + QStringLiteral("/snap/steam/common/.local/share/Steam"),
         {QStringLiteral("snap"), QStringLiteral("run"), QStringLiteral("steam")}},
    };
}

// A root's libraries, the root first: as written, each once by real path across all roots.
void AddLibraries(const SteamRoot& root, QStringList& libraries, QStringList& seen) {
    // A folder that does not exist has no canonical path and is skipped, as is one already seen
    // under any name; the path as written is what is kept.
    const auto add = [&](const QString& folder) {
        const QString real = QFileInfo(folder).canonicalFilePath();
        if (real.isEmpty() || seen.contains(real))
            return;
        seen << real;
        libraries << folder;
    };
    // A missing root adds nothing, not even its lists.
    if (!QFileInfo(root.folder).isDir())
        return;
    qCDebug(PlatformLog) << "Steam in" << root.folder;
    add(root.folder);
    // Both places a list can be are read; one that is unreadable or larger than MaxVdfSize is
    // skipped.
    for (const QString& list : {root.folder + QStringLiteral("/steamapps/libraryfolders.vdf"),
                                root.folder + QStringLiteral("/config/libraryfolders.vdf")}) {
        if (const std::optional<QByteArray> vdf = ReadRegularFile(list, MaxVdfSize)) {
            for (const QString& library : ParseLibraryFolders(*vdf))
                add(library);
        }
    }
}

} // namespace

QStringList SteamLibraries() {
    QStringList libraries;
    QStringList seen; // by real path: ~/.steam/steam usually links to the other root
    for (const SteamRoot& root : SteamRoots())
        AddLibraries(root, libraries, seen);
    return libraries;
}

QStringList SteamStarter(const QString& folder) {
    // folder is LIBRARY/steamapps/common/NAME.
    const QString library =
        QFileInfo(QFileInfo(folder).canonicalFilePath() + QStringLiteral("/../../.."))
            .canonicalFilePath();
    // Each root gets a fresh seen list, so a library listed by two roots goes to the one listed
    // first.
    for (const SteamRoot& root : SteamRoots()) {
        QStringList libraries;
        QStringList seen;
        AddLibraries(root, libraries, seen);
        if (seen.contains(library))
            return root.starter;
    }
    // With no root holding the library, the first root's command, plain "steam", is used.
    return SteamRoots().front().starter;
}

QStringList SteamFolders() {
    QStringList folders;
    QStringList seen; // by real path: ~/.steam/steam usually links to another root
    for (const SteamRoot& root : SteamRoots()) {
        const QString real = QFileInfo(root.folder).canonicalFilePath();
        // e.g. ~/.steam/steam leading to ~/.local/share/Steam is dropped after the first is kept.
        if (real.isEmpty() || !QFileInfo(real).isDir() || seen.contains(real))
            continue;
        seen << real;
        folders << root.folder;
    }
    return folders;
}

bool StartsThroughSteam(const QString& folder) {
    // Canonical first, so a link into a library counts by where it leads.
    const QString real = QFileInfo(folder).canonicalFilePath();
    const QString parent = QFileInfo(real).path();
    return parent.endsWith(QStringLiteral("/steamapps/common"));
}

QString SteamPrefix(const QString& folder) {
    if (!StartsThroughSteam(folder))
        return {};
    // folder is STEAMAPPS/common/NAME.
    const QString steamapps =
        QFileInfo(QFileInfo(QFileInfo(folder).canonicalFilePath()).path()).path();
    // e.g. LIBRARY/steamapps/compatdata/ID/pfx; empty when that folder does not exist.
    const QString prefix = steamapps + QStringLiteral("/compatdata/%1/pfx").arg(SteamAppId);
    return QFileInfo(prefix).isDir() ? prefix : QString();
}

} // namespace platform
