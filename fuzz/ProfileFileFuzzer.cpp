// libFuzzer target for the profile reader and writer. An input is a section name, a key, a value
// and the profile file's bytes, the first three each ended by a NUL. Checked on each: no crash or
// hang; a read never gives more than 254 characters; a write refuses exactly the text it cannot
// store and then leaves the file as it was; otherwise it changes only the key's line (or adds the
// key's and the section's lines), keeps the byte-order mark, and the value reads back.

#include "core/ProfileFile.h"

#include <QByteArrayView>
#include <QFile>
#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const QByteArray Utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");
const QByteArray Utf16LeBom = QByteArrayLiteral("\xFF\xFE");

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "profile file fuzzer: %s\n", what);
        std::abort();
    }
}

QByteArray Bom(const QByteArray& file) {
    if (file.startsWith(Utf8Bom))
        return Utf8Bom;
    if (file.startsWith(Utf16LeBom))
        return Utf16LeBom;
    return {};
}

// The file as ASCII-compatible text without its byte-order mark, for comparing lines: UTF-16
// becomes UTF-8.
QByteArray Text(const QByteArray& file) {
    if (file.startsWith(Utf8Bom))
        return file.sliced(Utf8Bom.size());
    if (!file.startsWith(Utf16LeBom))
        return file;
    QStringDecoder decoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::ConvertInitialBom);
    return QString(decoder(QByteArrayView(file).sliced(Utf16LeBom.size()))).toUtf8();
}

// A UTF-16 file that does not come back unchanged from its text (an odd byte, a lone
// surrogate): the writer leaves it alone.
bool DamagedUtf16(const QByteArray& file) {
    if (!file.startsWith(Utf16LeBom))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder.decode(Text(file));
    return QStringEncoder(QStringEncoder::Utf16LE).encode(text) != file.sliced(Utf16LeBom.size());
}

// Lines without their breaks; CRLF, LF and a lone CR each end one.
QList<QByteArray> Lines(const QByteArray& text) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r')
            continue;
        lines << text.sliced(start, i - start);
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.sliced(start);
    return lines;
}

bool HasLineBreak(const QString& text) {
    return text.contains(u'\n') || text.contains(u'\r');
}

QString TrimBlanks(QString text) {
    while (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\t'))
        text.remove(0, 1);
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
    return text;
}

// Text the writer refuses: it would add lines, or read back as another section or key.
bool Refused(const QString& section, const QString& key, const QString& value) {
    const QString keyName = TrimBlanks(key);
    return HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) ||
           section.contains(u']') || keyName.contains(u'=') || keyName.startsWith(u';') ||
           keyName.startsWith(u'[');
}

// The value as a read gives it back: blanks around it dropped, one pair of enclosing quotes
// dropped, cut to 254 characters.
QString AsRead(const QString& value) {
    QString text = TrimBlanks(value);
    if (text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') &&
        text.back() == text.front())
        text = text.sliced(1, text.size() - 2);
    if (text.size() > 254)
        text.truncate(text.at(253).isHighSurrogate() ? 253 : 254);
    return text;
}

bool IsAscii(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Splits the input at its first three NULs; missing parts are empty.
QByteArrayView Take(QByteArrayView& input) {
    const qsizetype end = input.indexOf('\0');
    if (end < 0) {
        const QByteArrayView part = input;
        input = {};
        return part;
    }
    const QByteArrayView part = input.first(end);
    input = input.sliced(end + 1);
    return part;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("fuzz.ini"));

    QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString section = QString::fromUtf8(Take(input));
    const QString key = QString::fromUtf8(Take(input));
    const QString value = QString::fromUtf8(Take(input));
    const QByteArray old = input.toByteArray();
    QFile::remove(path);
    if (!old.isEmpty()) {
        QFile file(path);
        Check(file.open(QIODevice::WriteOnly) && file.write(old) == old.size(),
              "cannot write the input file");
    }

    const QString otherKey = key + QStringLiteral("~other");
    const std::optional<QString> otherBefore = ReadProfileValue(section, otherKey, path);
    Check(ReadProfileValue(section, key, path).value_or(QString()).size() <= 254, "read over 254");

    const bool written = WriteProfileValue(section, key, value, path).Succeeded();
    const QByteArray now = ReadFile(path);
    if (Refused(section, key, value) || DamagedUtf16(old)) {
        Check(!written, "a write that must be refused succeeded");
        Check(now == old, "a refused write changed the file");
        return 0;
    }
    Check(written, "a write failed");
    Check(Bom(now) == Bom(old), "the byte-order mark changed");
    Check(ReadProfileValue(section, otherKey, path) == otherBefore, "another key's value changed");

    // Every line but the key's (or the added section's and key's) is unchanged.
    const QList<QByteArray> before = Lines(Text(old));
    const QList<QByteArray> after = Lines(Text(now));
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const qsizetype removed = before.size() - prefix - suffix;
    const qsizetype added = after.size() - prefix - suffix;
    Check(removed <= 1 && added <= 2, "lines other than the key's changed");
    if (removed == 1) {
        Check(added == 1, "the key's line was not replaced in place");
        const QByteArray& oldLine = before[prefix];
        const QByteArray& newLine = after[prefix];
        const qsizetype equals = oldLine.indexOf('=');
        Check(equals >= 0 && newLine.startsWith(oldLine.first(equals + 1)),
              "the key's spelling changed");
    }

    // Text the file's encoding cannot hold comes back otherwise; a file without a byte-order mark
    // has its encoding guessed from its bytes.
    if (!Bom(old).isEmpty() || (IsAscii(section) && IsAscii(key) && IsAscii(value))) {
        Check(ReadProfileValue(section, key, path) == AsRead(value),
              "the value does not read back");
    }
    return 0;
}
