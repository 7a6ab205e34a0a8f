/*
 * Tests the profile-file functions: reading a value or every value of a key, rewriting one key's
 * value in a file, and adding or removing a single line in a byte array. Each X_data slot fills a
 * table of rows, and QtTest runs the slot X once per row, fetching the columns with QFETCH. Tests
 * that touch disk create their inputs through Fixture, in the one temporary folder that lives as
 * long as the test object. Expected outputs are whole byte arrays, so line endings, encodings,
 * padding and the file's own spelling of names are all checked exactly.
 */
#include "core/ProfileFile.h"

#include "core/SettingsFile.h"
#include "support/Failures.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#ifdef Q_OS_UNIX
#include "support/FullDisk.h"
#endif
#endif

using namespace Qt::StringLiterals;

namespace {

// A UTF-16LE file with its byte-order mark, from UTF-8 text.
QByteArray Utf16File(const QByteArray& utf8) {
    // The encoder is built without the write-byte-order-mark flag, so the mark FF FE is prefixed
    // by hand. The UTF-8 input is decoded to a QString first, so rows can spell non-ASCII text as
    // UTF-8 escapes. For example, "A" becomes the bytes FF FE 41 00.
    return "\xFF\xFE"_ba + QStringEncoder(QStringEncoder::Utf16LE).encode(QString::fromUtf8(utf8));
}

// Gives an empty array when the file cannot be opened, so a missing file and an empty file compare
// alike here. Tests that must tell those cases apart also check the folder listing.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each private slot is a test function; a slot ending in _data is the row table for the slot of
// the same name without the suffix.
class ProfileFileTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void read_data();
    void read();
    void readFolderGivesDefault();
    void values_data();
    void values();
    void write_data();
    void write();
    void roundTrip_data();
    void roundTrip();
    void sameValueLeavesFileUntouched_data();
    void sameValueLeavesFileUntouched();
    void refusedWriteLeavesFile_data();
    void refusedWriteLeavesFile();
    void writeWithoutFolderFails_data();
    void writeWithoutFolderFails();
    void writeOntoFolderFails();
    void failedWriteKeepsOldFile();
    void writeKeepsPermissions();
    void readOnlyFileIsNotReplaced_data();
    void readOnlyFileIsNotReplaced();
    void addLine_data();
    void addLine();
    void lineAlreadyThere_data();
    void lineAlreadyThere();
    void removeLine_data();
    void removeLine();
    void lineRefused_data();
    void lineRefused();

  private:
    // A file in a fresh temporary folder holding content; no file for a null content.
    QString Fixture(const QByteArray& content);

    // Shared by every row and test function, so fixture names must not repeat. Tests that list its
    // contents see every fixture made before them.
    QTemporaryDir dir_;
    // Pre-incremented, so the first fixture is profile1.ini and no two fixtures in one run share a
    // name.
    int files_ = 0;
};

QString ProfileFileTest::Fixture(const QByteArray& content) {
    const QString path = dir_.filePath(u"profile%1.ini"_s.arg(++files_));
    // A default-constructed QByteArray is null and leaves the path without a file, while ""_ba is
    // empty but not null and creates a zero-byte file. The "missing file" and "empty file" rows
    // rely on that difference.
    if (!content.isNull()) {
        QFile file(path);
        // A short write aborts the whole run, since every later comparison would depend on a
        // damaged fixture.
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write the fixture %s", qPrintable(path));
    }
    return path;
}

