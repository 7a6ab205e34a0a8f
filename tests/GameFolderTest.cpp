/*
 * Tests how the game folder is found, which executable inside it counts as the game, where its
 * language and version are read from, and where the settings file goes. Before every test row,
 * init() rebuilds a fake Wine prefix inside one temporary folder and points WINEPREFIX, HOME and
 * the XDG variables into it, so no real install or user file is seen. Rows then write only the
 * files they need with WriteFixtureFile and call the functions under test directly. FoundFolder
 * wraps FindGameFolder over a Settings read from settingsFile.
 */
#include "core/GameFolder.h"

#include "core/SettingsFile.h"
#include "platform/SettingsLocation.h"
#include "support/Fixture.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

// Finding the game: the settings file first, then the game's entry in the Wine registry.
class GameFolderTest : public QObject {
    Q_OBJECT

  private:
    // Lives as long as the test object, so every row shares it; init() and the rows clear what
    // earlier rows left inside it instead of making a new folder.
    QTemporaryDir temp;
    QString settingsFile;
    QString prefix;

    // Writes system.reg with the game's key and valueLine as the only value under it; the key's
    // separators appear as doubled backslashes in the file, as Wine's registry files escape them.
    void WriteRegistryFolder(const QByteArray& valueLine) {
        WriteFixtureFile(
            prefix, QStringLiteral("system.reg"),
            "WINE REGISTRY Version 2\n\n"
            "[Software\\\\Unreal Technology\\\\Installed Apps\\\\UT2004] 1700000000\n" +
                valueLine + "\n");
    }

