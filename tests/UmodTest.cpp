/*
 * Tests the reader of UMOD installers and the parsing of their manifests. Each reader test builds
 * an installer in memory with the writer's helpers (Umod, Lay, Assemble, Trailer, DirectoryEntry,
 * CompactIndex), stores it through Write in a temporary folder and opens it with UmodFile::Open.
 * It then checks the members and their bytes, read back through ReadMember or ReadSmallMember, or
 * the Failure that opening returns. The checksum tests hold Checksum and the piecewise
 * UmodChecksum to the same values, and the manifest tests feed sample texts to ParseUmodManifest
 * and UnmetRequirements. Failures are compared as the text the player reads, through Said, so both
 * the reason and what it names must match.
 */
#include "install/Umod.h"

#include "core/Messages.h"
#include "install/InstallLimits.h"
#include "install/UmodManifest.h"
#include "support/UmodWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;
using namespace umodwriter;

// Lets Reason be a column of the data-driven hostile test; addColumn<Reason> and QFETCH both need
// it.
Q_DECLARE_METATYPE(Reason)

namespace {

// What the player reads of a failure, which tells its reason and what it names.
QString Said(const Failure& failure) {
    // Going through the text lets QCOMPARE compare two failures and checks the reason and the
    // named detail together; the "int" argument is passed as it stands.
    return ReasonText(failure, u"int"_s);
}

// A member whose bytes tell where they come from, of the size asked.
QByteArray Content(const QString& name, qsizetype size) {
    QByteArray bytes = name.toUtf8();
    // Repeats the name enough times to reach size, and qMax keeps an empty name from dividing by
    // zero. For "checksum" (8 bytes) and size 17 this gives 17 / 8 + 1 = 3 copies, 24 bytes.
    bytes = bytes.repeated(size / qMax<qsizetype>(1, bytes.size()) + 1);
    // Every 97th byte becomes its position divided by 97 (0, 1, 2 and so on, wrapping in char), so
    // the bytes change with position as well as with the name, and a member read from a shifted
    // offset does not match.
    for (qsizetype i = 0; i < bytes.size(); i += 97)
        bytes[i] = char(i / 97);
    // Cuts to exactly size bytes; size 0 gives an empty array, which readsMembers uses for its
    // empty member.
    return bytes.left(size);
}

// Everything a member holds, read through ReadMember, with the largest piece handed over.
struct ReadBack {
    QByteArray bytes;
    // The size of the biggest single piece the sink was given, which
    // largeMemberComesInBoundedPieces holds to UmodFile::ChunkBytes.
    qsizetype largestPiece = 0;
};

// Appends the pieces in the order the sink receives them; the sink answers Done so that reading
// goes on to the member's end.
ReadBack ReadWhole(const UmodFile& umod, const UmodMember& member) {
    ReadBack back;
    const Result<> read = umod.ReadMember(member, [&](QByteArrayView piece) {
        back.bytes += piece;
        back.largestPiece = qMax(back.largestPiece, piece.size());
        return Result<>::Done();
    });
    // qFatal stops the whole test run, not just the current test, since nothing after a failed
    // read could be checked.
    if (!read.Succeeded())
        qFatal("reading %s failed", qPrintable(member.name));
    return back;
}

// The manifest of an installer for the game, written as authors write them.
const QByteArray SampleManifestIni =
    "[Setup]\r\n"
    "Product=BioRifleMod\r\n"
    "Version=102\r\n"
    "Archive=BioRifleMod.ut4mod\r\n"
    "SrcPath=.\r\n"
    "MasterPath=..\r\n"
    "Requires=UT2004Requirement\r\n"
    "Requires=BonusPackRequirement\r\n"
    "Group=SetupGroup\r\n"
    "Group=BioRifleModGroup\r\n"
    "Group=ExtrasGroup\r\n"
    "\r\n"
    "[UT2004Requirement]\r\n"
    "Product=UT2004\r\n"
    "Version=3186\r\n"
    "\r\n"
    "[BonusPackRequirement]\r\n"
    "Product=ECEBonusPack\r\n"
    "\r\n"
    "[SetupGroup]\r\n"
    "Copy=(Src=System\\Manifest.ini,Master=System\\Manifest.ini,Size=812,Flags=3)\r\n"
    "Copy=(Src=System\\Manifest.int,Master=System\\Manifest.int,Size=401,Flags=3)\r\n"
    "\r\n"
    "[BioRifleModGroup]\r\n"
    "File=(Src=System\\BioRifleMod.u,Master=System\\BioRifleMod.u,Size=20480)\r\n"
    "Copy=(Src=\"Maps\\DM-Bio Lab.ut2\",Size=4096)\r\n"
    "AddIni=UT2004.ini,Engine.GameEngine.ServerPackages=BioRifleMod\r\n"
    "AddIni=UT2004.ini,Engine.GameEngine.ServerPackages=BioRifleModSounds\r\n"
    "Visible=True\r\n"
    "WinRegistry=HKEY_LOCAL_MACHINE\\Software\\BioRifleMod=1\r\n"
    "Shortcut=BioRifleShortcut\r\n"
    "Delete=System\\OldBioRifle.u\r\n"
    "Copy=(Src=..\\Windows\\evil.dll)\r\n"
    "Copy=(Src=C:\\Windows\\evil.dll)\r\n"
    "AddIni=..\\..\\boot.ini,Boot.Loader.Timeout=0\r\n"
    "\r\n"
    "[ExtrasGroup]\r\n"
    "Optional=True\r\n"
    "Group=ExtraSkinsGroup\r\n"
    "Group=ExtrasGroup\r\n"
    "Copy=(Src=Textures\\BioExtras.utx)\r\n"
    "\r\n"
    "[ExtraSkinsGroup]\r\n"
    "Selected=False\r\n"
    "File=(Src=Textures\\BioSkins.utx)\r\n";

// The localized words ParseUmodManifest takes as its second argument. [Setup] gives the product's
// local name, readme, address and developer, and [UT2004Requirement] gives that requirement's
// local name; BonusPackRequirement has no section here, so its local name stays empty.
const QByteArray SampleManifestInt = "[Setup]\r\n"
                                     "LocalProduct=Bio Rifle Mod\r\n"
                                     "ReadMe=Help\\BioRifleMod.txt\r\n"
                                     "ProductURL=https://example.org/bio\r\n"
                                     "Developer=Goop & Co\r\n"
                                     "\r\n"
                                     "[UT2004Requirement]\r\n"
                                     "LocalProduct=Unreal Tournament 2004\r\n";

} // namespace

