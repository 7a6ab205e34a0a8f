/*
 * Finds game folders inside a Wine prefix's drive_c by looking for a folder with a System-like
 * subfolder that holds a known game program. GameFoldersInPrefix searches two levels under the
 * usual install roots, then one level under the rest of drive_c except those roots and the system
 * folders. One Search object keeps a count of folders looked at across all its calls, so the limit
 * of 400 covers the whole prefix.
 */
#include "platform/linux/PrefixSearch.h"

#include "platform/Files.h"
#include "platform/GameExecutable.h"
#include "platform/Log.h"
#include "platform/Paths.h"

#include <QDir>
#include <algorithm>

namespace platform {

namespace {

// More folders than the usual places of any prefix hold; a prefix full of games stops here.
constexpr int MaxFoldersLooked = 400;

// drive_c's own folders that are never a game's.
const QStringList SystemFolders = {QStringLiteral("windows"), QStringLiteral("users"),
                                   QStringLiteral("ProgramData")};

QStringList Subfolders(const QString& folder) {
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

class Search {
  public:
    // Looks at folder's subfolders and, when deep, theirs too.
    void Below(const QString& folder, bool deep, const QStringList& skipped = {}) {
        for (const QString& name : Subfolders(folder)) {
            if (looked_ >= MaxFoldersLooked)
                return;
            if (skipped.contains(name, Qt::CaseInsensitive))
                continue;
            const QString candidate = folder + u'/' + name;
            // A folder found to hold the game is not searched further; when deep is off only the
            // direct subfolders are looked at.
            if (Look(candidate) || !deep)
                continue;
            for (const QString& inner : Subfolders(candidate)) {
                if (looked_ >= MaxFoldersLooked)
                    return;
                Look(candidate + u'/' + inner);
            }
        }
    }

    QStringList found;

  private:
    // Whether folder holds the game; it is kept when it does.
    bool Look(const QString& folder) {
        ++looked_;
        const QStringList names = Subfolders(folder);
        // Any subfolder starting with System, such as SystemARM64, lets the program names be
        // checked; without one the folder is rejected without looking for files.
        const bool hasSystem = std::any_of(names.begin(), names.end(), [](const QString& name) {
            return name.startsWith(u"System", Qt::CaseInsensitive);
        });
        if (!hasSystem)
            return false;
        const QString game = folder + PathSeparator();
        for (const GameExecutableName& program : GameExecutableNames()) {
            // Kept at the first program name found as a normal file, so a folder is added once per
            // look.
            if (FileExists(GamePath(game, program.path), FileFilter::NormalOnly)) {
                found << game;
                return true;
            }
        }
        return false;
    }

    int looked_ = 0;
};

} // namespace

QStringList GameFoldersInPrefix(const QString& prefix) {
    const QString drive = prefix + QStringLiteral("/drive_c");
    const QStringList roots = {QStringLiteral("Program Files (x86)"),
                               QStringLiteral("Program Files"), QStringLiteral("Games"),
                               QStringLiteral("GOG Games")};
    qCDebug(PlatformLog) << "looking for the game under" << drive;
    Search search;
    for (const QString& root : roots)
        search.Below(drive + u'/' + root, true);
    // The roots are skipped here because they were searched two levels deep above, so
    // drive_c/Games/UT2004 is not looked at twice.
    search.Below(drive, false, roots + SystemFolders);
    return search.found;
}

} // namespace platform
