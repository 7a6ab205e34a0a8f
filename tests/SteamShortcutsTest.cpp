/*
 * Tests how a mod is added as a non-Steam shortcut to each Steam user's binary shortcuts file, to
 * its grid artwork and to the messages the player reads. Small builders write the binary key-value
 * format byte by byte, and a separate reader parses the written file back into nested
 * QVariantMaps, so checks do not rely on the reader under test. Each test starts from a fresh
 * Steam folder with one user, 12345, made by init, and then calls AddToSteam or AddModToSteam. A
 * test that finds more users, changes an entry or repaints artwork compares the bytes and pictures
 * on disk. The environment and registry changes that steer the search for Steam folders are undone
 * before the test's checks run.
 */
#include "launch/SteamShortcuts.h"

#include "core/MainLogic.h"
#include "core/Messages.h"
#include "launch/BinaryKeyValues.h"
#include "mods/ModDescriptor.h"
#include "mods/ModList.h"
#include "platform/Steam.h"
#include "platform/SteamRunning.h"
#include "support/FakeMainView.h"
#include "support/Fixture.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#ifndef Q_OS_WIN
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// Steam's binary key-value fields, spelt out as the tests' own fixtures.
QByteArray Text(const QByteArray& key, const QByteArray& value) {
    // A string field is the type byte 0x01, the key, a NUL, the value and a NUL, so Text("a", "b")
    // is 5 bytes.
    return '\x01' + key + '\0' + value + '\0';
}

// A number field is the type byte 0x02, the key and its NUL, then four little-endian bytes:
// Number("n", 1) is 02 6e 00 01 00 00 00.
QByteArray Number(const QByteArray& key, qint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    return '\x02' + key + '\0' + QByteArray(bytes, 4);
}

// A map is the type byte 0x00, the key and its NUL, its fields, and the end byte 0x08. Map("0",
// {}) is the 4 bytes 00 30 00 08.
QByteArray Map(const QByteArray& key, const QByteArray& fields) {
    return '\0' + key + '\0' + fields + '\x08';
}

// The outer 0x08 closes the file's top level, so an empty file is 13 bytes: 00, "shortcuts", 00,
// 08 and 08.
QByteArray ShortcutsFile(const QByteArray& entries) {
    return Map("shortcuts", entries) + '\x08';
}

// A read-back independent of Fragdeck's reader: maps as QVariantMap, strings as QByteArray,
// numbers as int. An invalid QVariant for anything it does not take.
QVariant ReadBackFields(const QByteArray& bytes, qsizetype& at) {
    // Reads fields until the 0x08 that closes the current map, leaving at just past it. Each
    // malformed case returns an invalid QVariant, which every caller passes up.
    QVariantMap fields;
    while (at < bytes.size()) {
        const char type = bytes[at++];
        if (type == '\x08')
            return fields;
        // Every key ends at the next NUL. A key that is never closed means the bytes were cut
        // short.
        const qsizetype keyEnd = bytes.indexOf('\0', at);
        if (keyEnd < 0)
            return {};
        const QString key = QString::fromLatin1(bytes.mid(at, keyEnd - at));
        at = keyEnd + 1;
        if (type == '\0') {
            // A nested map is read by recursion on the same position, so at ends up after the
            // nested map's own 0x08.
            const QVariant inner = ReadBackFields(bytes, at);
            if (!inner.isValid())
                return {};
            fields.insert(key, inner);
        } else if (type == '\x01') {
            const qsizetype end = bytes.indexOf('\0', at);
            if (end < 0)
                return {};
            fields.insert(key, bytes.mid(at, end - at));
            at = end + 1;
        } else if (type == '\x02' && at + 4 <= bytes.size()) {
            fields.insert(key, qFromLittleEndian<qint32>(bytes.constData() + at));
            at += 4;
        } else {
            return {};
        }
    }
    // Running off the end before any 0x08 means the map was never closed, and that counts as a
    // failure.
    return {};
}

// The top-level read stops at its 0x08. Any byte left over after it gives an empty map, so
// trailing garbage cannot pass unnoticed.
QVariantMap ReadBack(const QByteArray& bytes) {
    qsizetype at = 0;
    const QVariant top = ReadBackFields(bytes, at);
    return at == bytes.size() ? top.toMap() : QVariantMap();
}

// Entries that Fragdeck did not write, in the shapes Steam's clients have written over the years.
const QByteArray ForeignEntry =
    Map("0", Number("appid", -1441195210) + Text("appname", "Baba Is You") +
                 Text("exe", "\"c:\\libraries\\itch\\baba\\Baba Is You.exe\"") +
                 Text("StartDir", "c:\\libraries\\itch\\baba") + Text("icon", "") +
                 Text("SortAs", "\xff\xfe not UTF-8") + Number("LastPlayTime", 1700000000) +
                 Map("tags", Text("0", "favorite")));
// This entry has capitalised keys, quoted Exe and StartDir, an empty key and an empty tags map.
// Its LaunchOptions match what Alpha's shortcut gets, but its Exe is another program, so it must
// not be taken for an entry of this program.
const QByteArray OtherForeignEntry =
    Map("1", Text("AppName", "Anki") + Text("Exe", "\"anki\"") + Text("StartDir", "\"./\"") +
                 Text("LaunchOptions", "--launch Alpha --wait") + Text("", "empty key") +
                 Map("tags", {}));

// This is the program path that every shortcut here launches. Tests compare Exe and StartDir
// against its native-separator, quoted form.
const QString Program = QStringLiteral("/opt/fragdeck/fragdeck");

// If ModSteamShortcut refuses, the helper returns a default SteamShortcut. A test that needs a
// real shortcut then fails at its own checks rather than here.
SteamShortcut Shortcut(const QString& mod, const QString& title) {
    Result<SteamShortcut> made = ModSteamShortcut(Program, mod, title);
    return made.Succeeded() ? made.Value() : SteamShortcut{};
}

// ARGB32 keeps an alpha channel, so a plain colour placed into transparent artwork reads back
// exactly.
QImage Plain(QSize size, QColor colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The colour in the middle of the picture a logo shows above its title.
QColor LogoPicture(const QImage& logo) {
    // Samples the centre column at 31% of the height. For a 1280×720 logo that is pixel (640,
    // 223), since 720*31/100 is 223 in integer division.
    return logo.pixelColor(logo.width() / 2, logo.height() * 31 / 100);
}

} // namespace

