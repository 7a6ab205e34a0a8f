/*
 * Writes fixture archives to a file. RAR formats are built as bytes by rarwriter::Rar and written
 * whole. Every other format goes through a libarchive writer, whose format and compression filter
 * follow the Format value. Each FixtureEntry becomes one header, with a file type and permissions
 * chosen by its kind, followed by its data when it has any. Any failed step ends the test process
 * through Require, which names the step and adds libarchive's error text when a writer is passed.
 */
#pragma once

#include "RarWriter.h"
#include "install/Archive.h"

#include <QByteArray>
#include <QFile>
#include <archive.h>
#include <archive_entry.h>
#include <vector>

// Archives written by libarchive itself, as fixtures; RAR ones by RarWriter.
namespace archivewriter {

// The four tar values share one pax restricted format and differ only in the compression filter
// added after it.
enum class Format { Zip, SevenZip, Tar, TarGz, TarBz2, TarXz, Rar4, Rar5 };

// One entry a fixture archive holds.
struct FixtureEntry {
    QByteArray name; // UTF-8
    ArchiveEntry::Kind kind = ArchiveEntry::Kind::File;
    QByteArray data;
    QByteArray target;        // a link's or hard link's
    // Read only for the File and Other kinds; no other kind gets a size set.
    bool declaresSize = true; // a zip entry without it gets its size after its data
};

// Fixtures that cannot be written leave nothing to test.
inline void Require(bool condition, const char* what, archive* writer = nullptr) {
    // qFatal ends the process, so a fixture that failed halfway is never handed to a test.
    if (!condition)
        qFatal("cannot write the fixture: %s %s", what,
               writer != nullptr ? archive_error_string(writer) : "");
}

// The write callback libarchive calls with the QFile passed to archive_write_open; QFile's -1 on
// failure comes back as libarchive's error.
inline la_ssize_t WriteToFile(archive*, void* file, const void* bytes, size_t size) {
    return static_cast<QFile*>(file)->write(static_cast<const char*>(bytes), qint64(size));
}

// An archive of entries at path, written by libarchive itself; options as
// archive_write_set_options takes them.
inline void WriteArchive(const QString& path, Format format,
                         const std::vector<FixtureEntry>& entries, const char* options = nullptr) {
    QFile file(path);
    Require(file.open(QIODevice::WriteOnly), qPrintable(path));
    // libarchive cannot write RAR, so these bytes come from rarwriter and the options string,
    // meant for libarchive, is refused.
    if (format == Format::Rar4 || format == Format::Rar5) {
        Require(options == nullptr, "options for a RAR archive");
        const QByteArray bytes = rarwriter::Rar(
            format == Format::Rar4 ? rarwriter::Version::Rar4 : rarwriter::Version::Rar5, entries);
        Require(file.write(bytes) == bytes.size(), qPrintable(path));
        return;
    }
    archive* writer = archive_write_new();
    switch (format) {
    case Format::Zip:
        archive_write_set_format_zip(writer);
        break;
    case Format::SevenZip:
        archive_write_set_format_7zip(writer);
        break;
    case Format::Tar:
    case Format::TarGz:
    case Format::TarBz2:
    case Format::TarXz:
        archive_write_set_format_pax_restricted(writer);
        break;
    // Never reached, since both RAR values return above; they are listed so the switch names every
    // Format.
    case Format::Rar4:
    case Format::Rar5:
        break;
    }
    if (format == Format::TarGz)
        archive_write_add_filter_gzip(writer);
    if (format == Format::TarBz2)
        archive_write_add_filter_bzip2(writer);
    if (format == Format::TarXz)
        archive_write_add_filter_xz(writer);
    // Taken by a zip written with "zip:encryption=zipcrypt" only.
    archive_write_set_passphrase(writer, "secret");
    if (options != nullptr)
        Require(archive_write_set_options(writer, options) == ARCHIVE_OK, options, writer);
    Require(archive_write_open(writer, &file, nullptr, &WriteToFile, nullptr) == ARCHIVE_OK, "open",
            writer);
    for (const FixtureEntry& fixture : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname_utf8(entry, fixture.name.constData());
        // Every entry starts at 0644; only a folder overrides it, with 0755.
        archive_entry_set_perm(entry, 0644);
        switch (fixture.kind) {
        case ArchiveEntry::Kind::Folder:
            archive_entry_set_filetype(entry, AE_IFDIR);
            archive_entry_set_perm(entry, 0755);
            break;
        case ArchiveEntry::Kind::Link:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink_utf8(entry, fixture.target.constData());
            break;
        case ArchiveEntry::Kind::HardLink:
            // A hard link keeps the regular file type and carries its target path; it gets no size
            // of its own.
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_hardlink_utf8(entry, fixture.target.constData());
            break;
        case ArchiveEntry::Kind::Device:
            archive_entry_set_filetype(entry, AE_IFCHR);
            archive_entry_set_rdev(entry, 0x0105);
            break;
        case ArchiveEntry::Kind::Fifo:
            archive_entry_set_filetype(entry, AE_IFIFO);
            break;
        case ArchiveEntry::Kind::File:
        case ArchiveEntry::Kind::Other:
            archive_entry_set_filetype(entry, AE_IFREG);
            if (fixture.declaresSize)
                archive_entry_set_size(entry, fixture.data.size());
            break;
        }
        // Accepting ARCHIVE_WARN lets warnings through, so only failed or fatal results stop the
        // fixture.
        Require(archive_write_header(writer, entry) >= ARCHIVE_WARN, fixture.name.constData(),
                writer);
        // An entry with empty data gets no write call at all.
        if (!fixture.data.isEmpty())
            Require(archive_write_data(writer, fixture.data.constData(), fixture.data.size()) ==
                        la_ssize_t(fixture.data.size()),
                    fixture.name.constData(), writer);
        // The entry is freed once per loop, after its header and data have been written.
        archive_entry_free(entry);
    }
    // Closing finishes the archive and flushes any filter, so a failure here leaves an incomplete
    // file.
    Require(archive_write_close(writer) == ARCHIVE_OK, "close", writer);
    archive_write_free(writer);
}

} // namespace archivewriter