  private Q_SLOTS:
    // Runs before each row: the settings file is removed and the prefix rebuilt empty, so a row
    // sees neither the registry nor the executable a previous row wrote.
    void init() {
        QVERIFY(temp.isValid());
        settingsFile = temp.filePath(QStringLiteral("Fragdeck.ini"));
        QFile::remove(settingsFile);
        prefix = temp.filePath(QStringLiteral("prefix"));
        QDir(prefix).removeRecursively();
        QDir().mkpath(prefix + QStringLiteral("/drive_c"));
        QDir().mkpath(prefix + QStringLiteral("/dosdevices"));
        // The relative dosdevices/c: link is what maps a registry path such as C:\UT2004 onto
        // prefix/drive_c/UT2004.
        QFile::link(QStringLiteral("../drive_c"), prefix + QStringLiteral("/dosdevices/c:"));
        // Discovery looks only in this prefix, which holds no system.reg until a row writes one.
        qputenv("WINEPREFIX", prefix.toLocal8Bit());
        // No game of this machine's user is found.
        qputenv("HOME", temp.filePath(QStringLiteral("home")).toLocal8Bit());
        // Keeps any per-user data and config lookups inside the temporary folder too.
        qputenv("XDG_DATA_HOME", temp.filePath(QStringLiteral("home/.local/share")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", temp.filePath(QStringLiteral("home/.config")).toLocal8Bit());
    }

    // Reduces the GameLocation to its folder so rows can compare plain strings; no location gives
    // nullopt.
    std::optional<QString> FoundFolder() {
        const std::optional<platform::GameLocation> found = FindGameFolder(Settings(settingsFile));
        return found ? std::optional<QString>(found->folder) : std::nullopt;
    }

    // A settings file without an absolute folder stores none: the registry is asked then.
    void settingsFileFolder_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("folder");
        // Only the part from /drive_c/ on is compared, since the prefix lies under a temporary
        // path that changes from run to run.
        const QString registry = QStringLiteral("/drive_c/UT2004/"); // within the prefix
        // An absolute stored folder is returned as written, with no trailing separator added and
        // without checking that it exists.
        QTest::newRow("taken as stored, no separator added")
            << QByteArray("[Fragdeck]\r\nUTFolder=/games/UT2004\r\n") << "/games/UT2004";
        QTest::newRow("no UTFolder key: discovery")
            << QByteArray("[Fragdeck]\r\nArguments= -d3d\r\n") << registry;
        QTest::newRow("empty UTFolder: discovery")
            << QByteArray("[Fragdeck]\r\nUTFolder=\r\nResolution=2\r\n") << registry;
        // A stored Windows-style relative path counts as no folder, so the registry answers
        // instead.
        QTest::newRow("relative UTFolder: discovery")
            << QByteArray("[Fragdeck]\r\nUTFolder=UT2004\\\r\n") << registry;
    }
    void settingsFileFolder() {
        QFETCH(QByteArray, settings);
        QFETCH(QString, folder);
        WriteFixtureFile(temp.path(), QStringLiteral("Fragdeck.ini"), settings);
        // Every row gets the registry value and the executable, so the three discovery rows always
        // have a game to find.
        WriteRegistryFolder("\"Folder\"=\"C:\\\\UT2004\"");
        WriteFixtureFile(prefix, QStringLiteral("drive_c/UT2004/System/UT2004.exe"), "MZ");
        std::optional<QString> found = FoundFolder();
        // Trims a discovered path to start at /drive_c/; an absolute stored folder like
        // /games/UT2004 does not contain it and is compared whole.
        if (found && found->contains(QStringLiteral("/drive_c/")))
            found->remove(0, found->indexOf(QStringLiteral("/drive_c/")));
        QCOMPARE(found, std::optional<QString>(folder));
    }

    void registryFolder_data() {
        QTest::addColumn<QByteArray>("valueLine");
        QTest::addColumn<std::optional<QString>>("folder");
        const QString driveC = QStringLiteral("/drive_c");
        // C:\UT2004 becomes prefix/drive_c/UT2004/ with one separator appended; a value already
        // ending in a backslash gets a second one, giving UT2004//.
        QTest::newRow("separator appended") << QByteArray("\"Folder\"=\"C:\\\\UT2004\"")
                                            << std::optional<QString>(driveC + "/UT2004/");
        QTest::newRow("stored separator doubled") << QByteArray("\"Folder\"=\"C:\\\\UT2004\\\\\"")
                                                  << std::optional<QString>(driveC + "/UT2004//");
        // Without a usable value, the look through drive_c finds the game all the same.
        const std::optional<QString> searched = driveC + "/UT2004/";
        // These three rows only pass because of the executable written below: discovery falls back
        // to searching drive_c.
        QTest::newRow("empty value") << QByteArray("\"Folder\"=\"\"") << searched;
        QTest::newRow("value begins with a blank")
            << QByteArray("\"Folder\"=\" C:\\\\UT2004\"") << searched;
        QTest::newRow("value absent") << QByteArray("\"Other\"=\"C:\\\\UT2004\"") << searched;
    }
    void registryFolder() {
        QFETCH(QByteArray, valueLine);
        QFETCH(std::optional<QString>, folder);
        WriteRegistryFolder(valueLine);
        WriteFixtureFile(prefix, QStringLiteral("drive_c/UT2004/System/UT2004.exe"), "MZ");
        std::optional<QString> found = FoundFolder();
        // Cuts off the temporary prefix path so the expected value can be written without it.
        if (found)
            found->remove(0, found->indexOf(QStringLiteral("/drive_c")));
        QCOMPARE(found, folder);
    }

    // After init() there is no settings file, no system.reg and no executable anywhere in the
    // prefix, so nothing may be found.
    void noSettingsFileAndNoRegistryIsNotFound() { QCOMPARE(FoundFolder(), std::nullopt); }

    // files: what the game folder holds, relative to it; a name ending in "/" is a folder.
    // expected: the executable found, as on disk; empty when there is none.
    void gameExecutable_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("hidden"); // one of files given Windows' hidden attribute
        QTest::addColumn<QString>("expected");
        const QString exe = QStringLiteral("System/UT2004.exe");
        const QString patch = QStringLiteral("System/UT2004");
        const QString port64 = QStringLiteral("System/ut2004-bin-linux-amd64");
        const QString port = QStringLiteral("System/ut2004-bin");
        // Taken together the rows give the order of preference: the community patch's
        // System/UT2004, then the 64-bit older port, then the older port, then System/UT2004.exe.
        // Names match in any letter case, a folder bearing an executable's name is passed over,
        // and a hidden file is not counted.
        QTest::newRow("Windows build") << QStringList{exe} << "" << exe;
        QTest::newRow("community patch") << QStringList{patch} << "" << patch;
        QTest::newRow("older port, 64-bit") << QStringList{port64} << "" << port64;
        QTest::newRow("older port") << QStringList{port} << "" << port;
        // The community patch unpacked over a Windows install, as its README tells Linux players.
        QTest::newRow("community patch before the Windows build")
            << QStringList{patch, exe} << "" << patch;
        QTest::newRow("older port before the Windows build")
            << QStringList{port, exe} << "" << port;
        QTest::newRow("community patch before the older port")
            << QStringList{port, port64, patch} << "" << patch;
        QTest::newRow("64-bit older port first") << QStringList{port, port64} << "" << port64;
        QTest::newRow("Windows build, other letter case") << QStringList{"system/ut2004.EXE"} << ""
                                                          << "system/ut2004.EXE";
        QTest::newRow("community patch, other letter case") << QStringList{"SYSTEM/ut2004"} << ""
                                                            << "SYSTEM/ut2004";
        QTest::newRow("older port, other letter case") << QStringList{"System/UT2004-Bin"} << ""
                                                       << "System/UT2004-Bin";
        // A folder with the executable's name is not a game: IsGameFolder is false and the
        // fallback name is returned.
        QTest::newRow("Windows build is a folder") << QStringList{exe + '/'} << ""
                                                   << "";
        QTest::newRow("community patch is a folder") << QStringList{patch + '/'} << ""
                                                     << "";
        QTest::newRow("Windows build is a folder: the native build")
            << QStringList{exe + '/', port} << "" << port;
        // Hiding the only executable leaves none; hiding the native one lets the Windows build
        // win.
        QTest::newRow("Windows build hidden") << QStringList{exe} << exe << "";
        QTest::newRow("native build hidden: the Windows build")
            << QStringList{exe, patch} << patch << exe;
        // Other programs in System, and a UT2004 file outside System, are not taken for the game.
        QTest::newRow("other programs only")
            << QStringList{"System/Other.exe", "System/UnrealEd.exe", "UT2004"} << ""
            << "";
        QTest::newRow("empty folder") << QStringList{} << ""
                                      << "";
    }
    void gameExecutable() {
        QFETCH(QStringList, files);
        QFETCH(QString, hidden);
        QFETCH(QString, expected);
        // game ends with a separator because the expected result below is built by plain
        // concatenation.
        const QString game = temp.filePath(QStringLiteral("game/"));
        // The temporary folder outlives each row, so the previous row's files are removed first.
        QDir(game).removeRecursively();
        QDir().mkpath(game);
        for (const QString& file : files) {
            if (file.endsWith(QLatin1Char('/')))
                QDir().mkpath(game + file);
            else
                WriteFixtureFile(game, file, "#!/bin/sh\n");
        }
        // MarkHidden reports false where the file system keeps no extended attributes; that row is
        // skipped rather than failed.
        if (!hidden.isEmpty() && !MarkHidden(game + hidden))
            QSKIP("no extended attributes on this file system");

        // A folder counts as a game exactly when some executable is expected to be found.
        QCOMPARE(IsGameFolder(game), !expected.isEmpty());
        // With none there, the Windows build's name all the same.
        QCOMPARE(GameExecutable(game),
                 game + (expected.isEmpty() ? QStringLiteral("System/UT2004.exe") : expected));
    }