// QTest runs each private slot as a test function, and a slot ending in _data adds the rows its
// namesake runs once each. The temporary folder and the file count are shared by all of them.
class UmodTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void checksum_data();
    void checksum();
    void readsMembers_data();
    void readsMembers();
    void largeMemberComesInBoundedPieces();
    void sinkFailureStopsReading();
    void smallMemberLimit();
    void memberFoundWhateverCaseAndSeparator();
    void hostile_data();
    void hostile();
    void notARegularFile();
    void manifest();
    void manifestWithoutWords();
    void addIni_data();
    void addIni();
    void requirements_data();
    void requirements();

  private:
    QString Write(const QByteArray& bytes);

    // One folder for the whole run; QTemporaryDir removes it, with every installer written into
    // it, when the test object is destroyed.
    QTemporaryDir dir_;
    // Never reset, so each Write makes a new name (mod1.ut4mod, mod2.ut4mod and so on) and no test
    // reads a file another one wrote.
    int files_ = 0;
};

// Stores bytes as a new installer and returns its path. A failed open or a short write stops the
// run, since the test would otherwise open other bytes than the ones it built.
QString UmodTest::Write(const QByteArray& bytes) {
    const QString path = dir_.filePath(u"mod%1.ut4mod"_s.arg(++files_));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void UmodTest::checksum_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<quint32>("expected");

    // The check value of CRC-32/BZIP2, and what zlib's CRC-32 would give must not come out.
    QTest::newRow("check value") << "123456789"_ba << 0xFC891918u;
    // With nothing added the sum is 0: CRC-32/BZIP2 starts from all ones and inverts its register
    // at the end.
    QTest::newRow("empty") << QByteArray() << 0u;
    // Lengths around the eight bytes the tables take at a time and the 64 bytes the processor's
    // multiplication folds from 256 bytes on, against the writer's bit-at-a-time sum.
    for (const int length : {1, 7, 8, 9, 15, 16, 17, 255, 256, 257, 271, 319, 320, 1000, 100'003}) {
        const QByteArray bytes = Content(u"checksum"_s, length);
        // The expected value comes from Checksum itself, so these rows hold UmodChecksum, whole
        // and in pieces, to it; only the check value row ties Checksum to a known number.
        QTest::addRow("%d bytes", length) << bytes << Checksum(bytes);
    }
}

void UmodTest::checksum() {
    QFETCH(QByteArray, bytes);
    QFETCH(quint32, expected);

    QCOMPARE(Checksum(bytes), expected);
    // The same sum taken with a single Add of all the bytes.
    UmodChecksum whole;
    whole.Add(bytes);
    QCOMPARE(whole.Value(), expected);
    // Fed in uneven pieces, small and large, as a file read in chunks feeds it.
    for (const int largest : {13, 1000}) {
        UmodChecksum pieces;
        // Piece sizes follow step = step * 7 % largest + 1, so they stay between 1 and largest and
        // keep varying: with largest 13 they run 1, 8, 6, 4, 3, 9, 12, 7, 11, 13 and then repeat.
        // qMin trims the last piece to the bytes left.
        for (qsizetype at = 0, step = 1; at < bytes.size();
             at += step, step = step * 7 % largest + 1)
            pieces.Add(QByteArrayView(bytes).sliced(at, qMin(step, bytes.size() - at)));
        // Empty input never enters the loop, and a sum fed nothing must still equal 0.
        QCOMPARE(pieces.Value(), expected);
    }
}

void UmodTest::readsMembers_data() {
    QTest::addColumn<QStringList>("names");

    // An installer with no members must still open and list none.
    QTest::newRow("none") << QStringList();
    QTest::newRow("one") << QStringList{u"System\\BioRifleMod.u"_s};
    QTest::newRow("empty member among others")
        << QStringList{u"System\\A.u"_s, u"System\\Empty.txt"_s, u"Maps\\B.ut2"_s};
    // 63 fits the compact index's first byte, 64 needs a second one: a count or a name length
    // read as one byte goes wrong here.
    for (const int count : {63, 64, 200}) {
        QStringList names;
        for (int i = 0; i < count; ++i)
            names.append(u"Textures\\Pack%1.utx"_s.arg(i));
        QTest::addRow("%d members", count) << names;
    }
    // Each name is "Maps\" plus length - 9 x's plus ".ut2", exactly length characters. With its
    // closing NUL it is stored as 63 bytes for length 62 and 64 bytes for length 63, on both sides
    // of the compact index's first byte.
    for (const int length : {62, 63, 64, 1024}) {
        const QString name = u"Maps\\"_s + QString(length - 9, u'x') + u".ut2"_s;
        QTest::addRow("name of %d characters", length) << QStringList{name, u"System\\A.u"_s};
    }
    QTest::newRow("Latin-1 name, one byte a character") << QStringList{u"Maps\\DM-Caf\u00e9.ut2"_s};
    QTest::newRow("UTF-16 name, negative length")
        << QStringList{u"Maps\\DM-\u5730\u56f3.ut2"_s, u"System\\A.u"_s};
    // The emoji is one character but two UTF-16 units, which must come back joined as one.
    QTest::newRow("UTF-16 name with a surrogate pair") << QStringList{u"Help\\\U0001F600.txt"_s};
}

void UmodTest::readsMembers() {
    QFETCH(QStringList, names);

    std::vector<Member> members;
    for (int i = 0; i < names.size(); ++i) {
        // Sizes that are no multiple of 16, so that members are padded apart.
        members.push_back({names[i], Content(names[i], names[i].contains(u"Empty") ? 0 : 17 + i)});
    }
    const Result<UmodFile> umod = UmodFile::Open(Write(Umod(members)));
    // Why is asked only of a failed result; on failure the message shows the reason as the player
    // would read it.
    QVERIFY2(umod.Succeeded(), umod.Succeeded() ? "" : qPrintable(Said(umod.Why())));

    const std::vector<UmodMember>& read = umod.Value().Members();
    QCOMPARE(read.size(), members.size());
    for (size_t i = 0; i < members.size(); ++i) {
        QCOMPARE(read[i].name, members[i].name);
        QCOMPARE(read[i].size, quint32(members[i].bytes.size()));
        // Each member starts on a 16-byte boundary, so padding follows a member of 17 + i bytes.
        QCOMPARE(read[i].offset % 16, 0u);
        // Reading each member back checks its offset and size against the bytes the writer put
        // there, padding included.
        QCOMPARE(ReadWhole(umod.Value(), read[i]).bytes, members[i].bytes);
    }
}

void UmodTest::largeMemberComesInBoundedPieces() {
    // Two full chunks and 12345 bytes more, so the member comes in at least three pieces, the last
    // one partial; the small member placed first puts it at an offset other than 0.
    const QByteArray large = Content(u"large"_s, 2 * UmodFile::ChunkBytes + 12345);
    const QByteArray small = Content(u"small"_s, 33);
    const Result<UmodFile> umod =
        UmodFile::Open(Write(Umod({{u"System\\Small.u"_s, small}, {u"Maps\\Big.ut2"_s, large}})));
    QVERIFY(umod.Succeeded());

    const ReadBack back = ReadWhole(umod.Value(), umod.Value().Members().at(1));
    QCOMPARE(back.bytes, large);
    // The largest piece is exactly one chunk: no piece handed over is bigger than ChunkBytes, and
    // at least one full chunk is used.
    QCOMPARE(back.largestPiece, UmodFile::ChunkBytes);
}

// The member spans three chunks, so the sink would be called at least three times if its failure
// were passed over.
void UmodTest::sinkFailureStopsReading() {
    const Result<UmodFile> umod = UmodFile::Open(
        Write(Umod({{u"Maps\\Big.ut2"_s, Content(u"big"_s, 3 * UmodFile::ChunkBytes)}})));
    QVERIFY(umod.Succeeded());

    int calls = 0;
    const Result<> read =
        umod.Value().ReadMember(umod.Value().Members().at(0), [&](QByteArrayView) -> Result<> {
            ++calls;
            return Failure{Reason::FileNotWritten, u"full disk"_s};
        });
    QVERIFY(!read.Succeeded());
    // The sink's own failure comes back unchanged, reason and detail both.
    QCOMPARE(Said(read.Why()), Said({Reason::FileNotWritten, u"full disk"_s}));
    // Reading stops at the first failed piece.
    QCOMPARE(calls, 1);
}

void UmodTest::smallMemberLimit() {
    const QByteArray manifest = "[Setup]\r\nProduct=X\r\n"_ba;
    // The 3 given to the writer comes back in member.flags as UmodFile::ManifestFlags.
    const Result<UmodFile> umod =
        UmodFile::Open(Write(Umod({{u"System\\Manifest.ini"_s, manifest, 3}})));
    QVERIFY(umod.Succeeded());
    const UmodMember& member = umod.Value().Members().at(0);
    QCOMPARE(member.flags, UmodFile::ManifestFlags);

    // A limit equal to the member's size is accepted, so the bound is inclusive.
    const Result<QByteArray> whole = umod.Value().ReadSmallMember(member, manifest.size());
    QVERIFY(whole.Succeeded());
    QCOMPARE(whole.Value(), manifest);
    // One byte under the size is refused, and the failure names the member, not the file.
    const Result<QByteArray> refused = umod.Value().ReadSmallMember(member, manifest.size() - 1);
    QVERIFY(!refused.Succeeded());
    QCOMPARE(Said(refused.Why()), Said({Reason::UmodMemberTooLarge, u"System\\Manifest.ini"_s}));
}

void UmodTest::memberFoundWhateverCaseAndSeparator() {
    const Result<UmodFile> umod = UmodFile::Open(Write(
        Umod({{u"System\\Manifest.ini"_s, "a"_ba, 3}, {u"System\\Manifest.int"_s, "b"_ba, 3}})));
    QVERIFY(umod.Succeeded());

    // Lookup ignores case and takes / as well as \, and gives back the name as stored.
    QCOMPARE(umod.Value().Member(u"system/MANIFEST.INT").value().name, u"System\\Manifest.int"_s);
    // The first member starts at offset 0.
    QCOMPARE(umod.Value().Member(u"System\\Manifest.ini").value().offset, 0u);
    // A bare file name matches nothing: the whole path must match, not just its last part.
    QVERIFY(!umod.Value().Member(u"Manifest.ini"));
}

// Each row is an installer with one thing broken, the Reason that opening it must give, and the
// detail that failure names.
void UmodTest::hostile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Reason>("reason");
    QTest::addColumn<QString>("detail"); // empty: the file's path

    // Lay returns the member data and the directory separately, so rows can rebuild an installer
    // around a changed directory or trailer.
    const Layout good = Lay({{u"System\\Manifest.ini"_s, "[Setup]\r\n"_ba, 3},
                             {u"System\\BioRifleMod.u"_s, Content(u"bio"_s, 300)}});
    // Assemble adds the trailer to data and directory; valid is the whole, correct installer.
    const QByteArray valid = Assemble(good.data, good.directory);
    // Data and directory without a trailer, for rows that append a Trailer with one field changed.
    const QByteArray body = good.data + good.directory;
    const auto size = quint32(valid.size());
    // The directory begins right after the data.
    const auto directoryAt = quint32(good.data.size());
    // An installer whose directory is the one given, over the good data.
    const auto withDirectory = [&](const QByteArray& directory) {
        return Assemble(good.data, directory);
    };
    // An entry of one byte at offset 0 with flags 0, unless told otherwise.
    const auto entry = [](const QByteArray& name, quint32 offset = 0, quint32 bytes = 1) {
        return DirectoryEntry(name, offset, bytes, 0);
    };
    const QString path; // the file itself

    QTest::newRow("empty file") << QByteArray() << Reason::UmodNotUmod << path;
    // The trailer takes the last 20 bytes, as the zip row's QByteArray(20, 0) also assumes, so 19
    // bytes hold less than one trailer.
    QTest::newRow("shorter than a trailer") << valid.right(19) << Reason::UmodNotUmod << path;
    QTest::newRow("truncated") << valid.chopped(100) << Reason::UmodNotUmod << path;
    QTest::newRow("truncated by one byte") << valid.chopped(1) << Reason::UmodNotUmod << path;
    // One byte after the trailer moves where the trailer is looked for, and the file reads as no
    // installer at all.
    QTest::newRow("bytes after the trailer") << valid + "x"_ba << Reason::UmodNotUmod << path;
    // Same length as the valid file, but it starts with a zip signature and ends in 20 zero bytes
    // instead of a trailer.
    QTest::newRow("zip file") << "PK\x03\x04"_ba + valid.sliced(4).chopped(20) + QByteArray(20, 0)
                              << Reason::UmodNotUmod << path;
    // A trailer correct in every field except the magic passed to Trailer.
    QTest::newRow("wrong magic") << body +
                                        Trailer(directoryAt, size, Checksum(body), 1, 0x9FE3C5A4u)
                                 << Reason::UmodNotUmod << path;
    // An unknown version names the version itself, as text, instead of the path; 0 is refused as
    // well as 2.
    QTest::newRow("version 2") << body + Trailer(directoryAt, size, Checksum(body), 2)
                               << Reason::UmodVersionUnknown << u"2"_s;
    QTest::newRow("version 0") << body + Trailer(directoryAt, size, Checksum(body), 0)
                               << Reason::UmodVersionUnknown << u"0"_s;
    // The stored total size must match the file's size exactly; one byte off in either direction
    // is refused.
    QTest::newRow("total size one less")
        << body + Trailer(directoryAt, size - 1, Checksum(body)) << Reason::UmodSizeWrong << path;
    QTest::newRow("total size one more")
        << body + Trailer(directoryAt, size + 1, Checksum(body)) << Reason::UmodSizeWrong << path;
    // Flips the lowest bit of the stored sum.
    QTest::newRow("wrong checksum") << body + Trailer(directoryAt, size, Checksum(body) ^ 1)
                                    << Reason::UmodChecksumWrong << path;
    QByteArray flipped = body;
    // Byte 40 lies inside the second member's 300 bytes, so the checksum must cover member data.
    flipped[40] = char(flipped[40] ^ 0x01);
    QTest::newRow("member byte changed") << flipped + Trailer(directoryAt, size, Checksum(body))
                                         << Reason::UmodChecksumWrong << path;
    flipped = body;
    // Three bytes before the end of body lies in the directory, so the checksum covers the
    // directory too.
    flipped[body.size() - 3] = char(flipped[body.size() - 3] ^ 0x01);
    QTest::newRow("directory byte changed") << flipped + Trailer(directoryAt, size, Checksum(body))
                                            << Reason::UmodChecksumWrong << path;
    // A directory offset equal to the total size starts at the very end of the file.
    QTest::newRow("directory offset past the end")
        << body + Trailer(size, size, Checksum(body)) << Reason::UmodDirectoryDamaged << path;
    // size - 10 points into the 20-byte trailer.
    QTest::newRow("directory offset in the trailer")
        << body + Trailer(size - 10, size, Checksum(body)) << Reason::UmodDirectoryDamaged << path;
    // The largest 32-bit offset, where adding any length would wrap.
    QTest::newRow("directory offset at the largest value")
        << body + Trailer(0xFFFFFFFFu, size, Checksum(body)) << Reason::UmodDirectoryDamaged
        << path;
    // An empty directory, without even its count.
    QTest::newRow("no directory at all")
        << Assemble(good.data, {}) << Reason::UmodDirectoryDamaged << path;
    // sliced(1) drops the real count, one byte since 2 is below 64, and puts 3 in its place over
    // only two entries.
    QTest::newRow("count larger than the entries")
        << withDirectory(CompactIndex(3) + good.directory.sliced(1)) << Reason::UmodDirectoryDamaged
        << path;
    QTest::newRow("negative count") << withDirectory(CompactIndex(-1) + good.directory.sliced(1))
                                    << Reason::UmodDirectoryDamaged << path;
    // Just the count, one above MaxEntries, with no entries after it.
    QTest::newRow("count above the entry bound")
        << withDirectory(CompactIndex(MaxEntries + 1)) << Reason::UmodDirectoryDamaged << path;
    QTest::newRow("huge count") << withDirectory(CompactIndex(0x7FFFFFFF))
                                << Reason::UmodDirectoryDamaged << path;
    QTest::newRow("overlong count, fifth byte past 32 bits")
        << withDirectory("\x7F\xFF\xFF\xFF\xFF\x01"_ba) << Reason::UmodDirectoryDamaged << path;
    QTest::newRow("count cut by the directory's end")
        << withDirectory("\x7F\xFF"_ba) << Reason::UmodDirectoryDamaged << path;
    const QByteArray one = CompactIndex(1);
    // Starts 10 bytes before the directory and runs 11, so it ends one byte inside it; the detail
    // is the member's name.
    QTest::newRow("member past the directory's start")
        << withDirectory(one + entry(StoredName(u"Maps\\A.ut2"_s), directoryAt - 10, 11))
        << Reason::UmodMemberOutside << u"Maps\\A.ut2"_s;
    // Starts right at the directory, so even its one byte overlaps it.
    QTest::newRow("member inside the directory")
        << withDirectory(one + entry(StoredName(u"Maps\\A.ut2"_s), directoryAt, 1))
        << Reason::UmodMemberOutside << u"Maps\\A.ut2"_s;
    // 0xFFFFFFF0 + 0x20 is 0x100000010, which cut to 32 bits is 0x10, a place inside the file; the
    // row expects the member to be found outside all the same.
    QTest::newRow("member offset and size wrapping 32 bits")
        << withDirectory(one + entry(StoredName(u"Maps\\A.ut2"_s), 0xFFFFFFF0u, 0x20))
        << Reason::UmodMemberOutside << u"Maps\\A.ut2"_s;
    // A size of 0xFFFFFFFF from offset 0 is larger than the whole file.
    QTest::newRow("member size past the file")
        << withDirectory(one + entry(StoredName(u"Maps\\A.ut2"_s), 0, 0xFFFFFFFFu))
        << Reason::UmodMemberOutside << u"Maps\\A.ut2"_s;
    // A name length of 200 with only the 10 bytes of "Maps\A.ut2" after it.
    QTest::newRow("name length overruns the directory")
        << withDirectory(one + CompactIndex(200) + "Maps\\A.ut2"_ba) << Reason::UmodDirectoryDamaged
        << path;
    // A negative length counts UTF-16 units of two bytes each, so -200 asks for 400 bytes where 6
    // follow.
    QTest::newRow("UTF-16 name length overruns the directory")
        << withDirectory(one + CompactIndex(-200) + "M\0a\0p\0"_ba) << Reason::UmodDirectoryDamaged
        << path;
    // Name, offset and size are there, but the flags, the entry's fourth field as DirectoryEntry
    // writes it, are missing.
    QTest::newRow("entry without its flags")
        << withDirectory(one + StoredName(u"Maps\\A.ut2"_s) + Uint32(0) + Uint32(1))
        << Reason::UmodDirectoryDamaged << path;
    // A name length of 0, followed by the offset, size and flags that entry adds.
    QTest::newRow("zero name length")
        << withDirectory(one + entry(CompactIndex(0))) << Reason::UmodDirectoryDamaged << path;
    // Length 1 holding only the NUL: the stored length counts the NUL, so this is an empty name.
    QTest::newRow("empty name") << withDirectory(one + entry(CompactIndex(1) + "\0"_ba))
                                << Reason::UmodDirectoryDamaged << path;
    // Five bytes of name whose last byte is not a NUL.
    QTest::newRow("name without its NUL")
        << withDirectory(one + entry(CompactIndex(5) + "Maps\\"_ba)) << Reason::UmodDirectoryDamaged
        << path;
    // A NUL right after the A, before the name's end.
    QTest::newRow("NUL inside a name")
        << withDirectory(one + entry(CompactIndex(6) + "A\0.u\0\0"_ba.left(6)))
        << Reason::UmodDirectoryDamaged << path;
    QTest::newRow("UTF-16 name without its NUL")
        << withDirectory(one + entry(CompactIndex(-2) + "A\0B\0"_ba))
        << Reason::UmodDirectoryDamaged << path;
    QTest::newRow("UTF-16 name with a lone surrogate")
        << withDirectory(one + entry(CompactIndex(-3) + "A\0\x00\xD8\0\0"_ba))
        << Reason::UmodDirectoryDamaged << path;
    // MaxEntryNameBytes x's plus "Maps\" are five bytes over the bound. In the next row, half the
    // bound in characters is one and a half times over, since each of those characters takes three
    // bytes in UTF-8.
    QTest::newRow("name longer than the bound")
        << withDirectory(one + entry(StoredName(u"Maps\\"_s + QString(MaxEntryNameBytes, u'x'))))
        << Reason::UmodDirectoryDamaged << path;
    // Within the bound in characters, beyond it once written as UTF-8.
    QTest::newRow("UTF-16 name longer than the bound in UTF-8")
        << withDirectory(one + entry(StoredName(QString(MaxEntryNameBytes / 2, u'\u5730'))))
        << Reason::UmodDirectoryDamaged << path;
    // The largest lengths the count can hold, in both signs, far beyond what the directory has.
    QTest::newRow("huge name length")
        << withDirectory(one + CompactIndex(0x7FFFFFFF)) << Reason::UmodDirectoryDamaged << path;
    QTest::newRow("huge negative name length")
        << withDirectory(one + CompactIndex(-0x7FFFFFFF)) << Reason::UmodDirectoryDamaged << path;
}

