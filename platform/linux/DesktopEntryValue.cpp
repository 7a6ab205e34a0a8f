/*
 * Converts strings to and from the escaped form of desktop entry values: escaping doubles each
 * backslash and writes newline, tab, carriage return and a leading blank as \n, \t, \r and \s, and
 * unescaping reverses those.
 */
#include "platform/linux/DesktopEntryValue.h"

namespace platform {

QString EscapeDesktopEntryValue(const QString& value) {
    QString out;
    out.reserve(value.size());
    // Only a blank at index 0 is escaped, so " a b" becomes "\sa b" and later blanks stay as they
    // are.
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

QString UnescapeDesktopEntryValue(QStringView value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash that ends the value has nothing to escape and is kept as it is.
        if (value[i] != u'\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i].unicode()) {
        case u's':
            out += u' ';
            break;
        case u'n':
            out += u'\n';
            break;
        case u't':
            out += u'\t';
            break;
        case u'r':
            out += u'\r';
            break;
        // Any other escaped character stands for itself, which is how "\\" turns back into one
        // backslash.
        default:
            out += value[i];
        }
    }
    return out;
}

} // namespace platform