    void gameConfiguration_data() {
        QTest::addColumn<QByteArray>("configuration");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("version");
        // Each value comes back as the text after its key's equals sign, so FirstRun=3369 gives
        // "3369".
        QTest::newRow("both named")
            << QByteArray("[Engine.Engine]\r\nLanguage=frt\r\n[FirstRun]\r\nFirstRun=3369\r\n")
            << "frt"
            << "3369";
        // Section and key names match in any letter case, and lines ending in a bare LF read as
        // well as CRLF.
        QTest::newRow("names in other letter case")
            << QByteArray("[engine.engine]\nlanguage=int\n[FIRSTRUN]\nfirstrun=3374\n") << "int"
            << "3374";
        // With neither key present, both reads give "100".
        QTest::newRow("neither named")
            << QByteArray("[Engine.Engine]\r\nRenderDevice=x\r\n") << "100"
            << "100";
    }
    void gameConfiguration() {
        QFETCH(QByteArray, configuration);
        QFETCH(QString, language);
        QFETCH(QString, version);
        const QString game = temp.filePath(QStringLiteral("config/"));
        WriteFixtureFile(game, QStringLiteral("System/UT2004.ini"), configuration);
        QCOMPARE(ReadGameLanguage(game), language);
        QCOMPARE(ReadGameVersion(game), version);
    }