// A row gives the file bytes, the section and key asked for, and the text the test expects after
// ReadProfileValue's optional result falls back to defaultValue.
void ProfileFileTest::read_data() {
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<QString>("expected");

    // Almost every row passes this marker as the default, so an expected value equal to it means
    // the key was not found. The "empty file" row passes "" instead.
    const QString d = u"(missing)"_s;
    QTest::newRow("plain") << "[S]\r\nA=1\r\n"_ba << u"S"_s << u"A"_s << d << u"1"_s;
    QTest::newRow("names in any case")
        << "[SeC]\nkEY=v\n"_ba << u"sEc"_s << u"Key"_s << d << u"v"_s;
    QTest::newRow("non-ASCII names in any case")
        << "[R\xE9glages]\nCl\xE9=v\n"_ba << u"RÉGLAGES"_s << u"clÉ"_s << d << u"v"_s;
    QTest::newRow("blanks and tabs dropped")
        << " \t[\t S ]\t\n \tA \t= \ta b\t \n"_ba << u"S"_s << u"A"_s << d << u"a b"_s;
    QTest::newRow("asked names trimmed")
        << "[S]\nA=1\n"_ba << u" S\t"_s << u"\tA "_s << d << u"1"_s;
    // Only the first [S] counts. The later [s] matches it without regard to case, yet its A=2 is
    // never seen.
    QTest::newRow("first section searched")
        << "[S]\nA=1\n[T]\n[s]\nA=2\nB=3\n"_ba << u"S"_s << u"A"_s << d << u"1"_s;
    // B exists only in the later section of the same name, so the lookup gives nothing.
    QTest::newRow("later section of the name not searched")
        << "[S]\nA=1\n[T]\n[s]\nA=2\nB=3\n"_ba << u"S"_s << u"B"_s << d << d;
    QTest::newRow("first key wins") << "[S]\nA=1\na=2\n"_ba << u"S"_s << u"A"_s << d << u"1"_s;
    QTest::newRow("key of another section")
        << "[T]\nA=1\n[S]\nB=2\n"_ba << u"S"_s << u"A"_s << d << d;
    QTest::newRow("key before any section") << "A=1\n[S]\n"_ba << u"S"_s << u"A"_s << d << d;
    // A header counts only when '[' begins the line (after blanks). "X=[S]" is a key line inside
    // [T], so A=1 stays in [T].
    QTest::newRow("bracket inside a line is no section")
        << "[T]\nX=[S]\nA=1\n"_ba << u"S"_s << u"A"_s << d << d;
    QTest::newRow("comment") << "[S]\n;A=1\nA=2\n"_ba << u"S"_s << u"A"_s << d << u"2"_s;
    QTest::newRow("indented comment") << "[S]\n \t;A=1\n"_ba << u"S"_s << u"A"_s << d << d;
    QTest::newRow("commented section") << ";[S]\nA=1\n"_ba << u"S"_s << u"A"_s << d << d;
    QTest::newRow("semicolon in value") << "[S]\nA=x ;y\n"_ba << u"S"_s << u"A"_s << d << u"x ;y"_s;
    // The name ends at the first ']' and is trimmed, and anything after that bracket is ignored.
    QTest::newRow("junk after section name")
        << "[ Name ] anything]\nA=1\n"_ba << u"Name"_s << u"A"_s << d << u"1"_s;
    // "[T" has no closing bracket, so it opens no section. A=1 still belongs to [S].
    QTest::newRow("unclosed bracket opens no section")
        << "[S]\n[T\nA=1\n"_ba << u"S"_s << u"A"_s << d << u"1"_s;
    QTest::newRow("line without equals") << "[S]\nA\nA=2\n"_ba << u"S"_s << u"A"_s << d << u"2"_s;
    QTest::newRow("only line without equals") << "[S]\nA\n"_ba << u"S"_s << u"A"_s << d << d;
    QTest::newRow("first equals splits") << "[S]\nA=b=c\n"_ba << u"S"_s << u"A"_s << d << u"b=c"_s;
    // The value is trimmed first. Then one matching pair of quotes at both ends is removed, and
    // the blanks inside the quotes are kept.
    QTest::newRow("double quotes") << "[S]\nA= \" x \" \n"_ba << u"S"_s << u"A"_s << d << u" x "_s;
    QTest::newRow("single quotes") << "[S]\nA='x'\n"_ba << u"S"_s << u"A"_s << d << u"x"_s;
    QTest::newRow("empty quotes") << "[S]\nA=\"\"\n"_ba << u"S"_s << u"A"_s << d << u""_s;
    // Quotes are removed only when the first and last characters are the same quote. A lone quote,
    // or a quote with no partner, stays as written.
    QTest::newRow("mixed quotes kept") << "[S]\nA=\"x'\n"_ba << u"S"_s << u"A"_s << d << u"\"x'"_s;
    QTest::newRow("opening quote kept") << "[S]\nA=\"x\n"_ba << u"S"_s << u"A"_s << d << u"\"x"_s;
    QTest::newRow("lone quote kept") << "[S]\nA=\"\n"_ba << u"S"_s << u"A"_s << d << u"\""_s;
    // A single pair is removed: the value ""x"" reads as "x" with its quotes.
    QTest::newRow("inner pair kept")
        << "[S]\nA=\"\"x\"\"\n"_ba << u"S"_s << u"A"_s << d << u"\"x\""_s;
    // A key with an empty value is found and gives "", not the default.
    QTest::newRow("empty value is no default") << "[S]\nA=\n"_ba << u"S"_s << u"A"_s << d << u""_s;
    QTest::newRow("blank value is empty") << "[S]\nA= \t\n"_ba << u"S"_s << u"A"_s << d << u""_s;
    QTest::newRow("stored marker") << "[S]\nA=100\n"_ba << u"S"_s << u"A"_s << d << u"100"_s;
    QTest::newRow("missing section") << "[S]\nA=1\n"_ba << u"T"_s << u"A"_s << d << d;
    QTest::newRow("missing key") << "[S]\nA=1\n"_ba << u"S"_s << u"B"_s << d << d;
    // The header names "a": its name ends at the first "]".
    QTest::newRow("section name with a bracket")
        << "[a]b]\nA=1\n"_ba << u"a]b"_s << u"A"_s << d << d;
    // A line break in the name asked for can never match, because the header's name was already
    // cut at the line break.
    QTest::newRow("section name cut by a line break")
        << "[S\nA]\nA=1\n"_ba << u"S\nA"_s << u"A"_s << d << d;
    // Letters outside ASCII whose case folds into it: KELVIN SIGN and LONG S.
    QTest::newRow("header name folding into ASCII")
        << "[\xE2\x84\xAA\xC5\xBF]\nA=1\n"_ba << u"KS"_s << u"A"_s << d << u"1"_s;
    // "[ST]" is not "S", but "[S ]" trims to "S", so the value comes from the second section.
    QTest::newRow("longer header name")
        << "[ST]\nA=1\n[S ]\nA=2\n"_ba << u"S"_s << u"A"_s << d << u"2"_s;
    QTest::newRow("missing file") << QByteArray() << u"S"_s << u"A"_s << d << d;
    QTest::newRow("empty file") << ""_ba << u"S"_s << u"A"_s << u""_s << u""_s;
    // Null bytes and stray control bytes yield no usable header, so nothing is found.
    QTest::newRow("binary file") << "\0\xFF\xFE\0[\0S]\r\x01"_ba << u"S"_s << u"A"_s << d << d;
    // Values are cut to 254 characters: 253 stays 253, 254 stays 254, and both 255 and 300 become
    // 254.
    for (const int length : {253, 254, 255, 300}) {
        QTest::addRow("value of %d characters", length)
            << "[S]\nA="_ba + QByteArray(length, 'v') + "\n"_ba << u"S"_s << u"A"_s << d
            << QString(qMin(length, 254), u'v');
    }
    // Quotes come off before the cut. The 256 characters shrink to 254 inside the quotes and so
    // are kept whole.
    QTest::newRow("quoted value cut after unquoting")
        << "[S]\nA=\""_ba + QByteArray(254, 'v') + "\"\n"_ba << u"S"_s << u"A"_s << d
        << QString(254, u'v');
    // 253 letters plus one four-byte UTF-8 sequence make 255 UTF-16 units. A cut at 254 would
    // split the surrogate pair, so the whole pair is dropped and 253 letters remain.
    QTest::newRow("cut keeps surrogate pairs whole")
        << "[S]\nA="_ba + QByteArray(253, 'v') + "\xF0\x9F\x98\x80"_ba << u"S"_s << u"A"_s << d
        << QString(253, u'v');
    // CR, LF and CRLF each end a line, even when mixed in one file. In every row, A=0 belongs to
    // [T] and the answer is [S]'s A=2.
    QTest::newRow("CR lines") << "[T]\rA=0\r[S]\rB=1\rA=2\r"_ba << u"S"_s << u"A"_s << d << u"2"_s;
    QTest::newRow("LF lines") << "[T]\nA=0\n[S]\nB=1\nA=2\n"_ba << u"S"_s << u"A"_s << d << u"2"_s;
    QTest::newRow("CRLF lines") << "[T]\r\nA=0\r\n[S]\r\nB=1\r\nA=2\r\n"_ba << u"S"_s << u"A"_s << d
                                << u"2"_s;
    QTest::newRow("mixed lines") << "[T]\r\nA=0\r[S]\nB=1\r\nA=2"_ba << u"S"_s << u"A"_s << d
                                 << u"2"_s;
    // These bytes are not valid UTF-8, so the file is read as Windows-1252.
    QTest::newRow("Windows-1252") << "[S]\nA=\xE9\x80\n"_ba << u"S"_s << u"A"_s << d << u"é€"_s;
    QTest::newRow("UTF-8") << "[S]\nA=\xC3\xA9\xE2\x82\xAC\n"_ba << u"S"_s << u"A"_s << d
                           << u"é€"_s;
    // One line that is invalid as UTF-8 makes the whole file Windows-1252. The UTF-8-looking bytes
    // of A are then read as two separate characters.
    QTest::newRow("UTF-8 look-alike in a Windows-1252 file")
        << "[S]\nA=\xC3\xA9\nB=\xE9\n"_ba << u"S"_s << u"A"_s << d << u"Ã©"_s;
    // The UTF-8 mark selects UTF-8 and is not part of the first header's text.
    QTest::newRow("UTF-8 byte-order mark")
        << "\xEF\xBB\xBF[S]\nA=\xC3\xA9\n"_ba << u"S"_s << u"A"_s << d << u"é"_s;
    QTest::newRow("UTF-16LE byte-order mark")
        << Utf16File("[T]\r\nA=0\r\n[S]\r\nA=\xC3\xA9\xE4\xB8\xAD\r\n") << u"S"_s << u"A"_s << d
        << u"é中"_s;
}

