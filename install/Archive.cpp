#include "install/Archive.h"

#include "platform/ReadFile.h"

#include <QDir>
#include <QStringDecoder>
#include <algorithm>
#include <archive.h>
#include <archive_entry.h>
#include <array>
#include <optional>

namespace {

// Bytes handed to a sink per chunk.
constexpr qint64 ReadChunkBytes = 256 * 1024;
// Reads from the file start small after a jump and grow while libarchive reads on: listing a
// zip jumps from header to header and needs a few bytes of each, unpacking reads long runs.
constexpr qint64 FirstReadBytes = 16 * 1024;
constexpr qint64 LongestReadBytes = 1024 * 1024;

// The upper half of code page 437, the one zip names without the UTF-8 flag are in by default.
constexpr std::array<char16_t, 128> Cp437UpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

QString FromCp437(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text += QChar(byte < 0x80 ? char16_t(byte) : Cp437UpperHalf[byte - 0x80]);
    }
    return text;
}

// The bytes text was read from as code page 437; none when a character is not in it.
std::optional<QByteArray> ToCp437(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            bytes += char(c.unicode());
            continue;
        }
        const auto* found = std::find(Cp437UpperHalf.begin(), Cp437UpperHalf.end(), c.unicode());
        if (found == Cp437UpperHalf.end())
            return std::nullopt;
        bytes += char(0x80 + (found - Cp437UpperHalf.begin()));
    }
    return bytes;
}

// A name an archive stores as bare bytes, without saying their character set: UTF-8 when they
// make UTF-8 (what tar, and zip tools of Linux and macOS, write), else code page 437.
QString FromBareBytes(QByteArrayView bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8(bytes);
    return utf8.hasError() ? FromCp437(bytes) : decoded;
}

// The entry's name. libarchive reads names stored as bare bytes as code page 437 (see Open), so
// a name that code page 437 turns back into bytes is read again as bare bytes, to take UTF-8 ones
// as such. A name stored with its character set changes only when its code page 437 bytes make
// UTF-8, which takes box-drawing, Greek or mathematical signs before accented letters or more box
// drawing: not what mods name their files.
QString EntryName(archive_entry* entry) {
    QString name;
    if (const char* utf8 = archive_entry_pathname_utf8(entry))
        name = QString::fromUtf8(utf8);
    else if (const wchar_t* wide = archive_entry_pathname_w(entry))
        name = QString::fromWCharArray(wide);
    else if (const char* raw = archive_entry_pathname(entry))
        return FromBareBytes(QByteArrayView(raw));
    else
        return {};
    const std::optional<QByteArray> bytes = ToCp437(name);
    return bytes ? FromBareBytes(*bytes) : name;
}

ArchiveEntry::Kind KindOf(archive_entry* entry) {
    if (archive_entry_hardlink(entry) != nullptr)
        return ArchiveEntry::Kind::HardLink;
    switch (archive_entry_filetype(entry)) {
    case AE_IFREG:
        return ArchiveEntry::Kind::File;
    case AE_IFDIR:
        return ArchiveEntry::Kind::Folder;
    case AE_IFLNK:
        return ArchiveEntry::Kind::Link;
    case AE_IFCHR:
    case AE_IFBLK:
        return ArchiveEntry::Kind::Device;
    case AE_IFIFO:
        return ArchiveEntry::Kind::Fifo;
    default:
        return ArchiveEntry::Kind::Other;
    }
}

struct ArchiveFree {
    void operator()(archive* reader) const { archive_read_free(reader); }
};

} // namespace

struct ArchiveReader::State {
    QString path; // as failures name it, the way the system writes paths
    std::optional<platform::ReadOnlyFile> file;
    qint64 position = 0;   // where libarchive reads next
    QByteArray buffer;     // what was last read from the file
    qint64 bufferAt = 0;   // the file offset of its first byte
    qint64 bufferFill = 0; // how many of its bytes were read
    qint64 readBytes = FirstReadBytes;
    std::unique_ptr<archive, ArchiveFree> reader;
    archive_entry* entry = nullptr; // the current entry, owned by reader
    QString entryName;
    int entries = 0;
    qint64 unpacked = 0;
    std::optional<Failure> failure;
    bool dataRead = false;  // the current entry's data is consumed
    bool readError = false; // the file itself could not be read

