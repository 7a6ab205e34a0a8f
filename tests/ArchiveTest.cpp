#include "install/Archive.h"

#include "support/ArchiveWriter.h"
#include "support/Failures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <archive.h>
#include <archive_entry.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;
using Kind = ArchiveEntry::Kind;
using archivewriter::FixtureEntry;
using archivewriter::Format;
using archivewriter::Require;
using archivewriter::WriteArchive;

namespace {

// Bytes that do not compress, so that an entry spans several chunks of the reader.
QByteArray Noise(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(size);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// Why result failed, in English; empty when it succeeded.
template <typename T> QString WhyFailed(const Result<T>& result) {
    return result.Succeeded() ? QString() : ReasonText(result.Why(), u"int"_s);
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    Require(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(), qPrintable(path));
}

// Every entry's data, read to the end: the first failure, or none.
std::optional<Reason> ReadAll(ArchiveReader& reader) {
    for (;;) {
        const Result<std::optional<ArchiveEntry>> next = reader.Next();
        if (!next.Succeeded())
            return next.Why().reason;
        if (!next.Value())
            return std::nullopt;
        const Result<> read = reader.ReadData([](QByteArrayView) { return Result<>::Done(); });
        if (!read.Succeeded())
            return read.Why().reason;
    }
}

// The first failure opening and reading the archive at path to its end, or none.
std::optional<Reason> OpenAndReadAll(const QString& path) {
    Result<ArchiveReader> opened = ArchiveReader::Open(path);
    if (!opened.Succeeded())
        return opened.Why().reason;
    return ReadAll(opened.Value());
}

QString FormatName(Format format) {
    switch (format) {
    case Format::Zip:
        return u"mod.zip"_s;
    case Format::SevenZip:
        return u"mod.7z"_s;
    case Format::Tar:
        return u"mod.tar"_s;
    case Format::TarGz:
        return u"mod.tar.gz"_s;
    case Format::TarBz2:
        return u"mod.tar.bz2"_s;
    case Format::TarXz:
        return u"mod.tar.xz"_s;
    case Format::Rar4:
        return u"mod-v4.rar"_s;
    case Format::Rar5:
        return u"mod-v5.rar"_s;
    }
    return {};
}

// Whether this libarchive can compress and uncompress format (the Windows one has no bzip2).
bool Supported(Format format) {
    return format != Format::TarBz2 || archive_bzlib_version() != nullptr;
}

// Archives of names beyond ASCII, written on Linux by Debian's libarchive 3.6.2 with a few
// throwaway lines of C (in the C.UTF-8 locale, archive_entry_set_pathname_utf8 and one byte "x" per
// file), in base64. Kept as bytes because the Windows libarchive cannot write such names: its
// writers need a locale that holds them, and Windows programs run in "C".

// "zip:hdrcharset=UTF-8": the UTF-8 flag set.
constexpr char Utf8FlagZip[] =
    "UEsDBBQACAgIAAAAIQAAAAAAAAAAAAEAAAAWABQATWFwcy9DYWbDqSDDnHRvcGlhLnV0MlVUAQAAdXgLAAEEAAAA"
    "AAQAAAAAqwAAUEsHCIMW3IwDAAAAAQAAAFBLAwQUAAgICAAAACEAAAAAAAAAAAABAAAAGQAUAFRleHR1cmVzL9Cc"
    "0L7RgdC60LLQsC51dHhVVAEAAHV4CwABBAAAAAAEAAAAAKsAAFBLBwiDFtyMAwAAAAEAAABQSwMEFAAICAgAAAAh"
    "AAAAAAAAAAAAAQAAABYAFABNdXNpYy/mnbHkuqzjga7lpJwub2dnVVQBAAB1eAsAAQQAAAAABAAAAACrAABQSwcI"
    "gxbcjAMAAAABAAAAUEsBAhQDFAAICAgAAAAhAIMW3IwDAAAAAQAAABYAFAAAAAAAAAAAAKSBAAAAAE1hcHMvQ2Fm"
    "w6kgw5x0b3BpYS51dDJVVAEAAHV4CwABBAAAAAAEAAAAAFBLAQIUAxQACAgIAAAAIQCDFtyMAwAAAAEAAAAZABQA"
    "AAAAAAAAAACkgVsAAABUZXh0dXJlcy/QnNC+0YHQutCy0LAudXR4VVQBAAB1eAsAAQQAAAAABAAAAABQSwECFAMU"
    "AAgICAAAACEAgxbcjAMAAAABAAAAFgAUAAAAAAAAAAAApIG5AAAATXVzaWMv5p2x5Lqs44Gu5aScLm9nZ1VUAQAA"
    "dXgLAAEEAAAAAAQAAAAAUEsFBgAAAAADAAMACwEAABQBAAAAAA==";
// The same for one name, with the flag cleared in both headers afterwards: UTF-8 bytes without the
// flag, as zip tools of Linux and macOS write them.
constexpr char Utf8WithoutFlagZip[] =
    "UEsDBBQACAAIAAAAIQAAAAAAAAAAAAEAAAAWABQATXVzaWMv5p2x5Lqs44Gu5aScLm9nZ1VUAQAAdXgLAAEEAAAA"
    "AAQAAAAAqwAAUEsHCIMW3IwDAAAAAQAAAFBLAQIUAxQACAAIAAAAIQCDFtyMAwAAAAEAAAAWABQAAAAAAAAAAACk"
    "gQAAAABNdXNpYy/mnbHkuqzjga7lpJwub2dnVVQBAAB1eAsAAQQAAAAABAAAAABQSwUGAAAAAAEAAQBYAAAAWwAA"
    "AAAA";
// "zip:hdrcharset=CP437": no flag and code page 437, as zip tools of Windows write them.
constexpr char Cp437Zip[] =
    "UEsDBBQACAAIAAAAIQAAAAAAAAAAAAEAAAAUABQATWFwcy9DYWaCIJp0b3BpYS51dDJVVAEAAHV4CwABBAAAAAAE"
    "AAAAAKsAAFBLBwiDFtyMAwAAAAEAAABQSwECFAMUAAgACAAAACEAgxbcjAMAAAABAAAAFAAUAAAAAAAAAAAApIEA"
    "AAAATWFwcy9DYWaCIJp0b3BpYS51dDJVVAEAAHV4CwABBAAAAAAEAAAAAFBLBQYAAAAAAQABAFYAAABZAAAAAAA=";
// A 7z: names in UTF-16.
constexpr char UnicodeSevenZip[] =
    "N3q8ryccAAN3tbaWpAAAAAAAAAAiAAAAAAAAAE5ZkCAAPGg9/////+AAAAAAAIEzB64PzpwGxQkqrtViZNtPpJt6"
    "1ji0cfD5ut3axF08iaz6tf/K0jFZe9N+Y81gIAfKFl4ISO2lYluoGOpINcXOpfhBwllGT95wZnAUjVMpm/nA0I65"
    "oNLstK930WMtkb8FOl916lA41fpW4eSS+VbJ15z2HfiryzC+NsAQT/2drt+m/TGclKIhJ/oXqlARdX//nfHAABcG"
    "DAEJgJgABwsBAAEjAwEBBV0AAIAADIC3CgHJq858AAA=";
// archive_write_set_format_pax_restricted and gzip: the names in pax headers, in UTF-8.
constexpr char PaxTarGz[] =
    "H4sIAAAcH2sAA/NNLCjWD0is8EhNTEkt0ndOTDu8UuHwnJL8gsxEvdISIwYqAAMDAzMTEwUQDQToNBAYmysYIICC"
    "gaGpqbkxg0IFNSwnBEqLSxKLgE6h1Bx0zw0RYGyoUJBYkmHrC0oHGLHPNdDOGwU0Btjjnbp2EMz/BoZo+d/YzNCQ"
    "QYHiPEkMGOH5ny5l7CgYtCAktaKktCgVuQ1wYc6FfRcbL+y6sOnCBmBhQHkKIZj/TYxQ87+RgaGR2Wj9Tw9gbAKp"
    "/+HpAD32R5sAwxrgjHcq2kF6/W9maGowWv/TA4zW/yMb+JYWZyYjVf7P5m58smvN48Z1T5fM0ctPT6eGHQTzP0b/"
    "39zIzGC0/qcHgPf/wekAPfZHK//hDrDHO3XtIL3+NzUyNxut/+kBRuv/UTAKRsEoGJkAAKOEa54AHAAA";
// archive_write_set_format_gnutar and gzip: the names as bare UTF-8 bytes, as GNU tar writes them.
constexpr char GnuTarGz[] =
    "H4sIAAAcH2sAAwtJrSgpLUot1r8w58K+i40Xdl3YdGGDXmlJBQP1gAEQmJmYgGkgQKeBwBCJDRQ3NDEzN2BQMKCi"
    "G3CC0uKSxCIFBXpYNRgBNeN5FAw94FtanJms/2zuxie71jxuXPd0yRy9/PR06tpBRv43MDQbzf/0AKP5fxSMglEw"
    "CkYmAAB4DTNuAAwAAA==";

} // namespace

Q_DECLARE_METATYPE(Format)
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Reason)

class ArchiveTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void readsEveryFormat_data();
    void readsEveryFormat();
    void specialEntriesReportedAsSuch_data();
    void specialEntriesReportedAsSuch();
    void namesDecoded_data();
    void namesDecoded();
    void largeEntryStopsAtLimit_data();
    void largeEntryStopsAtLimit();
    void sinkFailureStopsReading();
    void encryptedEntryRefused();
    void tooManyEntries();
    void nameLength_data();
    void nameLength();
    void refusedFiles_data();
    void refusedFiles();
    void damagedArchives_data();
    void damagedArchives();

  private:
    QString Path(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
};

void ArchiveTest::readsEveryFormat_data() {
    QTest::addColumn<Format>("format");
    for (Format format : {Format::Zip, Format::SevenZip, Format::Tar, Format::TarGz, Format::TarBz2,
                          Format::TarXz, Format::Rar4, Format::Rar5})
        QTest::newRow(qPrintable(FormatName(format))) << format;
}

// Folders, files larger than a chunk, empty files; an entry passed over leaves the next one whole
// (a 7z packs its files as one compressed stream, and lists them in an order of its own).
void ArchiveTest::readsEveryFormat() {
    QFETCH(Format, format);
    if (!Supported(format))
        QSKIP("this libarchive has no bzip2");
    const std::vector<FixtureEntry> entries = {
        {"MyMod/", Kind::Folder, {}, {}},
        {"MyMod/UT2K4Mod.ini", Kind::File, "[Mod]\r\nModTitle=My Mod\r\n", {}},
        {"MyMod/Maps/DM-Big.ut2", Kind::File, Noise(700 * 1024), {}},
        {"MyMod/System/Skipped.u", Kind::File, Noise(300 * 1024), {}},
        {"MyMod/Empty.txt", Kind::File, {}, {}},
        {"MyMod/System/After.int", Kind::File, Noise(100 * 1024), {}},
    };
    const QString path = Path(FormatName(format));
    WriteArchive(path, format, entries);
    Result<ArchiveReader> opened = ArchiveReader::Open(path);
    QVERIFY2(opened.Succeeded(), qPrintable(WhyFailed(opened)));
    ArchiveReader reader = std::move(opened.Value());
    QStringList seen;
    qint64 unpacked = 0;
    for (;;) {
        const Result<std::optional<ArchiveEntry>> next = reader.Next();
        QVERIFY2(next.Succeeded(), qPrintable(WhyFailed(next)));
        if (!next.Value())
            break;
        const ArchiveEntry& entry = *next.Value();
        // A RAR names a folder without the trailing "/".
        const auto fixture = std::find_if(entries.begin(), entries.end(), [&](const auto& e) {
            const QString name = QString::fromUtf8(e.name);
            return name == entry.name || (e.kind == Kind::Folder && name == entry.name + u'/');
        });
        QVERIFY2(fixture != entries.end(), qPrintable(entry.name));
        seen << entry.name;
        QCOMPARE(entry.kind, fixture->kind);
        if (fixture->kind == Kind::File)
            QCOMPARE(entry.declaredSize, fixture->data.size());
        if (entry.name.endsWith(u"Skipped.u"_s)) {
            QVERIFY(reader.Skip().Succeeded());
            continue;
        }
        QByteArray data;
        const Result<> read = reader.ReadData([&](QByteArrayView chunk) {
            data += chunk;
            return Result<>::Done();
        });
        QVERIFY2(read.Succeeded(), qPrintable(WhyFailed(read)));
        QCOMPARE(data.size(), fixture->data.size());
        QVERIFY(data == fixture->data);
        unpacked += data.size();
    }
    QCOMPARE(seen.size(), qsizetype(entries.size()));
    QCOMPARE(reader.UnpackedBytes(), unpacked);
}

