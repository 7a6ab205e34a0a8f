/*
 * Scans a launcher's YAML text line by line, taking each unindented name as the current section,
 * and returns the first matching key's value with one pair of matching quotes removed.
 */
#include "platform/linux/YamlValues.h"

#include <QList>

namespace platform {

QString YamlValue(const QByteArray& text, QStringView section, QStringView key) {
    QString currentSection;
    for (const QByteArray& bytes : text.split('\n')) {
        const QString line = QString::fromUtf8(bytes);
        const QString trimmed = line.trimmed();
        const qsizetype colon = trimmed.indexOf(u':');
        // A colon at index 0 leaves no name, so lines like ": x" are skipped, as are comments.
        if (trimmed.startsWith(u'#') || colon <= 0)
            continue;
        const bool indented = line.front().isSpace();
        const QString name = trimmed.first(colon);
        if (!indented)
            currentSection = name;
        const bool inSection =
            section.isEmpty() ? !indented : indented && currentSection == section;
        if (!inSection || name != key)
            continue;
        QString value = trimmed.sliced(colon + 1).trimmed();
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
            value.back() == value.front())
            value = value.sliced(1, value.size() - 2);
        return value;
    }
    return {};
}

} // namespace platform
