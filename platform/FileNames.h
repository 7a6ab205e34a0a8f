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

} // namespace platform