// value_or turns a missing value into the row's default, so a single comparison covers both found
// and not-found rows.
void ProfileFileTest::read() {
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, defaultValue);
    QFETCH(QString, expected);

    QCOMPARE(ReadProfileValue(section, key, Fixture(content)).value_or(defaultValue), expected);
}

// Values returns every value of the key, in file order, from the first section of that name only.
// Each value is trimmed, unquoted and cut the same way ReadProfileValue does it.
void ProfileFileTest::values_data() {
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("expected");

    // The key matches without regard to case, and X=1 between the matches is skipped.
    QTest::newRow("list in file order")
        << "[E]\r\nServerPackages=Core\r\nX=1\r\nserverpackages=Engine\r\nServerPackages=Bio\r\n"_ba
        << u"E"_s << u"ServerPackages"_s << QStringList{u"Core"_s, u"Engine"_s, u"Bio"_s};
    QTest::newRow("one value") << "[S]\nA=1\n"_ba << u"S"_s << u"A"_s << QStringList{u"1"_s};
    QTest::newRow("section and key in any case")
        << "[sEc]\nKEY=a\nkey=b\n"_ba << u"Sec"_s << u"Key"_s << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("first section of the name only")
        << "[S]\nA=1\n[T]\nA=2\n[s]\nA=3\n"_ba << u"S"_s << u"A"_s << QStringList{u"1"_s};
    QTest::newRow("comments and lines without equals skipped")
        << "[S]\n;A=0\nA\n A = 1 \n\nA=2\n"_ba << u"S"_s << u"A"_s << QStringList{u"1"_s, u"2"_s};
    QTest::newRow("quotes and empty values as Value reads them")
        << "[S]\nA=\"x y\"\nA=\nA='z'\n"_ba << u"S"_s << u"A"_s
        << QStringList{u"x y"_s, u""_s, u"z"_s};
    // Each value is cut on its own: the 300-character one becomes 254, and the next line is
    // unaffected.
    QTest::newRow("values cut as Value cuts them")
        << "[S]\nA="_ba + QByteArray(300, 'v') + "\nA=w\n"_ba << u"S"_s << u"A"_s
        << QStringList{QString(254, u'v'), u"w"_s};
    // A value starting with '[' sits after "A=", so it is not a header and [S] goes on.
    QTest::newRow("bracket inside a value does not end the section")
        << "[S]\nA=[T]\nA=2\n"_ba << u"S"_s << u"A"_s << QStringList{u"[T]"_s, u"2"_s};
    QTest::newRow("keys before any section are no section's")
        << "A=0\n[S]\nA=1\n"_ba << u"S"_s << u"A"_s << QStringList{u"1"_s};
    QTest::newRow("Windows-1252") << "[S]\nA=\xE9\nA=\x80\n"_ba << u"S"_s << u"A"_s
                                  << QStringList{u"é"_s, u"€"_s};
    QTest::newRow("UTF-16LE") << Utf16File("[S]\r\nA=\xC3\xA9\r\nA=\xE4\xB8\xAD\r\n") << u"S"_s
                              << u"A"_s << QStringList{u"é"_s, u"中"_s};
    QTest::newRow("CR lines") << "[S]\rA=1\rA=2\r[T]\rA=3"_ba << u"S"_s << u"A"_s
                              << QStringList{u"1"_s, u"2"_s};
    QTest::newRow("missing key") << "[S]\nB=1\n"_ba << u"S"_s << u"A"_s << QStringList();
    QTest::newRow("missing section") << "[T]\nA=1\n"_ba << u"S"_s << u"A"_s << QStringList();
    QTest::newRow("missing file") << QByteArray() << u"S"_s << u"A"_s << QStringList();
}

// The same bytes go through the path-based reader and the in-memory parser, and both must agree.
void ProfileFileTest::values() {
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QStringList, expected);

    QCOMPARE(ProfileContents::Read(Fixture(content)).Values(section, key), expected);
    // A null content row has no file and no bytes, so only the path-based reader is checked for
    // it.
    if (!content.isNull())
        QCOMPARE(ProfileContents::FromBytes(content).Values(section, key), expected);
}

// A folder path cannot be read as a file, so the result is nullopt, just as for a missing file.
void ProfileFileTest::readFolderGivesDefault() {
    QCOMPARE(ReadProfileValue(u"S"_s, u"A"_s, dir_.path()), std::nullopt);
}