    static la_ssize_t Read(archive*, void* data, const void** block) {
        auto* state = static_cast<State*>(data);
        const qint64 bufferEnd = state->bufferAt + state->bufferFill;
        // A seek back into what was read last (the next entry's header, mostly) reads nothing.
        if (state->position >= state->bufferAt && state->position < bufferEnd) {
            *block = state->buffer.constData() + (state->position - state->bufferAt);
            const qint64 count = bufferEnd - state->position;
            state->position = bufferEnd;
            return count;
        }
        state->readBytes = state->position == bufferEnd && state->bufferFill > 0
                               ? qMin(state->readBytes * 4, LongestReadBytes)
                               : FirstReadBytes;
        const qint64 count = qMin(state->readBytes, state->file->Size() - state->position);
        state->readError = !state->file->ReadAt(state->position, state->buffer.data(), count);
        if (state->readError)
            return -1;
        state->bufferAt = state->position;
        state->bufferFill = count;
        state->position += count;
        *block = state->buffer.constData();
        return count;
    }

    static la_int64_t Seek(archive*, void* data, la_int64_t offset, int whence) {
        auto* state = static_cast<State*>(data);
        const qint64 size = state->file->Size();
        const qint64 base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? state->position : size;
        if (base + offset < 0 || base + offset > size)
            return ARCHIVE_FATAL;
        state->position = base + offset;
        return state->position;
    }

    static la_int64_t Skip(archive* reader, void* data, la_int64_t request) {
        auto* state = static_cast<State*>(data);
        const qint64 from = state->position;
        const qint64 to = qMin(from + request, state->file->Size());
        return Seek(reader, data, to, SEEK_SET) < 0 ? 0 : to - from;
    }

    Failure Damaged() const { return {Reason::ArchiveDamaged, path}; }
};

ArchiveReader::ArchiveReader(std::unique_ptr<State> state) : state_(std::move(state)) {}
ArchiveReader::ArchiveReader(ArchiveReader&&) noexcept = default;
ArchiveReader& ArchiveReader::operator=(ArchiveReader&&) noexcept = default;
ArchiveReader::~ArchiveReader() = default;

Result<ArchiveReader> ArchiveReader::Open(const QString& path) {
    auto state = std::make_unique<State>();
    state->path = QDir::toNativeSeparators(path);
    state->file = platform::ReadOnlyFile::Open(path);
    if (!state->file)
        return Failure{Reason::ArchiveNotOpened, state->path};
    state->buffer.resize(LongestReadBytes);
    state->reader.reset(archive_read_new());
    archive* reader = state->reader.get();
    if (reader == nullptr)
        return Failure{Reason::SystemError, QStringLiteral("out of memory")};
    // A filter only when its library is built in: libarchive would otherwise start a program.
    if (archive_zlib_version() != nullptr)
        archive_read_support_filter_gzip(reader);
    if (archive_bzlib_version() != nullptr)
        archive_read_support_filter_bzip2(reader);
    if (archive_liblzma_version() != nullptr)
        archive_read_support_filter_xz(reader);
    archive_read_support_format_zip(reader);
    archive_read_support_format_7zip(reader);
    archive_read_support_format_rar(reader);
    archive_read_support_format_rar5(reader);
    archive_read_support_format_tar(reader);
    // Names stored as bare bytes (zip without its UTF-8 flag, tar without pax's UTF-8 names, rar 4
    // without Unicode names) are read as code page 437, the zip default. libarchive's own default
    // is the C library's locale, which Qt makes UTF-8 on Linux and which stays "C" on Windows:
    // there a name read that way comes out as Latin-1 and could not be told from a right one.
    for (const char* format : {"zip", "tar", "rar"})
        archive_read_set_format_option(reader, format, "hdrcharset", "CP437");
    archive_read_set_callback_data(reader, state.get());
    archive_read_set_read_callback(reader, &State::Read);
    archive_read_set_seek_callback(reader, &State::Seek);
    archive_read_set_skip_callback(reader, &State::Skip);
    // Opening reads the start of the file, which no format took unless the file was unreadable.
    if (archive_read_open1(reader) != ARCHIVE_OK)
        return Failure{state->readError ? Reason::ArchiveNotOpened : Reason::ArchiveNotRecognised,
                       state->path};
    return ArchiveReader(std::move(state));
}

Failure ArchiveReader::Fail(Failure failure) {
    state_->failure = failure;
    return failure;
}

