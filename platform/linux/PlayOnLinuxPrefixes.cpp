/*
 * Lists each folder under ~/.PlayOnLinux/wineprefix as a prefix and sets its Wine from the VERSION
 * and ARCH lines of that folder's playonlinux.cfg, reading each file through a size limit.
 */
#include "platform/Log.h"
#include "platform/ReadFile.h"
#include "platform/linux/LauncherPrefixes.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

// Far above any real playonlinux.cfg.
constexpr qint64 MaxConfigSize = 64 * 1024;

// The value of a "KEY=value" line of a prefix's playonlinux.cfg; empty when it has none.
QString ConfigValue(const QByteArray& config, QByteArrayView key) {
    for (const QByteArray& line : config.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        // The key must be followed directly by "=", so "VERSION" does not match "VERSIONS=x" or
        // "VERSION =x"; the first matching line wins.
        if (trimmed.startsWith(key) && trimmed.sliced(key.size()).startsWith('='))
            return QString::fromUtf8(trimmed.sliced(key.size() + 1));
    }
    return {};
}

} // namespace

std::vector<LauncherPrefix> PlayOnLinuxPrefixes() {
    const QString root = QDir::homePath() + QStringLiteral("/.PlayOnLinux");
    const QString folder = root + QStringLiteral("/wineprefix");
    // Without this folder PlayOnLinux is taken as absent and gives no prefixes.
    if (!QFileInfo(folder).isDir())
        return {};
    qCDebug(PlatformLog) << "PlayOnLinux prefixes in" << folder;
    std::vector<LauncherPrefix> prefixes;
    for (const QString& name :
         QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // Every subfolder is listed, whether or not it holds system.reg and drive_c; a missing or
        // oversized cfg leaves the Wine empty.
        LauncherPrefix prefix{folder + u'/' + name, {}, false, {}};
        const QByteArray config =
            ReadRegularFile(prefix.path + QStringLiteral("/playonlinux.cfg"), MaxConfigSize)
                .value_or(QByteArray());
        // Without a version the prefix runs with the system's Wine.
        const QString version = ConfigValue(config, "VERSION");
        const QString arch = ConfigValue(config, "ARCH");
        // A version or arch holding "/" is ignored so the built path stays under
        // ~/.PlayOnLinux/wine. VERSION=4.0 with no ARCH gives
        // ~/.PlayOnLinux/wine/linux-x86/4.0/bin/wine.
        if (!version.isEmpty() && !version.contains(u'/') && !arch.contains(u'/'))
            prefix.wine = root + QStringLiteral("/wine/linux-") +
                          (arch.isEmpty() ? QStringLiteral("x86") : arch) + u'/' + version +
                          QStringLiteral("/bin/wine");
        qCDebug(PlatformLog) << "PlayOnLinux prefix" << prefix.path << "Wine" << version;
        prefixes.push_back(prefix);
    }
    return prefixes;
}

} // namespace platform