void UmodTest::hostile() {
    QFETCH(QByteArray, bytes);
    QFETCH(Reason, reason);
    QFETCH(QString, detail);

    const QString path = Write(bytes);
    const Result<UmodFile> umod = UmodFile::Open(path);
    QVERIFY(!umod.Succeeded());
    // A failure names the file as the system writes paths.
    QCOMPARE(Said(umod.Why()),
             Said({reason, detail.isEmpty() ? QDir::toNativeSeparators(path) : detail}));
    // The installer is only read.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
}

void UmodTest::notARegularFile() {
    // A missing path and a folder both fail as not readable, naming the path with the system's
    // separators.
    const QString missing = dir_.filePath(u"missing.umod"_s);
    QCOMPARE(Said(UmodFile::Open(missing).Why()),
             Said({Reason::UmodNotReadable, QDir::toNativeSeparators(missing)}));
    const QString folder = dir_.filePath(u"folder.umod"_s);
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(Said(UmodFile::Open(folder).Why()),
             Said({Reason::UmodNotReadable, QDir::toNativeSeparators(folder)}));
#ifdef Q_OS_UNIX
    // Opening a FIFO must not wait for a writer that never comes.
    const QString fifo = dir_.filePath(u"fifo.umod"_s);
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // On Unix the native separators are the slashes already in fifo, so the path is compared as it
    // stands.
    QCOMPARE(Said(UmodFile::Open(fifo).Why()), Said({Reason::UmodNotReadable, fifo}));
#endif
}

