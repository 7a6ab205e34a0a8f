#include "core/ProfileFile.h"

#include "platform/Files.h"
#include "platform/ReadFile.h"
#include "platform/ReplaceFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cstring>
#include <optional>
#include <vector>

// The file is handled as bytes of an ASCII-compatible encoding (UTF-16 files are converted to
// UTF-8 first): names, "=", brackets and line breaks are ASCII in every encoding used, so lines
// are found without decoding, and only the names and the value that matter are decoded.

namespace {

constexpr qsizetype MaxValueLength = 254;
// Far above any real configuration (the game's own is about 200 KB); a larger file, like one that
// is no regular file, reads as missing rather than stalling or exhausting the program.
constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

const QByteArray Utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");
const QByteArray Utf16LeBom = QByteArrayLiteral("\xFF\xFE");

// Windows-1252 from 0x80 to 0x9F; the rest of the code page is Latin-1. The five unassigned bytes
// map to the control characters of the same number, as Windows maps them. An explicit table
// because Qt supports this code page only where it is built with ICU.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::optional<char> ToCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i) {
        if (Cp1252High[i] == c)
            return char(0x80 + i);
    }
    return std::nullopt;
}

// UTF-8 text, a byte-order mark at its start kept as a character: that is where a value or a
// line starts, not the file.
QString DecodeUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

bool RepresentableInCp1252(QStringView text) {
    for (const char32_t c : text.toUcs4()) {
        if (!ToCp1252(c))
            return false;
    }
    return true;
}

// Characters the code page lacks become '?', as Windows writes them.
QByteArray EncodeCp1252(QStringView text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const char32_t c : text.toUcs4())
        bytes.append(ToCp1252(c).value_or('?'));
    return bytes;
}

bool IsAscii(QByteArrayView bytes) {
    // Without an early exit the compiler checks many bytes at a time.
    unsigned char seen = 0;
    for (const char c : bytes)
        seen |= static_cast<unsigned char>(c);
    return seen < 0x80;
}

