#include "RarWriter.h"

#include "ArchiveWriter.h"

#include <QString>
#include <array>
#include <optional>

namespace rarwriter {
namespace {

using archivewriter::FixtureEntry;
using archivewriter::Require;
using Kind = ArchiveEntry::Kind;

// The attributes an entry gets from its system.
constexpr quint32 WindowsFolder = 0x10;
constexpr quint32 WindowsFile = 0x20;
constexpr quint32 WindowsLink = 0x420; // a file with a reparse point
constexpr quint32 UnixLink = 0120777;
// 16 March 2004, noon, as MS-DOS keeps time: the game's release.
constexpr quint32 DosTime = (24u << 25) | (3u << 21) | (16u << 16) | (12u << 11);

quint32 Crc32(const QByteArray& bytes) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

QByteArray Le16(quint32 value) {
    QByteArray bytes(2, Qt::Uninitialized);
    bytes[0] = char(value & 0xFF);
    bytes[1] = char((value >> 8) & 0xFF);
    return bytes;
}

QByteArray Le32(quint32 value) {
    return Le16(value & 0xFFFF) + Le16(value >> 16);
}

// The stored name: no trailing separator, even on a folder.
QString StoredName(const FixtureEntry& entry) {
    QString name = QString::fromUtf8(entry.name);
    while (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    return name;
}

void RequireKind(const FixtureEntry& entry) {
    Require(entry.kind == Kind::File || entry.kind == Kind::Folder || entry.kind == Kind::Link,
            "a RAR entry other than a file, folder or link", nullptr);
}

// RAR 4: blocks of a 7-byte head (a CRC, the type, flags, the head's size), the head's own fields,
// then the data for a file.
QByteArray Rar4Block(quint8 type, quint32 flags, const QByteArray& fields) {
    const QByteArray head = char(type) + Le16(flags) + Le16(7 + fields.size()) + fields;
    return Le16(Crc32(head) & 0xFFFF) + head;
}

// The name in the archive's code page; beyond ASCII, a second name in UTF-16 follows it, each
// character marked as two whole bytes, four marks to a byte.
QByteArray Rar4Name(const QString& name, bool& unicode) {
    QByteArray plain;
    unicode = false;
    for (const QChar c : name) {
        unicode = unicode || c.unicode() > 0x7F;
        plain += c.unicode() > 0x7F ? '_' : char(c.unicode());
    }
    if (!unicode)
        return plain;
    // After the plain name and its end, a high byte that whole-character marks leave unused.
    QByteArray wide = plain + '\0' + '\0';
    for (qsizetype i = 0; i < name.size(); i += 4) {
        const qsizetype count = qMin<qsizetype>(4, name.size() - i);
        quint8 marks = 0;
        for (qsizetype j = 0; j < count; ++j)
            marks |= quint8(2u << (6 - 2 * j));
        wide += char(marks);
        for (qsizetype j = 0; j < count; ++j)
            wide += Le16(name.at(i + j).unicode());
    }
    return wide;
}

QByteArray Rar4(const std::vector<FixtureEntry>& entries) {
    QByteArray archive = QByteArrayLiteral("Rar!\x1A\x07\x00");
    archive += Rar4Block(0x73, 0, QByteArray(6, '\0'));
    for (const FixtureEntry& entry : entries) {
        RequireKind(entry);
        const QString name = StoredName(entry);
        bool unicode = false;
        const QByteArray storedName = Rar4Name(QString(name).replace(u'/', u'\\'), unicode);
        const bool link = entry.kind == Kind::Link;
        const QByteArray data = link ? entry.target : entry.data;
        quint32 flags = 0x8000; // the data's size follows the head
        if (entry.kind == Kind::Folder)
            flags |= 0x00E0;
        if (unicode)
            flags |= 0x0200;
        const quint32 attributes = entry.kind == Kind::Folder ? WindowsFolder
                                   : link                     ? UnixLink
                                                              : WindowsFile;
        QByteArray fields = Le32(data.size()) + Le32(data.size());
        fields += char(link ? 3 : 2); // Unix, Windows
        fields += Le32(Crc32(data)) + Le32(DosTime);
        fields += char(29);   // the version that reads it: 2.9
        fields += char(0x30); // stored
        fields += Le16(storedName.size()) + Le32(attributes) + storedName;
        archive += Rar4Block(0x74, flags, fields) + data;
    }
    return archive + Rar4Block(0x7B, 0x4000, {});
}

// RAR 5: numbers of 7 bits a byte, the high bit saying another byte follows.
QByteArray Vint(quint64 value) {
    QByteArray bytes;
    do {
        bytes += char((value & 0x7F) | (value > 0x7F ? 0x80 : 0));
        value >>= 7;
    } while (value != 0);
    return bytes;
}

// A header: its CRC32, its size, type and flags, the sizes of its extra area and data, its own
// fields, the extra area. The data size is always written: libarchive wants it even when zero.
QByteArray Rar5Header(quint64 type, const QByteArray& fields, const QByteArray& extra = {},
                      std::optional<qint64> dataSize = std::nullopt) {
    quint64 flags = 0;
    if (!extra.isEmpty())
        flags |= 0x0001;
    if (dataSize)
        flags |= 0x0002;
    QByteArray body = Vint(type) + Vint(flags);
    if (!extra.isEmpty())
        body += Vint(extra.size());
    if (dataSize)
        body += Vint(quint64(*dataSize));
    body += fields + extra;
    const QByteArray header = Vint(body.size()) + body;
    return Le32(Crc32(header)) + header;
}

QByteArray Rar5(const std::vector<FixtureEntry>& entries) {
    QByteArray archive = QByteArrayLiteral("Rar!\x1A\x07\x01\x00");
    archive += Rar5Header(1, Vint(0));
    for (const FixtureEntry& entry : entries) {
        RequireKind(entry);
        const QByteArray name = StoredName(entry).toUtf8();
        const bool folder = entry.kind == Kind::Folder;
        const bool link = entry.kind == Kind::Link;
        const QByteArray data = folder || link ? QByteArray() : entry.data;
        quint64 fileFlags = 0x0004; // the data's CRC32 is there
        if (folder)
            fileFlags |= 0x0001;
        QByteArray fields = Vint(fileFlags) + Vint(data.size());
        fields += Vint(folder ? WindowsFolder : link ? WindowsLink : WindowsFile);
        fields += Le32(Crc32(data));
        fields += Vint(0); // stored, by the first algorithm, in no solid stream
        fields += Vint(0); // Windows
        fields += Vint(name.size()) + name;
        QByteArray extra;
        if (link) {
            // File system redirection: a Windows symbolic link to the target, a file's. Only this
            // record makes the entry a link.
            const QByteArray record =
                Vint(5) + Vint(2) + Vint(0) + Vint(entry.target.size()) + entry.target;
            extra = Vint(record.size()) + record;
        }
        archive += Rar5Header(2, fields, extra, data.size()) + data;
    }
    return archive + Rar5Header(5, Vint(0));
}

} // namespace

QByteArray Rar(Version version, const std::vector<FixtureEntry>& entries) {
    return version == Version::Rar4 ? Rar4(entries) : Rar5(entries);
}

} // namespace rarwriter