void ArchiveTest::specialEntriesReportedAsSuch_data() {
    QTest::addColumn<Format>("format");
    QTest::addColumn<Kind>("kind");

    QTest::newRow("zip link") << Format::Zip << Kind::Link;
    QTest::newRow("7z link") << Format::SevenZip << Kind::Link;
    QTest::newRow("rar 4 link") << Format::Rar4 << Kind::Link;
    QTest::newRow("rar 5 link") << Format::Rar5 << Kind::Link;
    QTest::newRow("tar link") << Format::TarGz << Kind::Link;
    QTest::newRow("tar hard link") << Format::TarGz << Kind::HardLink;
    QTest::newRow("tar FIFO") << Format::TarGz << Kind::Fifo;
    QTest::newRow("tar device") << Format::TarGz << Kind::Device;
}

// Entries that are no files or folders come through as what they are, for the caller to refuse;
// the reader creates nothing.
void ArchiveTest::specialEntriesReportedAsSuch() {
    QFETCH(Format, format);
    QFETCH(Kind, kind);
    const QString path = Path(u"special-"_s + FormatName(format));
    WriteArchive(path, format,
                 {{"System/Real.u", Kind::File, "bytes", {}},
                  {"System/Special.u", kind, {}, "System/Real.u"}});
    Result<ArchiveReader> opened = ArchiveReader::Open(path);
    QVERIFY2(opened.Succeeded(), qPrintable(WhyFailed(opened)));
    ArchiveReader& reader = opened.Value();
    QVERIFY(reader.Next().Succeeded());
    const Result<std::optional<ArchiveEntry>> special = reader.Next();
    QVERIFY2(special.Succeeded(), qPrintable(WhyFailed(special)));
    QVERIFY(special.Value());
    QCOMPARE(special.Value()->name, u"System/Special.u"_s);
    QCOMPARE(special.Value()->kind, kind);
}

