/*
 * Picks the Wine that runs programs in a prefix. The prefix is canonicalized, checked for Proton
 * by its layout and by the launchers' records, and then given the Wine a launcher recorded for it
 * or, when no launcher recorded one, wine on PATH.
 */
#include "platform/linux/PrefixWine.h"

#include "platform/ProcessStart.h"
#include "platform/linux/LauncherPrefixes.h"
#include "platform/linux/WineRegistry.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

// The same folder whichever way it is written.
QString SameFolder(const QString& folder) {
    const QString real = QFileInfo(folder).canonicalFilePath();
    // canonicalFilePath is empty for a folder that does not exist, so such a folder is still
    // compared by its cleaned spelling.
    return real.isEmpty() ? QDir::cleanPath(folder) : real;
}

// Proton keeps a prefix in "pfx" of its own folder, beside its "version" file: Steam's under
// steamapps/compatdata, umu-run's (Heroic, Faugus) anywhere.
bool IsProtonPrefix(const QString& prefix) {
    const QString clean = QDir::cleanPath(prefix);
    if (clean.contains(QStringLiteral("/steamapps/compatdata/")))
        return true;
    const QString protonFolder =
        QFileInfo(clean).fileName() == u"pfx" ? QFileInfo(clean).path() : clean;
    return QFileInfo(protonFolder + QStringLiteral("/version")).isFile() &&
           QFileInfo(protonFolder + QStringLiteral("/pfx")).exists();
}

} // namespace

PrefixWine WineForPrefix(const QString& prefix) {
    const QString folder = SameFolder(prefix.isEmpty() ? DefaultWinePrefix() : prefix);
    bool proton = IsProtonPrefix(folder);
    QString recorded;
    for (const LauncherPrefix& known : LauncherPrefixes()) {
        if (SameFolder(known.path) != folder)
            continue;
        // The first matching record decides, and its proton flag can only add to what the layout
        // already showed.
        proton = proton || known.proton;
        recorded = known.wine;
        break;
    }
    if (proton)
        return {{}, {Reason::ProtonPrefix, {}}, false};
    // A recorded Wine is never replaced by wine on PATH, and the result's plain flag stays false
    // whenever a launcher recorded the prefix.
    if (!recorded.isEmpty()) {
        if (QFileInfo(recorded).isExecutable() && QFileInfo(recorded).isFile())
            return {recorded, {}, false};
        return {{}, {Reason::PrefixWineMissing, recorded}, false};
    }
    const QString wine = WineProgram();
    if (wine.isEmpty())
        return {{}, {Reason::WineMissing, {}}, true};
    return {wine, {}, true};
}

} // namespace platform
