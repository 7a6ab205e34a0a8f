/*
 * Reads the community installer's desktop entry and returns the game folder that the program in
 * its Exec line lives in, or empty when the entry is missing or names no such program.
 */
#include "platform/linux/InstallerDesktopEntry.h"

#include "platform/Log.h"
#include "platform/ReadFile.h"
#include "platform/linux/DesktopEntryValue.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

namespace {

// Far above any real desktop entry.
constexpr qint64 MaxEntrySize = 64 * 1024;

} // namespace

QString InstallerDesktopEntryFolder() {
    const QString entry = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                          QStringLiteral("/applications/OldUnreal-UT2004.desktop");
    const std::optional<QByteArray> text = ReadRegularFile(entry, MaxEntrySize);
    if (!text)
        return {};
    qCDebug(PlatformLog) << "the community installer's desktop entry" << entry;
    // Only keys in the [Desktop Entry] group count; each "[" header switches the group, so an
    // Exec= in an action group is skipped.
    bool inMainGroup = false;
    for (const QByteArray& bytes : text->split('\n')) {
        const QString line = QString::fromUtf8(bytes).trimmed();
        if (line.startsWith(u'['))
            inMainGroup = line == u"[Desktop Entry]";
        if (!inMainGroup || !line.startsWith(u"Exec="))
            continue;
        // Exec quotes as a shell's double quotes do; "%%" is a literal "%".
        const QStringList command =
            QProcess::splitCommand(UnescapeDesktopEntryValue(QStringView(line).sliced(5))
                                       .replace(QStringLiteral("%%"), QStringLiteral("%")));
        // The first absolute argument whose parent folder is named System, in any case, gives the
        // game folder: "/games/UT2004/System/UT2004" gives "/games/UT2004".
        for (const QString& argument : command) {
            const QFileInfo program(argument);
            if (program.isAbsolute() &&
                QFileInfo(program.path()).fileName().compare(u"System", Qt::CaseInsensitive) == 0)
                return QFileInfo(program.path()).path();
        }
        // Only the first Exec= of the main group is used.
        return {};
    }
    return {};
}

} // namespace platform