void ArchiveTest::namesDecoded_data() {
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QStringList>("names");

    const QString cafe = u"Maps/Café Ütopia.ut2"_s;
    const QString moscow = u"Textures/Москва.utx"_s;
    const QString tokyo = u"Music/東京の夜.ogg"_s;
    QTest::newRow("zip, UTF-8 flag")
        << QByteArray::fromBase64(Utf8FlagZip) << QStringList{cafe, moscow, tokyo};
    QTest::newRow("zip, UTF-8 without the flag")
        << QByteArray::fromBase64(Utf8WithoutFlagZip) << QStringList{tokyo};
    QTest::newRow("zip, code page 437") << QByteArray::fromBase64(Cp437Zip) << QStringList{cafe};
    QTest::newRow("7z") << QByteArray::fromBase64(UnicodeSevenZip)
                        << QStringList{cafe, moscow, tokyo};
    QTest::newRow("pax tar.gz") << QByteArray::fromBase64(PaxTarGz)
                                << QStringList{cafe, moscow, tokyo};
    QTest::newRow("GNU tar.gz") << QByteArray::fromBase64(GnuTarGz) << QStringList{moscow, tokyo};
    // RAR 4 adds a UTF-16 name beside the plain one; RAR 5 keeps UTF-8. The tests' own writer
    // makes them on both systems.
    const std::vector<FixtureEntry> named = {{cafe.toUtf8(), Kind::File, "x", {}},
                                             {moscow.toUtf8(), Kind::File, "x", {}},
                                             {tokyo.toUtf8(), Kind::File, "x", {}}};
    QTest::newRow("rar 4") << rarwriter::Rar(rarwriter::Version::Rar4, named)
                           << QStringList{cafe, moscow, tokyo};
    QTest::newRow("rar 5") << rarwriter::Rar(rarwriter::Version::Rar5, named)
                           << QStringList{cafe, moscow, tokyo};
}

