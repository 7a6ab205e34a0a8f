#include "core/MainLogic.h"
#include "core/Messages.h"
#include "install/InstallSequence.h"
#include "install/ModPackage.h"
#include "support/ArchiveWriter.h"
#include "support/FakeMainView.h"
#include "support/Fixture.h"
#include "support/UmodWriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;
using archivewriter::FixtureEntry;
using archivewriter::Format;
using Kind = ArchiveEntry::Kind;

namespace {

const QByteArray FreshDescriptor = "[Mod]\r\nModTitle=Fresh Mod\r\nModDesc=Just installed.\r\n";

// Every file and folder under folder, hidden ones and links too, with a hash of each file's
// bytes (or where a link leads): two listings are equal when nothing under folder changed.
QStringList Listing(const QString& folder) {
    QStringList listing;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        QString line = QDir(folder).relativeFilePath(entry.filePath());
        if (entry.isSymLink())
            line += QStringLiteral(" -> ") + entry.symLinkTarget();
        else if (entry.isFile())
            line += QLatin1Char(' ') +
                    QString::fromLatin1(QCryptographicHash::hash(ReadFixtureFile(entry.filePath()),
                                                                 QCryptographicHash::Sha256)
                                            .toHex());
        else
            line += QLatin1Char('/');
        listing << line;
    }
    listing.sort();
    return listing;
}

// A UMOD of the game's own layout: its manifests, a mod folder, a shared package and a line for
// the game's configuration.
QByteArray FreshModUmod() {
    using umodwriter::Member;
    return umodwriter::Umod({
        {QStringLiteral("System\\Manifest.ini"),
         "[Setup]\r\nProduct=FreshMod\r\nVersion=101\r\nGroup=SetupGroup\r\nGroup=FreshGroup\r\n"
         "[SetupGroup]\r\nCopy=(Src=System\\Manifest.ini,Master=System\\Manifest.ini)\r\n"
         "[FreshGroup]\r\nFile=(Src=FreshMod\\UT2K4Mod.ini)\r\nFile=(Src=System\\Fresh.u)\r\n"
         "AddIni=UT2004.ini,Engine.GameEngine.ServerPackages=Fresh\r\n",
         0x03},
        {QStringLiteral("System\\Manifest.int"),
         "[Setup]\r\nLocalProduct=Fresh Mod\r\nReadMe=Help\\FreshMod.txt\r\n", 0x03},
        {QStringLiteral("FreshMod\\UT2K4Mod.ini"), FreshDescriptor},
        {QStringLiteral("Help\\FreshMod.txt"), "Fresh Mod\r\nRead me first."},
        {QStringLiteral("System\\Fresh.u"), QByteArray(40000, 'u')},
    });
}