// Registers Reason with the meta-type system, which QTest needs before a data column of type
// Reason can be added and fetched.
Q_DECLARE_METATYPE(Reason)

class SteamShortcutsTest : public QObject {
    Q_OBJECT

    QTemporaryDir temp;
    // These three paths are set again by init before every test, while temp lives for the whole
    // run.
    QString steam;  // a Steam folder
    QString config; // its user's config folder
    QString file;   // that user's shortcuts.vdf

    // The config folder of a Steam user account in steamFolder.
    static QString AddUser(const QString& steamFolder, const QString& id) {
        // Steam keeps each account under userdata/<id>/config. mkpath makes every missing level,
        // so a new Steam folder needs no other setup.
        const QString folder =
            steamFolder + QStringLiteral("/userdata/") + id + QStringLiteral("/config");
        QDir().mkpath(folder);
        return folder;
    }

    // The failure of the one user, or of the whole addition.
    static std::optional<Failure> Why(const Result<SteamAddition>& addition) {
        // A refused addition reports its one failure. A successful one yields a failure only when
        // exactly one user failed, so zero or several failures both give nullopt.
        if (!addition.Succeeded())
            return addition.Why();
        if (addition.Value().failures.size() == 1)
            return addition.Value().failures.front().why;
        return std::nullopt;
    }

    // Only files are listed, sorted by name, so comparisons against an expected list do not depend
    // on the order the directory returns.
    QStringList GridFiles() const {
        return QDir(config + QStringLiteral("/grid")).entryList(QDir::Files, QDir::Name);
    }

  private Q_SLOTS:
    // The temporary folder must exist before anything is written. While a real Steam runs, every
    // addition would be refused, so the whole suite is skipped instead of failing.
    void initTestCase() {
        QVERIFY(temp.isValid());
        if (platform::SteamRunning())
            QSKIP("Steam runs on this computer: adding to it is refused while it does");
    }

    // Deleting and remaking the Steam folder gives each test user 12345 with no shortcuts file and
    // no grid folder, whatever the test before it left behind.
    void init() {
        steam = temp.filePath(QStringLiteral("Steam"));
        QDir(steam).removeRecursively();
        config = AddUser(steam, QStringLiteral("12345"));
        file = config + QStringLiteral("/shortcuts.vdf");
    }