Result<std::optional<ArchiveEntry>> ArchiveReader::Next() {
    State& state = *state_;
    if (state.failure)
        return *state.failure;
    const int status = archive_read_next_header(state.reader.get(), &state.entry);
    if (status == ARCHIVE_EOF) {
        state.entry = nullptr;
        return std::optional<ArchiveEntry>();
    }
    // A warning is a name or attribute libarchive could not convert: the name is still there.
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
        return Fail(state.Damaged());
    if (++state.entries > MaxEntries)
        return Fail({Reason::ArchiveTooManyEntries, QString::number(MaxEntries)});
    ArchiveEntry entry;
    entry.name = EntryName(state.entry);
    if (entry.name.toUtf8().size() > MaxEntryNameBytes)
        return Fail({Reason::ArchiveNameTooLong, QString::number(MaxEntryNameBytes)});
    entry.kind = KindOf(state.entry);
    if (archive_entry_size_is_set(state.entry))
        entry.declaredSize = archive_entry_size(state.entry);
    state.entryName = entry.name;
    state.dataRead = false;
    return std::optional<ArchiveEntry>(std::move(entry));
}

Result<> ArchiveReader::ReadData(const Sink& sink, qint64 limit) {
    State& state = *state_;
    if (state.failure)
        return *state.failure;
    if (state.entry == nullptr || state.dataRead)
        return Result<>::Done();
    state.dataRead = true;
    // A folder has no data, and rar 5's reader fails when asked for it.
    if (archive_entry_filetype(state.entry) == AE_IFDIR)
        return Result<>::Done();
    if (archive_entry_is_data_encrypted(state.entry))
        return Fail({Reason::ArchiveEncrypted, state.entryName});
    const qint64 left = MaxUnpackedBytes - state.unpacked;
    const Failure tooLarge{Reason::ArchiveTooLarge, QString::number(MaxUnpackedBytes)};
    const Failure entryTooLarge{Reason::ArchiveEntryTooLarge, state.entryName};
    // What the header declares is refused at once; what it hides, as the bytes come.
    if (archive_entry_size_is_set(state.entry)) {
        const qint64 declared = archive_entry_size(state.entry);
        if (declared > limit)
            return Fail(entryTooLarge);
        if (declared > left)
            return Fail(tooLarge);
    }
    QByteArray chunk(ReadChunkBytes, Qt::Uninitialized);
    qint64 entryBytes = 0;
    for (;;) {
        const la_ssize_t got = archive_read_data(state.reader.get(), chunk.data(), chunk.size());
        if (got == 0)
            return Result<>::Done();
        if (got < 0)
            return Fail(state.Damaged());
        if (entryBytes + got > limit)
            return Fail(entryTooLarge);
        if (state.unpacked + got > MaxUnpackedBytes)
            return Fail(tooLarge);
        entryBytes += got;
        state.unpacked += got;
        const Result<> taken = sink(QByteArrayView(chunk.constData(), got));
        if (!taken.Succeeded())
            return Fail(taken.Why());
    }
}

Result<QByteArray> ArchiveReader::ReadStart(qint64 count) {
    State& state = *state_;
    if (state.failure)
        return *state.failure;
    if (state.entry == nullptr || state.dataRead)
        return QByteArray();
    state.dataRead = true;
    if (archive_entry_is_data_encrypted(state.entry))
        return QByteArray();
    QByteArray start(count, Qt::Uninitialized);
    qint64 filled = 0;
    while (filled < count) {
        const la_ssize_t got =
            archive_read_data(state.reader.get(), start.data() + filled, size_t(count - filled));
        if (got == 0)
            break;
        if (got < 0)
            return Fail(state.Damaged());
        if (state.unpacked + got > MaxUnpackedBytes)
            return Fail({Reason::ArchiveTooLarge, QString::number(MaxUnpackedBytes)});
        filled += got;
        state.unpacked += got;
    }
    start.truncate(filled);
    return start;
}

Result<> ArchiveReader::Skip() {
    State& state = *state_;
    if (state.failure)
        return *state.failure;
    if (state.entry == nullptr || state.dataRead)
        return Result<>::Done();
    state.dataRead = true;
    if (archive_read_data_skip(state.reader.get()) != ARCHIVE_OK)
        return Fail(state.Damaged());
    return Result<>::Done();
}

qint64 ArchiveReader::UnpackedBytes() const {
    return state_->unpacked;
}
