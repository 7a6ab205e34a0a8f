#include "platform/FileNames.h"
#include "platform/Shortcut.h"
#include "platform/VisibleText.h"

#include <QRegularExpression>

namespace platform {

namespace {

constexpr qsizetype MaxNameBytes = 255;

// Every character a name cannot hold, and leading dots, as '_'; nothing left when the name was
// empty or only dots.
QString ReplaceUnsafe(QString name) {
    static const QString forbidden = QStringLiteral("/\\<>:\"|?*");
    qsizetype dots = 0;
    while (dots < name.size() && name[dots] == u'.')
        name[dots++] = u'_';
    if (dots == name.size())
        return {};
    for (QChar& ch : name) {
        if (ch.category() == QChar::Other_Control || forbidden.contains(ch) || ReordersText(ch))
            ch = u'_';
    }
    // Windows takes these names, with any extension and blanks before it, for devices: "CON.lnk"
    // would be the console, not a file.
    static const QRegularExpression device(
        QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9\u00b9\u00b2\u00b3]|LPT[0-9\u00b9\u00b2\u00b3])"
                       "[ ]*(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    if (device.match(name).hasMatch())
        name.prepend(u'_');
    return name;
}

} // namespace

QString SafeFileName(const QString& name, const QString& fallback) {
    if (const QString safe = ReplaceUnsafe(name); !safe.isEmpty())
        return safe;
    if (const QString safe = ReplaceUnsafe(fallback); !safe.isEmpty())
        return safe;
    // A folder named only with dots ("...") is a folder all the same: its dots become '_'.
    return QString(fallback.size(), u'_');
}

QString FitFileName(const QString& base, const QString& tag, const QString& suffix) {
    const qsizetype room = MaxNameBytes - EncodeFileName(tag + suffix).size();
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < base.size()) {
        // A surrogate pair is one character, never cut in two.
        const qsizetype length = base[end].isHighSurrogate() && end + 1 < base.size() ? 2 : 1;
        const qsizetype size = EncodeFileName(QStringView(base).sliced(end, length)).size();
        if (bytes + size > room)
            break;
        bytes += size;
        end += length;
    }
    return base.first(end) + tag + suffix;
}

} // namespace platform