// Names beyond ASCII come out the same on every system, whether the archive says how they are
// encoded or not.
void ArchiveTest::namesDecoded() {
    QFETCH(QByteArray, archive);
    QFETCH(QStringList, names);
    const QString path = Path(u"names-"_s + QString::fromLatin1(QTest::currentDataTag()));
    WriteBytes(path, archive);
    Result<ArchiveReader> opened = ArchiveReader::Open(path);
    QVERIFY2(opened.Succeeded(), qPrintable(WhyFailed(opened)));
    QStringList read;
    for (;;) {
        const Result<std::optional<ArchiveEntry>> entry = opened.Value().Next();
        QVERIFY2(entry.Succeeded(), qPrintable(WhyFailed(entry)));
        if (!entry.Value())
            break;
        read << entry.Value()->name;
    }
    QCOMPARE(read, names);
}

void ArchiveTest::largeEntryStopsAtLimit_data() {
    QTest::addColumn<Format>("format");
    QTest::addColumn<bool>("declaresSize");
    QTest::addColumn<qint64>("claimedSize"); // written over the zip's sizes when not -1
    QTest::addColumn<qint64>("limit");

    const qint64 mib = 1024 * 1024;
    QTest::newRow("declared, zip") << Format::Zip << true << qint64(-1) << 4 * mib;
    QTest::newRow("declared, tar") << Format::TarXz << true << qint64(-1) << 4 * mib;
    QTest::newRow("declared, 7z") << Format::SevenZip << true << qint64(-1) << 4 * mib;
    QTest::newRow("not declared") << Format::Zip << false << qint64(-1) << 4 * mib;
    QTest::newRow("declared small, a bomb") << Format::Zip << true << qint64(10) << 4 * mib;
    QTest::newRow("declared small, limit below a chunk")
        << Format::Zip << true << qint64(10) << qint64(1000);
}

