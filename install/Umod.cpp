#include "install/Umod.h"

#include "install/InstallLimits.h"

#include <QDir>
#include <QtEndian>
#include <array>
#include <cstring>

namespace {

constexpr quint32 Magic = 0x9FE3C5A3u;
constexpr quint32 KnownVersion = 1;
constexpr qint64 TrailerBytes = 20;

// Reads the directory, which may be large, through a bounded buffer.
class DirectoryReader {
  public:
    DirectoryReader(const platform::ReadOnlyFile& file, qint64 begin, qint64 end)
        : file_(file), next_(begin), end_(end) {}

    // False when the directory ends first, or the system fails (then readFailed).
    bool Take(char* into, qint64 count) {
        while (count > 0) {
            if (at_ == buffer_.size() && !Refill())
                return false;
            const qint64 piece = qMin(count, qint64(buffer_.size() - at_));
            std::memcpy(into, buffer_.constData() + at_, size_t(piece));
            at_ += piece;
            into += piece;
            count -= piece;
        }
        return true;
    }

    std::optional<quint8> Byte() {
        char c = 0;
        if (!Take(&c, 1))
            return std::nullopt;
        return quint8(c);
    }

    std::optional<quint32> Uint32() {
        char bytes[4];
        if (!Take(bytes, 4))
            return std::nullopt;
        return qFromLittleEndian<quint32>(bytes);
    }

    // Unreal's compact index: a sign bit, a "more" bit and six bits of value in the first byte,
    // then seven bits and a "more" bit in each further byte; the fifth byte's bits are all value.
    // nullopt for an index that does not fit 32 bits or runs past the directory.
    std::optional<qint32> CompactIndex() {
        const std::optional<quint8> first = Byte();
        if (!first)
            return std::nullopt;
        qint64 value = *first & 0x3F;
        bool more = (*first & 0x40) != 0;
        int shift = 6;
        for (int i = 1; more && i < 5; ++i) {
            const std::optional<quint8> b = Byte();
            if (!b)
                return std::nullopt;
            if (i == 4) {
                // Bits 27 and up: past bit 30 the value would not fit.
                if (*b > 0x0F)
                    return std::nullopt;
                value |= qint64(*b) << shift;
                more = false;
            } else {
                value |= qint64(*b & 0x7F) << shift;
                more = (*b & 0x80) != 0;
                shift += 7;
            }
        }
        return qint32((*first & 0x80) ? -value : value);
    }

    bool readFailed = false;

  private:
    bool Refill() {
        const qint64 piece = qMin(UmodFile::ChunkBytes, end_ - next_);
        if (piece <= 0)
            return false;
        buffer_.resize(qsizetype(piece));
        if (!file_.ReadAt(next_, buffer_.data(), piece)) {
            readFailed = true;
            return false;
        }
        next_ += piece;
        at_ = 0;
        return true;
    }