void UmodTest::manifest() {
    // The sample manifest and its words, both with CRLF line ends.
    const UmodManifest manifest = ParseUmodManifest(SampleManifestIni, SampleManifestInt);

    QCOMPARE(manifest.product, u"BioRifleMod"_s);
    QCOMPARE(manifest.version, u"102"_s);
    QCOMPARE(manifest.localProduct, u"Bio Rifle Mod"_s);
    QCOMPARE(manifest.readme, u"Help\\BioRifleMod.txt"_s);
    QCOMPARE(manifest.productUrl, u"https://example.org/bio"_s);
    QCOMPARE(manifest.developer, u"Goop & Co"_s);

    // The manifests themselves (Flags=3) are not among the files; an optional group's subgroup
    // stays optional, and one left unselected is told so.
    const std::vector<UmodManifestFile> files = {
        {u"System\\BioRifleMod.u"_s, u"System\\BioRifleMod.u"_s, u"BioRifleModGroup"_s, false,
         true},
        {u"Maps\\DM-Bio Lab.ut2"_s, QString(), u"BioRifleModGroup"_s, false, true},
        {u"Textures\\BioSkins.utx"_s, QString(), u"ExtraSkinsGroup"_s, true, false},
        {u"Textures\\BioExtras.utx"_s, QString(), u"ExtrasGroup"_s, true, true},
    };
    // The quoted "Maps\DM-Bio Lab.ut2" comes back without its quotes, and the Copy lines that lead
    // out of the game folder or to a drive are absent. ExtrasGroup names itself among its groups,
    // yet its file appears once.
    QCOMPARE(manifest.files, files);

    const std::vector<IniEdit> edits = {
        {u"System/UT2004.ini"_s, u"Engine.GameEngine"_s, u"ServerPackages"_s, u"BioRifleMod"_s},
        {u"System/UT2004.ini"_s, u"Engine.GameEngine"_s, u"ServerPackages"_s,
         u"BioRifleModSounds"_s},
    };
    // "UT2004.ini" becomes "System/UT2004.ini", and the last dot of
    // "Engine.GameEngine.ServerPackages" splits section from key; the two lines for the same key
    // stay two edits, in manifest order.
    QCOMPARE(manifest.iniEdits, edits);

    const std::vector<UmodRequirement> requirements = {
        {u"UT2004Requirement"_s, u"UT2004"_s, u"3186"_s, u"Unreal Tournament 2004"_s},
        {u"BonusPackRequirement"_s, u"ECEBonusPack"_s, QString(), QString()},
    };
    // Requirements come in the order of the Requires lines; BonusPackRequirement has no Version
    // and no local name, so both stay empty.
    QCOMPARE(manifest.requirements, requirements);

    const QStringList notDone = {
        u"[BioRifleModGroup] WinRegistry=HKEY_LOCAL_MACHINE\\Software\\BioRifleMod=1"_s,
        u"[BioRifleModGroup] Shortcut=BioRifleShortcut"_s,
        u"[BioRifleModGroup] Delete=System\\OldBioRifle.u"_s,
        u"[BioRifleModGroup] Copy=(Src=..\\Windows\\evil.dll)"_s,
        u"[BioRifleModGroup] Copy=(Src=C:\\Windows\\evil.dll)"_s,
        u"[BioRifleModGroup] AddIni=..\\..\\boot.ini,Boot.Loader.Timeout=0"_s,
    };
    // Each line the parser does not carry out, with its section, in manifest order; lines it
    // handles, such as Visible, Optional, Selected and Group, are not listed.
    QCOMPARE(manifest.notDone, notDone);
}