bool IsAscii(QStringView text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsBreak(char c) {
    return c == '\n' || c == '\r';
}

QByteArrayView TrimBlanks(QByteArrayView bytes) {
    while (!bytes.isEmpty() && IsBlank(bytes.front()))
        bytes = bytes.sliced(1);
    while (!bytes.isEmpty() && IsBlank(bytes.back()))
        bytes.chop(1);
    return bytes;
}

QStringView TrimBlanks(QStringView text) {
    while (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
    return text;
}

qsizetype LineEnd(QByteArrayView text, qsizetype pos) {
    while (pos < text.size() && !IsBreak(text[pos]))
        ++pos;
    return pos;
}

// The start of the line after the one ending at end: CRLF, LF and a lone CR each end a line.
qsizetype NextLine(QByteArrayView text, qsizetype end) {
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
        return end + 2;
    return end < text.size() ? end + 1 : end;
}

// Where c is in text from pos on, or -1.
qsizetype Find(QByteArrayView text, char c, qsizetype pos) {
    if (pos >= text.size())
        return -1;
    const void* found = std::memchr(text.data() + pos, c, size_t(text.size() - pos));
    return found ? static_cast<const char*>(found) - text.data() : -1;
}

// The name of the section that the "[" at bracket opens, when it starts its line: "[ Name ] junk"
// opens "Name". A "[" without "]" on its line opens nothing.
std::optional<QByteArrayView> SectionNameAt(QByteArrayView text, qsizetype bracket) {
    for (qsizetype i = bracket + 1; i < text.size(); ++i) {
        if (text[i] == ']')
            return TrimBlanks(text.sliced(bracket + 1, i - bracket - 1));
        if (IsBreak(text[i]))
            break;
    }
    return std::nullopt;
}

// The same for a line starting at its first non-blank.
std::optional<QByteArrayView> SectionName(QByteArrayView line) {
    if (!line.startsWith('['))
        return std::nullopt;
    return SectionNameAt(line, 0);
}

// A value enclosed in one matching pair of quotes loses them.
QByteArrayView Unquoted(QByteArrayView value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

QString CutToMaxLength(QString text) {
    if (text.size() > MaxValueLength) {
        // Never leave half of a surrogate pair at the end.
        text.truncate(text.at(MaxValueLength - 1).isHighSurrogate() ? MaxValueLength - 1
                                                                    : MaxValueLength);
    }
    return text;
}

// A section or key name as asked for, ready to be compared with the file's names.
struct Name {
    explicit Name(const QString& name)
        : text(TrimBlanks(QStringView(name)).toString()), isAscii(IsAscii(QStringView(text))),
          ascii(isAscii ? text.toLatin1() : QByteArray()), lowerAscii(ascii.toLower()),
          fitsHeader(!text.contains(u']') && !text.contains(u'\n') && !text.contains(u'\r')) {}
    QString text;
    bool isAscii;
    QByteArray ascii;
    QByteArray lowerAscii;
    // A header's name ends at its first "]" or line break: it never holds one.
    bool fitsHeader;
};

// A profile file's bytes with its byte-order mark taken off, as ASCII-compatible text.
class ProfileText {
  public:
    explicit ProfileText(const QByteArray& file) {
        if (file.startsWith(Utf8Bom)) {
            bom_ = Utf8Bom;
            body = file.sliced(Utf8Bom.size());
            encoding_ = Encoding::Utf8;
        } else if (file.startsWith(Utf16LeBom)) {
            bom_ = Utf16LeBom;
            utf16_ = file.sliced(Utf16LeBom.size());
            QStringDecoder decoder(QStringDecoder::Utf16LE,
                                   QStringDecoder::Flag::ConvertInitialBom);
            body = QString(decoder(utf16_)).toUtf8();
            encoding_ = Encoding::Utf8;
        } else {
            body = file;
        }
    }

    QByteArray body;

    // Whether the file's bytes come back unchanged from its text: false only for a damaged
    // UTF-16 file, which a write would alter beyond the value written.
    bool RoundTrips() const { return bom_ != Utf16LeBom || ToUtf16Le(body) == utf16_; }

    QString Decode(QByteArrayView bytes) const {
        if (IsAscii(bytes))
            return QString::fromLatin1(bytes);
        if (BodyEncoding() == Encoding::Utf8)
            return DecodeUtf8(bytes);
        return DecodeCp1252(bytes);
    }

    // New text in the file's encoding. A file of plain ASCII has shown no encoding yet: it gets
    // Windows-1252 where that suffices, and UTF-8 rather than a loss otherwise.
    QByteArray Encode(QStringView text) const {
        if (IsAscii(text))
            return text.toLatin1();
        switch (BodyEncoding()) {
        case Encoding::Utf8:
            return text.toUtf8();
        case Encoding::Ascii:
            if (!RepresentableInCp1252(text))
                return text.toUtf8();
            [[fallthrough]];
        case Encoding::Windows1252:
            break;
        }
        return EncodeCp1252(text);
    }

    bool Matches(QByteArrayView candidate, const Name& name) const {
        if (name.isAscii && IsAscii(candidate))
            return candidate.size() == name.ascii.size() &&
                   candidate.compare(name.ascii, Qt::CaseInsensitive) == 0;
        return Decode(candidate).compare(name.text, Qt::CaseInsensitive) == 0;
    }

    // The first line ending of the file, CRLF when there is none.
    QByteArray LineEnding() const {
        const qsizetype end = LineEnd(body, 0);
        if (end == body.size())
            return QByteArrayLiteral("\r\n");
        return body.sliced(end, NextLine(body, end) - end);
    }

    QByteArray ToFile(const QByteArray& newBody) const {
        return bom_ + (bom_ == Utf16LeBom ? ToUtf16Le(newBody) : newBody);
    }

  private:
    enum class Encoding { Ascii, Utf8, Windows1252 };

    static QByteArray ToUtf16Le(const QByteArray& utf8) {
        return QStringEncoder(QStringEncoder::Utf16LE).encode(DecodeUtf8(utf8));
    }

    // Without a byte-order mark, bytes that are valid UTF-8 and not all ASCII are UTF-8; other
    // bytes are Windows-1252. Only decided when a non-ASCII name or value needs it.
    Encoding BodyEncoding() const {
        if (!encoding_) {
            if (IsAscii(body))
                encoding_ = Encoding::Ascii;
            else
                encoding_ = body.isValidUtf8() ? Encoding::Utf8 : Encoding::Windows1252;
        }
        return *encoding_;
    }

    QByteArray bom_;
    QByteArray utf16_;
    mutable std::optional<Encoding> encoding_;
};

// Where a key is in a profile text, or where it would be added.
struct KeyPlace {
    bool sectionFound = false;
    // Start of the line after the section's last key line, or after its header.
    qsizetype insertAt = 0;
    bool keyFound = false;
    qsizetype equals = 0;     // the key line's "="
    qsizetype valueStart = 0; // the value without the blanks around it
    qsizetype valueEnd = 0;
    qsizetype lineEnd = 0; // the key line's end, before its line break
};

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Whether the "[" at bracket, which starts its line, opens section. Most headers of a large file
// name other sections: for an ASCII name, their first differing ASCII byte tells, without taking
// out the header's name.
bool OpensSection(const ProfileText& profile, qsizetype bracket, const Name& section) {
    const QByteArrayView text = profile.body;
    if (section.isAscii) {
        if (!section.fitsHeader)
            return false;
        qsizetype i = bracket + 1;
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        // Fewer bytes than the name has characters hold no match.
        if (text.size() - i < section.lowerAscii.size())
            return false;
        bool sure = true;
        for (const char wanted : section.lowerAscii) {
            if (AsciiLower(text[i]) != wanted) {
                // A letter outside ASCII may still match when decoded.
                if (static_cast<unsigned char>(text[i]) < 0x80)
                    return false;
                sure = false;
                break;
            }
            ++i;
        }
        if (sure) {
            while (i < text.size() && IsBlank(text[i]))
                ++i;
            return i < text.size() && text[i] == ']';
        }
    }
    const auto name = SectionNameAt(text, bracket);
    return name && profile.Matches(*name, section);
}

// The header of the first section of a name: where its line starts, and where the line after it
// starts.
struct SectionHeader {
    qsizetype lineStart = 0;
    qsizetype next = 0;
};

std::optional<SectionHeader> FindSection(const ProfileText& profile, const Name& section) {
    const QByteArrayView text = profile.body;
    // Only lines starting with "[" can open the section: jump from bracket to bracket. A header
    // that opens another section is left at its name: the brackets later on its line do not
    // start it.
    qsizetype pos = 0;
    for (;;) {
        const qsizetype bracket = Find(text, '[', pos);
        if (bracket < 0)
            return std::nullopt;
        pos = bracket + 1;
        qsizetype lineStart = bracket;
        while (lineStart > 0 && IsBlank(text[lineStart - 1]))
            --lineStart;
        if (lineStart > 0 && !IsBreak(text[lineStart - 1]))
            continue;
        if (OpensSection(profile, bracket, section))
            return SectionHeader{lineStart, NextLine(text, LineEnd(text, bracket))};
    }
}

KeyPlace FindKey(const ProfileText& profile, const Name& section, const Name& key) {
    const QByteArrayView text = profile.body;
    KeyPlace place;
    const std::optional<SectionHeader> header = FindSection(profile, section);
    if (!header)
        return place;

    qsizetype pos = header->next;
    place.sectionFound = true;
    place.insertAt = pos;
    while (pos < text.size()) {
        qsizetype begin = pos;
        while (begin < text.size() && IsBlank(text[begin]))
            ++begin;
        const qsizetype end = LineEnd(text, begin);
        const QByteArrayView line = text.sliced(begin, end - begin);
        const qsizetype next = NextLine(text, end);
        if (SectionName(line))
            break;
        const qsizetype equals = line.startsWith(';') ? -1 : Find(line, '=', 0);
        if (equals >= 0) {
            place.insertAt = next;
            if (profile.Matches(TrimBlanks(line.first(equals)), key)) {
                place.keyFound = true;
                place.equals = begin + equals;
                place.valueStart = place.equals + 1;
                place.valueEnd = end;
                while (place.valueStart < end && IsBlank(text[place.valueStart]))
                    ++place.valueStart;
                while (place.valueEnd > place.valueStart && IsBlank(text[place.valueEnd - 1]))
                    --place.valueEnd;
                place.lineEnd = end;
                return place;
            }
        }
        pos = next;
    }
    return place;
}

QByteArrayView ValueOf(const ProfileText& profile, const KeyPlace& place) {
    return QByteArrayView(profile.body).sliced(place.valueStart, place.valueEnd - place.valueStart);
}

bool HasLineBreak(const QString& text) {
    return text.contains(u'\n') || text.contains(u'\r');
}

// Names and values that would read back as something else or add lines are refused.
bool CanWrite(const QString& section, const QString& key, const QString& value) {
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
        return false;
    const QStringView keyName = TrimBlanks(QStringView(key));
    return !section.contains(u']') && !keyName.contains(u'=') && !keyName.startsWith(u';') &&
           !keyName.startsWith(u'[');
}

// One "key=value" line of a section: the key and the value without the blanks around them.
struct KeyLine {
    QByteArrayView key;
    QByteArrayView value;
};

// Every key line of the section whose body starts at pos, in file order.
std::vector<KeyLine> KeyLines(const ProfileText& profile, qsizetype pos) {
    const QByteArrayView text = profile.body;
    std::vector<KeyLine> lines;
    while (pos < text.size()) {
        qsizetype begin = pos;
        while (begin < text.size() && IsBlank(text[begin]))
            ++begin;
        const qsizetype end = LineEnd(text, begin);
        const QByteArrayView line = text.sliced(begin, end - begin);
        if (SectionName(line))
            break;
        const qsizetype equals = line.startsWith(';') ? -1 : Find(line, '=', 0);
        if (equals >= 0)
            lines.push_back({TrimBlanks(line.first(equals)), TrimBlanks(line.sliced(equals + 1))});
        pos = NextLine(text, end);
    }
    return lines;
}

QString ValueAsStored(const ProfileText& profile, QByteArrayView value) {
    return CutToMaxLength(profile.Decode(Unquoted(value)));
}

} // namespace

QString DecodeCp1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? Cp1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

ProfileContents ProfileContents::Read(const QString& file) {
    ProfileContents contents;
    contents.bytes_ = platform::ReadRegularFile(platform::ResolvePath(file), MaxFileSize);
    return contents;
}

ProfileContents ProfileContents::FromBytes(const QByteArray& bytes) {
    ProfileContents contents;
    contents.bytes_ = bytes;
    return contents;
}

std::optional<QString> ProfileContents::Value(const QString& section, const QString& key) const {
    if (!bytes_)
        return std::nullopt;
    const ProfileText profile(*bytes_);
    const KeyPlace place = FindKey(profile, Name(section), Name(key));
    if (!place.keyFound)
        return std::nullopt;
    return ValueAsStored(profile, ValueOf(profile, place));
}

QStringList ProfileContents::Values(const QString& section, const QString& key) const {
    QStringList values;
    if (!bytes_)
        return values;
    const ProfileText profile(*bytes_);
    const std::optional<SectionHeader> header = FindSection(profile, Name(section));
    if (!header)
        return values;
    const Name keyName(key);
    for (const KeyLine& line : KeyLines(profile, header->next)) {
        if (profile.Matches(line.key, keyName))
            values.append(ValueAsStored(profile, line.value));
    }
    return values;
}

std::vector<ProfileEntry> ProfileContents::Entries(const QString& section) const {
    std::vector<ProfileEntry> entries;
    if (!bytes_)
        return entries;
    const ProfileText profile(*bytes_);
    const std::optional<SectionHeader> header = FindSection(profile, Name(section));
    if (!header)
        return entries;
    for (const KeyLine& line : KeyLines(profile, header->next))
        entries.push_back({profile.Decode(line.key), ValueAsStored(profile, line.value)});
    return entries;
}

QString ValueAsRead(const QString& value) {
    QStringView text = TrimBlanks(QStringView(value));
    if (text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') &&
        text.back() == text.front())
        text = text.sliced(1, text.size() - 2);
    return CutToMaxLength(text.toString());
}

std::optional<QString> ReadProfileValue(const QString& section, const QString& key,
                                        const QString& file) {
    return ProfileContents::Read(file).Value(section, key);
}

namespace {

// The bytes of a profile file (old; nullopt when there is none yet) with key in section set to
// value, as the Windows profile functions would leave it; nullopt when that cannot be written.
std::optional<QByteArray> WithProfileValue(const std::optional<QByteArray>& old,
                                           const QString& section, const QString& key,
                                           const QString& value) {
    if (!CanWrite(section, key, value))
        return std::nullopt;
    const ProfileText profile(old.value_or(QByteArray()));
    if (!profile.RoundTrips())
        return std::nullopt;

    const Name sectionName(section);
    const Name keyName(key);
    const KeyPlace place = FindKey(profile, sectionName, keyName);
    const QByteArray& body = profile.body;
    QByteArray newBody;
    if (place.keyFound) {
        if (profile.Decode(Unquoted(ValueOf(profile, place))) == value)
            return old;
        // Replace the value, keeping the blanks around it unless the new value brings its own
        // (else each write of a value starting with a blank would add one).
        const qsizetype start =
            value.startsWith(u' ') || value.startsWith(u'\t') ? place.equals + 1 : place.valueStart;
        const qsizetype end =
            value.endsWith(u' ') || value.endsWith(u'\t') ? place.lineEnd : place.valueEnd;
        newBody = body.first(start) + profile.Encode(value) + body.sliced(end);
    } else {
        const qsizetype at = place.sectionFound ? place.insertAt : body.size();
        QString eol = QString::fromLatin1(profile.LineEnding());
        // A lone CR before a line that starts with LF would join them into one line break,
        // taking that line away.
        if (eol == u"\r" && at < body.size() && body[at] == '\n')
            eol = QStringLiteral("\r\n");
        QString added = keyName.text + u'=' + value + eol;
        if (!place.sectionFound)
            added.prepend(u'[' + sectionName.text + u']' + eol);
        if (at == body.size() && !body.isEmpty() && !IsBreak(body.back()))
            added.prepend(eol);
        newBody = body.first(at) + profile.Encode(added) + body.sliced(at);
    }
    if (newBody == body && old)
        return old;
    return profile.ToFile(newBody);
}

} // namespace

Result<> WriteProfileValue(const QString& section, const QString& key, const QString& value,
                           const QString& requestedFile) {
    const QString file = platform::ResolvePathForWriting(requestedFile);
    const std::optional<QByteArray> old = platform::ReadRegularFile(file, MaxFileSize);
    // Only a file that is not there is created; anything else unreadable is left alone.
    if (!old && platform::AnythingAt(file))
        return Failure{Reason::FileNotWritten, file};
    const std::optional<QByteArray> bytes = WithProfileValue(old, section, key, value);
    if (!bytes)
        return Failure{Reason::FileNotWritten, file};
    if (old && *bytes == *old)
        return Result<>::Done();
    return platform::ReplaceFile(file, *bytes);
}

Result<> WriteProfileValueInside(const QString& section, const QString& key, const QString& value,
                                 const QString& file, const QString& folder) {
    return platform::ChangeFileInside(file, folder, MaxFileSize,
                                      [&](const std::optional<QByteArray>& old) {
                                          return WithProfileValue(old, section, key, value);
                                      });
}

namespace {

// The lines of the first section of a name that adding or removing one "key=value" line needs.
struct SectionLines {
    SectionHeader header;
    qsizetype end = 0;           // where the next section's header line starts, or the text ends
    qsizetype afterLastKey = 0;  // the line after the section's last key line, or its header
    qsizetype afterLastSame = 0; // the line after the last line of the key; 0 when none
    // The first line holding the key with the value: where it starts and where the next starts.
    std::optional<std::pair<qsizetype, qsizetype>> exact;
};

std::optional<SectionLines> ScanSection(const ProfileText& profile, const Name& section,
                                        const Name& key, QStringView value) {
    const std::optional<SectionHeader> header = FindSection(profile, section);
    if (!header)
        return std::nullopt;
    const QByteArrayView text = profile.body;
    SectionLines lines{*header, text.size(), header->next, 0, std::nullopt};
    qsizetype pos = header->next;
    while (pos < text.size()) {
        qsizetype begin = pos;
        while (begin < text.size() && IsBlank(text[begin]))
            ++begin;
        const qsizetype end = LineEnd(text, begin);
        const QByteArrayView line = text.sliced(begin, end - begin);
        const qsizetype next = NextLine(text, end);
        if (SectionName(line)) {
            lines.end = pos;
            break;
        }
        const qsizetype equals = line.startsWith(';') ? -1 : Find(line, '=', 0);
        if (equals >= 0) {
            lines.afterLastKey = next;
            if (profile.Matches(TrimBlanks(line.first(equals)), key)) {
                lines.afterLastSame = next;
                if (!lines.exact &&
                    profile.Decode(TrimBlanks(line.sliced(equals + 1))) == TrimBlanks(value))
                    lines.exact = std::pair(pos, next);
            }
        }
        pos = next;
    }
    return lines;
}

// The line break that ends the line before at, which must start a line.
qsizetype BreakBefore(QByteArrayView text, qsizetype at) {
    return at >= 2 && text[at - 2] == '\r' && text[at - 1] == '\n' ? at - 2 : at - 1;
}

} // namespace

std::optional<QByteArray> AddProfileLine(const QByteArray& bytes, const QString& section,
                                         const QString& key, const QString& value) {
    const Name keyName(key);
    if (!CanWrite(section, key, value) || keyName.text.isEmpty())
        return std::nullopt;
    const ProfileText profile(bytes);
    if (!profile.RoundTrips())
        return std::nullopt;

    const Name sectionName(section);
    const std::optional<SectionLines> lines = ScanSection(profile, sectionName, keyName, value);
    if (lines && lines->exact)
        return bytes;
    const QByteArray& body = profile.body;
    const qsizetype at = !lines                 ? body.size()
                         : lines->afterLastSame ? lines->afterLastSame
                                                : lines->afterLastKey;

    // The new line ends as the line before it does, so a file of mixed line ends stays as it is
    // around the change.
    QString eol = QString::fromLatin1(profile.LineEnding());
    if (at > 0 && IsBreak(body[at - 1])) {
        const qsizetype breakStart = BreakBefore(body, at);
        eol = QString::fromLatin1(body.sliced(breakStart, at - breakStart));
    }
    QString added = keyName.text + u'=' + value;
    if (!lines)
        added.prepend(u'[' + sectionName.text + u']' + eol);
    // A file whose last line has no break keeps it that way, so that removing the line gives the
    // same bytes back.
    if (at == body.size() && !body.isEmpty() && !IsBreak(body.back()))
        added.prepend(eol);
    else
        added.append(eol);
    return profile.ToFile(body.first(at) + profile.Encode(added) + body.sliced(at));
}

std::optional<QByteArray> RemoveProfileLine(const QByteArray& bytes, const QString& section,
                                            const QString& key, const QString& value) {
    const ProfileText profile(bytes);
    const std::optional<SectionLines> lines = ScanSection(profile, Name(section), Name(key), value);
    if (!lines || !lines->exact)
        return bytes;
    if (!profile.RoundTrips())
        return std::nullopt;

    const QByteArray& body = profile.body;
    auto [from, to] = *lines->exact;
    // A section at the end left with no line at all is how an add that created it leaves it:
    // its header goes too.
    if (from == lines->header.next && to == lines->end && to == body.size())
        from = lines->header.lineStart;
    // What is taken out at the end of a file without a final line break takes the break before
    // it, as the add put it there.
    if (to == body.size() && from > 0 && !IsBreak(body.back()))
        from = BreakBefore(body, from);
    return profile.ToFile(body.first(from) + body.sliced(to));
}
