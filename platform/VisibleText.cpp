#include "platform/VisibleText.h"

namespace platform {

bool ReordersText(QChar ch) {
    const char16_t c = ch.unicode();
    return c == u'\u061C' || c == u'\u200E' || c == u'\u200F' ||
           (c >= u'\u202A' && c <= u'\u202E') || (c >= u'\u2066' && c <= u'\u206F');
}

QString VisibleText(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar ch : text) {
        if (ReordersText(ch))
            shown += QStringLiteral("<U+") +
                     QString::number(ch.unicode(), 16).toUpper().rightJustified(4, u'0') + u'>';
        else
            shown += ch;
    }
    return shown;
}

} // namespace platform
