#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace platform {

// The value of key in section of a launcher's YAML file (Lutris games, Bottles bottles), as those
// launchers write them: "section:" at the start of a line, then "  key: value" lines indented
// below it; an empty section means the keys at the start of lines. Quotes around the value are
// removed. Empty when the key is not there. Enough for these files, not a YAML reader.
QString YamlValue(const QByteArray& text, QStringView section, QStringView key);

} // namespace platform
