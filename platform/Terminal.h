#pragma once

#include <QString>

namespace platform {

// Writes text to the standard output or error of the terminal Fragdeck was started from, or to
// wherever they were sent (a pipe, a file). The Windows program, a window program, first joins the
// console of the program that started it, and writes there as text the console shows whatever its
// code page; anywhere else the text goes as UTF-8.
void WriteOutput(const QString& text);
void WriteError(const QString& text);

} // namespace platform