// A highly compressible entry larger than the limit fails, and no byte beyond the limit reaches
// the sink, whatever its header claims; the reader then only repeats the failure.
void ArchiveTest::largeEntryStopsAtLimit() {
    QFETCH(Format, format);
    QFETCH(bool, declaresSize);
    QFETCH(qint64, claimedSize);
    QFETCH(qint64, limit);
    const QByteArray zeros(16 * 1024 * 1024, '\0');
    const QString path = Path(u"bomb-"_s + QTest::currentDataTag() + u"-"_s + FormatName(format));
    WriteArchive(path, format,
                 {{"Maps/Bomb.ut2", Kind::File, zeros, {}, declaresSize},
                  {"Maps/After.ut2", Kind::File, "x", {}}});
    if (claimedSize >= 0) {
        // The uncompressed size, in the local header and in the central directory.
        QByteArray bytes = Bytes(path);
        const QByteArray size(reinterpret_cast<const char*>(&claimedSize), 4); // little-endian
        const qsizetype local = bytes.indexOf("PK\x03\x04");
        const qsizetype central = bytes.indexOf("PK\x01\x02");
        QVERIFY(local >= 0 && central >= 0);
        bytes.replace(local + 22, 4, size);
        bytes.replace(central + 24, 4, size);
        WriteBytes(path, bytes);
    }
    QVERIFY(QFileInfo(path).size() < 1024 * 1024);

    Result<ArchiveReader> opened = ArchiveReader::Open(path);
    QVERIFY2(opened.Succeeded(), qPrintable(WhyFailed(opened)));
    ArchiveReader& reader = opened.Value();
    const Result<std::optional<ArchiveEntry>> entry = reader.Next();
    QVERIFY2(entry.Succeeded(), qPrintable(WhyFailed(entry)));
    qint64 received = 0;
    const Result<> read = reader.ReadData(
        [&](QByteArrayView chunk) {
            received += chunk.size();
            return Result<>::Done();
        },
        limit);
    QCOMPARE(FailureReason(read), Reason::ArchiveEntryTooLarge);
    QCOMPARE(read.Why().detail, u"Maps/Bomb.ut2"_s);
    QVERIFY(received <= limit);
    QVERIFY(reader.UnpackedBytes() <= limit);
    const Result<std::optional<ArchiveEntry>> after = reader.Next();
    QVERIFY(!after.Succeeded());
    QCOMPARE(after.Why().reason, Reason::ArchiveEntryTooLarge);
}

// A sink that fails (a full disk, a cancel) stops the reading with its own failure.
void ArchiveTest::sinkFailureStopsReading() {
    const QString path = Path(u"sink.tar.gz"_s);
    WriteArchive(path, Format::TarGz, {{"Music/Long.ogg", Kind::File, Noise(2 << 20), {}}});
    Result<ArchiveReader> opened = ArchiveReader::Open(path);
    QVERIFY(opened.Succeeded());
    ArchiveReader& reader = opened.Value();
    QVERIFY(reader.Next().Succeeded());
    int calls = 0;
    const Failure cancelled{Reason::SystemError, u"cancelled"_s};
    const Result<> read = reader.ReadData([&](QByteArrayView) -> Result<> {
        ++calls;
        return cancelled;
    });
    QVERIFY(!read.Succeeded());
    QCOMPARE(read.Why(), cancelled);
    QCOMPARE(calls, 1);
}

void ArchiveTest::encryptedEntryRefused() {
    const QString path = Path(u"encrypted.zip"_s);
    WriteArchive(path, Format::Zip, {{"System/Secret.u", Kind::File, "secret bytes", {}}},
                 "zip:encryption=zipcrypt");
    Result<ArchiveReader> opened = ArchiveReader::Open(path);
    QVERIFY2(opened.Succeeded(), qPrintable(WhyFailed(opened)));
    ArchiveReader& reader = opened.Value();
    QVERIFY(reader.Next().Succeeded());
    const Result<> read = reader.ReadData([](QByteArrayView) { return Result<>::Done(); });
    QCOMPARE(FailureReason(read), Reason::ArchiveEncrypted);
    QCOMPARE(read.Why().detail, u"System/Secret.u"_s);
}

