#pragma once

#include <QString>
#include <QStringView>

namespace platform {

// A string value of the desktop entry format. The first character, if a blank, is written as \s
// because readers drop blanks after '='.
QString EscapeDesktopEntryValue(const QString& value);

// A desktop entry's string value with its escapes (\s, \n, \t, \r, \\) undone.
QString UnescapeDesktopEntryValue(QStringView value);

} // namespace platform