    const platform::ReadOnlyFile& file_;
    qint64 next_;
    qint64 end_;
    QByteArray buffer_;
    qsizetype at_ = 0;
};

bool HasLoneSurrogate(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

// A name as the engine stores strings: a compact-index length counting the closing NUL, then the
// characters, one byte each (Latin-1, the engine's narrow form), or two (UTF-16LE) for a
// negative length. nullopt for one that cannot be a member's name.
std::optional<QString> ReadName(DirectoryReader& reader) {
    const std::optional<qint32> length = reader.CompactIndex();
    // With its NUL a name has at least one character, and no more than the bound allows.
    if (!length || *length == 0 || qAbs(qint64(*length)) > MaxEntryNameBytes + 1)
        return std::nullopt;
    const bool wide = *length < 0;
    const qint64 characters = qAbs(qint64(*length));
    QByteArray bytes(qsizetype(characters * (wide ? 2 : 1)), Qt::Uninitialized);
    if (!reader.Take(bytes.data(), bytes.size()))
        return std::nullopt;
    QString name;
    if (wide) {
        name.resize(qsizetype(characters));
        for (qsizetype i = 0; i < characters; ++i)
            name[i] = QChar(qFromLittleEndian<quint16>(bytes.constData() + 2 * i));
    } else {
        name = QString::fromLatin1(bytes);
    }
    // Exactly one NUL, at the end; text that is whole.
    if (name.back() != QChar(0))
        return std::nullopt;
    name.chop(1);
    if (name.isEmpty() || name.contains(QChar(0)) || HasLoneSurrogate(name) ||
        name.toUtf8().size() > MaxEntryNameBytes)
        return std::nullopt;
    return name;
}

} // namespace

Result<UmodFile> UmodFile::Open(const QString& path) {
    // A failure names the file as the system writes paths.
    const QString shown = QDir::toNativeSeparators(path);
    std::optional<platform::ReadOnlyFile> file = platform::ReadOnlyFile::Open(path);
    if (!file)
        return Failure{Reason::UmodNotReadable, shown};
    const qint64 size = file->Size();
    if (size < TrailerBytes)
        return Failure{Reason::UmodNotUmod, shown};

    const qint64 trailerAt = size - TrailerBytes;
    char trailer[TrailerBytes];
    if (!file->ReadAt(trailerAt, trailer, TrailerBytes))
        return Failure{Reason::UmodNotReadable, shown};
    const auto field = [&](int i) { return qFromLittleEndian<quint32>(trailer + 4 * i); };
    if (field(0) != Magic)
        return Failure{Reason::UmodNotUmod, shown};
    if (field(3) != KnownVersion)
        return Failure{Reason::UmodVersionUnknown, QString::number(field(3))};
    if (qint64(field(2)) != size)
        return Failure{Reason::UmodSizeWrong, shown};
    const qint64 directoryAt = field(1);
    if (directoryAt > trailerAt)
        return Failure{Reason::UmodDirectoryDamaged, shown};

    // Everything before the trailer, in pieces: installers run to hundreds of megabytes.
    UmodChecksum checksum;
    QByteArray piece;
    for (qint64 at = 0; at < trailerAt; at += piece.size()) {
        piece.resize(qsizetype(qMin(ChunkBytes, trailerAt - at)));
        if (!file->ReadAt(at, piece.data(), piece.size()))
            return Failure{Reason::UmodNotReadable, shown};
        checksum.Add(piece);
    }
    if (checksum.Value() != field(4))
        return Failure{Reason::UmodChecksumWrong, shown};

    DirectoryReader reader(*file, directoryAt, trailerAt);
    const auto damaged = [&]() -> Failure {
        return {reader.readFailed ? Reason::UmodNotReadable : Reason::UmodDirectoryDamaged, shown};
    };
    const std::optional<qint32> count = reader.CompactIndex();
    if (!count || *count < 0 || *count > MaxEntries)
        return damaged();
    std::vector<UmodMember> members;
    members.reserve(size_t(*count));
    for (qint32 i = 0; i < *count; ++i) {
        UmodMember member;
        const std::optional<QString> name = ReadName(reader);
        const std::optional<quint32> offset = name ? reader.Uint32() : std::nullopt;
        const std::optional<quint32> bytes = offset ? reader.Uint32() : std::nullopt;
        const std::optional<quint32> flags = bytes ? reader.Uint32() : std::nullopt;
        if (!flags)
            return damaged();
        // Taken from its own offset, never by adding sizes: the game's builder pads members.
        if (qint64(*offset) + qint64(*bytes) > directoryAt)
            return Failure{Reason::UmodMemberOutside, *name};
        members.push_back({*name, *offset, *bytes, *flags});
    }
    return UmodFile(std::move(*file), shown, directoryAt, std::move(members));
}

std::optional<UmodMember> UmodFile::Member(QStringView name) const {
    QString wanted = name.toString();
    wanted.replace(u'/', u'\\');
    for (const UmodMember& member : members_) {
        if (QString(member.name).replace(u'/', u'\\').compare(wanted, Qt::CaseInsensitive) == 0)
            return member;
    }
    return std::nullopt;
}

Result<> UmodFile::ReadMember(const UmodMember& member,
                              const std::function<Result<>(QByteArrayView)>& sink) const {
    if (qint64(member.offset) + qint64(member.size) > dataEnd_)
        return Failure{Reason::UmodMemberOutside, member.name};
    QByteArray piece;
    for (qint64 done = 0; done < member.size; done += piece.size()) {
        piece.resize(qsizetype(qMin(ChunkBytes, qint64(member.size) - done)));
        if (!file_.ReadAt(member.offset + done, piece.data(), piece.size()))
            return Failure{Reason::UmodNotReadable, path_};
        Result<> taken = sink(piece);
        if (!taken.Succeeded())
            return taken;
    }
    return Result<>::Done();
}

Result<QByteArray> UmodFile::ReadSmallMember(const UmodMember& member, qint64 limit) const {
    if (member.size > limit)
        return Failure{Reason::UmodMemberTooLarge, member.name};
    QByteArray bytes;
    bytes.reserve(qsizetype(member.size));
    Result<> read = ReadMember(member, [&](QByteArrayView piece) {
        bytes.append(piece);
        return Result<>::Done();
    });
    if (!read.Succeeded())
        return read.Why();
    return bytes;
}