    // Each row must come back from ReadKeyValues and WriteKeyValues as the very same bytes:
    // entries not written by this program, non-UTF-8 keys and values, and nesting at the deepest
    // level allowed.
    void keyValuesReadAndWrittenBackUnchanged_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("no shortcut") << ShortcutsFile({});
        QTest::newRow("Steam's entries") << ShortcutsFile(ForeignEntry + OtherForeignEntry);
        QTest::newRow("bytes that are no UTF-8, in keys and values")
            << ShortcutsFile(Map("\xc3\x28", Text("\xff", "\xfe\xfd") + Number("\x80", -1)));
        // Wraps maps keyed "0", "1", … around a lone 0x08, one per level up to MaxKeyValueDepth.
        // Two levels would give 00 31 00 00 30 00 08 08 08.
        QByteArray deepest = "\x08";
        for (int depth = 0; depth < MaxKeyValueDepth; ++depth)
            deepest = '\0' + QByteArray::number(depth) + '\0' + deepest + '\x08';
        QTest::newRow("maps as deep as read") << deepest;
    }

    void keyValuesReadAndWrittenBackUnchanged() {
        QFETCH(QByteArray, bytes);
        // The file path is passed only so that a failure can name it. The bytes are what get
        // parsed.
        const Result<std::vector<KeyValue>> fields = ReadKeyValues(bytes, file);
        QVERIFY(fields.Succeeded());
        QCOMPARE(WriteKeyValues(fields.Value()), bytes);
    }

    // Each row is a shortcuts file the addition must refuse, together with the reason it must
    // report.
    void hostileFilesLeftUntouched_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Reason>("reason");
        const QByteArray whole = ShortcutsFile(ForeignEntry);
        // The cut points include the value of LastPlayTime. indexOf finds the start of the
        // 12-letter key, its NUL sits at +12, and +15 keeps two of the four value bytes.
        for (const qsizetype size : {qsizetype(1), qsizetype(12), whole.size() / 2,
                                     whole.indexOf("LastPlayTime") + 15, whole.size() - 1})
            QTest::addRow("cut at %d of %d bytes", int(size), int(whole.size()))
                << whole.first(size) << Reason::ShortcutsFileCutShort;
        // The 22 bytes are one type byte, the 12-letter key, a NUL and an 8-byte value. The reader
        // does not take type 0x07, so the file is unknown rather than cut short.
        QTest::newRow("a 64-bit value") << ShortcutsFile(Map("0", QByteArray("\x07LastPlayTime\0"
                                                                             "12345678",
                                                                             22)))
                                        << Reason::ShortcutsFileUnknown;
        // The 7 bytes are type 0x03, key "x", a NUL and four bytes. This type too counts as
        // unknown.
        QTest::newRow("a float") << ShortcutsFile(Map("0", QByteArray("\x03x\0"
                                                                      "abcd",
                                                                      7)))
                                 << Reason::ShortcutsFileUnknown;
        QTest::newRow("bytes after the end") << whole + "\x08" << Reason::ShortcutsFileUnknown;
        QTest::newRow("no shortcuts map")
            << Map("favorites", ForeignEntry) + '\x08' << Reason::ShortcutsFileUnknown;
        QTest::newRow("a second map beside it")
            << Map("shortcuts", {}) + Map("more", {}) + '\x08' << Reason::ShortcutsFileUnknown;
        QTest::newRow("shortcuts as a string")
            << Text("shortcuts", "none") + '\x08' << Reason::ShortcutsFileUnknown;
        // Uses <= where the round-trip row uses <, so this file is one level deeper than allowed.
        QByteArray deep = "\x08";
        for (int depth = 0; depth <= MaxKeyValueDepth; ++depth)
            deep = '\0' + QByteArray::number(depth) + '\0' + deep + '\x08';
        QTest::newRow("maps nested too deep") << deep << Reason::ShortcutsFileTooDeep;
        // Each pair of NULs opens another map with an empty key. Expecting TooDeep rather than
        // CutShort shows that depth is checked before the end of the input is reached.
        QTest::newRow("maps nested without end")
            << QByteArray(100'000, '\0') << Reason::ShortcutsFileTooDeep;
        // One entry with MaxKeyValueFields + 1 number fields is over the field limit.
        QTest::newRow("too many fields")
            << ShortcutsFile(Map("0", Number("n", 1).repeated(MaxKeyValueFields + 1)))
            << Reason::ShortcutsFileTooLarge;
        // A single value of MaxKeyValueFileSize bytes, with its framing around it, makes the file
        // larger than the size limit.
        QTest::newRow("too large")
            << ShortcutsFile(Map("0", Text("AppName", QByteArray(MaxKeyValueFileSize, 'a'))))
            << Reason::ShortcutsFileTooLarge;
    }

    // The addition as a whole still succeeds. It lists no user and reports the one failure with
    // the file's native path, and it leaves the file byte for byte as written.
    void hostileFilesLeftUntouched() {
        QFETCH(QByteArray, bytes);
        QFETCH(Reason, reason);
        WriteFixtureFile(config, QStringLiteral("shortcuts.vdf"), bytes);
        const Result<SteamAddition> addition =
            AddToSteam({steam}, Shortcut(QStringLiteral("Alpha"), QStringLiteral("Alpha")),
                       Plain(QSize(64, 64), Qt::blue));
        QVERIFY(addition.Succeeded());
        QCOMPARE(addition.Value().users, QStringList());
        QCOMPARE(Why(addition), (Failure{reason, QDir::toNativeSeparators(file)}));
        QVERIFY(ReadFixtureFile(file) == bytes);
        // The config folder holds nothing but the original file. No backup and no grid folder are
        // made for a file that is refused.
        QCOMPARE(QDir(config).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("shortcuts.vdf")});
        // What the player reads names the file and says it was left alone.
        const Mod mod{QStringLiteral("Alpha"), {}};
        // The mod here has only a name, so the message must fall back to "Alpha" when naming it.
        const QString text = SteamAdditionText(mod, addition, QStringLiteral("int"));
        QVERIFY2(text.contains(QDir::toNativeSeparators(file)) && text.contains(u"Alpha"),
                 qPrintable(text));
    }

    // Adds a shortcut to a user with no shortcuts file, reads the new file back independently, and
    // checks every field and every picture written.
    void newFileReadBack() {
        const SteamShortcut shortcut =
            Shortcut(QStringLiteral("Alpha"), QStringLiteral("Alpha Assault"));
        // As pictures read from "@2x" files come: its pixels are what counts.
        QImage logo = Plain(QSize(512, 128), Qt::red);
        // With a pixel ratio of 2, the 512×128 logo would be 256×64 in device-independent units.
        // The artwork checks below show its pixels are used as they are.
        logo.setDevicePixelRatio(2);
        const Result<SteamAddition> addition = AddToSteam({steam}, shortcut, logo);
        QVERIFY(addition.Succeeded());
        QCOMPARE(addition.Value().users, QStringList{QStringLiteral("12345")});
        QVERIFY(addition.Value().failures.empty());

        // The new file holds exactly one top-level map, "shortcuts", containing one entry numbered
        // "0".
        const QVariantMap top = ReadBack(ReadFixtureFile(file));
        QCOMPARE(top.keys(), QStringList{QStringLiteral("shortcuts")});
        const QVariantMap entries = top[QStringLiteral("shortcuts")].toMap();
        QCOMPARE(entries.keys(), QStringList{QStringLiteral("0")});
        const QVariantMap entry = entries[QStringLiteral("0")].toMap();
        // The read-back stores numbers as signed 32-bit ints. An id with its top bit set reads as
        // negative, so both sides are compared as quint32.
        const quint32 id = SteamShortcutId(shortcut.exe, shortcut.appName);
        QCOMPARE(quint32(entry[QStringLiteral("appid")].toInt()), id);
        QCOMPARE(entry[QStringLiteral("AppName")].toByteArray(), "Alpha Assault");
        const QByteArray exe = QDir::toNativeSeparators(Program).toUtf8();
        // Exe is quoted and StartDir is the quoted folder of the program, both in native
        // separators. LaunchOptions is left unquoted.
        QCOMPARE(entry[QStringLiteral("Exe")].toByteArray(), '"' + exe + '"');
        QCOMPARE(entry[QStringLiteral("StartDir")].toByteArray(),
                 '"' + QDir::toNativeSeparators(QFileInfo(Program).absolutePath()).toUtf8() + '"');
        QCOMPARE(entry[QStringLiteral("LaunchOptions")].toByteArray(), "--launch Alpha --wait");
        const QString grid = config + QStringLiteral("/grid/");
        // The icon is an absolute path into this user's grid folder, named after the shortcut id.
        QCOMPARE(entry[QStringLiteral("icon")].toByteArray(),
                 QDir::toNativeSeparators(grid + QString::number(id) + "_icon.png").toUtf8());
        QCOMPARE(entry[QStringLiteral("tags")], QVariant(QVariantMap()));
        QCOMPARE(entry[QStringLiteral("AllowOverlay")].toInt(), 1);

        // No old file, no backup; the artwork in the sizes Steam shows.
        QVERIFY(!QFile::exists(file + QStringLiteral(".fragdeck.bak")));
        // Four PNGs named after the id are written: the wide capsule, the icon, the logo and the
        // portrait ("p").
        const QString name = QString::number(id);
        QCOMPARE(GridFiles(), (QStringList{name + ".png", name + "_icon.png", name + "_logo.png",
                                           name + "p.png"}));
        const QImage portrait(grid + name + "p.png");
        QCOMPARE(portrait.size(), QSize(600, 900));
        // The logo across the portrait's width, above the title, on a dark plate.
        QCOMPARE(portrait.pixelColor(70, 360), QColor(Qt::red));
        QCOMPARE(portrait.pixelColor(530, 360), QColor(Qt::red));
        // HSV value below 80 counts as dark here. It checks the plate at the top of the portrait,
        // above the logo.
        QVERIFY(portrait.pixelColor(300, 100).value() < 80);
        QCOMPARE(QImage(grid + name + ".png").size(), QSize(920, 430));
        // The logo: the picture above the title, on a clear ground.
        const QImage logoShown(grid + name + "_logo.png");
        QCOMPARE(logoShown.size(), QSize(1280, 720));
        QCOMPARE(LogoPicture(logoShown), QColor(Qt::red));
        QCOMPARE(logoShown.pixelColor(0, 0).alpha(), 0);
    }

    // Adds to a file holding two foreign entries and checks that their bytes survive exactly, with
    // the new entry appended.
    void otherEntriesKeptByteForByte() {
        const QByteArray old = ShortcutsFile(ForeignEntry + OtherForeignEntry);
        WriteFixtureFile(config, QStringLiteral("shortcuts.vdf"), old);
        QVERIFY(AddToSteam({steam}, Shortcut(QStringLiteral("Alpha"), QStringLiteral("Alpha")),
                           Plain(QSize(64, 64), Qt::blue))
                    .Succeeded());
        const QByteArray bytes = ReadFixtureFile(file);
        // The new entry goes last, after every byte of the others; Exe differs from the entry
        // that launches a mod of the same name through another program.
        QVERIFY(bytes.startsWith(old.chopped(2)));
        // The new entry starts where those end bytes stood, as a map keyed "2", following the
        // existing "0" and "1".
        QVERIFY(bytes.sliced(old.size() - 2)
                    .startsWith(QByteArray("\0"
                                           "2\0",
                                           3)));
        QCOMPARE(ReadBack(bytes)[QStringLiteral("shortcuts")].toMap().size(), 3);
        // Because a file existed before the addition, its original bytes are kept beside it as a
        // backup.
        QCOMPARE(ReadFixtureFile(file + QStringLiteral(".fragdeck.bak")), old);
    }

    // An entry that launches the same mod through this program is updated in place. The player's
    // id, name, hidden flag, play time and tags survive, and the foreign entries on each side keep
    // their bytes and their keys.
    void fragdeckEntryUpdatedInPlace() {
        // Fragdeck's entry for "My Mod" as the player left it: renamed, hidden, a tag, played, and
        // an id that artwork and play time go by; a foreign entry on each side, numbered with a
        // gap.
        const SteamShortcut first = Shortcut(QStringLiteral("My Mod"), QStringLiteral("Mod Title"));
        QCOMPARE(first.launchOptions, QStringLiteral("--launch \"My Mod\" --wait"));
        // Keyed "4" rather than the next free number, so that a renumbered entry would show up in
        // the keys compared below.
        const QByteArray fragdeck = Map(
            "4", Number("appid", -12345) + Text("AppName", "Player's Name") +
                     Text("Exe", first.exe.toUtf8()) +
                     Text("LaunchOptions", first.launchOptions.toUtf8()) + Number("IsHidden", 1) +
                     Number("LastPlayTime", 1650000000) + Map("tags", Text("0", "Shooters")));
        // This entry has the same Exe but another mod's launch options, so it is not this mod's
        // entry and must stay as it is.
        const QByteArray after =
            Map("7", Text("AppName", "Later") + Text("Exe", first.exe.toUtf8()) +
                         Text("LaunchOptions", "--launch \"My Mod 2\" --wait"));
        WriteFixtureFile(config, QStringLiteral("shortcuts.vdf"),
                         ShortcutsFile(ForeignEntry + fragdeck + after));

        // The second round checks that a repeated addition finds the same entry again rather than
        // adding a second one.
        for (int round = 0; round < 2; ++round) {
            const Result<SteamAddition> addition =
                AddToSteam({steam}, Shortcut(QStringLiteral("My Mod"), QStringLiteral("Mod Title")),
                           Plain(QSize(64, 64), Qt::blue));
            QVERIFY(addition.Succeeded());
            QVERIFY(addition.Value().failures.empty());
        }
        const QByteArray bytes = ReadFixtureFile(file);
        // The 11 bytes are the map type, "shortcuts" and its NUL. The foreign entry must follow
        // them unchanged, and the later entry must still close the file.
        QVERIFY(bytes.startsWith(QByteArray("\0shortcuts\0", 11) + ForeignEntry));
        QVERIFY(bytes.endsWith(after + "\x08\x08"));
        const QVariantMap entries = ReadBack(bytes)[QStringLiteral("shortcuts")].toMap();
        QCOMPARE(entries.keys(), (QStringList{"0", "4", "7"}));
        const QVariantMap entry = entries[QStringLiteral("4")].toMap();
        QCOMPARE(entry[QStringLiteral("appid")].toInt(), -12345);
        QCOMPARE(entry[QStringLiteral("AppName")].toByteArray(), "Player's Name");
        QCOMPARE(entry[QStringLiteral("IsHidden")].toInt(), 1);
        QCOMPARE(entry[QStringLiteral("LastPlayTime")].toInt(), 1650000000);
        QCOMPARE(entry[QStringLiteral("tags")].toMap().value(QStringLiteral("0")).toByteArray(),
                 "Shooters");
        // A StartDir was missing from the player's entry, and the update adds it.
        QVERIFY(entry.contains(QStringLiteral("StartDir")));
        // Artwork goes by the id kept.
        QVERIFY(GridFiles().contains(QString::number(quint32(-12345)) + "p.png"));
    }

    // Each row is a shortcuts file that already has an Alpha entry with the same launch options,
    // together with where the addition must point at Program.
    void sameModFromAnotherFragdeck_data() {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<QStringList>("keys");    // the entries after the addition
        QTest::addColumn<QString>("updated");     // the entry now launching through Program
        QTest::addColumn<QByteArray>("otherExe"); // the Exe of the other entry of Alpha
        const QByteArray options = "--launch Alpha --wait";
        // Every row's entries share appid -7, so a kept id is visible below.
        const auto entry = [&](const QByteArray& key, const QByteArray& exe) {
            return Map(key, Number("appid", -7) + Text("AppName", "Alpha") + Text("Exe", exe) +
                                Text("LaunchOptions", options));
        };
        const QByteArray here = '"' + QDir::toNativeSeparators(Program).toUtf8() + '"';
        // Another path ending in the program's name is taken for this program moved elsewhere. The
        // entry is repointed and no second one is added.
        QTest::newRow("moved to another folder") << entry("0", "\"/home/player/Fragdeck/fragdeck\"")
                                                 << QStringList{"0"} << "0" << QByteArray();
        QTest::newRow("a second copy, in a folder with blanks")
            << entry("0", "\"/home/player/My Games/fragdeck\"") << QStringList{"0"} << "0"
            << QByteArray();
        // With one entry already pointing at Program, that entry is the one updated. The entry
        // from another copy keeps its Exe.
        QTest::newRow("this Fragdeck's own entry first")
            << entry("0", "\"/usr/bin/fragdeck\"") + entry("1", here) << QStringList{"0", "1"}
            << "1" << QByteArray("\"/usr/bin/fragdeck\"");
        // A program under another name is not taken for this one. Its entry stays, and a new entry
        // "1" is added.
        QTest::newRow("another program's")
            << entry("0", "\"/usr/bin/anki\"") << QStringList{"0", "1"} << "1"
            << QByteArray("\"/usr/bin/anki\"");
    }

    void sameModFromAnotherFragdeck() {
        QFETCH(QByteArray, entries);
        QFETCH(QStringList, keys);
        QFETCH(QString, updated);
        QFETCH(QByteArray, otherExe);
        WriteFixtureFile(config, QStringLiteral("shortcuts.vdf"), ShortcutsFile(entries));
        QVERIFY(AddToSteam({steam}, Shortcut(QStringLiteral("Alpha"), QStringLiteral("Alpha")),
                           Plain(QSize(64, 64), Qt::blue))
                    .Succeeded());
        const QVariantMap read =
            ReadBack(ReadFixtureFile(file))[QStringLiteral("shortcuts")].toMap();
        QCOMPARE(read.keys(), keys);
        const QVariantMap entry = read[updated].toMap();
        QCOMPARE(entry[QStringLiteral("Exe")].toByteArray(),
                 '"' + QDir::toNativeSeparators(Program).toUtf8() + '"');
        QCOMPARE(entry[QStringLiteral("LaunchOptions")].toByteArray(), "--launch Alpha --wait");
        for (const QString& key : keys)
            if (key != updated)
                QCOMPARE(read[key].toMap()[QStringLiteral("Exe")].toByteArray(), otherExe);
        // Only when no entry was added must the updated entry still carry the original appid.
        if (keys.size() == 1) // updated in place, id and all
            QCOMPARE(entry[QStringLiteral("appid")].toInt(), -7);
    }

    // Checks that a backup is made once from the file as it was before any addition, and that an
    // addition which changes nothing writes nothing.
    void unchangedFileNotWrittenAndFirstBackupKept() {
        const QByteArray original = ShortcutsFile(ForeignEntry);
        WriteFixtureFile(config, QStringLiteral("shortcuts.vdf"), original);
        const QString backup = file + QStringLiteral(".fragdeck.bak");
        const auto add = [&](const char* mod) {
            return AddToSteam({steam}, Shortcut(QString::fromLatin1(mod), QString::fromLatin1(mod)),
                              Plain(QSize(64, 64), Qt::blue))
                .Succeeded();
        };
        QVERIFY(add("Alpha"));
        QCOMPARE(ReadFixtureFile(backup), original);
        const QByteArray withAlpha = ReadFixtureFile(file);

        // Adding it again changes nothing: no file is written, the backup least of all.
        const QDateTime longAgo = QDateTime::fromSecsSinceEpoch(1'000'000'000);
        QStringList written{file, backup};
        for (const QString& picture : GridFiles())
            written << config + QStringLiteral("/grid/") + picture;
        for (const QString& path : written) {
            QFile touched(path);
            // setFileTime needs an open file. ReadWrite opens the existing file without truncating
            // it.
            QVERIFY(touched.open(QIODevice::ReadWrite));
            QVERIFY(touched.setFileTime(longAgo, QFileDevice::FileModificationTime));
        }
        QVERIFY(add("Alpha"));
        for (const QString& path : written)
            QVERIFY2(QFileInfo(path).lastModified() == longAgo, qPrintable(path));
        QCOMPARE(ReadFixtureFile(file), withAlpha);

        // Another mod changes the file; the backup stays the file from before Fragdeck.
        QVERIFY(add("Beta"));
        QCOMPARE(ReadBack(ReadFixtureFile(file))[QStringLiteral("shortcuts")].toMap().size(), 3);
        QCOMPARE(ReadFixtureFile(backup), original);
    }

    // Two mods with the same picture must still get different artwork, because each picture
    // carries the mod's title.
    void modsToldApartByTheirArtwork() {
        // Two mods with the same picture (Fragdeck's own, when they name none).
        const QImage picture = Plain(QSize(256, 256), Qt::darkYellow);
        const QString grid = config + QStringLiteral("/grid");
        PutSteamArtwork(grid, 1, picture, QStringLiteral("Alpha Assault"));
        PutSteamArtwork(grid, 2, picture, QStringLiteral("Bombing Run Deluxe"));
        for (const char* suffix : {"p.png", ".png", "_logo.png"}) {
            const QImage alpha(grid + QStringLiteral("/1") + QLatin1String(suffix));
            const QImage bombing(grid + QStringLiteral("/2") + QLatin1String(suffix));
            QVERIFY(!alpha.isNull() && alpha.size() == bombing.size());
            QVERIFY2(alpha != bombing, suffix);
            // The title in the skin's orange, below the picture.
            bool orange = false;
            // Scans the bottom 30% of each picture for one exact orange pixel. For the 600×900
            // portrait that starts at row 630.
            for (int y = alpha.height() * 7 / 10; y < alpha.height() && !orange; ++y)
                for (int x = 0; x < alpha.width() && !orange; ++x)
                    orange = alpha.pixelColor(x, y) == QColor(255, 128, 0);
            QVERIFY2(orange, suffix);
        }
    }

    // A new entry gets the highest numeric key plus one: 10 gives 11. The key "Favourite" is not a
    // number and is left out of the count. With no logo given, the addition still succeeds.
    void newEntryNumberedPastTheHighest() {
        WriteFixtureFile(config, QStringLiteral("shortcuts.vdf"),
                         ShortcutsFile(Map("3", {}) + Map("Favourite", {}) + Map("10", {})));
        QVERIFY(AddToSteam({steam}, Shortcut(QStringLiteral("Alpha"), QStringLiteral("Alpha")), {})
                    .Succeeded());
        // QVariantMap sorts its keys as strings, so "10" and "11" come before "3".
        QCOMPARE(ReadBack(ReadFixtureFile(file))[QStringLiteral("shortcuts")].toMap().keys(),
                 (QStringList{"10", "11", "3", "Favourite"}));
    }

    // Each row is a mod name and program path, with the launch options expected. An empty
    // expectation means ModSteamShortcut must refuse them.
    void modCommands_data() {
        QTest::addColumn<QString>("mod");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("launchOptions"); // empty: refused, naming the text
        QTest::newRow("a word") << "Alpha-2_b.c" << Program << "--launch Alpha-2_b.c --wait";
        // A name with a blank, a character outside ASCII or a single quote is wrapped in double
        // quotes. A name made only of word characters, dots and dashes is written bare.
        QTest::newRow("blanks") << "My Mod" << Program << "--launch \"My Mod\" --wait";
        QTest::newRow("beyond ASCII") << "Équipe" << Program << "--launch \"Équipe\" --wait";
        QTest::newRow("a shell's quote") << "My'Mod" << Program << "--launch \"My'Mod\" --wait";
        // Any of these characters, or an empty name, is refused outright rather than escaped.
        const std::pair<const char*, const char*> refused[] = {{"double quote", "a\"b"},
                                                               {"dollar", "$(reboot)"},
                                                               {"backquote", "a`id`"},
                                                               {"backslash", "a\\b"},
                                                               {"percent", "%command%"},
                                                               {"line break", "a\nb"},
                                                               {"empty", ""}};
        for (const auto& [name, text] : refused)
            QTest::addRow("mod with %s", name) << QString::fromUtf8(text) << Program << QString();
        QTest::newRow("program with $") << "Alpha"
                                        << "/opt/$HOME/fragdeck" << QString();
        // A lone surrogate has no UTF-8 form.
        QTest::newRow("name with bytes no UTF-8") << QString(QChar(0xdcff)) << Program << QString();
    }

    void modCommands() {
        QFETCH(QString, mod);
        QFETCH(QString, program);
        QFETCH(QString, launchOptions);
        const Result<SteamShortcut> shortcut = ModSteamShortcut(program, mod, QStringLiteral("T"));
        if (launchOptions.isEmpty()) {
            QVERIFY(!shortcut.Succeeded());
            QCOMPARE(shortcut.Why().reason, Reason::NotForSteamCommand);
            // The refusal names the text at fault, which is either the mod name or the program
            // path.
            QVERIFY(shortcut.Why().detail == mod || shortcut.Why().detail == program);
        } else {
            QVERIFY(shortcut.Succeeded());
            QCOMPARE(shortcut.Value().launchOptions, launchOptions);
        }
    }

    void titleShownWithoutControlCharacters() {
        // Leading and trailing blanks and control characters are dropped from the title. A title
        // left empty falls back to the mod name.
        QCOMPARE(Shortcut(QStringLiteral("Alpha"), QStringLiteral(" Al\npha\t\x7f ")).appName,
                 QStringLiteral("Alpha"));
        QCOMPARE(Shortcut(QStringLiteral("Alpha"), QStringLiteral("\n")).appName,
                 QStringLiteral("Alpha"));
    }

    // The id is computed from Exe with its quotes and from the shown name, and must match Steam's
    // own value for the same pair.
    void shortcutIdAsSteamDerivesIt() {
        // Worked out by zlib's crc32, top bit set.
        QCOMPARE(SteamShortcutId(QStringLiteral("\"/opt/fragdeck/fragdeck\""),
                                 QStringLiteral("Alpha Assault")),
                 3167531944u);
        QCOMPARE(SteamShortcutId(QStringLiteral("\"C:\\Games\\Fragdeck\\fragdeck.exe\""),
                                 QStringLiteral("Ça ira")),
                 3437040394u);
    }

    // While a process that SteamRunning detects is alive, the addition is refused before anything
    // is touched: no file changed, no backup.
    void refusedWhileSteamRuns() {
        const QByteArray old = ShortcutsFile(ForeignEntry);
        WriteFixtureFile(config, QStringLiteral("shortcuts.vdf"), old);
        QProcess standIn;
        // STEAM_STAND_IN is the path, given at build time, of a program run in Steam's place.
        standIn.start(QStringLiteral(STEAM_STAND_IN), {});
        QVERIFY(standIn.waitForStarted());
        bool running = false;
        for (int tries = 0; tries < 100 && !(running = platform::SteamRunning()); ++tries)
            QTest::qWait(50);
        const Result<SteamAddition> addition =
            AddToSteam({steam}, Shortcut(QStringLiteral("Alpha"), QStringLiteral("Alpha")), {});
        standIn.kill();
        standIn.waitForFinished();
        QVERIFY(running);
        QVERIFY(!addition.Succeeded());
        QCOMPARE(addition.Why().reason, Reason::SteamRunning);
        QCOMPARE(ReadFixtureFile(file), old);
        QVERIFY(!QFile::exists(file + QStringLiteral(".fragdeck.bak")));
        QVERIFY(SteamAdditionText({QStringLiteral("Alpha"), {}}, addition, QStringLiteral("int"))
                    .contains(u"Close Steam first"));
        QTRY_VERIFY(!platform::SteamRunning());
    }

#ifndef Q_OS_WIN
    // A Steam process that has exited but not yet been reaped must not count as running.
    void exitedSteamNotRunning() {
        // A Steam that has exited, but that its parent has not reaped yet: a zombie.
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::execl(STEAM_STAND_IN, STEAM_STAND_IN, nullptr);
            ::_exit(127);
        }
        QVERIFY(pid > 0);
        const auto state = [pid] {
            // The process state in /proc/<pid>/stat is the character two after the last ')'. The
            // last one is used because the command name inside the parentheses may itself contain
            // ')'.
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            const QByteArray line = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
            const qsizetype close = line.lastIndexOf(')');
            return close > 0 && close + 2 < line.size() ? line[close + 2] : '?';
        };
        bool running = false;
        for (int tries = 0; tries < 100 && !(running = platform::SteamRunning()); ++tries)
            QTest::qWait(50);
        ::kill(pid, SIGKILL);
        // After SIGKILL, the test waits until the process shows as a zombie (Z) before asking
        // SteamRunning.
        QTRY_COMPARE(state(), 'Z');
        // The answer is recorded before the child is reaped, and checked after, so waitpid runs
        // even when a check fails.
        const bool zombieRunning = platform::SteamRunning();
        ::waitpid(pid, nullptr, 0);
        QVERIFY(running);
        QVERIFY(!zombieRunning);
    }