// A row gives the file before, the section, key and value to write, and the exact bytes expected
// afterward.
void ProfileFileTest::write_data() {
    QTest::addColumn<QByteArray>("before"); // null: no file
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // Only the value's text changes. The blanks before the key, around "=", and after the value,
    // along with comments, blank lines and other sections, stay byte for byte.
    QTest::newRow("replace, CRLF")
        << "; mine\r\n\r\n[S]\r\n  A = old \r\nB=2\r\n\r\n[T]\r\nA=x\r\n"_ba << u"S"_s << u"A"_s
        << u"new"_s << "; mine\r\n\r\n[S]\r\n  A = new \r\nB=2\r\n\r\n[T]\r\nA=x\r\n"_ba;
    QTest::newRow("replace, LF") << "; mine\n\n[S]\n  A = old \nB=2\n\n[T]\nA=x\n"_ba << u"S"_s
                                 << u"A"_s << u"new"_s
                                 << "; mine\n\n[S]\n  A = new \nB=2\n\n[T]\nA=x\n"_ba;
    // Names match without regard to case, but the file keeps its own spelling "[s]" and "kEy".
    QTest::newRow("replace keeps the file's spelling")
        << "[s]\nkEy=1\n"_ba << u"S"_s << u"KEY"_s << u"2"_s << "[s]\nkEy=2\n"_ba;
    QTest::newRow("replace in first section only")
        << "[S]\nA=1\n[S]\nA=2\n"_ba << u"S"_s << u"A"_s << u"9"_s << "[S]\nA=9\n[S]\nA=2\n"_ba;
    QTest::newRow("replace first key only")
        << "[S]\nA=1\nA=2\n"_ba << u"S"_s << u"A"_s << u"9"_s << "[S]\nA=9\nA=2\n"_ba;
    // The single blank after "=" is kept as padding, so the new value goes after it.
    QTest::newRow("replace empty value")
        << "[S]\nA= \nB=2"_ba << u"S"_s << u"A"_s << u"1"_s << "[S]\nA= 1\nB=2"_ba;
    // The quotes belong to the old value and go with it. "z" needs none, so it is written bare.
    QTest::newRow("replace quoted value")
        << "[S]\nA=\"x y\"\n"_ba << u"S"_s << u"A"_s << u"z"_s << "[S]\nA=z\n"_ba;
    QTest::newRow("replace with empty value")
        << "[S]\nA = 1\n"_ba << u"S"_s << u"A"_s << u""_s << "[S]\nA = \n"_ba;
    // When the value carries its own blanks, the old padding after "=" and after the value is
    // dropped, and the value is written as given.
    QTest::newRow("value bringing its own blanks")
        << "[S]\nA = x  \n"_ba << u"S"_s << u"A"_s << u" -y "_s << "[S]\nA = -y \n"_ba;
    // A new key goes right after the section's last key line, before the blank line and the
    // comment that lead into [T], and it uses the file's CRLF.
    QTest::newRow("add key after last key")
        << "[S]\r\nA=1\r\n\r\n; about T\r\n[T]\r\nB=2\r\n"_ba << u"S"_s << u"C"_s << u"3"_s
        << "[S]\r\nA=1\r\nC=3\r\n\r\n; about T\r\n[T]\r\nB=2\r\n"_ba;
    // The comment and the "note" line without "=" are not keys, so the new key goes in front of
    // them.
    QTest::newRow("add key before trailing comment")
        << "[S]\nA=1\n;x=y\nnote\n\n"_ba << u"S"_s << u"C"_s << u"3"_s
        << "[S]\nA=1\nC=3\n;x=y\nnote\n\n"_ba;
    QTest::newRow("add key to first section of the name")
        << "[S]\nA=1\n[S]\nB=2\n"_ba << u"s"_s << u"B"_s << u"3"_s
        << "[S]\nA=1\nB=3\n[S]\nB=2\n"_ba;
    // With no key in the section, the new line goes straight after the header, even with junk
    // after the bracket.
    QTest::newRow("add key to section without keys")
        << "[S] junk\n; none\n[T]\n"_ba << u"S"_s << u"C"_s << u"3"_s
        << "[S] junk\nC=3\n; none\n[T]\n"_ba;
    // The last line first gets a line break in the file's LF style, and the new line is then ended
    // as well.
    QTest::newRow("add key after unterminated last line")
        << "[S]\nA=1"_ba << u"S"_s << u"C"_s << u"3"_s << "[S]\nA=1\nC=3\n"_ba;
    // A file with no line break at all gives no style to copy, so CRLF is used.
    QTest::newRow("add key after unterminated header")
        << "[S]"_ba << u"S"_s << u"C"_s << u"3"_s << "[S]\r\nC=3\r\n"_ba;
    // The break is copied from the line the new key follows ("A=1\r\n"), not from the CR lines
    // elsewhere in the file.
    QTest::newRow("add key before an LF line in a CR file")
        << "[S]\rA=1\r\n\n[T]\r"_ba << u"S"_s << u"C"_s << u"3"_s
        << "[S]\rA=1\r\nC=3\r\n\n[T]\r"_ba;
    // A missing section is appended at the end of the file, with the header and key using the
    // file's line-break style.
    QTest::newRow("append section, LF")
        << "[T]\nB=2\n\n"_ba << u"S"_s << u"A"_s << u"1"_s << "[T]\nB=2\n\n[S]\nA=1\n"_ba;
    QTest::newRow("append section, CR")
        << "[T]\rB=2\r"_ba << u"S"_s << u"A"_s << u"1"_s << "[T]\rB=2\r[S]\rA=1\r"_ba;
    QTest::newRow("append section after unterminated line")
        << "[T]\nB=2"_ba << u"S"_s << u"A"_s << u"1"_s << "[T]\nB=2\n[S]\nA=1\n"_ba;
    QTest::newRow("append section to empty file")
        << ""_ba << u"S"_s << u"A"_s << u"1"_s << "[S]\r\nA=1\r\n"_ba;
    // The last byte is not a line break, so CRLF is added before the new header, and the binary
    // bytes stay as they are.
    QTest::newRow("append section to binary file")
        << "\0\x01\xFF"_ba << u"S"_s << u"A"_s << u"1"_s << "\0\x01\xFF\r\n[S]\r\nA=1\r\n"_ba;
    // Names are trimmed before writing. A new file gets CRLF line endings.
    QTest::newRow("new file") << QByteArray() << u" S "_s << u"\tA "_s << u"1"_s
                              << "[S]\r\nA=1\r\n"_ba;
    // An all-ASCII file takes a value that fits Windows-1252 as single bytes. A value that does
    // not fit (see the row two below) turns the file into UTF-8 instead.
    QTest::newRow("Windows-1252 in ASCII file")
        << "[S]\nA=x\n"_ba << u"S"_s << u"A"_s << u"é€"_s << "[S]\nA=\xE9\x80\n"_ba;
    QTest::newRow("Windows-1252 file")
        << "[S]\nN=\xE9\nA=x\n"_ba << u"S"_s << u"A"_s << u"€"_s << "[S]\nN=\xE9\nA=\x80\n"_ba;
    // In a file already in Windows-1252, each character it lacks becomes one '?'. A surrogate pair
    // counts as a single character, so "é中😀" gives é followed by two '?'.
    QTest::newRow("beyond Windows-1252 in Windows-1252 file")
        << "[S]\nN=\xE9\nA=x\n"_ba << u"S"_s << u"A"_s << u"é中😀"_s << "[S]\nN=\xE9\nA=\xE9??\n"_ba;
    QTest::newRow("beyond Windows-1252 in ASCII file")
        << "[S]\nA=x\n"_ba << u"S"_s << u"A"_s << u"é中"_s << "[S]\nA=\xC3\xA9\xE4\xB8\xAD\n"_ba;
    // New names that do not fit Windows-1252 make the new file UTF-8, with no byte-order mark.
    QTest::newRow("new names beyond Windows-1252 in new file")
        << QByteArray() << u"中"_s << u"é"_s << u"1"_s << "[\xE4\xB8\xAD]\r\n\xC3\xA9=1\r\n"_ba;
    QTest::newRow("UTF-8 file") << "[S]\nN=\xC3\xA9\nA=x\n"_ba << u"S"_s << u"A"_s << u"ü"_s
                                << "[S]\nN=\xC3\xA9\nA=\xC3\xBC\n"_ba;
    QTest::newRow("UTF-8 descriptor, accented title replaced")
        << "; Cr\xC3\xA8me\r\n[Mod]\r\nModTitle=Caf\xC3\xA9 Noir\r\n"
           "ModDesc=D\xC3\xA9j\xC3\xA0 vu\r\n"_ba
        << u"Mod"_s << u"ModTitle"_s << u"Crème Brûlée"_s
        << "; Cr\xC3\xA8me\r\n[Mod]\r\nModTitle=Cr\xC3\xA8me Br\xC3\xBBl\xC3\xA9"
           "e\r\nModDesc=D\xC3\xA9j\xC3\xA0 vu\r\n"_ba;
    QTest::newRow("Windows-1252 descriptor, accented title replaced")
        << "; Cr\xE8me\r\n[Mod]\r\nModTitle=Caf\xE9 Noir\r\nModDesc=D\xE9j\xE0 vu\r\n"_ba
        << u"Mod"_s << u"ModTitle"_s << u"Crème Brûlée"_s
        << "; Cr\xE8me\r\n[Mod]\r\nModTitle=Cr\xE8me Br\xFBl\xE9"
           "e\r\nModDesc=D\xE9j\xE0 vu\r\n"_ba;
    // A UTF-8 mark is kept, and the value is written in UTF-8 even though the rest of the file is
    // ASCII.
    QTest::newRow("UTF-8 byte-order mark") << "\xEF\xBB\xBF[S]\nA=x\n"_ba << u"S"_s << u"A"_s
                                           << u"é"_s << "\xEF\xBB\xBF[S]\nA=\xC3\xA9\n"_ba;
    QTest::newRow("UTF-8 byte-order mark, append section")
        << "\xEF\xBB\xBF"_ba << u"S"_s << u"A"_s << u"é"_s
        << "\xEF\xBB\xBF[S]\r\nA=\xC3\xA9\r\n"_ba;
    QTest::newRow("UTF-16LE byte-order mark")
        << Utf16File("; \xE2\x82\xAC\r\n[S]\r\nA=x\r\n") << u"S"_s << u"A"_s << u"é"_s
        << Utf16File("; \xE2\x82\xAC\r\n[S]\r\nA=\xC3\xA9\r\n");
    // A UTF-16LE file keeps its mark and its LF breaks. The unterminated last line is ended before
    // the new key is added.
    QTest::newRow("UTF-16LE byte-order mark, add key")
        << Utf16File("[S]\nA=x") << u"S"_s << u"B"_s << u"中"_s
        << Utf16File("[S]\nA=x\nB=\xE4\xB8\xAD\n");
}