// The entries are counted as their headers arrive: the last one allowed reads, the next fails.
void ArchiveTest::tooManyEntries() {
    const QString path = Path(u"many.tar.gz"_s);
    std::vector<FixtureEntry> entries(MaxEntries + 1);
    for (int i = 0; i < int(entries.size()); ++i)
        entries[i].name = QByteArray::number(i);
    WriteArchive(path, Format::TarGz, entries, "gzip:compression-level=1");
    Result<ArchiveReader> opened = ArchiveReader::Open(path);
    QVERIFY(opened.Succeeded());
    ArchiveReader& reader = opened.Value();
    for (int i = 0; i < MaxEntries; ++i) {
        const Result<std::optional<ArchiveEntry>> entry = reader.Next();
        if (!entry.Succeeded() || !entry.Value())
            QFAIL(qPrintable(u"entry %1 not read"_s.arg(i)));
    }
    const Result<std::optional<ArchiveEntry>> over = reader.Next();
    QVERIFY(!over.Succeeded());
    QCOMPARE(over.Why(), (Failure{Reason::ArchiveTooManyEntries, QString::number(MaxEntries)}));
}

void ArchiveTest::nameLength_data() {
    QTest::addColumn<Format>("format");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("accepted");

    const QByteArray longest = "Maps/" + QByteArray(MaxEntryNameBytes - 5, 'a');
    // Bytes count, not characters: "é" is two.
    const QByteArray accented = QString(MaxEntryNameBytes / 2 + 1, u'é').toUtf8();
    QTest::newRow("longest, tar") << Format::TarGz << longest << true;
    QTest::newRow("one byte more, tar") << Format::TarGz << longest + "a" << false;
    QTest::newRow("one byte more, zip") << Format::Zip << longest + "a" << false;
    QTest::newRow("one byte more, 7z") << Format::SevenZip << longest + "a" << false;
    QTest::newRow("fewer characters than bytes, tar") << Format::TarGz << accented << false;
}

void ArchiveTest::nameLength() {
    QFETCH(Format, format);
    QFETCH(QByteArray, name);
    QFETCH(bool, accepted);
    const QString path = Path(u"name-"_s + FormatName(format));
    WriteArchive(path, format, {{name, Kind::File, "x", {}}});
    Result<ArchiveReader> opened = ArchiveReader::Open(path);
    QVERIFY2(opened.Succeeded(), qPrintable(WhyFailed(opened)));
    const Result<std::optional<ArchiveEntry>> entry = opened.Value().Next();
    if (accepted) {
        QVERIFY2(entry.Succeeded(), qPrintable(WhyFailed(entry)));
        QCOMPARE(entry.Value()->name, QString::fromUtf8(name));
    } else {
        QVERIFY(!entry.Succeeded());
        QCOMPARE(entry.Why(),
                 (Failure{Reason::ArchiveNameTooLong, QString::number(MaxEntryNameBytes)}));
    }
}

void ArchiveTest::refusedFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // null: nothing written
    QTest::addColumn<Reason>("reason");

    QTest::newRow("missing") << u"missing.zip"_s << QByteArray() << Reason::ArchiveNotOpened;
    QTest::newRow("text") << u"readme.zip"_s << "Just a readme.\r\n"_ba
                          << Reason::ArchiveNotRecognised;
    QTest::newRow("empty") << u"empty.7z"_s << ""_ba << Reason::ArchiveNotRecognised;
    QTest::newRow("noise") << u"noise.rar"_s << Noise(4096) << Reason::ArchiveNotRecognised;
    // A UMOD installer is the caller's to recognise: here it is no archive.
    QTest::newRow("umod trailer") << u"mod.ut4mod"_s
                                  << QByteArray(64, 'u') + "\xA3\xC5\xE3\x9F"_ba +
                                         QByteArray(16, '\0')
                                  << Reason::ArchiveNotRecognised;
}

void ArchiveTest::refusedFiles() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(Reason, reason);
    const QString path = Path(u"refused-"_s + name);
    if (!content.isNull())
        WriteBytes(path, content);
    const Result<ArchiveReader> opened = ArchiveReader::Open(path);
    QVERIFY(!opened.Succeeded());
    // The archive named as the system writes paths.
    QCOMPARE(opened.Why(), (Failure{reason, QDir::toNativeSeparators(path)}));
}

