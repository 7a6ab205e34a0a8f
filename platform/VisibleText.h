#pragma once

#include <QChar>
#include <QString>

namespace platform {

// Whether ch is one of the invisible characters that reorder the text around them: the
// bidirectional controls (a title "Invoice" U+202E "txt.exe" reads as "Invoiceexe.txt") and the
// deprecated format controls that mirror or reshape it.
bool ReordersText(QChar ch);

// text as it is shown to the player: each character that ReordersText shown by its code, as
// "<U+202E>", so that a mod's title, description or command line reads as it is written. Every
// text that comes from a mod goes through it before it is shown.
QString VisibleText(const QString& text);

// text shown on one line, as a mod's folder name or title in a list or a heading: as VisibleText
// shows it, and each control character (a line break, a tab, an escape) by its code too, as
// "<U+000A>", so that nothing is drawn over the next line.
QString VisibleLine(const QString& text);

} // namespace platform