// The write must report success, and the file must then hold exactly the expected bytes.
void ProfileFileTest::write() {
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    const QString path = Fixture(before);
    QVERIFY(WriteProfileValue(section, key, value, path).Succeeded());
    QCOMPARE(Bytes(path), after);
}

// expected is what ReadProfileValue gives after writing value as S/A into the before file.
void ProfileFileTest::roundTrip_data() {
    QTest::addColumn<QByteArray>("before"); // null: no file
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("new file, Windows-1252") << QByteArray() << u"é€"_s << u"é€"_s;
    QTest::newRow("new file, beyond Windows-1252") << QByteArray() << u"é中"_s << u"é中"_s;
    QTest::newRow("Windows-1252 file") << "[S]\nN=\xE9\n"_ba << u"é€"_s << u"é€"_s;
    // "中" does not fit the existing Windows-1252 file, so it is stored as '?' and read back that
    // way.
    QTest::newRow("Windows-1252 file, beyond it") << "[S]\nN=\xE9\n"_ba << u"é中"_s << u"é?"_s;
    QTest::newRow("UTF-8 file") << "[S]\nN=\xC3\xA9\n"_ba << u"é中"_s << u"é中"_s;
    QTest::newRow("UTF-16LE file") << Utf16File("[S]\n") << u"é中😀"_s << u"é中😀"_s;
    // U+FEFF at the start of a value survives, because only the start of the file is checked for a
    // byte-order mark.
    QTest::newRow("UTF-8 file, value starting with a byte-order mark")
        << "\xEF\xBB\xBF[S]\n"_ba << u"\uFEFFx"_s << u"\uFEFFx"_s;
    // The value does not both start and end with a quote, so reading leaves its inner quotes
    // alone.
    QTest::newRow("inner quotes") << QByteArray() << u"say \"hi\""_s << u"say \"hi\""_s;
    // Whatever is stored, reading caps the value at 254 characters.
    QTest::newRow("long value") << QByteArray() << QString(300, u'x') << QString(254, u'x');
}

void ProfileFileTest::roundTrip() {
    QFETCH(QByteArray, before);
    QFETCH(QString, value);
    QFETCH(QString, expected);

    const QString path = Fixture(before);
    QVERIFY(WriteProfileValue(u"S"_s, u"A"_s, value, path).Succeeded());
    QCOMPARE(ReadProfileValue(u"S"_s, u"A"_s, path), expected);
}

// Each row's file already holds the value for S as the reader sees it, after trimming, unquoting
// and decoding.
void ProfileFileTest::sameValueLeavesFileUntouched_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    QTest::newRow("plain") << "[S]\r\nA=1\r\n"_ba << u"A"_s << u"1"_s;
    QTest::newRow("other case and blanks") << "[S]\n a = 1 \n"_ba << u"A"_s << u"1"_s;
    QTest::newRow("quoted") << "[S]\nA=\" x \"\n"_ba << u"A"_s << u" x "_s;
    QTest::newRow("leading blank") << "[S]\nA= -x\n"_ba << u"A"_s << u" -x"_s;
    QTest::newRow("empty") << "[S]\nA=\n"_ba << u"A"_s << u""_s;
    QTest::newRow("Windows-1252") << "[S]\nA=\xE9\n"_ba << u"A"_s << u"é"_s;
    QTest::newRow("UTF-8") << "[S]\nA=\xC3\xA9\n"_ba << u"A"_s << u"é"_s;
}

void ProfileFileTest::sameValueLeavesFileUntouched() {
    QFETCH(QByteArray, content);
    QFETCH(QString, key);
    QFETCH(QString, value);

    const QString path = Fixture(content);
    // Identical bytes alone could not prove the file was left alone. A modification time set in
    // the past would be replaced by any rewrite.
    const QDateTime past(QDate(2004, 3, 16), QTime(12, 0), Qt::UTC);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(past, QFileDevice::FileModificationTime));
    }
    QVERIFY(WriteProfileValue(u"S"_s, key, value, path).Succeeded());
    QCOMPARE(Bytes(path), content);
    QCOMPARE(QFileInfo(path).lastModified(), past);
}