#endif

    // Looks for accounts across two Steam folders. Only numeric account folders other than 0 that
    // have a config folder count, and each is named by its persona where loginusers.vdf gives one.
    void usersOfEachSteam() {
        // Account ids only: not the anonymous 0, nor another folder; named as Steam shows them.
        AddUser(steam, QStringLiteral("0"));
        // "settings" is not a number, and "678" has no config folder, so neither is a user.
        AddUser(steam, QStringLiteral("settings"));
        QDir().mkpath(steam + QStringLiteral("/userdata/678")); // never signed in: no config
        WriteFixtureFile(steam, QStringLiteral("config/loginusers.vdf"),
                         "\"users\"\n{\n\t\"76561197960278073\"\n\t{\n\t\t\"AccountName\"\t\t"
                         "\"player\"\n\t\t\"PersonaName\"\t\t\"Player One\"\n\t}\n}\n");
        const QString second = temp.filePath(QStringLiteral("Flatpak Steam"));
        QDir(second).removeRecursively();
        AddUser(second, QStringLiteral("99"));
        // User 99 of the second folder has no persona in any loginusers.vdf, so it is listed by
        // its id.
        const Result<SteamAddition> addition =
            AddToSteam({steam, second}, Shortcut(QStringLiteral("Alpha"), QStringLiteral("A")), {});
        QVERIFY(addition.Succeeded());
        QCOMPARE(addition.Value().users, (QStringList{"Player One", "99"}));
        QVERIFY(QFile::exists(second + QStringLiteral("/userdata/99/config/shortcuts.vdf")));
        QVERIFY(!QFile::exists(steam + QStringLiteral("/userdata/0/config/shortcuts.vdf")));
        // The message names the mod by its descriptor title when it has one, and lists the users
        // in the order they were found.
        QCOMPARE(SteamAdditionText({QStringLiteral("Alpha"), {QStringLiteral("Alpha Assault")}},
                                   addition, QStringLiteral("int")),
                 QStringLiteral("Alpha Assault is in Steam's library for Player One, 99. Start "
                                "Steam to play it from there."));
    }

    // With no Steam folder, the failure carries no detail. A folder with no users is named, in
    // native separators.
    void noSteamOrNoUser() {
        const Result<SteamAddition> none = AddToSteam({}, Shortcut("Alpha", "A"), {});
        QCOMPARE(Why(none), (Failure{Reason::SteamNotFound, {}}));
        const QString empty = temp.filePath(QStringLiteral("Empty Steam"));
        QDir().mkpath(empty);
        const Result<SteamAddition> noUser = AddToSteam({empty}, Shortcut("Alpha", "A"), {});
        QCOMPARE(Why(noUser), (Failure{Reason::SteamNoUsers, QDir::toNativeSeparators(empty)}));
    }

    // Artwork that the player put in place is kept. Only the logo, which this program wrote
    // before, is replaced.
    void playersArtworkKept() {
        const SteamShortcut shortcut = Shortcut(QStringLiteral("Alpha"), QStringLiteral("Alpha"));
        const QString base = config + QStringLiteral("/grid/") +
                             QString::number(SteamShortcutId(shortcut.exe, shortcut.appName));
        // The player's portrait as a JPEG, their own wide capsule, and Fragdeck's old logo.
        WriteFixtureFile(QFileInfo(base).path(), QFileInfo(base).fileName() + "p.jpg",
                         "player's portrait");
        // The player's own wide capsule has the name the program would write. Its bytes are
        // recorded, so any overwrite shows.
        QVERIFY(Plain(QSize(10, 10), Qt::green).save(base + QStringLiteral(".png")));
        // Blue artwork is written first, standing for an earlier addition. The red logo below must
        // replace it.
        PutSteamArtwork(config + QStringLiteral("/grid"),
                        SteamShortcutId(shortcut.exe, shortcut.appName),
                        Plain(QSize(10, 10), Qt::blue), {});
        const QByteArray players = ReadFixtureFile(base + QStringLiteral(".png"));
        QVERIFY(AddToSteam({steam}, shortcut, Plain(QSize(10, 10), Qt::red)).Succeeded());
        QCOMPARE(ReadFixtureFile(base + QStringLiteral("p.jpg")), "player's portrait");
        // An existing JPEG portrait means no PNG portrait is written beside it.
        QVERIFY(!QFile::exists(base + QStringLiteral("p.png")));
        QCOMPARE(ReadFixtureFile(base + QStringLiteral(".png")), players);
        QCOMPARE(LogoPicture(QImage(base + QStringLiteral("_logo.png"))), QColor(Qt::red));
    }

    // A ModLogo path inside the mod's folder gives a red logo. A texture name, a path leading out
    // of the mod, an absolute path or a file that is no picture falls back to the blue program
    // picture.
    void modLogoOrProgramPicture_data() {
        QTest::addColumn<QByteArray>("logo");
        QTest::addColumn<QColor>("shown");
        QTest::newRow("a picture in the mod's folder") << QByteArray("Logo.png") << QColor(Qt::red);
        QTest::newRow("in a subfolder, Windows style")
            << QByteArray("Textures\\Logo.png") << QColor(Qt::red);
        QTest::newRow("the game's texture name") << QByteArray("AlphaTex.Logo") << QColor(Qt::blue);
        QTest::newRow("leading out of the mod") << QByteArray("../Outside.png") << QColor(Qt::blue);
        QTest::newRow("absolute") << QByteArray("/Outside.png") << QColor(Qt::blue);
        QTest::newRow("no picture") << QByteArray("UT2K4Mod.ini") << QColor(Qt::blue);
    }

    void modLogoOrProgramPicture() {
        QFETCH(QByteArray, logo);
        QFETCH(QColor, shown);
        const QString game = temp.filePath(QStringLiteral("Game/"));
        QDir(game).removeRecursively();
        WriteStandInGame(game);
        WriteFixtureFile(game, QStringLiteral("Alpha/UT2K4Mod.ini"),
                         "[Mod]\r\nModTitle=Alpha\r\nModLogo=" + logo + "\r\n");
        // The picture outside the mod is green. If it were used, the result would match neither
        // red nor blue.
        for (const QString& picture :
             {QStringLiteral("Alpha/Logo.png"), QStringLiteral("Alpha/Textures/Logo.png"),
              QStringLiteral("Outside.png")}) {
            QDir().mkpath(QFileInfo(game + picture).path());
            QVERIFY(Plain(QSize(40, 10), picture == u"Outside.png" ? Qt::green : Qt::red)
                        .save(game + picture));
        }
        // The descriptor must keep ModLogo exactly as written, backslashes included.
        const Mod mod{QStringLiteral("Alpha"), ReadModDescriptor(game, QStringLiteral("Alpha"))};
        QCOMPARE(mod.descriptor.logo, std::optional<QString>(QString::fromUtf8(logo)));

        FakeMainView view;
        MainLogic logic(view, QString());
        logic.SetGameFolder(game);
        const QByteArray home = qgetenv("HOME");
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        // On Linux, the Steam folder is looked for under XDG_DATA_HOME, so the temporary folder's
        // "Steam" is the one found. HOME is pointed into the temporary folder so that no real
        // Steam is found.
        qputenv("XDG_DATA_HOME", QFile::encodeName(temp.path()));
        qputenv("HOME", QFile::encodeName(temp.filePath(QStringLiteral("home"))));
        SetRegisteredSteam(steam);
        const Result<SteamAddition> addition =
            AddModToSteam(logic, mod, Plain(QSize(40, 40), Qt::blue));
        // The registry entry and both variables are restored before any check, since a failing
        // check returns at once.
        SetRegisteredSteam({});
        qputenv("HOME", home);
        qputenv("XDG_DATA_HOME", dataHome);
        QVERIFY(addition.Succeeded());
        QCOMPARE(addition.Value().users, QStringList{QStringLiteral("12345")});
        const QStringList logos = QDir(config + QStringLiteral("/grid"))
                                      .entryList({QStringLiteral("*_logo.png")}, QDir::Files);
        QCOMPARE(logos.size(), 1);
        // Exactly one logo is written, named after the shortcut's id. The colour at its picture
        // shows which image was used.
        QCOMPARE(LogoPicture(QImage(config + QStringLiteral("/grid/") + logos[0])), shown);
    }

    // On Windows, the folder comes from the registry, and only when it exists. On Linux, the known
    // folders under HOME are searched.
    void steamFoldersFound() {
        const QString home = temp.filePath(QStringLiteral("home"));
        QDir(home).removeRecursively();
#ifdef Q_OS_WIN
        QDir().mkpath(home);
        SetRegisteredSteam(home);
        const QStringList found = platform::SteamFolders();
        SetRegisteredSteam(temp.filePath(QStringLiteral("missing")));
        const QStringList missing = platform::SteamFolders();
        SetRegisteredSteam({});
        QCOMPARE(found, QStringList{home});
        QCOMPARE(missing, QStringList());
#else
        // Each real folder once: ~/.steam/steam links to the first; a file is no Steam.
        for (const char* folder : {"/.local/share/Steam", "/.steam/debian-installation",
                                   "/.var/app/com.valvesoftware.Steam/.local/share/Steam"})
            QDir().mkpath(home + QLatin1String(folder));
        // ~/.steam/steam is a link to the first folder. It must not be listed a second time.
        QVERIFY(QFile::link(home + QStringLiteral("/.local/share/Steam"),
                            home + QStringLiteral("/.steam/steam")));
        // A file at a folder's path is not a Steam folder and is left out.
        WriteFixtureFile(home, QStringLiteral("snap/steam/common/.local/share/Steam"), "file");
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", QFile::encodeName(home));
        // With XDG_DATA_HOME unset, the search has to use HOME's .local/share.
        qunsetenv("XDG_DATA_HOME");
        const QStringList found = platform::SteamFolders();
        qputenv("HOME", oldHome);
        // The variable is set again only if it was set before the test.
        if (!dataHome.isNull())
            qputenv("XDG_DATA_HOME", dataHome);
        QCOMPARE(found,
                 (QStringList{home + "/.local/share/Steam", home + "/.steam/debian-installation",
                              home + "/.var/app/com.valvesoftware.Steam/.local/share/Steam"}));
#endif
    }

  private:
    // Where the registry says Steam is, on Windows; empty to say nothing. On Linux the folders
    // under HOME and XDG_DATA_HOME say it: the test's Steam is XDG_DATA_HOME/Steam.
    static void SetRegisteredSteam(const QString& folder) {
#ifdef Q_OS_WIN
        QSettings registry(QStringLiteral("HKEY_CURRENT_USER\\Software\\Valve\\Steam"),
                           QSettings::NativeFormat);
        // An empty folder removes SteamPath, so no registered Steam is found.
        if (folder.isEmpty())
            registry.remove(QStringLiteral("SteamPath"));
        else
            registry.setValue(QStringLiteral("SteamPath"), folder);
#else
        Q_UNUSED(folder);
#endif
    }
};

// A QGuiApplication is made, not just a core one, because the artwork tests draw titles as text
// onto images, and that needs fonts.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    SteamShortcutsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "SteamShortcutsTest.moc"
