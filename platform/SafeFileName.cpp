#include "platform/FileNames.h"
#include "platform/Shortcut.h"
#include "platform/VisibleText.h"

#include <QList>
#include <QRegularExpression>
#include <algorithm>

namespace platform {

namespace {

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

std::optional<QString> FitFileName(const QString& folder, const QString& base, const QString& tag,
                                   const QString& suffix) {
    // Where base may be cut: after each character, a surrogate pair being one.
    QList<qsizetype> ends;
    for (qsizetype end = 0; end < base.size();) {
        end += base[end].isHighSurrogate() && end + 1 < base.size() ? 2 : 1;
        ends.append(end);
    }
    const auto name = [&](qsizetype end) { return base.first(end) + tag + suffix; };
    const auto fits = [&](qsizetype end) {
        return ShortcutPathFits(folder + QLatin1Char('/') + name(end));
    };
    // The longer the start of base, the longer the path: the longest start that fits is found by
    // halving.
    const qsizetype shortest = ends.isEmpty() ? 0 : ends.first();
    if (!fits(shortest))
        return std::nullopt;
    const auto longest = std::partition_point(ends.cbegin(), ends.cend(), fits);
    return name(longest == ends.cbegin() ? shortest : *(longest - 1));
}

} // namespace platform
