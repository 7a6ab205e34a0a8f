#include "core/MainLogic.h"
#include "core/ProfileFile.h"
#include "launch/LaunchOptions.h"
#include "mods/ModDetails.h"
#include "support/FakeMainView.h"
#include "support/Fixture.h"

#include <QMap>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <sys/fsuid.h>
#include <unistd.h>

using Build = std::function<void(const QString& game)>;
// Registers Build with the meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(Build)

namespace {

// Produces a minimal UT2K4Mod.ini whose title and description both derive from title, so each
// check can predict what the view shows.
QByteArray Descriptor(const QByteArray& title) {
    return "[Mod]\r\nModTitle=" + title + "\r\nModDesc=About " + title + "\r\n";
}

// Bytes of every value, line breaks, brackets and NULs among them, with no "[Mod]" in them.
QByteArray Garbage(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    // Byte i is (i * 37 + i / 256) mod 256: i = 0 gives a NUL, i = 1 gives 37, and i = 7 gives 259
    // mod 256 = 3.
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 37 + i / 256) % 256);
    return bytes;
}

QByteArray Utf16Le(const QString& text) {
    // Prefixes the FF FE byte-order mark, so a reader can tell the text is UTF-16 little-endian.
    return "\xFF\xFE" + QStringEncoder(QStringEncoder::Utf16LE).encode(text);
}

// Looks at the files as an unprivileged user, as a player does: root reads any folder. False
// when that cannot be done.
bool LookAsPlayer() {
    // A non-root process already reads as a player would.
    if (::geteuid() != 0)
        return true;
    ::setfsuid(65534);
    // setfsuid returns the previous file-system uid, so the second call returns 65534 only if the
    // first call took effect.
    return ::setfsuid(65534) == 65534;
}

} // namespace

