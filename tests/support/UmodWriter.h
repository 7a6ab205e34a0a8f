#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <vector>

// Writes UMOD installers as the game's builder lays them out: each member's bytes at an offset
// aligned to 16, then the directory, then the 20-byte trailer. Written from the format's
// description alone, apart from the reader, so that the two check each other.

namespace umodwriter {

// The checksum, a bit at a time: polynomial 0x04C11DB7, most significant bit first, register
// and result inverted.
inline quint32 Checksum(const QByteArray& bytes) {
    quint32 c = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        c ^= quint32(quint8(byte)) << 24;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
    }
    return ~c;
}

// Unreal's compact index: sign, "more" and six value bits first, then seven value bits and a
// "more" bit per byte, the fifth byte all value.
inline QByteArray CompactIndex(qint64 value) {
    quint64 magnitude = value < 0 ? quint64(-value) : quint64(value);
    QByteArray bytes;
    quint8 first = (value < 0 ? 0x80 : 0) | quint8(magnitude & 0x3F);
    magnitude >>= 6;
    if (magnitude)
        first |= 0x40;
    bytes.append(char(first));
    for (int i = 1; magnitude && i < 5; ++i) {
        quint8 b = i == 4 ? quint8(magnitude) : quint8(magnitude & 0x7F);
        magnitude = i == 4 ? 0 : magnitude >> 7;
        if (magnitude)
            b |= 0x80;
        bytes.append(char(b));
    }
    return bytes;
}

inline QByteArray Uint32(quint32 value) {
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A name as the engine stores strings: one byte a character when each fits one, else UTF-16LE
// with a negative length; the length counts the closing NUL.
inline QByteArray StoredName(const QString& name) {
    bool narrow = true;
    for (const QChar c : name)
        narrow = narrow && c.unicode() < 0x100;
    if (narrow)
        return CompactIndex(name.size() + 1) + name.toLatin1() + QByteArray(1, '\0');
    QByteArray bytes = CompactIndex(-(name.size() + 1));
    for (const QChar c : name)
        bytes += QByteArray(1, char(c.unicode() & 0xFF)) + QByteArray(1, char(c.unicode() >> 8));
    return bytes + QByteArray(2, '\0');
}

inline QByteArray DirectoryEntry(const QByteArray& storedName, quint32 offset, quint32 size,
                                 quint32 flags) {
    return storedName + Uint32(offset) + Uint32(size) + Uint32(flags);
}

inline QByteArray Trailer(quint32 directoryOffset, quint32 totalSize, quint32 checksum,
                          quint32 version = 1, quint32 magic = 0x9FE3C5A3u) {
    return Uint32(magic) + Uint32(directoryOffset) + Uint32(totalSize) + Uint32(version) +
           Uint32(checksum);
}

// A whole installer from its data and its directory, with the trailer that fits them.
inline QByteArray Assemble(const QByteArray& data, const QByteArray& directory) {
    const QByteArray body = data + directory;
    return body + Trailer(quint32(data.size()), quint32(body.size() + 20), Checksum(body));
}

struct Member {
    QString name;
    QByteArray bytes;
    quint32 flags = 0;
};

// The data (members aligned to 16) and the directory for members.
struct Layout {
    QByteArray data;
    QByteArray directory;
};

inline Layout Lay(const std::vector<Member>& members) {
    Layout layout;
    QByteArray entries;
    for (const Member& member : members) {
        layout.data.append(QByteArray((16 - layout.data.size() % 16) % 16, '\0'));
        entries += DirectoryEntry(StoredName(member.name), quint32(layout.data.size()),
                                  quint32(member.bytes.size()), member.flags);
        layout.data += member.bytes;
    }
    layout.data.append(QByteArray((16 - layout.data.size() % 16) % 16, '\0'));
    layout.directory = CompactIndex(qint64(members.size())) + entries;
    return layout;
}

inline QByteArray Umod(const std::vector<Member>& members) {
    const Layout layout = Lay(members);
    return Assemble(layout.data, layout.directory);
}

} // namespace umodwriter