// A zip of a mod whose names go beyond ASCII, with the UTF-8 flag, in base64: written on Linux by
// Debian's libarchive 3.6.2 ("zip:hdrcharset=UTF-8", archive_entry_set_pathname_utf8 in the
// C.UTF-8 locale), since the Windows libarchive cannot write such names. It holds
// "Café Ütopia/UT2K4Mod.ini" (ModTitle=Café Ütopia), "Café Ütopia/Maps/DM-Москва.ut2" and
// "Music/東京の夜.ogg", one byte "x" each but the descriptor.
constexpr char UnicodeModZip[] =
    "UEsDBBQACAgIAAAAIQAAAAAAAAAAAB8AAAAaABQAQ2Fmw6kgw5x0b3BpYS9VVDJLNE1vZC5pbmlVVAEAAHV4CwAB"
    "BAAAAAAEAAAAAIv2zU+J5eUCkiGZJTmpts6JaYdXKhyeU5JfkJnIywUAUEsHCDJphpQgAAAAHwAAAFBLAwQUAAgI"
    "CAAAACEAAAAAAAAAAAABAAAAJgAUAENhZsOpIMOcdG9waWEvTWFwcy9ETS3QnNC+0YHQutCy0LAudXQyVVQBAAB1"
    "eAsAAQQAAAAABAAAAACrAABQSwcIgxbcjAMAAAABAAAAUEsDBBQACAgIAAAAIQAAAAAAAAAAAAEAAAAWABQATXVz"
    "aWMv5p2x5Lqs44Gu5aScLm9nZ1VUAQAAdXgLAAEEAAAAAAQAAAAAqwAAUEsHCIMW3IwDAAAAAQAAAFBLAQIUAxQA"
    "CAgIAAAAIQAyaYaUIAAAAB8AAAAaABQAAAAAAAAAAACkgQAAAABDYWbDqSDDnHRvcGlhL1VUMks0TW9kLmluaVVU"
    "AQAAdXgLAAEEAAAAAAQAAAAAUEsBAhQDFAAICAgAAAAhAIMW3IwDAAAAAQAAACYAFAAAAAAAAAAAAKSBfAAAAENh"
    "ZsOpIMOcdG9waWEvTWFwcy9ETS3QnNC+0YHQutCy0LAudXQyVVQBAAB1eAsAAQQAAAAABAAAAABQSwECFAMUAAgI"
    "CAAAACEAgxbcjAMAAAABAAAAFgAUAAAAAAAAAAAApIHnAAAATXVzaWMv5p2x5Lqs44Gu5aScLm9nZ1VUAQAAdXgL"
    "AAEEAAAAAAQAAAAAUEsFBgAAAAADAAMAHAEAAEIBAAAAAA==";

} // namespace

