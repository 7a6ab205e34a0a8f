#pragma once

#include "install/InstallLimits.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// One entry of an archive, as its header tells it: untrusted, like everything an archive holds.
struct ArchiveEntry {
    enum class Kind { File, Folder, Link, HardLink, Device, Fifo, Other };

    QString name; // as stored, decoded: UTF-8, else the archive's own code page
    Kind kind = Kind::Other;
    qint64 declaredSize = -1; // what the header claims, -1 when it claims nothing

    bool operator==(const ArchiveEntry&) const = default;
};

// Reads a zip, 7z, rar (4 and 5) or tar archive (plain, gzip, bzip2 or xz) entry by entry,
// through libarchive. The archive comes from the internet, so the reader holds it to the bounds
// of InstallLimits.h: entries and name lengths as headers arrive, unpacked bytes as they are
// produced, whatever the headers declare. After any failure the reader only repeats it.
class ArchiveReader {
  public:
    // Receives an entry's bytes in order, a chunk at a time; a failure stops the reading.
    using Sink = std::function<Result<>(QByteArrayView)>;

    // The archive at path, a regular file (never a FIFO or device), recognised by its content.
    static Result<ArchiveReader> Open(const QString& path);

    ArchiveReader(ArchiveReader&&) noexcept;
    ArchiveReader& operator=(ArchiveReader&&) noexcept;
    ~ArchiveReader();

    // The next entry's header, nullopt after the last. Its data, if not read, is passed over.
    Result<std::optional<ArchiveEntry>> Next();

    // The current entry's data to sink, at most limit bytes of it (and no more than the archive's
    // whole bound allows): an entry that turns out larger fails before the excess reaches sink.
    Result<> ReadData(const Sink& sink, qint64 limit = MaxUnpackedBytes);

    // The first count bytes of the current entry's data, or all of it when it is shorter; the rest
    // is passed over. An encrypted entry gives nothing, and is no failure: only installing it is.
    Result<QByteArray> ReadStart(qint64 count);

    // Passes over the current entry's data without unpacking it where the format allows.
    Result<> Skip();

    // The bytes unpacked so far, by every ReadData.
    qint64 UnpackedBytes() const;

  private:
    struct State;

    explicit ArchiveReader(std::unique_ptr<State> state);
    Failure Fail(Failure failure);

    std::unique_ptr<State> state_;
};