// Game folders and settings files as a mod author, a careless tool or a crash may leave them:
// Fragdeck keeps listing the other mods, shows their details and leaves the settings file whole.
class HostileInputTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir temp;
    QString game;     // ends with a separator
    QString settings; // the settings file

    // The two plain mods give every row a known baseline listing of Alpha and Zulu.
    void MakeGame() {
        WriteStandInGame(game);
        WriteFixtureFile(game, QStringLiteral("Alpha/UT2K4Mod.ini"), Descriptor("Alpha Title"));
        WriteFixtureFile(game, QStringLiteral("Zulu/UT2K4Mod.ini"), Descriptor("Zulu Title"));
    }

  private Q_SLOTS:
    void init() {
        QVERIFY(temp.isValid());
        // Open to the unprivileged user the tests look as.
        QVERIFY(QFile::setPermissions(temp.path(), QFile::Permissions(0x7777)));
        game = temp.filePath(QStringLiteral("UT2004/"));
        settings = temp.filePath(QStringLiteral("Fragdeck.ini"));
        QDir(game).removeRecursively();
        QFile::remove(settings);
        // Points Wine lookups at a prefix that does not exist, so only the stored UTFolder can
        // name the game.
        qputenv("WINEPREFIX", temp.filePath(QStringLiteral("no-prefix")).toLocal8Bit());
    }

    void hostileGameFolder_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QStringList>("listed"); // sorted
        QTest::addColumn<QStringList>("titles"); // of the listed mods, in the same order
        QTest::addColumn<QString>("language");   // the game's, as read
        const QStringList plain = {"Alpha", "Zulu"};
        const QStringList plainTitles = {"Alpha Title", "Zulu Title"};

        // Makes a Build that writes descriptor as name/UT2K4Mod.ini in the game folder handed to
        // it.
        const auto mod = [](const QString& name, const QByteArray& descriptor) -> Build {
            return [=](const QString& game) {
                WriteFixtureFile(game, name + QStringLiteral("/UT2K4Mod.ini"), descriptor);
            };
        };

        QTest::newRow("binary descriptor")
            << mod("Binary", Garbage(4096) + "\r\n" + Descriptor("Binary Title"))
            << QStringList{"Alpha", "Binary", "Zulu"}
            << QStringList{"Alpha Title", "Binary Title", "Zulu Title"} << "int";
        // With no title to read, the mod is still listed and shows its folder name as its title.
        QTest::newRow("descriptor of binary garbage only")
            << mod("Garbage", Garbage(4096)) << QStringList{"Alpha", "Garbage", "Zulu"}
            << QStringList{"Alpha Title", "Garbage", "Zulu Title"} << "int";
        // 10 << 20 is 10,485,760 bytes of description; the title before it must still be read.
        QTest::newRow("10 MB descriptor")
            << mod("Huge",
                   "[Mod]\r\nModTitle=Huge Title\r\nModDesc=" + QByteArray(10 << 20, 'x') + "\r\n")
            << QStringList{"Alpha", "Huge", "Zulu"}
            << QStringList{"Alpha Title", "Huge Title", "Zulu Title"} << "int";
        QTest::newRow("UTF-16 descriptor")
            << mod("Wide", Utf16Le(QStringLiteral("[Mod]\r\nModTitle=Épée ☃\r\n")))
            << QStringList{"Alpha", "Wide", "Zulu"}
            << QStringList{"Alpha Title", QStringLiteral("Épée ☃"), "Zulu Title"} << "int";
        // A folder where the descriptor should be is not listed as a mod.
        QTest::newRow("descriptor that is a folder")
            << Build([](const QString& game) { QDir().mkpath(game + "Folder/UT2K4Mod.ini"); })
            << plain << plainTitles << "int";
        // Links to themselves, a two-step cycle, a descriptor linking to itself, and Self pointing
        // back at the game folder: none of them may be listed, not even Self, whose target holds
        // Alpha and Zulu.
        QTest::newRow("symbolic link loops") << Build([](const QString& game) {
            QFile::link(game + "Loop", game + "Loop");
            QFile::link(game + "Cycle/Cycle", game + "Cycle");
            QDir().mkpath(game + "LoopedDescriptor");
            QFile::link(game + "LoopedDescriptor/UT2K4Mod.ini",
                        game + "LoopedDescriptor/UT2K4Mod.ini");
            QFile::link(game, game + "Self");
        }) << plain << plainTitles << "int";
        // With no permissions, the unprivileged uid cannot read the folder, so the mod stays
        // unlisted instead of stopping the scan.
        QTest::newRow("unreadable mod folder") << Build([](const QString& game) {
            WriteFixtureFile(game, "Locked/UT2K4Mod.ini", Descriptor("Locked Title"));
            QFile::setPermissions(game + "Locked", QFile::Permissions());
        }) << plain << plainTitles << "int";

        const QStringList odd = {QStringLiteral("-dash"),     QStringLiteral("Back\\slash"),
                                 QStringLiteral("New\nline"), QStringLiteral("Quote\"d"),
                                 QStringLiteral("it's"),      QStringLiteral("Ünïcödé Мод")};
        // One row per odd folder name; the expected listing is sorted, since the test sorts what
        // the view shows before comparing.
        for (const QString& name : odd) {
            QStringList listed = plain + QStringList{name};
            std::sort(listed.begin(), listed.end());
            // A title holds no line break.
            const auto title = [](QString name) {
                return name.replace(u'\n', u' ') + QStringLiteral(" Title");
            };
            QStringList titles;
            for (const QString& each : listed)
                titles << title(each);
            QTest::newRow(qPrintable(QStringLiteral("folder named ") + name))
                << mod(name, Descriptor(title(name).toUtf8())) << listed << titles << "int";
        }

        // 100,000 bytes of junk before Language and 100,000 opening brackets after FirstRun; the
        // keys between must still read as frt and 3369.
        QTest::newRow("100,000-character line in the game's configuration")
            << Build([](const QString& game) {
                   WriteFixtureFile(game, "System/UT2004.ini",
                                    "[Engine.Engine]\r\nJunk=" + QByteArray(100000, 'y') +
                                        "\r\nLanguage=frt\r\n[FirstRun]\r\nFirstRun=3369\r\n" +
                                        QByteArray(100000, '['));
               })
            << plain << plainTitles << "frt";
    }
    void hostileGameFolder() {
        QFETCH(Build, build);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, titles);
        QFETCH(QString, language);
        MakeGame();
        build(game);
        const QByteArray stored =
            "[Fragdeck]\r\nUTFolder=" + game.toUtf8() + "\r\nArguments= -d3d\r\nResolution=3\r\n";
        WriteFixtureFile(temp.path(), QStringLiteral("Fragdeck.ini"), stored);

        if (!LookAsPlayer())
            QSKIP("cannot look at the files as another user");
        // Set after the skip check, so the file-system uid goes back to the effective uid only
        // when a row actually ran.
        const auto restore = qScopeGuard([] { ::setfsuid(::geteuid()); });

        FakeMainView view;
        MainLogic logic(view, settings);
        logic.Start();

        QVERIFY(logic.state.FolderConfirmed);
        QVERIFY(view.listPanel && !view.folderPanel);
        QCOMPARE(logic.state.GameLanguage, language);
        QCOMPARE(view.versionLine, QStringLiteral("Version3369"));
        QCOMPARE(logic.state.LaunchArguments, QStringLiteral(" -d3d"));
        QStringList entries = view.entries;
        std::sort(entries.begin(), entries.end());
        QCOMPARE(entries, listed);
        // SelectMod takes the index in the view's own, unsorted order, so each name is looked up
        // there before its title is compared.
        for (qsizetype i = 0; i < listed.size(); ++i) {
            logic.SelectMod(int(view.entries.indexOf(listed[i])));
            QCOMPARE(view.bigTitle, titles[i]);
        }
        // Starting up must not write to the settings file, however odd the folder it names.
        QCOMPARE(ReadFixtureFile(settings), stored);
    }

    void hostileSettings_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("arguments");  // LaunchArguments after the start
        QTest::addColumn<QList<int>>("options"); // the launch options restored

        // A folder naming a file is refused, yet every other key still restores: 3, 1, 1, 1, 0.
        QTest::newRow("UTFolder names a file")
            << QByteArray("[Fragdeck]\r\nUTFolder=%game%System/UT2004.exe\r\nArguments= -d3d\r\n"
                          "Resolution=3\r\nRender=1\r\nWindowed=1\r\nLaunchModWith=1\r\n"
                          "CreateShortcutWith=0\r\n")
            << " -d3d" << QList<int>{3, 1, 1, 1, 0};
        // Without an Arguments key, LaunchArguments comes out as a single space.
        QTest::newRow("UTFolder holding a NUL character")
            << "[Fragdeck]\r\nUTFolder=%game%" + QByteArray(1, '\0') + "Alpha/\r\nResolution=1\r\n"
            << " " << QList<int>{1, 0, 0, 0, 0};
        // Line breaks in the junk become dots, so it stays inside one key's value instead of
        // starting new lines.
        const QByteArray junk = Garbage(200).replace('\r', '.').replace('\n', '.');
        // Each number is out of range or badly formed, so Resolution restores to DefaultResolution
        // and the rest to 0.
        QTest::newRow("garbage in every key")
            << "[Fragdeck]\r\nUTFolder=" + junk + "\r\nArguments=\"" + QByteArray(1000, '"') +
                   "\r\nResolution=-99999999999999999999\r\nRender=abc\r\nWindowed=1e3\r\n"
                   "LaunchModWith=0x1\r\nCreateShortcutWith= 2 and more\r\n" +
                   junk + "\r\n"
            // A folder that is no absolute path names none: the prompt comes before the
            // settings are read.
            << QString() << QList<int>{DefaultResolution, 0, 0, 0, 0};
    }
    void hostileSettings() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, arguments);
        QFETCH(QList<int>, options);
        MakeGame();
        // The game folder lies under the temporary path, so the rows write %game% and it is filled
        // in here.
        stored.replace("%game%", game.toUtf8());
        WriteFixtureFile(temp.path(), QStringLiteral("Fragdeck.ini"), stored);

        FakeMainView view;
        MainLogic logic(view, settings);
        logic.Start();

        // The stored folder holds no mods: the player is asked for one, and nothing is lost.
        QVERIFY(view.folderPanel && !view.listPanel);
        QVERIFY(view.entries.isEmpty());
        QCOMPARE(logic.state.LaunchArguments, arguments);
        Settings read(settings);
        // Reads the options back from a fresh Settings, so they come from the file itself and not
        // from the logic's state.
        const LaunchOptionValues values = RestoreLaunchOptions(read, false, std::nullopt);
        const QList<int> restored = {values.Resolution, values.Render, values.Windowed,
                                     values.LaunchModWith, values.CreateShortcutWith};
        QCOMPARE(restored, options);
        QCOMPARE(ReadFixtureFile(settings), stored);

        // The folder the player types then takes the stored one's place, and only that.
        view.folderText = game;
        // ConfirmFolder takes the folder from the view's text field, set just above.
        logic.ConfirmFolder();
        QCOMPARE(view.entries.size(), 2);
        // Alpha sorts first, so its title, "Alpha Title", is the one shown after confirming.
        QCOMPARE(view.bigTitle, view.entries.first() + QStringLiteral(" Title"));
        QCOMPARE(ReadProfileValue("Fragdeck", "UTFolder", settings), game);
        const QByteArray after = ReadFixtureFile(settings);
        // Everything before UTFolder= and from the end of its line onward must survive unchanged;
        // in the garbage row that includes the trailing junk line.
        const qsizetype start = stored.indexOf("UTFolder=");
        const qsizetype end = stored.indexOf("\r\n", start);
        QCOMPARE(after, stored.first(start) + "UTFolder=" + game.toUtf8() + stored.sliced(end));
    }
};

QTEST_GUILESS_MAIN(HostileInputTest)
#include "HostileInputTest.moc"