// Installing packages through the main window's sequence, and removing them: previewed before
// anything is written, all or nothing, and the game folder back as it was after a removal.
class InstallTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir temp;
    QString game;
    QString settings;

    // A game with one mod, a configuration that already lists two server packages, and Fragdeck
    // started on it.
    void MakeGame() {
        WriteStandInGame(game);
        WriteFixtureFile(game, QStringLiteral("Old/UT2K4Mod.ini"), FreshDescriptor);
        WriteFixtureFile(game, QStringLiteral("System/UT2004.ini"),
                         "[Engine.Engine]\r\nLanguage=int\r\n[Engine.GameEngine]\r\n"
                         "ServerPackages=Core\r\nServerPackages=Engine\r\nCacheSizeMegs=64\r\n");
        WriteFixtureFile(game, QStringLiteral("Maps/DM-Old.ut2"), "the game's own map");
        WriteFixtureFile(temp.path(), QStringLiteral("Fragdeck.ini"),
                         "[Fragdeck]\r\nUTFolder=" + game.toUtf8() + "\r\n");
    }

    QString Package(const QString& name, const QByteArray& bytes) {
        WriteFixtureFile(temp.path(), QStringLiteral("downloads/") + name, bytes);
        return temp.filePath(QStringLiteral("downloads/") + name);
    }

    QString Archive(const QString& name, Format format, const std::vector<FixtureEntry>& entries) {
        QDir().mkpath(temp.filePath(QStringLiteral("downloads")));
        const QString path = temp.filePath(QStringLiteral("downloads/") + name);
        archivewriter::WriteArchive(path, format, entries);
        return path;
    }

  private Q_SLOTS:
    void init() {
        QVERIFY(temp.isValid());
        game = temp.filePath(QStringLiteral("UT2004/"));
        settings = temp.filePath(QStringLiteral("Fragdeck.ini"));
        QDir(game).removeRecursively();
        QDir(temp.filePath(QStringLiteral("downloads"))).removeRecursively();
        qputenv("WINEPREFIX", temp.filePath(QStringLiteral("no-prefix")).toLocal8Bit());
        MakeGame();
    }

    void umodInstallsSelectsAndRemovesBack() {
        const QStringList before = Listing(game);
        FakeMainView view;
        MainLogic logic(view, settings);
        logic.Start();

        InstallModFile(logic, view, Package(QStringLiteral("FreshMod.ut4mod"), FreshModUmod()));
        QCOMPARE(view.messages, QStringList());
        QCOMPARE(view.questions, QStringList({"Fresh Mod"}));
        QVERIFY(!view.askedToReplace);
        QVERIFY2(view.details.contains(QLatin1String("Engine.GameEngine")),
                 qPrintable(view.details));
        QCOMPARE(view.readmes,
                 std::vector<Readme>({{"Help\\FreshMod.txt", "Fresh Mod\nRead me first."}}));
        QCOMPARE(logic.Mods().Selected().name, QStringLiteral("FreshMod"));
        QCOMPARE(view.entries.at(view.currentIndex), QStringLiteral("FreshMod"));
        QCOMPARE(ReadFixtureFile(game + QStringLiteral("System/Fresh.u")), QByteArray(40000, 'u'));
        // The list key keeps its lines; the mod's goes after them.
        QVERIFY(ReadFixtureFile(game + QStringLiteral("System/UT2004.ini"))
                    .contains("ServerPackages=Core\r\nServerPackages=Engine\r\n"
                              "ServerPackages=Fresh\r\n"));
        QVERIFY(InstalledByFragdeck(game, QStringLiteral("FreshMod")));
        QVERIFY(!InstalledByFragdeck(game, QStringLiteral("Old")));

        RemoveSelectedMod(logic, view);
        QCOMPARE(view.questions.size(), 2);
        QCOMPARE(view.messages, QStringList());
        QCOMPARE(Listing(game), before);
        QVERIFY(!logic.Mods().Names().contains(QStringLiteral("FreshMod")));
    }

    // The preview lists what stands where the package's files go, whatever the case either
    // spells it in, and only that.
    void previewListsReplacedFiles() {
        const Result<ModPackage> opened = ModPackage::Open(
            Archive(QStringLiteral("pack"), Format::Zip,
                    {{"maps/dm-old.ut2", Kind::File, "a newer map"},
                     {"Maps/DM-New.ut2", Kind::File, "map"},
                     {"Textures/New.utx", Kind::File, "textures"},
                     {"system/ut2004.ini", Kind::File, "[Engine.GameEngine]\r\n"}}),
            game);
        QVERIFY(opened.Succeeded());
        QStringList replaced = opened.Value().Preview().replaced;
        replaced.sort(Qt::CaseInsensitive);
        QCOMPARE(replaced.size(), 2);
        QCOMPARE(replaced.at(0).toLower(), QStringLiteral("maps/dm-old.ut2"));
        QCOMPARE(replaced.at(1).toLower(), QStringLiteral("system/ut2004.ini"));
    }

    void archivesOfEveryLayout_data() {
        QTest::addColumn<Format>("format");
        QTest::addColumn<std::vector<FixtureEntry>>("entries");
        QTest::addColumn<QString>("selected"); // the mod selected after; empty: a pack
        QTest::addColumn<QStringList>("placed");
        QTest::addColumn<QString>("title");       // the preview's
        QTest::addColumn<QStringList>("readmes"); // offered, by name
        QTest::newRow("zip, mod folder under a wrapper, System beside it")
            << Format::Zip
            << std::vector<FixtureEntry>{{"Fresh-1.0/FreshMod/UT2K4Mod.ini", Kind::File,
                                          FreshDescriptor},
                                         {"Fresh-1.0/FreshMod/Maps/DM-Fresh.ut2", Kind::File,
                                          "map"},
                                         {"Fresh-1.0/system/Fresh.u", Kind::File, "package"}}
            << "FreshMod"
            << QStringList{"FreshMod/UT2K4Mod.ini", "FreshMod/Maps/DM-Fresh.ut2", "System/Fresh.u"}
            << "Fresh Mod" << QStringList();
        QTest::newRow("zip, mod folder whose descriptor gives no title")
            << Format::Zip
            << std::vector<FixtureEntry>{{"PlainMod/ut2k4mod.ini", Kind::File,
                                          "[Mod]\r\nModTitle=100\r\n"},
                                         {"ReadMe.txt", Kind::File, "read me"}}
            << "PlainMod" << QStringList{"PlainMod/ut2k4mod.ini"} << "PlainMod"
            << QStringList{"ReadMe.txt"};
        QTest::newRow("7z, the game's folders in another case")
            << Format::SevenZip
            << std::vector<FixtureEntry>{{"maps/DM-Pack.ut2", Kind::File, "map"},
                                         {"TEXTURES/Pack.utx", Kind::File, "textures"}}
            << "" << QStringList{"Maps/DM-Pack.ut2", "Textures/Pack.utx"} << "package"
            << QStringList();
        QTest::newRow("tar.gz, loose files placed by kind, read-me left")
            << Format::TarGz
            << std::vector<FixtureEntry>{{"DM-Loose.ut2", Kind::File, "map"},
                                         {"Loose.u", Kind::File, "package"},
                                         {"ReadMe.txt", Kind::File, "read me"}}
            << "" << QStringList{"Maps/DM-Loose.ut2", "System/Loose.u"} << "package"
            << QStringList{"ReadMe.txt"};
        QTest::newRow("zip holding a UMOD")
            << Format::Zip
            << std::vector<FixtureEntry>{{"FreshMod.ut4mod", Kind::File, FreshModUmod()},
                                         {"ReadMe.txt", Kind::File, "read me"}}
            << "FreshMod" << QStringList{"FreshMod/UT2K4Mod.ini", "System/Fresh.u"} << "Fresh Mod"
            << QStringList{"Help\\FreshMod.txt", "ReadMe.txt"};
        QTest::newRow("zip holding a UMOD that names no product")
            << Format::Zip
            << std::vector<FixtureEntry>{{"Nameless.ut4mod", Kind::File,
                                          umodwriter::Umod(
                                              {{QStringLiteral("System\\Manifest.ini"),
                                                "[Setup]\r\n", 0x03},
                                               {QStringLiteral("FreshMod\\UT2K4Mod.ini"),
                                                FreshDescriptor}})}}
            << "FreshMod" << QStringList{"FreshMod/UT2K4Mod.ini"} << "Fresh Mod" << QStringList();
        QTest::newRow("rar 4, mod folder with its folders, an empty file, System beside it")
            << Format::Rar4
            << std::vector<FixtureEntry>{{"FreshMod/", Kind::Folder},
                                         {"FreshMod/UT2K4Mod.ini", Kind::File, FreshDescriptor},
                                         {"FreshMod/Maps/", Kind::Folder},
                                         {"FreshMod/Maps/DM-Fresh.ut2", Kind::File, "map"},
                                         {"FreshMod/Empty.ini", Kind::File, {}},
                                         {"System/", Kind::Folder},
                                         {"System/Fresh.u", Kind::File, "package"}}
            << "FreshMod"
            << QStringList{"FreshMod/UT2K4Mod.ini", "FreshMod/Maps/DM-Fresh.ut2",
                           "FreshMod/Empty.ini", "System/Fresh.u"}
            << "Fresh Mod" << QStringList();
        QTest::newRow("rar 5, mod folder under a wrapper, an empty file")
            << Format::Rar5
            << std::vector<FixtureEntry>{{"Fresh-1.0/", Kind::Folder},
                                         {"Fresh-1.0/FreshMod/", Kind::Folder},
                                         {"Fresh-1.0/FreshMod/UT2K4Mod.ini", Kind::File,
                                          FreshDescriptor},
                                         {"Fresh-1.0/FreshMod/Empty.ini", Kind::File, {}},
                                         {"Fresh-1.0/Textures/Fresh.utx", Kind::File, "textures"}}
            << "FreshMod"
            << QStringList{"FreshMod/UT2K4Mod.ini", "FreshMod/Empty.ini", "Textures/Fresh.utx"}
            << "Fresh Mod" << QStringList();
    }

    void archivesOfEveryLayout() {
        QFETCH(Format, format);
        QFETCH(std::vector<FixtureEntry>, entries);
        QFETCH(QString, selected);
        QFETCH(QStringList, placed);
        QFETCH(QString, title);
        QFETCH(QStringList, readmes);
        const QStringList before = Listing(game);
        FakeMainView view;
        MainLogic logic(view, settings);
        logic.Start();

        InstallModFile(logic, view, Archive(QStringLiteral("package"), format, entries));
        QCOMPARE(view.questions, QStringList{title});
        QStringList offered;
        for (const Readme& readme : view.readmes)
            offered << readme.name;
        QCOMPARE(offered, readmes);
        for (const QString& file : placed)
            QVERIFY2(QFileInfo(game + file).isFile(), qPrintable(file));
        if (selected.isEmpty()) {
            QCOMPARE(view.messages.size(), 1); // where a pack's files went
            for (const QString& file : placed)
                QVERIFY2(view.messages.first().contains(file), qPrintable(view.messages.first()));
        } else {
            QCOMPARE(view.messages, QStringList());
            QCOMPARE(logic.Mods().Selected().name, selected);
        }
        QVERIFY(!QFileInfo::exists(game + QStringLiteral("ReadMe.txt")));
        QVERIFY(Listing(game) != before);
        if (selected.isEmpty())
            return;
        // A mod goes again with every file it brought, folders and empty ones too.
        RemoveSelectedMod(logic, view);
        QCOMPARE(view.messages, QStringList());
        QCOMPARE(Listing(game), before);
    }

    // Names beyond ASCII land under the same names on every system, and go again on removal.
    void namesBeyondAsciiInstalledAndRemoved() {
        const QStringList before = Listing(game);
        FakeMainView view;
        MainLogic logic(view, settings);
        logic.Start();

        InstallModFile(logic, view,
                       Package(u"Café Ütopia.zip"_s, QByteArray::fromBase64(UnicodeModZip)));
        QCOMPARE(view.messages, QStringList());
        QCOMPARE(logic.Mods().Selected().name, u"Café Ütopia"_s);
        // Listed under exactly these names, which a file system that ignores case would not tell.
        const QStringList installed = Listing(game);
        for (const QString& file : {u"Café Ütopia/UT2K4Mod.ini"_s,
                                    u"Café Ütopia/Maps/DM-Москва.ut2"_s, u"Music/東京の夜.ogg"_s})
            QVERIFY2(std::any_of(installed.begin(), installed.end(),
                                 [&](const QString& line) { return line.startsWith(file + u' '); }),
                     qPrintable(installed.join(u'\n')));

        RemoveSelectedMod(logic, view);
        QCOMPARE(view.messages, QStringList());
        QCOMPARE(Listing(game), before);
    }

    // A readme is the package's text, shown to read before installing: as plain text, the start of
    // a large one only, in the encoding old readmes use when it is not UTF-8, without the control
    // characters that would move or hide what it says.
    void readmesAreShownAsPlainText_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("markup, shown as written")
            << "ReadMe.html" << QByteArray("<html><b>Fresh</b><script>alert(1)</script>&amp;")
            << "<html><b>Fresh</b><script>alert(1)</script>&amp;";
        QTest::newRow("control characters and line ends")
            << "ReadMe.txt"
            << QByteArray("Fresh\0Mod\x1b[2J\x07\tv1\r\nnext\rlast\x7f\xc2\x9b!", 32)
            << "FreshMod[2J\tv1\nnext\nlast!";
        QTest::newRow("Windows-1252, as old readmes are") << "LisezMoi.txt"
                                                          << QByteArray("Caf\xe9 \x93"
                                                                        "cr\xe8me\x94 \x80")
                                                          << "Café “crème” €";
        QTest::newRow("Windows-1252 whose last byte starts a UTF-8 character")
            << "ReadMe.nfo" << QByteArray("Caf\xe9") << "Café";
        QTest::newRow("UTF-8 with its byte-order mark")
            << "ReadMe.md" << QByteArray("\xef\xbb\xbf\xc3\x89t\xc3\xa9") << "Été";
        QTest::newRow("huge: its start only")
            << "ReadMe.txt" << QByteArray(8 << 20, 'x') << QString(Readme::TextBytes, u'x');
        QByteArray accents = "a";
        for (int i = 0; i < 40000; ++i)
            accents += "\xc3\xa9";
        QTest::newRow("huge UTF-8: cut inside a character, still UTF-8")
            << "ReadMe.txt" << accents << u'a' + QString((Readme::TextBytes - 1) / 2, u'é');
        QTest::newRow("no text: offered by name")
            << "ReadMe.pdf" << QByteArray("%PDF-1.4\0\x01") << "";
    }

    void readmesAreShownAsPlainText() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        FakeMainView view;
        view.answer = false;
        MainLogic logic(view, settings);
        logic.Start();

        InstallModFile(logic, view,
                       Archive(QStringLiteral("fresh.zip"), Format::Zip,
                               {{"FreshMod/UT2K4Mod.ini", Kind::File, FreshDescriptor},
                                {name.toUtf8(), Kind::File, bytes}}));
        QCOMPARE(view.messages, QStringList());
        QCOMPARE(view.readmes.size(), 1u);
        QCOMPARE(view.readmes.front().name, name);
        QCOMPARE(view.readmes.front().text, text);
        QVERIFY2(view.details.contains(name), qPrintable(view.details));
    }