void UmodTest::manifestWithoutWords() {
    // Without the words only the localized fields stay empty; the files still come from the
    // manifest alone.
    const UmodManifest manifest = ParseUmodManifest(SampleManifestIni, std::nullopt);
    QCOMPARE(manifest.product, u"BioRifleMod"_s);
    QVERIFY(manifest.localProduct.isEmpty());
    QVERIFY(manifest.requirements.at(0).localProduct.isEmpty());
    QCOMPARE(manifest.files.size(), size_t(4));

    // Nothing at all in a file that is no manifest.
    const UmodManifest nothing = ParseUmodManifest("\x89PNG\r\n\x1A\n\0\0"_ba, "junk"_ba);
    // Binary bytes and a words file of junk give a manifest equal to a default one, with no fields
    // partly filled.
    QCOMPARE(nothing, UmodManifest());
}

void UmodTest::addIni_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("edit"); // file, section, key, value; empty: not done

    // The last dot splits section from key, so Engine.GameEngine stays one section, and the file
    // is placed under System/.
    QTest::newRow("list key") << "UT2004.ini,Engine.GameEngine.ServerPackages=Bio"_ba
                              << QStringList{u"System/UT2004.ini"_s, u"Engine.GameEngine"_s,
                                             u"ServerPackages"_s, u"Bio"_s};
    // The first = ends the key; the value keeps any = that comes after it.
    QTest::newRow("section without a dot")
        << "User.ini,Setup.Key=a=b"_ba
        << QStringList{u"System/User.ini"_s, u"Setup"_s, u"Key"_s, u"a=b"_s};
    QTest::newRow("empty value") << "UT2004.ini,A.B.C="_ba
                                 << QStringList{u"System/UT2004.ini"_s, u"A.B"_s, u"C"_s, u""_s};
    // Blanks around the file, section and key are dropped.
    QTest::newRow("blanks around the names")
        << "UT2004.ini , Engine.GameEngine.ServerPackages =Bio"_ba
        << QStringList{u"System/UT2004.ini"_s, u"Engine.GameEngine"_s, u"ServerPackages"_s,
                       u"Bio"_s};
    // The rows from here give no edit: a part is missing, or the file name carries a folder, a
    // slash, a drive or a parent step.
    QTest::newRow("no file") << ",A.B=1"_ba << QStringList();
    QTest::newRow("no comma") << "UT2004.ini"_ba << QStringList();
    QTest::newRow("no equals") << "UT2004.ini,A.B"_ba << QStringList();
    QTest::newRow("no section") << "UT2004.ini,Key=1"_ba << QStringList();
    QTest::newRow("no key") << "UT2004.ini,Section.=1"_ba << QStringList();
    QTest::newRow("file in a folder") << "..\\Mod\\Mod.ini,A.B=1"_ba << QStringList();
    QTest::newRow("file with a slash") << "Sub/Mod.ini,A.B=1"_ba << QStringList();
    QTest::newRow("file with a drive") << "C:boot.ini,A.B=1"_ba << QStringList();
    QTest::newRow("parent folder") << "..,A.B=1"_ba << QStringList();
}