// Each row would either write a line that reads back as something else (a line break, "=", ";" or
// brackets in names) or rewrite a file that cannot be decoded.
void ProfileFileTest::refusedWriteLeavesFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    const QByteArray file = "[S]\r\nA=1\r\n"_ba;
    QTest::newRow("LF in value") << file << u"S"_s << u"A"_s << u"2\nB=3"_s;
    QTest::newRow("CR in value") << file << u"S"_s << u"A"_s << u"2\r[T]"_s;
    QTest::newRow("CRLF in value of new key") << file << u"S"_s << u"C"_s << u"2\r\nB=3"_s;
    QTest::newRow("line break in key") << file << u"S"_s << u"B\nC"_s << u"1"_s;
    QTest::newRow("line break in section") << file << u"T\n[U"_s << u"A"_s << u"1"_s;
    QTest::newRow("equals in key") << file << u"S"_s << u"B=C"_s << u"1"_s;
    QTest::newRow("comment key") << file << u"S"_s << u" ;B"_s << u"1"_s;
    QTest::newRow("bracketed key") << file << u"S"_s << u"[T]"_s << u"1"_s;
    QTest::newRow("bracket in section") << file << u"T]x"_s << u"A"_s << u"1"_s;
    // One extra byte gives the UTF-16LE file an odd length, so it cannot be decoded whole, and the
    // write is refused rather than guessed at.
    QTest::newRow("damaged UTF-16LE file")
        << Utf16File("[S]\r\nA=1\r\n") + "\x41"_ba << u"S"_s << u"A"_s << u"2"_s;
}

void ProfileFileTest::refusedWriteLeavesFile() {
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);

    const QString path = Fixture(content);
    // The call must fail, and the fixture's bytes must be unchanged.
    QVERIFY(!WriteProfileValue(section, key, value, path).Succeeded());
    QCOMPARE(Bytes(path), content);
}

void ProfileFileTest::writeWithoutFolderFails_data() {
    QTest::addColumn<QString>("folder");

    QTest::newRow("missing folder") << u"missing"_s;
    QTest::newRow("folder is a file") << u"file"_s;
}

// A target under a missing folder, or under a path that is a regular file, must fail without
// creating anything.
void ProfileFileTest::writeWithoutFolderFails() {
    QFETCH(QString, folder);

    // A separate temporary folder keeps other fixtures out of the listing checked below.
    QTemporaryDir root;
    QFile file(root.filePath(u"file"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QVERIFY(!WriteProfileValue(u"S"_s, u"A"_s, u"1"_s, root.filePath(folder + u"/p.ini"_s))
                 .Succeeded());
    // The Hidden flag makes the listing include dot-files as well, so a temporary file left behind
    // would show up here.
    QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{u"file"_s});
    // The file standing in for the folder must still be empty.
    QCOMPARE(QFileInfo(file).size(), 0);
}

// The target path is a folder. The write must fail, leave it an empty folder, and create nothing
// beside it.
void ProfileFileTest::writeOntoFolderFails() {
    QTemporaryDir root;
    const QString target = root.filePath(u"p.ini"_s);
    QVERIFY(QDir().mkdir(target));

    QVERIFY(!WriteProfileValue(u"S"_s, u"A"_s, u"1"_s, target).Succeeded());
    QVERIFY(QFileInfo(target).isDir());
    QVERIFY(QDir(target).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{u"p.ini"_s});
}

// A write that fails midway (here: a file size limit, which stops root as well) must not have
// touched the old file.
void ProfileFileTest::failedWriteKeepsOldFile() {
#ifdef Q_OS_UNIX
    // The expected content is the full fixture. Both the bytes and the folder listing are compared
    // afterward, so neither a partial rewrite nor a leftover file can pass.
    const QByteArray content = "[S]\r\nA=1\r\n"_ba + QByteArray(100, ';') + "\r\n"_ba;
    const QString path = Fixture(content);
    const auto files = [this] {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    };
    const QStringList filesBefore = files();

    bool written = false;
    {
        // The FullDisk object ends with this block, before the file and the folder are read back.
        const FullDisk fullDisk;
        QVERIFY(fullDisk.active());
        written = WriteProfileValue(u"S"_s, u"A"_s, u"2"_s, path).Succeeded();
    }

    QVERIFY(!written);
    QCOMPARE(Bytes(path), content);
    QCOMPARE(files(), filesBefore);
#else
    QSKIP("needs a file size limit");
#endif
}

// Group write is not a default mode, so finding it after the rewrite shows the mode was carried
// over.
void ProfileFileTest::writeKeepsPermissions() {
#ifdef Q_OS_UNIX
    const QString path = Fixture("[S]\nA=1\n"_ba);
    const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                             QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto groupWritable = permissions | QFileDevice::WriteGroup;
    QVERIFY(QFile::setPermissions(path, groupWritable));

    QVERIFY(WriteProfileValue(u"S"_s, u"A"_s, u"2"_s, path).Succeeded());
    QCOMPARE(Bytes(path), "[S]\nA=2\n"_ba);
    // Qt's User bits describe access for whoever runs the test, not the stored mode, so they are
    // masked out before comparing.
    const auto userBits = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    QCOMPARE(QFileInfo(path).permissions() & ~userBits, groupWritable);
#else
    QSKIP("Windows keeps no permission bits");
#endif
}

// A file the player made read-only (the mode on Linux, which root would write all the same; the
// attribute on Windows) is theirs: no write replaces it, but one with nothing to change is done.
void ProfileFileTest::readOnlyFileIsNotReplaced_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<std::optional<Reason>>("failure");
    // A different value must fail with FileReadOnly. The same value needs no change, so it gives
    // no failure reason.
    QTest::newRow("another value") << u"2"_s << std::optional(Reason::FileReadOnly);
    QTest::newRow("the same value") << u"1"_s << std::optional<Reason>();
}

void ProfileFileTest::readOnlyFileIsNotReplaced() {
    QFETCH(QString, value);
    QFETCH(std::optional<Reason>, failure);
    const QByteArray content = "[S]\r\nA=1\r\n"_ba;
    const QString path = Fixture(content);
    // All three read bits and no write bit, so the file is read-only for everyone.
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QVERIFY(QFile::setPermissions(path, readOnly));
    const auto permissions = QFile::permissions(path);

    // The reason is compared as an optional. An empty expected value means the call did not fail.
    QCOMPARE(FailureReason(WriteProfileValue(u"S"_s, u"A"_s, value, path)), failure);
    QCOMPARE(Bytes(path), content);
    QCOMPARE(QFile::permissions(path), permissions);
    // No hidden file matching the pattern may be left in the shared folder after the refused
    // write.
    QCOMPARE(QDir(dir_.path()).entryList({u".fragdeck-*"_s}, QDir::Files | QDir::Hidden),
             QStringList());
    // The settings file likewise: Fragdeck's own section is not in it yet, a change either way.
    QVERIFY(!WriteSetting(u"A"_s, value, path).Succeeded());
    QCOMPARE(Bytes(path), content);
    // Gives the owner write permission back, so the shared folder does not keep a read-only file
    // for later tests or cleanup.
    QVERIFY(QFile::setPermissions(path, permissions | QFileDevice::WriteOwner));
}