    // The game folder's configuration names "int" and 3369, the player's own "frt" and 3374.
    void configurationSource_data() {
        QTest::addColumn<QStringList>("executables");
        QTest::addColumn<QString>("gameConfiguration");   // relative to the game folder
        QTest::addColumn<QString>("playerConfiguration"); // relative to home; empty for none
        QTest::addColumn<QByteArray>("playerValues");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("version");
        const QString game = QStringLiteral("System/UT2004.ini");
        const QString player = QStringLiteral(".ut2004/System/UT2004.ini");
        const QByteArray values = "[Engine.Engine]\nLanguage=frt\n[FirstRun]\nFirstRun=3374\n";
        QTest::newRow("community patch: the player's")
            << QStringList{"System/UT2004"} << game << player << values << "frt"
            << "3374";
        QTest::newRow("older port: the player's")
            << QStringList{"System/ut2004-bin"} << game << player << values << "frt"
            << "3374";
        QTest::newRow("player's in other letter case")
            << QStringList{"System/UT2004"} << game << ".ut2004/system/ut2004.ini" << values
            << "frt"
            << "3374";
        QTest::newRow("native build, no player's: the game folder's")
            << QStringList{"System/UT2004"} << game << "" << QByteArray() << "int"
            << "3369";
        QTest::newRow("native build, player's without the values: not the game folder's")
            << QStringList{"System/UT2004"} << game << player
            << QByteArray("[Engine.Engine]\nRenderDevice=x\n") << "100"
            << "100";
        QTest::newRow("Windows build: the game folder's, never the player's")
            << QStringList{"System/UT2004.exe"} << game << player << values << "int"
            << "3369";
        QTest::newRow("both builds: the native build's, the player's")
            << QStringList{"System/UT2004", "System/UT2004.exe"} << game << player << values
            << "frt"
            << "3374";
        QTest::newRow("no executable: the game folder's")
            << QStringList{} << game << player << values << "int"
            << "3369";
        QTest::newRow("game folder's in other letter case")
            << QStringList{"system/ut2004.exe"} << "system/ut2004.INI"
            << "" << QByteArray() << "int"
            << "3369";
    }
    void configurationSource() {
        QFETCH(QStringList, executables);
        QFETCH(QString, gameConfiguration);
        QFETCH(QString, playerConfiguration);
        QFETCH(QByteArray, playerValues);
        QFETCH(QString, language);
        QFETCH(QString, version);
        // HOME is set per row because the player's configuration is looked up under it, at
        // .ut2004/System/UT2004.ini.
        const QString home = temp.filePath(QStringLiteral("home"));
        const QString game = temp.filePath(QStringLiteral("installed/"));
        // Both folders are cleared so a player's file written by an earlier row cannot leak into a
        // row that has none.
        QDir(home).removeRecursively();
        QDir(game).removeRecursively();
        qputenv("HOME", QFile::encodeName(home));
        for (const QString& executable : executables)
            WriteFixtureFile(game, executable, "#!/bin/sh\n");
        WriteFixtureFile(game, gameConfiguration,
                         "[Engine.Engine]\r\nLanguage=int\r\n[FirstRun]\r\nFirstRun=3369\r\n");
        if (!playerConfiguration.isEmpty())
            WriteFixtureFile(home, playerConfiguration, playerValues);

        // Language and version are both taken from the same chosen file in every row.
        QCOMPARE(ReadGameLanguage(game), language);
        QCOMPARE(ReadGameVersion(game), version);
    }

