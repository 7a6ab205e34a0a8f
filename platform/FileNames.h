#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace platform {

// File names are bytes on Linux, and folders unpacked from Windows archives often hold names that
// are not UTF-8. Such bytes are kept in the text as the lone surrogates U+DC80 to U+DCFF, one per
// byte, so that a name read from a folder reaches the system calls again unchanged.

QString DecodeFileName(QByteArrayView bytes);
QByteArray EncodeFileName(QStringView name);

// Whether name holds bytes that are not UTF-8 (kept as above): such a name cannot be written into
// UTF-8 text, nor passed through a program that converts its arguments as UTF-8.
bool HoldsRawBytes(QStringView name);

// name in a form that a terminal shows on one line as it is written, and that the command line
// takes back: a backslash doubled, and each byte of what a terminal would not show as it is (a
// byte that is not UTF-8, a control character, a character that reorders text) as "\xNN", two
// hexadecimal digits; every other character as it is. Names without those are their own form.
QString EscapedFileName(QStringView name);

} // namespace platform