#ifndef Q_OS_WIN
    // A native build reads the player's own configuration (~/.ut2004) when there is one: the
    // preview names the file that will change.
    void configurationEditsNameTheFileTheyChange_data() {
        QTest::addColumn<bool>("playerHasOne");
        QTest::newRow("the player's configuration") << true;
        QTest::newRow("the game folder's") << false;
    }

    void configurationEditsNameTheFileTheyChange() {
        QFETCH(bool, playerHasOne);
        const QByteArray home = qgetenv("HOME");
        const QString player = temp.filePath(QStringLiteral("home"));
        QDir(player).removeRecursively();
        QDir().mkpath(player);
        qputenv("HOME", QFile::encodeName(player));
        const auto restore = qScopeGuard([&] { qputenv("HOME", home); });
        WriteFixtureFile(game, QStringLiteral("System/UT2004"), "#!/bin/sh\n");
        if (playerHasOne)
            WriteFixtureFile(player, QStringLiteral(".ut2004/System/UT2004.ini"),
                             "[Engine.GameEngine]\nServerPackages=Core\n");
        FakeMainView view;
        view.answer = false;
        MainLogic logic(view, settings);
        logic.Start();

        InstallModFile(logic, view, Package(QStringLiteral("FreshMod.ut4mod"), FreshModUmod()));
        const QString file = playerHasOne ? player + QStringLiteral("/.ut2004/System/UT2004.ini")
                                          : QStringLiteral("System/UT2004.ini");
        QVERIFY2(
            view.details.contains(QStringLiteral("\n  ") + file +
                                  QStringLiteral(": [Engine.GameEngine] ServerPackages=Fresh")),
            qPrintable(view.details));
    }