void ArchiveTest::damagedArchives_data() {
    QTest::addColumn<Format>("format");
    QTest::addColumn<int>("cutAt"); // percent of the archive kept, 100 when whole
    QTest::addColumn<int>(
        "damageAt"); // percent into the archive where bytes are overwritten, -1 for none
    QTest::addColumn<QString>("kind"); // "folder", "fifo" or "" for the archive itself

    QTest::newRow("zip cut short") << Format::Zip << 60 << -1 << QString();
    QTest::newRow("7z cut short") << Format::SevenZip << 60 << -1 << QString();
    QTest::newRow("tar.gz cut short") << Format::TarGz << 60 << -1 << QString();
    QTest::newRow("tar.xz cut short") << Format::TarXz << 60 << -1 << QString();
    QTest::newRow("rar 4 cut short") << Format::Rar4 << 60 << -1 << QString();
    QTest::newRow("rar 5 cut short") << Format::Rar5 << 60 << -1 << QString();
    QTest::newRow("zip damaged") << Format::Zip << 100 << 30 << QString();
    QTest::newRow("7z damaged") << Format::SevenZip << 100 << 30 << QString();
    QTest::newRow("tar.gz damaged") << Format::TarGz << 100 << 30 << QString();
    QTest::newRow("tar.xz damaged") << Format::TarXz << 100 << 30 << QString();
    // libarchive does not check the CRC of a RAR's stored data, only its headers': halfway is
    // the second file's header.
    QTest::newRow("rar 4 damaged") << Format::Rar4 << 100 << 50 << QString();
    QTest::newRow("rar 5 damaged") << Format::Rar5 << 100 << 50 << QString();
    QTest::newRow("folder") << Format::Zip << 100 << -1 << u"folder"_s;
#ifdef Q_OS_UNIX
    QTest::newRow("FIFO") << Format::Zip << 100 << -1 << u"fifo"_s;
#endif
}

// A damaged archive fails somewhere between opening and the last byte, as damaged: never read as
// whole, never a crash or a hang. A folder or FIFO of an archive's name is refused at once.
void ArchiveTest::damagedArchives() {
    QFETCH(Format, format);
    QFETCH(int, cutAt);
    QFETCH(int, damageAt);
    QFETCH(QString, kind);
    const QString path = Path(u"damaged-"_s + QTest::currentDataTag());
    if (kind == u"folder"_s) {
        QVERIFY(QDir().mkpath(path));
        QCOMPARE(OpenAndReadAll(path), Reason::ArchiveNotOpened);
        return;
    }
#ifdef Q_OS_UNIX
    if (kind == u"fifo"_s) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        QCOMPARE(OpenAndReadAll(path), Reason::ArchiveNotOpened);
        return;
    }
#endif
    // Compressible: libarchive does not check a gzip stream's CRC, so damage inside a stored
    // (incompressible) block of a .tar.gz would go unseen; damage to compressed data is seen.
    QByteArray text;
    for (int line = 0; text.size() < 400 * 1024; ++line)
        text += "Line " + QByteArray::number(line * 7919 % 10007) + " of the mod's notes.\r\n";
    WriteArchive(path, format,
                 {{"System/A.u", Kind::File, text.left(200 * 1024), {}},
                  {"System/B.u", Kind::File, text.mid(200 * 1024), {}}});
    QByteArray bytes = Bytes(path);
    bytes.truncate(bytes.size() * cutAt / 100);
    if (damageAt >= 0)
        bytes.replace(bytes.size() * damageAt / 100, 64, QByteArray(64, '\x5A'));
    WriteBytes(path, bytes);
    const std::optional<Reason> failure = OpenAndReadAll(path);
    QVERIFY(failure == Reason::ArchiveDamaged || failure == Reason::ArchiveNotRecognised);
}

QTEST_GUILESS_MAIN(ArchiveTest)
#include "ArchiveTest.moc"
