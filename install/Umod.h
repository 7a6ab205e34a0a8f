#pragma once

#include "platform/Crc32Bzip2.h"
#include "platform/ReadFile.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>
#include <vector>

// The game's own installer format (.ut4mod, .ut2mod, .umod): the members' bytes, then a directory
// of their names, offsets and sizes, then a 20-byte trailer that ends the file.

// The checksum the trailer holds, computed as the engine's appMemCrc does: CRC-32/BZIP2, not
// zlib's CRC-32.
using UmodChecksum = platform::Crc32Bzip2;

// One file of the installer, as its directory gives it.
struct UmodMember {
    QString name; // as stored: a backslash path such as "System\MyMod.u"
    quint32 offset = 0;
    quint32 size = 0;
    quint32 flags = 0; // ManifestFlags on the manifests, which are read, not copied

    bool operator==(const UmodMember&) const = default;
};

// A UMOD installer opened once and checked whole before anything is taken from it: trailer, size,
// version and checksum, then the directory, whose every member must lie in the data before it.
// The file stays open, so that the members read are those checked.
class UmodFile {
  public:
    static constexpr quint32 ManifestFlags = 0x03;
    // Members are handed over in pieces of at most this many bytes.
    static constexpr qint64 ChunkBytes = 1 << 20;

    static Result<UmodFile> Open(const QString& path);

    const std::vector<UmodMember>& Members() const { return members_; }

    // The member of that name, whatever its letter case and whether "/" or "\" separates it.
    std::optional<UmodMember> Member(QStringView name) const;

    // Streams the member's bytes to sink in chunks of at most ChunkBytes; a failure of the sink
    // stops the reading and is given back.
    Result<> ReadMember(const UmodMember& member,
                        const std::function<Result<>(QByteArrayView)>& sink) const;

    // The member's bytes whole, when it holds at most limit bytes (the manifests).
    Result<QByteArray> ReadSmallMember(const UmodMember& member, qint64 limit) const;

  private:
    UmodFile(platform::ReadOnlyFile file, QString path, qint64 dataEnd,
             std::vector<UmodMember> members)
        : file_(std::move(file)), path_(std::move(path)), dataEnd_(dataEnd),
          members_(std::move(members)) {}

    platform::ReadOnlyFile file_;
    QString path_;   // as failures name it
    qint64 dataEnd_; // where the directory starts: every member ends at or before it
    std::vector<UmodMember> members_;
};
