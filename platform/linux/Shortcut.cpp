#include "platform/Shortcut.h"

#include "platform/FileNames.h"
#include "platform/ProcessStart.h"
#include "platform/ReadFile.h"
#include "platform/ReplaceFile.h"
#include "platform/linux/DesktopEntryValue.h"
#include "platform/linux/PrefixWine.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <climits>
#include <sys/stat.h>

namespace platform {

namespace {

// The key that marks Fragdeck's own shortcuts, holding what each is for.
const QString IdKey = QStringLiteral("X-Fragdeck-Id");
// Far above any shortcut Fragdeck writes.
constexpr qint64 MaxShortcutSize = 64 * 1024;
// What Linux's file systems take for a name, and its calls for a path (with its ending NUL).
constexpr qsizetype MaxNameBytes = 255;
constexpr qsizetype MaxPathBytes = PATH_MAX - 1;
// The longest name of the copy ReplaceFile writes beside a file first: ".fragdeck-", a number of
// up to 7 digits, ".tmp".
constexpr qsizetype MaxTemporaryNameBytes = 21;

// One Exec argument, double-quoted with the characters that are special inside quotes escaped.
QString QuoteArgument(const QString& argument) {
    QString out = QStringLiteral("\"");
    for (const QChar ch : argument) {
        if (ch == u'"' || ch == u'`' || ch == u'$' || ch == u'\\')
            out += u'\\';
        out += ch;
    }
    return out + u'"';
}

// The escapes cover tab, newline and carriage return; other ASCII control characters are not
// allowed in Exec, and changing them would start something else.
bool HasUnwritableControl(const QStringList& command) {
    return std::any_of(command.begin(), command.end(), [](const QString& argument) {
        return std::any_of(argument.begin(), argument.end(), [](QChar ch) {
            return (ch < u' ' && ch != u'\t' && ch != u'\n' && ch != u'\r') || ch == u'\x7f';
        });
    });
}

} // namespace

QString DesktopFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString ShortcutSuffix() {
    return QStringLiteral(".desktop");
}

bool ShortcutPathFits(const QString& path) {
    const QByteArray bytes = EncodeFileName(path);
    const qsizetype folder = bytes.lastIndexOf('/') + 1;
    return bytes.size() - folder <= MaxNameBytes && bytes.size() <= MaxPathBytes &&
           folder + MaxTemporaryNameBytes <= MaxPathBytes;
}

std::optional<QString> ShortcutId(const QString& path) {
    // A link is never taken for Fragdeck's own: it could lead to any file.
    struct stat info {};
    const QByteArray name = EncodeFileName(path);
    if (name.contains('\0') || ::lstat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    const std::optional<QByteArray> bytes = ReadRegularFile(path, MaxShortcutSize);
    if (!bytes)
        return std::nullopt;
    const QString marker = u'\n' + IdKey + u'=';
    const QString text = QString::fromUtf8(*bytes);
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return std::nullopt;
    const qsizetype start = at + marker.size();
    const qsizetype end = text.indexOf(u'\n', start);
    return UnescapeDesktopEntryValue(
        QStringView(text).sliced(start, (end < 0 ? text.size() : end) - start));
}

Result<> WriteShortcut(const QString& path, const Shortcut& shortcut) {
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    if (!QFileInfo(folder).isDir())
        return Failure{Reason::DesktopFolderMissing, folder};
    if (!QFileInfo(folder).isWritable())
        return Failure{Reason::DesktopFolderReadOnly, folder};

    // A desktop starts the shortcut from a folder of its choosing: never a relative program.
    if (!QDir::isAbsolutePath(shortcut.command.program))
        return NotFoundReason(shortcut.command.program);
    QStringList command{shortcut.command.program};
    command += shortcut.command.arguments;
    if (IsWindowsExecutable(shortcut.command.program)) {
        if (!shortcut.command.winePrefix.isEmpty() &&
            !QDir::isAbsolutePath(shortcut.command.winePrefix))
            return RelativePrefixReason(shortcut.command.winePrefix);
        // A plain prefix's shortcut names "wine" even before Wine is installed.
        const PrefixWine wine = WineForPrefix(shortcut.command.winePrefix);
        if (wine.program.isEmpty() && !wine.plain)
            return wine.failure;
        command.prepend(wine.program.isEmpty() ? QStringLiteral("wine") : wine.program);
        // The desktop starts it without Fragdeck's environment: the prefix goes with it.
        if (!shortcut.command.winePrefix.isEmpty())
            command = QStringList{QStringLiteral("env"),
                                  QStringLiteral("WINEPREFIX=") + shortcut.command.winePrefix} +
                      command;
    } else if (command.front().contains(u'%')) {
        // Desktops look the program up before expanding "%%": one whose path holds "%" is started
        // through env, which they find.
        if (command.front().contains(u'='))
            return Failure{Reason::PercentAndEquals, {}};
        command.prepend(QStringLiteral("env"));
    }
    if (HasUnwritableControl(command))
        return Failure{Reason::ControlCharacter, {}};
    if (std::any_of(command.begin(), command.end(),
                    [](const QString& argument) { return HoldsRawBytes(argument); }))
        return Failure{Reason::NameNotUtf8ForShortcut, {}};
    QStringList quoted;
    for (const QString& argument : command)
        quoted += QuoteArgument(argument);
    // "%" starts a field code in Exec; "%%" is a literal one.
    const QString exec = quoted.join(u' ').replace(u'%', QStringLiteral("%%"));

    // 1.4: the newest version Debian 12's desktop-file-validate knows; nothing here needs more.
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.4\n");
    text += QStringLiteral("Name=") + EscapeDesktopEntryValue(shortcut.name) + u'\n';
    // A comment that repeats the name says nothing; desktop-file-validate warns about it.
    if (!shortcut.comment.isEmpty() && shortcut.comment != shortcut.name)
        text += QStringLiteral("Comment=") + EscapeDesktopEntryValue(shortcut.comment) + u'\n';
    text += QStringLiteral("Exec=") + EscapeDesktopEntryValue(exec) + u'\n';
    // Programs expect to start in their own folder (the game's System).
    text += QStringLiteral("Path=") +
            EscapeDesktopEntryValue(QFileInfo(shortcut.command.program).absolutePath()) + u'\n';
    if (!shortcut.icon.isEmpty())
        text += QStringLiteral("Icon=") + EscapeDesktopEntryValue(shortcut.icon) + u'\n';
    text += QStringLiteral("Terminal=false\n");
    text += IdKey + u'=' + EscapeDesktopEntryValue(shortcut.id) + u'\n';

    if (!ReplaceFile(path, text.toUtf8(), FileMode::Executable).Succeeded())
        return Failure{Reason::ShortcutNotWritten, QDir::toNativeSeparators(path)};
    return Result<>::Done();
}

} // namespace platform