// An install's line goes in beside the key's other lines; taking it out again gives back the very
// bytes the file had.
void ProfileFileTest::addLine_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // The new line goes after the key's existing line and before CacheSizeMegs, not at the end of
    // the section.
    QTest::newRow("key once, CRLF")
        << "[Engine.GameEngine]\r\nServerPackages=Core\r\nCacheSizeMegs=32\r\n\r\n[X]\r\nA=1\r\n"_ba
        << u"Engine.GameEngine"_s << u"ServerPackages"_s << u"MyMod"_s
        << "[Engine.GameEngine]\r\nServerPackages=Core\r\nServerPackages=MyMod\r\n"
           "CacheSizeMegs=32\r\n\r\n[X]\r\nA=1\r\n"_ba;
    // It follows the last live ServerPackages line (the indented lowercase one), while the
    // commented line and Last=2 stay after it.
    QTest::newRow("key many times, after the last, LF")
        << "[S]\nServerPackages=A\nOther=1\n  serverpackages = B\n; ServerPackages=C\nLast=2\n"_ba
        << u"S"_s << u"ServerPackages"_s << u"MyMod"_s
        << "[S]\nServerPackages=A\nOther=1\n  serverpackages = B\nServerPackages=MyMod\n"
           "; ServerPackages=C\nLast=2\n"_ba;
    // The key matches without regard to case, but the value is compared exactly. "A" is not "a",
    // so a line is added.
    QTest::newRow("other value of the key kept")
        << "[S]\nK=a\n"_ba << u"S"_s << u"K"_s << u"A"_s << "[S]\nK=a\nK=A\n"_ba;
    // With no existing line for the key, the line goes after the section's last key, before the
    // comment and the blank line.
    QTest::newRow("key missing: after the section's last key")
        << "[S]\r\nA=1\r\n; about T\r\n\r\n[T]\r\nK=x\r\n"_ba << u"S"_s << u"K"_s << u"v"_s
        << "[S]\r\nA=1\r\nK=v\r\n; about T\r\n\r\n[T]\r\nK=x\r\n"_ba;
    QTest::newRow("section without keys")
        << "[S]\n[T]\n"_ba << u"S"_s << u"K"_s << u"v"_s << "[S]\nK=v\n[T]\n"_ba;
    QTest::newRow("section name in another case")
        << "[engine.gameengine]\nserverpackages=Core\n"_ba << u"Engine.GameEngine"_s
        << u"ServerPackages"_s << u"MyMod"_s
        << "[engine.gameengine]\nserverpackages=Core\nServerPackages=MyMod\n"_ba;
    QTest::newRow("later section of the same name untouched")
        << "[S]\nK=a\n[T]\nB=1\n[S]\nK=b\n"_ba << u"S"_s << u"K"_s << u"b"_s
        << "[S]\nK=a\nK=b\n[T]\nB=1\n[S]\nK=b\n"_ba;
    // The new line copies the break of the line it follows, so the file's mixed endings are kept.
    QTest::newRow("mixed line ends: CRLF line before")
        << "[S]\nK=a\r\nX=1\n"_ba << u"S"_s << u"K"_s << u"b"_s << "[S]\nK=a\r\nK=b\r\nX=1\n"_ba;
    QTest::newRow("mixed line ends: LF line before")
        << "[S]\r\nK=a\nX=1\r\n"_ba << u"S"_s << u"K"_s << u"b"_s << "[S]\r\nK=a\nK=b\nX=1\r\n"_ba;
    QTest::newRow("CR line ends") << "[S]\rK=a\r[T]\r"_ba << u"S"_s << u"K"_s << u"b"_s
                                  << "[S]\rK=a\rK=b\r[T]\r"_ba;
    // Unlike WriteProfileValue, which ends the last line, the added line takes the place of the
    // last line and is itself left unterminated.
    QTest::newRow("last line unterminated")
        << "[S]\r\nK=a"_ba << u"S"_s << u"K"_s << u"b"_s << "[S]\r\nK=a\r\nK=b"_ba;
    QTest::newRow("section missing")
        << "[T]\r\nA=1\r\n"_ba << u"S"_s << u"K"_s << u"v"_s << "[T]\r\nA=1\r\n[S]\r\nK=v\r\n"_ba;
    QTest::newRow("section missing, LF")
        << "[T]\nA=1\n\n"_ba << u"S"_s << u"K"_s << u"v"_s << "[T]\nA=1\n\n[S]\nK=v\n"_ba;
    QTest::newRow("section missing, last line unterminated")
        << "[T]\nA=1"_ba << u"S"_s << u"K"_s << u"v"_s << "[T]\nA=1\n[S]\nK=v"_ba;
    // A header inside a comment does not count, so a new [S] is appended.
    QTest::newRow("section only in a comment")
        << "; [S]\nA=1\n"_ba << u"S"_s << u"K"_s << u"v"_s << "; [S]\nA=1\n[S]\nK=v\n"_ba;
    QTest::newRow("empty file") << ""_ba << u"S"_s << u"K"_s << u"v"_s << "[S]\r\nK=v\r\n"_ba;
    QTest::newRow("UTF-8 with byte-order mark")
        << "\xEF\xBB\xBF[S]\r\nK=\xC3\xA9\r\n"_ba << u"S"_s << u"K"_s << u"ü"_s
        << "\xEF\xBB\xBF[S]\r\nK=\xC3\xA9\r\nK=\xC3\xBC\r\n"_ba;
    QTest::newRow("UTF-8 without byte-order mark")
        << "[S]\nN=Caf\xC3\xA9\n"_ba << u"S"_s << u"K"_s << u"é"_s
        << "[S]\nN=Caf\xC3\xA9\nK=\xC3\xA9\n"_ba;
    QTest::newRow("UTF-8 byte-order mark only")
        << "\xEF\xBB\xBF"_ba << u"S"_s << u"K"_s << u"v"_s << "\xEF\xBB\xBF[S]\r\nK=v\r\n"_ba;
    QTest::newRow("UTF-16LE with byte-order mark")
        << Utf16File("; \xE2\x82\xAC\r\n[S]\r\nK=a\r\nX=1\r\n") << u"S"_s << u"K"_s << u"中"_s
        << Utf16File("; \xE2\x82\xAC\r\n[S]\r\nK=a\r\nK=\xE4\xB8\xAD\r\nX=1\r\n");
    QTest::newRow("UTF-16LE, section missing")
        << Utf16File("[T]\r\nA=1\r\n") << u"S"_s << u"K"_s << u"v"_s
        << Utf16File("[T]\r\nA=1\r\n[S]\r\nK=v\r\n");
    // Existing Windows-1252 bytes stay untouched, and é is added as a single Windows-1252 byte.
    QTest::newRow("Windows-1252 bytes kept")
        << "; Cr\xE8me\r\n[S]\r\nN=Caf\xE9\r\nK=\x80\r\n"_ba << u"S"_s << u"K"_s << u"é"_s
        << "; Cr\xE8me\r\n[S]\r\nN=Caf\xE9\r\nK=\x80\r\nK=\xE9\r\n"_ba;
    // The stray bytes around the section are copied through unchanged.
    QTest::newRow("binary bytes around the section kept")
        << "\0\xFF\n[S]\nK=a\n\x01\xFE\n"_ba << u"S"_s << u"K"_s << u"b"_s
        << "\0\xFF\n[S]\nK=a\nK=b\n\x01\xFE\n"_ba;
}

