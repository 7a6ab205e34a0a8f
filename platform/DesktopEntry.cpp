#include "DesktopEntry.h"

#include "ProcessStart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>

namespace platform {

namespace {

bool IsEmptyOrDots(const QString& name) {
    return std::all_of(name.begin(), name.end(), [](QChar ch) { return ch == u'.'; });
}

QString ReplaceUnsafe(QString name) {
    static const QString forbidden = QStringLiteral("/\\<>:\"|?*");
    for (QChar& ch : name) {
        if (ch.category() == QChar::Other_Control || forbidden.contains(ch))
            ch = u'_';
    }
    return name;
}

// A string value of the desktop entry format. The first character, if a blank, is written as \s
// because readers drop blanks after '='.
QString EscapeValue(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar ch = value[i];
        if (ch == u'\\')
            out += QStringLiteral("\\\\");
        else if (ch == u'\n')
            out += QStringLiteral("\\n");
        else if (ch == u'\t')
            out += QStringLiteral("\\t");
        else if (ch == u'\r')
            out += QStringLiteral("\\r");
        else if (ch == u' ' && i == 0)
            out += QStringLiteral("\\s");
        else
            out += ch;
    }
    return out;
}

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

QString SafeFileName(const QString& name, const QString& fallback) {
    QString safe = ReplaceUnsafe(name);
    if (IsEmptyOrDots(safe))
        safe = ReplaceUnsafe(fallback);
    return IsEmptyOrDots(safe) ? QString() : safe;
}

QString WriteDesktopEntry(const QString& path, const DesktopEntry& entry) {
    const QFileInfo info(path);
    const QString folder = QDir::toNativeSeparators(info.absolutePath());
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("the desktop folder \"%1\" does not exist").arg(folder);
    if (!QFileInfo(folder).isWritable())
        return QStringLiteral("the desktop folder \"%1\" cannot be written").arg(folder);

    QStringList command{entry.program};
    command += entry.arguments;
    if (IsWindowsExecutable(entry.program)) {
        const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
        command.prepend(wine.isEmpty() ? QStringLiteral("wine") : wine);
    }
    if (HasUnwritableControl(command))
        return QStringLiteral("the command holds a control character, which a shortcut cannot "
                              "carry");
    QStringList quoted;
    for (const QString& argument : command)
        quoted += QuoteArgument(argument);
    // "%" starts a field code in Exec; "%%" is a literal one.
    const QString exec = quoted.join(u' ').replace(u'%', QStringLiteral("%%"));

    // 1.4: the newest version Debian 12's desktop-file-validate knows; nothing here needs more.
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.4\n");
    text += QStringLiteral("Name=") + EscapeValue(entry.name) + u'\n';
    // A comment that repeats the name says nothing; desktop-file-validate warns about it.
    if (!entry.comment.isEmpty() && entry.comment != entry.name)
        text += QStringLiteral("Comment=") + EscapeValue(entry.comment) + u'\n';
    text += QStringLiteral("Exec=") + EscapeValue(exec) + u'\n';
    if (!entry.icon.isEmpty())
        text += QStringLiteral("Icon=") + EscapeValue(entry.icon) + u'\n';
    text += QStringLiteral("Terminal=false\n");

    // Deleted rather than overwritten: a link at path is replaced, not the file it points to.
    if ((info.exists() || info.isSymLink()) && !QFile::remove(path))
        return QStringLiteral("the old shortcut \"%1\" cannot be removed")
            .arg(QDir::toNativeSeparators(path));
    // Unbuffered: a buffered QSaveFile writes only while committing, and Qt 6.4 commits even when
    // that write fails (disk full), leaving a cut shortcut.
    const QByteArray bytes = text.toUtf8();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("the shortcut \"%1\" cannot be written (%2)")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                         QFile::ExeOther))
        return QStringLiteral("the shortcut \"%1\" cannot be made executable")
            .arg(QDir::toNativeSeparators(path));
    return {};
}

} // namespace platform