    void settingsFileLocation_data() {
        QTest::addColumn<QString>("executableFolder");
        QTest::addColumn<QString>("expected");
        // A Fragdeck.ini already beside the executable is used in place; otherwise the file goes
        // into the settings folder passed in; with neither, the result is empty.
        QTest::addColumn<bool>("portableFile"); // a Fragdeck.ini already beside the executable
        // An installed program's folder may be writable (~/.local/bin, /usr/bin for root): a
        // settings file is never made there.
        QTest::newRow("writable folder: per-user folder") << "exe"
                                                          << "config/Fragdeck.ini" << false;
        QTest::newRow("portable copy") << "exe"
                                       << "exe/Fragdeck.ini" << true;
        // The executable folder's trailing separator is not doubled in the result.
        QTest::newRow("portable copy, folder with separator") << "exe/"
                                                              << "exe/Fragdeck.ini" << true;
        // The exe/Fragdeck.ini written by portable rows stays behind, so the rows without one name
        // the nonexistent "missing" folder.
        QTest::newRow("folder gone: per-user folder") << "missing"
                                                      << "config/Fragdeck.ini" << false;
        QTest::newRow("no home folder: none") << "missing"
                                              << "" << false;
        QTest::newRow("no home folder, portable copy") << "exe"
                                                       << "exe/Fragdeck.ini" << true;
    }
    void settingsFileLocation() {
        QFETCH(QString, executableFolder);
        QFETCH(QString, expected);
        QFETCH(bool, portableFile);
        // Made for every row, since the portable rows expect the file inside it.
        QDir(temp.path()).mkpath(QStringLiteral("exe"));
        if (portableFile)
            WriteFixtureFile(temp.path(), QStringLiteral("exe/Fragdeck.ini"), "[Fragdeck]\r\n");
        const QString root = temp.path() + QLatin1Char('/');
        // Rows whose tag starts with "no home" pass an empty settings folder, as when no user
        // settings folder can be named.
        const bool noHome = QString::fromLatin1(QTest::currentDataTag()).startsWith(u"no home");
        QCOMPARE(ChooseSettingsFilePath(root + executableFolder,
                                        noHome ? QString() : root + QStringLiteral("config")),
                 expected.isEmpty() ? QString() : root + expected);
    }

    // Without a home folder of the user's own, no settings folder is named (Qt would name
    // "/.config").
    void userSettingsFolderNeedsAHome_data() {
        // A null value unsets HOME, while an empty one sets it to the empty string; "<temp>"
        // stands for the temporary folder, an existing one.
        QTest::addColumn<QByteArray>("home"); // null: unset
        QTest::addColumn<QByteArray>("configHome");
        QTest::addColumn<bool>("named");
        QTest::newRow("HOME unset") << QByteArray() << QByteArray() << false;
        QTest::newRow("HOME empty") << QByteArray("") << QByteArray() << false;
        QTest::newRow("HOME relative") << QByteArray("home") << QByteArray() << false;
        QTest::newRow("HOME is /") << QByteArray("/") << QByteArray() << false;
        QTest::newRow("HOME missing") << QByteArray("/nonexistent") << QByteArray() << false;
        // An absolute XDG_CONFIG_HOME names the folder even with HOME unset.
        QTest::newRow("HOME unset, XDG_CONFIG_HOME set")
            << QByteArray() << QByteArray("/tmp/config") << true;
        QTest::newRow("HOME a folder") << QByteArray("<temp>") << QByteArray() << true;
    }
    void userSettingsFolderNeedsAHome() {
        QFETCH(QByteArray, home);
        QFETCH(QByteArray, configHome);
        QFETCH(bool, named);
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        // Puts back the values init() set, so tests after this one still see the temporary home.
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", oldHome);
            qputenv("XDG_CONFIG_HOME", oldConfig);
        });
        if (home.isNull())
            qunsetenv("HOME");
        else
            qputenv("HOME", home == "<temp>" ? QFile::encodeName(temp.path()) : home);
        // An empty XDG_CONFIG_HOME leaves the answer to HOME alone in those rows.
        qputenv("XDG_CONFIG_HOME", configHome);
        const QString folder = platform::UserSettingsFolder();
        QCOMPARE(!folder.isEmpty(), named);
        // Checked in every row, named or not: a folder at the file system root is never returned.
        QVERIFY2(!folder.startsWith(u"/.config"), qPrintable(folder));
    }
};

// Runs the tests without creating a GUI application; the moc include supplies the Q_OBJECT code
// for a class defined in a .cpp file.
QTEST_GUILESS_MAIN(GameFolderTest)
#include "GameFolderTest.moc"
