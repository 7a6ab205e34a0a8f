/*
 * Converts file names between raw bytes and QString without loss. Valid UTF-8 decodes as usual,
 * and each byte outside a valid sequence becomes one lone surrogate from U+DC80 to U+DCFF, which
 * EncodeFileName turns back into that byte. EscapedFileName reuses EncodeFileName to print
 * unshowable characters as their bytes.
 */
#include "platform/FileNames.h"

#include "platform/VisibleText.h"

#include <QStringDecoder>

namespace platform {

namespace {

constexpr char16_t FirstRawByte = 0xDC80; // stands for byte 0x80
constexpr char16_t LastRawByte = 0xDCFF;  // stands for byte 0xFF

bool IsRawByte(QChar c) {
    return c.unicode() >= FirstRawByte && c.unicode() <= LastRawByte;
}

// The length of the valid UTF-8 sequence at the start of bytes, or 0 when there is none.
qsizetype Utf8SequenceLength(QByteArrayView bytes) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const auto continuation = [&](qsizetype i) {
        return i < bytes.size() && (byte(i) & 0xC0) == 0x80;
    };
    // bytes must not be empty, since byte(0) is read unchecked; every later byte(i) comes only
    // after continuation(i) has checked the bound.
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(1) || !continuation(2))
            return 0;
        // Overlong forms and UTF-16 surrogates are not UTF-8.
        if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) >= 0xA0))
            return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3))
            return 0;
        // F0 below 90 is overlong; F4 from 90 up passes U+10FFFF.
        if ((lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}

} // namespace

QString DecodeFileName(QByteArrayView bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString name = utf8.decode(bytes);
    if (!utf8.hasError())
        return name;

    // A byte that starts no valid sequence is at least 0x80, so it lands in the surrogate range:
    // 0xE9 gives 0xDC80 - 0x80 + 0xE9 = 0xDCE9. Encoded surrogates such as ED B2 80 are refused
    // byte by byte, so no decoded character collides with a raw byte.
    name.clear();
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype length = Utf8SequenceLength(bytes.sliced(i));
        if (length == 0) {
            name += QChar(char16_t(FirstRawByte - 0x80 + static_cast<unsigned char>(bytes[i])));
            ++i;
        } else {
            name += QString::fromUtf8(bytes.sliced(i, length));
            i += length;
        }
    }
    return name;
}

QByteArray EncodeFileName(QStringView name) {
    if (!HoldsRawBytes(name))
        return name.toUtf8();
    QByteArray bytes;
    qsizetype start = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!IsRawByte(name[i]))
            continue;
        bytes += name.sliced(start, i - start).toUtf8();
        // This reverses the decoding map: 0xDCE9 - 0xDC80 + 0x80 = 0xE9.
        bytes += char(name[i].unicode() - FirstRawByte + 0x80);
        start = i + 1;
    }
    bytes += name.sliced(start).toUtf8();
    return bytes;
}

QString EscapedFileName(QStringView name) {
    QString escaped;
    escaped.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        // A valid surrogate pair is copied whole so that its halves are never escaped apart.
        const bool pair =
            c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate();
        if (pair) {
            escaped += name.sliced(i, 2);
            ++i;
        } else if (c == u'\\') {
            escaped += QStringLiteral("\\\\");
        } else if (IsRawByte(c) || c.category() == QChar::Other_Control || ReordersText(c)) {
            // A raw 0xDCE9 gives \xe9, U+0007 gives \x07, and a three-byte character gives three
            // escapes.
            for (const char byte : EncodeFileName(name.sliced(i, 1)))
                escaped += QStringLiteral("\\x%1").arg(static_cast<unsigned char>(byte), 2, 16,
                                                       QChar(u'0'));
        } else {
            escaped += c;
        }
    }
    return escaped;
}

bool HoldsRawBytes(QStringView name) {
    for (const QChar c : name) {
        if (IsRawByte(c))
            return true;
    }
    return false;
}

} // namespace platform