void UmodTest::addIni() {
    QFETCH(QByteArray, line);
    QFETCH(QStringList, edit);

    // A manifest of one group holding just this AddIni line, with LF line ends instead of CRLF.
    const UmodManifest manifest =
        ParseUmodManifest("[Setup]\nGroup=G\n[G]\nAddIni="_ba + line + "\n"_ba, std::nullopt);
    if (edit.isEmpty()) {
        QVERIFY(manifest.iniEdits.empty());
        // A refused line is listed as its section followed by the raw line, read as Latin-1.
        QCOMPARE(manifest.notDone, QStringList{u"[G] AddIni="_s + QString::fromLatin1(line)});
    } else {
        QCOMPARE(manifest.iniEdits, (std::vector<IniEdit>{{edit[0], edit[1], edit[2], edit[3]}}));
        QVERIFY(manifest.notDone.isEmpty());
    }
}

void UmodTest::requirements_data() {
    QTest::addColumn<QByteArray>("gameManifest");
    QTest::addColumn<QStringList>("unmet"); // the requirements' sections

    // An installed game of version 3369 with no section for the bonus pack.
    const QByteArray game = "[Setup]\r\nProduct=UT2004\r\nLanguage=int\r\nVersion=3369\r\n"
                            "Group=SetupGroup\r\n\r\n[SetupGroup]\r\nCopy=(Src=System\\A.u)\r\n"_ba;
    // A section named after the required product counts as that product installed; the requirement
    // asks for no Version, so Version=1 is enough.
    const QByteArray withBonusPack = game + "\r\n[ECEBonusPack]\r\nVersion=1\r\n"_ba;
    QTest::newRow("game newer, bonus pack missing")
        << game << QStringList{u"BonusPackRequirement"_s};
    QTest::newRow("bonus pack installed") << withBonusPack << QStringList();
    // 3000 is below the 3186 that UT2004Requirement asks for, while the bonus pack is there.
    QTest::newRow("game older") << QByteArray(game).replace("3369", "3000") +
                                       "[ECEBonusPack]\r\nVersion=1\r\n"_ba
                                << QStringList{u"UT2004Requirement"_s};
    // Product names match regardless of case, both in the game's own Product and in section names.
    QTest::newRow("product in another case")
        << "[Setup]\nProduct=ut2004\nVersion=3186\n[ecebonuspack]\nVersion=2\n"_ba << QStringList();
    // A version that is no number fails the game's requirement, and with no bonus pack section
    // both requirements are unmet.
    QTest::newRow("version that is no number")
        << "[Setup]\nProduct=UT2004\nVersion=beta\n"_ba
        << QStringList{u"UT2004Requirement"_s, u"BonusPackRequirement"_s};
    // Without a game manifest nothing is met, and the unmet requirements keep the manifest's
    // order.
    QTest::newRow("no game manifest")
        << QByteArray() << QStringList{u"UT2004Requirement"_s, u"BonusPackRequirement"_s};
}

void UmodTest::requirements() {
    QFETCH(QByteArray, gameManifest);
    QFETCH(QStringList, unmet);

    const UmodManifest manifest = ParseUmodManifest(SampleManifestIni, SampleManifestInt);
    QStringList sections;
    // Only the section names are compared, in the order UnmetRequirements returns them.
    for (const UmodRequirement& requirement : UnmetRequirements(manifest, gameManifest))
        sections.append(requirement.section);
    QCOMPARE(sections, unmet);
}

// Builds main on a QCoreApplication with no GUI; the .moc include after it is needed because the
// Q_OBJECT class is declared in this file.
QTEST_GUILESS_MAIN(UmodTest)
#include "UmodTest.moc"
