#include "platform/linux/InstallerDesktopEntry.h"

#include "platform/Log.h"
#include "platform/ReadFile.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

namespace {

// Far above any real desktop entry.
constexpr qint64 MaxEntrySize = 64 * 1024;

// A desktop entry's string value with its escapes (\s, \n, \t, \r, \\) undone.
QString Unescape(QStringView value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar escaped = value[++i];
        out += escaped == u's'   ? QChar(u' ')
               : escaped == u'n' ? QChar(u'\n')
               : escaped == u't' ? QChar(u'\t')
               : escaped == u'r' ? QChar(u'\r')
                                 : escaped;
    }
    return out;
}

} // namespace

QString InstallerDesktopEntryFolder() {
    const QString entry = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                          QStringLiteral("/applications/OldUnreal-UT2004.desktop");
    const std::optional<QByteArray> text = ReadRegularFile(entry, MaxEntrySize);
    if (!text)
        return {};
    qCDebug(PlatformLog) << "the community installer's desktop entry" << entry;
    bool inMainGroup = false;
    for (const QByteArray& bytes : text->split('\n')) {
        const QString line = QString::fromUtf8(bytes).trimmed();
        if (line.startsWith(u'['))
            inMainGroup = line == u"[Desktop Entry]";
        if (!inMainGroup || !line.startsWith(u"Exec="))
            continue;
        // Exec quotes as a shell's double quotes do; "%%" is a literal "%".
        const QStringList command =
            QProcess::splitCommand(Unescape(QStringView(line).sliced(5))
                                       .replace(QStringLiteral("%%"), QStringLiteral("%")));
        for (const QString& argument : command) {
            const QFileInfo program(argument);
            if (program.isAbsolute() &&
                QFileInfo(program.path()).fileName().compare(u"System", Qt::CaseInsensitive) == 0)
                return QFileInfo(program.path()).path();
        }
        return {};
    }
    return {};
}

} // namespace platform