#endif

    // Whatever a package holds or does, a refusal leaves every byte of the game folder as it was.
    void refusalsLeaveTheGameFolderAlone_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Format>("format");
        QTest::addColumn<std::vector<FixtureEntry>>("entries"); // none: the bytes below
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Reason>("reason");
        const auto zip = [](std::vector<FixtureEntry> entries) { return entries; };
        QTest::newRow("a name that climbs out")
            << "slip.zip" << Format::Zip << zip({{"Maps/../../escaped.u", Kind::File, "x"}})
            << QByteArray() << Reason::EntryNameLeaves;
        QTest::newRow("an absolute name")
            << "absolute.zip" << Format::Zip << zip({{"/tmp/escaped.u", Kind::File, "x"}})
            << QByteArray() << Reason::EntryNameAbsolute;
        QTest::newRow("a device name")
            << "device.zip" << Format::Zip << zip({{"System/NUL.u", Kind::File, "x"}})
            << QByteArray() << Reason::EntryNameDevice;
        QTest::newRow("a link, then a file written through it")
            << "link.tar" << Format::Tar
            << zip({{"Maps", Kind::Link, {}, "/tmp"}, {"Maps/DM-Escaped.ut2", Kind::File, "x"}})
            << QByteArray() << Reason::EntryNotFile;
        for (const Format format : {Format::Rar4, Format::Rar5}) {
            const int version = format == Format::Rar4 ? 4 : 5;
            const auto row = [&](const char* what) -> QTestData& {
                return QTest::addRow("rar %d, %s", version, what)
                       << QStringLiteral("refused-v%1.rar").arg(version) << format;
            };
            row("a name that climbs out") << zip({{"Maps/../../escaped.u", Kind::File, "x"}})
                                          << QByteArray() << Reason::EntryNameLeaves;
            row("an absolute name") << zip({{"/tmp/escaped.u", Kind::File, "x"}}) << QByteArray()
                                    << Reason::EntryNameAbsolute;
            row("a drive letter") << zip({{"C:/Windows/escaped.u", Kind::File, "x"}})
                                  << QByteArray() << Reason::EntryNameAbsolute;
            row("a link, then a file written through it")
                << zip({{"Maps", Kind::Link, {}, "/tmp"}, {"Maps/DM-Escaped.ut2", Kind::File, "x"}})
                << QByteArray() << Reason::EntryNotFile;
        }
        QTest::newRow("a FIFO") << "fifo.tar" << Format::Tar << zip({{"System/pipe.u", Kind::Fifo}})
                                << QByteArray() << Reason::EntryNotFile;
        QByteArray damaged = FreshModUmod();
        damaged[40] = char(damaged[40] ^ 1);
        QTest::newRow("a UMOD with a wrong checksum")
            << "damaged.ut4mod" << Format::Zip << std::vector<FixtureEntry>() << damaged
            << Reason::UmodChecksumWrong;
        QTest::newRow("a UMOD cut short")
            << "short.ut4mod" << Format::Zip << std::vector<FixtureEntry>()
            << FreshModUmod().left(100) << Reason::UmodNotUmod;
        QTest::newRow("no archive")
            << "notes.zip" << Format::Zip << std::vector<FixtureEntry>()
            << QByteArray("plain text, no archive") << Reason::ArchiveNotRecognised;
    }

    void refusalsLeaveTheGameFolderAlone() {
        QFETCH(QString, name);
        QFETCH(Format, format);
        QFETCH(std::vector<FixtureEntry>, entries);
        QFETCH(QByteArray, bytes);
        QFETCH(Reason, reason);
        const QStringList before = Listing(game);
        FakeMainView view;
        MainLogic logic(view, settings);
        logic.Start();

        const QString file =
            entries.empty() ? Package(name, bytes) : Archive(name, format, entries);
        InstallModFile(logic, view, file);
        QCOMPARE(view.questions, QStringList());
        QCOMPARE(view.messages.size(), 1);
        QVERIFY2(view.messages.first().startsWith(QLatin1String("Could not install the mod: ")),
                 qPrintable(view.messages.first()));
        // The reason's own words, up to where its detail goes.
        const QString words = ReasonText({reason, QStringLiteral("\x01")}, QStringLiteral("int"))
                                  .section(QLatin1Char('\x01'), 0, 0);
        QVERIFY2(view.messages.first().contains(words), qPrintable(view.messages.first()));
        // A refusal of the package itself names it as the system writes paths.
        if (reason == Reason::UmodChecksumWrong || reason == Reason::UmodNotUmod ||
            reason == Reason::ArchiveNotRecognised)
            QVERIFY2(view.messages.first().contains(u'"' + QDir::toNativeSeparators(file) + u'"'),
                     qPrintable(view.messages.first()));
        QCOMPARE(Listing(game), before);
    }

    void declinedOrCancelledInstallsChangeNothing_data() {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("cancelAt");
        QTest::newRow("the preview declined") << false << 0;
        QTest::newRow("cancelled at the first progress") << true << 1;
    }

    void declinedOrCancelledInstallsChangeNothing() {
        QFETCH(bool, answer);
        QFETCH(int, cancelAt);
        const QStringList before = Listing(game);
        FakeMainView view;
        view.answer = answer;
        view.cancelAt = cancelAt;
        MainLogic logic(view, settings);
        logic.Start();

        InstallModFile(logic, view, Package(QStringLiteral("FreshMod.ut4mod"), FreshModUmod()));
        QCOMPARE(view.messages,
                 answer ? QStringList{MessageText(Message::InstallCancelled, QStringLiteral("int"))}
                        : QStringList());
        QCOMPARE(Listing(game), before);
    }

    void replacingAGameFileNeedsAYesAndIsUndone() {
        const QStringList before = Listing(game);
        FakeMainView view;
        MainLogic logic(view, settings);
        logic.Start();

        InstallModFile(logic, view,
                       Archive(QStringLiteral("remake.zip"), Format::Zip,
                               {{"RemakeMod/UT2K4Mod.ini", Kind::File, FreshDescriptor},
                                {"Maps/DM-Old.ut2", Kind::File, "a better map"}}));
        QVERIFY(view.askedToReplace);
        QVERIFY2(view.details.contains(QLatin1String("Maps/DM-Old.ut2")), qPrintable(view.details));
        QCOMPARE(ReadFixtureFile(game + QStringLiteral("Maps/DM-Old.ut2")),
                 QByteArray("a better map"));

        RemoveSelectedMod(logic, view);
        QCOMPARE(Listing(game), before);
    }

    void aFileChangedSinceIsKeptAndTold() {
        FakeMainView view;
        MainLogic logic(view, settings);
        logic.Start();
        InstallModFile(logic, view, Package(QStringLiteral("FreshMod.ut4mod"), FreshModUmod()));
        WriteFixtureFile(game, QStringLiteral("System/Fresh.u"), "changed by the player");

        RemoveSelectedMod(logic, view);
        QCOMPARE(view.messages.size(), 1);
        QVERIFY2(view.messages.first().contains(QLatin1String("System/Fresh.u")),
                 qPrintable(view.messages.first()));
        QCOMPARE(ReadFixtureFile(game + QStringLiteral("System/Fresh.u")),
                 QByteArray("changed by the player"));
        QVERIFY(!QFileInfo::exists(game + QStringLiteral("FreshMod/UT2K4Mod.ini")));
    }

    // A mod named on the command line, by the names --launch takes: removed after the question
    // when Fragdeck installed it; otherwise told, and left alone, as is a name that is no mod.
    void removedByName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("told"); // empty: removed
        QTest::newRow("folder") << QStringLiteral("FreshMod") << QString();
        QTest::newRow("folder, other case") << QStringLiteral("freshmod") << QString();
        QTest::newRow("title") << QStringLiteral("Fresh Mod") << QString();
        QTest::newRow("title, other case") << QStringLiteral("FRESH MOD") << QString();
        QTest::newRow("not installed") << QStringLiteral("HandMade")
                                       << QStringLiteral("Fragdeck did not install \"HandMade\"");
        QTest::newRow("not installed, by title")
            << QStringLiteral("hand made")
            << QStringLiteral("Fragdeck did not install \"HandMade\"");
        QTest::newRow("no mod") << QStringLiteral("Nothing")
                                << QStringLiteral("No mod is called Nothing in ");
    }

    void removedByName() {
        QFETCH(QString, name);
        QFETCH(QString, told);
        FakeMainView view;
        MainLogic logic(view, settings);
        logic.Start();
        const QStringList before = Listing(game);
        InstallModFile(logic, view, Package(QStringLiteral("FreshMod.ut4mod"), FreshModUmod()));
        WriteFixtureFile(game, QStringLiteral("HandMade/UT2K4Mod.ini"),
                         "[Mod]\r\nModTitle=Hand Made\r\n");
        logic.LoadModList();
        const QStringList installed = Listing(game);

        view.messages.clear();
        RemoveMod(logic, view, name);
        if (told.isEmpty()) {
            QCOMPARE(view.messages, QStringList());
            QCOMPARE(view.questions.last(), QStringLiteral("FreshMod"));
        } else {
            QCOMPARE(view.messages.size(), 1);
            QVERIFY2(view.messages.first().contains(told), qPrintable(view.messages.first()));
            QCOMPARE(Listing(game), installed);
            RemoveMod(logic, view, QStringLiteral("FreshMod"));
        }
        QDir(game + QStringLiteral("HandMade")).removeRecursively();
        QCOMPARE(Listing(game), before);
    }
};

QTEST_GUILESS_MAIN(InstallTest)
#include "InstallTest.moc"