// Every row checks both directions. Adding gives after, and removing the same line from after
// gives back before exactly, so the two operations undo each other.
void ProfileFileTest::addLine() {
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    // The first argument is the file's bytes, not a path; no file is involved.
    const std::optional<QByteArray> added = AddProfileLine(before, section, key, value);
    QCOMPARE(added, std::optional(after));
    QCOMPARE(RemoveProfileLine(after, section, key, value), std::optional(before));
}

// The exact line already there (whatever the blanks around "=" and the key's case): nothing is
// added, so the caller records no edit and a removal never takes the player's line.
void ProfileFileTest::lineAlreadyThere_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    QTest::newRow("same line") << "[S]\r\nK=a\r\nK=b\r\n"_ba << u"K"_s << u"a"_s;
    QTest::newRow("blanks and case of the key") << "[S]\n  k = b \nK=c"_ba << u"K"_s << u"b"_s;
    QTest::newRow("Windows-1252") << "[S]\nK=\xE9\n"_ba << u"K"_s << u"é"_s;
    QTest::newRow("UTF-16LE") << Utf16File("[S]\r\nK=\xE4\xB8\xAD\r\n") << u"K"_s << u"中"_s;
}

void ProfileFileTest::lineAlreadyThere() {
    QFETCH(QByteArray, content);
    QFETCH(QString, key);
    QFETCH(QString, value);

    // A line already there gives the content back unchanged rather than nullopt, so it stays
    // distinct from a refused line.
    QCOMPARE(AddProfileLine(content, u"S"_s, key, value), std::optional(content));
}

// Removal takes out the first line with exactly that key and value in the first section of that
// name, and nothing else.
void ProfileFileTest::removeLine_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // Only the line whose value is exactly "b" goes; K=a and K=c stay.
    QTest::newRow("one of the key's lines")
        << "[S]\nK=a\nK=b\nK=c\n"_ba << u"b"_s << "[S]\nK=a\nK=c\n"_ba;
    // Only the first matching line goes, so the second "K=b" after X=1 stays.
    QTest::newRow("first of two same lines")
        << "[S]\r\nK=b\r\nX=1\r\nK=b\r\n"_ba << u"b"_s << "[S]\r\nX=1\r\nK=b\r\n"_ba;
    QTest::newRow("blanks around it") << "[S]\n K = b \nX=1\n"_ba << u"b"_s << "[S]\nX=1\n"_ba;
    // The value is compared exactly: "bb" and "B" are not "b", and the file stays as it was.
    QTest::newRow("other value only") << "[S]\nK=bb\nK=B\n"_ba << u"b"_s << "[S]\nK=bb\nK=B\n"_ba;
    QTest::newRow("commented line") << "[S]\n;K=b\n"_ba << u"b"_s << "[S]\n;K=b\n"_ba;
    // A match only in a later section of the same name is never removed.
    QTest::newRow("only in a later section of the name")
        << "[S]\nK=a\n[S]\nK=b\n"_ba << u"b"_s << "[S]\nK=a\n[S]\nK=b\n"_ba;
    QTest::newRow("section missing") << "[T]\nK=b\n"_ba << u"b"_s << "[T]\nK=b\n"_ba;
    // The header stays even when its only key line is removed.
    QTest::newRow("only line of a section before another: header kept")
        << "[S]\nK=b\n[T]\nA=1\n"_ba << u"b"_s << "[S]\n[T]\nA=1\n"_ba;
    QTest::newRow("last section with a comment: header kept")
        << "[S]\n; mine\nK=b\n"_ba << u"b"_s << "[S]\n; mine\n"_ba;
    QTest::newRow("Windows-1252") << "[S]\nK=\xE9\nK=e\n"_ba << u"é"_s << "[S]\nK=e\n"_ba;
    QTest::newRow("UTF-16LE") << Utf16File("[S]\r\nK=\xC3\xA9\r\nX=1\r\n") << u"é"_s
                              << Utf16File("[S]\r\nX=1\r\n");
}

void ProfileFileTest::removeLine() {
    QFETCH(QByteArray, before);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    // Every row removes S/K, so only the value and the expected bytes vary.
    QCOMPARE(RemoveProfileLine(before, u"S"_s, u"K"_s, value), std::optional(after));
}

// A line that would read back as something else, or a file that would change beyond the line.
void ProfileFileTest::lineRefused_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    const QByteArray file = "[S]\r\nK=1\r\n"_ba;
    QTest::newRow("line break in value") << file << u"S"_s << u"K"_s << u"2\r\n[T]"_s;
    QTest::newRow("line break in key") << file << u"S"_s << u"K\nB"_s << u"1"_s;
    QTest::newRow("bracket in section") << file << u"T]x"_s << u"K"_s << u"1"_s;
    QTest::newRow("equals in key") << file << u"S"_s << u"B=C"_s << u"1"_s;
    QTest::newRow("comment key") << file << u"S"_s << u";K"_s << u"1"_s;
    // A key of only blanks trims to empty and is refused like the other rows.
    QTest::newRow("empty key") << file << u"S"_s << u" "_s << u"1"_s;
    QTest::newRow("damaged UTF-16LE file")
        << Utf16File("[S]\r\nK=1\r\n") + "\x41"_ba << u"S"_s << u"K"_s << u"2"_s;
}

void ProfileFileTest::lineRefused() {
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);

    // A refused line gives nullopt, unlike the unchanged content returned when the line is already
    // there.
    QCOMPARE(AddProfileLine(content, section, key, value), std::nullopt);
}

// Builds main around a QCoreApplication, with no GUI. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(ProfileFileTest)
#include "ProfileFileTest.moc"
