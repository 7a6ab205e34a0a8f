#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The arguments in text (a command line without its program name), split the way a Windows
// program built with the Microsoft C runtime splits its own: blanks and tabs separate, double
// quotes group, backslashes escape only a double quote, and "" inside quotes is a literal quote.
// A quoted empty text ("") is an empty argument; an unclosed quote runs to the end.
QStringList SplitCommandLine(const QString& text);

} // namespace platform
