#include "install/EntryPath.h"

#include "install/InstallLimits.h"

#include <QStringList>

namespace {

// Windows opens these names as devices whatever follows a dot and whatever the case: "nul.tar.gz"
// and "Com1 .txt" are devices there.
bool IsDeviceName(QStringView part) {
    const qsizetype dot = part.indexOf(u'.');
    QStringView base = dot < 0 ? part : part.first(dot);
    while (base.endsWith(u' '))
        base.chop(1);
    static const QStringList devices = {QStringLiteral("CON"),    QStringLiteral("PRN"),
                                        QStringLiteral("AUX"),    QStringLiteral("NUL"),
                                        QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    for (const QString& device : devices) {
        if (base.compare(device, Qt::CaseInsensitive) == 0)
            return true;
    }
    // COM1 to COM9 and LPT1 to LPT9, the superscript digits included.
    static const QString digits = QStringLiteral("123456789\u00b9\u00b2\u00b3");
    return base.size() == 4 &&
           (base.first(3).compare(u"COM", Qt::CaseInsensitive) == 0 ||
            base.first(3).compare(u"LPT", Qt::CaseInsensitive) == 0) &&
           digits.contains(base[3]);
}

bool HoldsInvalidCharacter(QStringView name) {
    static const QString forbidden = QStringLiteral("<>:\"|?*");
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || forbidden.contains(c))
            return true;
        // Half of a surrogate pair names no character: bytes that were never text.
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return true;
    }
    return false;
}

bool IsAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

Result<QString> NormaliseEntryName(QStringView raw) {
    const QString detail = raw.toString();
    if (raw.toUtf8().size() > MaxEntryNameBytes)
        return Failure{Reason::EntryNameTooLong, detail};
    QString name = detail;
    name.replace(u'\\', u'/');
    // "/x", "//server/share" and "C:x" all name something outside the folder.
    if (name.startsWith(u'/') || (name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == u':'))
        return Failure{Reason::EntryNameAbsolute, detail};
    if (HoldsInvalidCharacter(name))
        return Failure{Reason::EntryNameInvalid, detail};

    QStringList parts;
    for (const QStringView part : QStringView(name).split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        if (part == u"..") {
            if (parts.isEmpty())
                return Failure{Reason::EntryNameLeaves, detail};
            parts.removeLast();
            continue;
        }
        if (IsDeviceName(part))
            return Failure{Reason::EntryNameDevice, detail};
        // Windows drops such an ending: "x.u." would be written as "x.u", and "..." as nothing.
        if (part.endsWith(u'.') || part.endsWith(u' '))
            return Failure{Reason::EntryNameInvalid, detail};
        parts.append(part.toString());
    }
    if (parts.isEmpty())
        return Failure{Reason::EntryNameEmpty, detail};
    return parts.join(u'/');
}
