/*
 * Finds the characters that reorder text and writes them by their code; for one-line text, each
 * control character and line break too.
 */
#include "platform/VisibleText.h"

namespace platform {

bool ReordersText(QChar ch) {
    const char16_t c = ch.unicode();
    return c == u'\u061C' || c == u'\u200E' || c == u'\u200F' ||
           (c >= u'\u202A' && c <= u'\u202E') || (c >= u'\u2066' && c <= u'\u206F');
}

namespace {

QString CodeOf(QChar ch) {
    // Four hex digits at least, in upper case: U+202E gives "<U+202E>" and a tab gives "<U+0009>".
    return QStringLiteral("<U+") +
           QString::number(ch.unicode(), 16).toUpper().rightJustified(4, u'0') + u'>';
}

} // namespace

QString VisibleText(const QString& text) {
    QString shown;
    // Reserves only the input's length; each coded character adds seven more units.
    shown.reserve(text.size());
    for (const QChar ch : text)
        shown += ReordersText(ch) ? CodeOf(ch) : QString(ch);
    return shown;
}

QString VisibleLine(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar ch : text) {
        // Line and paragraph separators break a line as a line feed does.
        const bool breaks = ch.category() == QChar::Other_Control ||
                            ch.category() == QChar::Separator_Line ||
                            ch.category() == QChar::Separator_Paragraph;
        shown += ReordersText(ch) || breaks ? CodeOf(ch) : QString(ch);
    }
    return shown;
}

} // namespace platform
