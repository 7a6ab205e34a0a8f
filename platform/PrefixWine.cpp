/*
 * Chooses the Wine program for Windows programs in a prefix, or the reason there is none. The
 * prefix (the default one when empty) is reduced to one spelling, checked for Proton's layout and
 * matched against the launchers' recorded prefixes. A Proton prefix is refused, a recorded Wine
 * must be an executable regular file, and otherwise Wine on PATH is used. The last field is true
 * only on that PATH fallback.
 */
#include "platform/PrefixWine.h"

#include "platform/LauncherPrefixes.h"
#include "platform/ProcessStart.h"
#include "platform/WineRegistry.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

// The same folder whichever way it is written.
QString SameFolder(const QString& folder) {
    // canonicalFilePath is empty for a folder that does not exist, so such a folder is still
    // compared by its cleaned text ("/a/./b/" as "/a/b").
    const QString real = QFileInfo(folder).canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(folder) : real;
}

// Proton keeps a prefix in "pfx" of its own folder, beside its "version" file: Steam's under
// steamapps/compatdata, umu-run's (Heroic, Faugus) anywhere.
bool IsProtonPrefix(const QString& prefix) {
    const QString clean = QDir::cleanPath(prefix);
    if (clean.contains(QStringLiteral("/steamapps/compatdata/")))
        return true;
    // Given ".../Game/pfx", the markers are looked for in ".../Game"; given ".../Game", they are
    // looked for there.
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
        proton = proton || known.proton;
        recorded = known.wine;
        break;
    }
    // This is checked before the recorded Wine, so a launcher's Wine never serves a Proton prefix.
    if (proton)
        return {{},
                QStringLiteral("its Wine prefix is Proton's, where only Steam or the launcher that "
                               "made it runs programs"),
                false};
    if (!recorded.isEmpty()) {
        if (QFileInfo(recorded).isExecutable() && QFileInfo(recorded).isFile())
            return {recorded, {}, false};
        return {{},
                QStringLiteral("the Wine that its prefix runs with, \"%1\", is not installed")
                    .arg(recorded),
                false};
    }
    const QString wine = WineProgram();
    if (wine.isEmpty())
        return {{}, QStringLiteral("Wine is not installed (no \"wine\" on PATH)"), true};
    return {wine, {}, true};
}

} // namespace platform
