#include "core/GameFolder.h"

#include "core/SettingsFile.h"
#include "support/Fixture.h"

#include <QTemporaryDir>
#include <QTest>

// Finding the game: the settings file first, then the game's entry in the Wine registry.
class GameFolderTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir temp;
    QString settingsFile;
    QString prefix;

    void WriteRegistryFolder(const QByteArray& valueLine) {
        WriteFixtureFile(
            prefix, QStringLiteral("system.reg"),
            "WINE REGISTRY Version 2\n\n"
            "[Software\\\\Unreal Technology\\\\Installed Apps\\\\UT2004] 1700000000\n" +
                valueLine + "\n");
    }

  private Q_SLOTS:
    void init() {
        QVERIFY(temp.isValid());
        settingsFile = temp.filePath(QStringLiteral("Fragdeck.ini"));
        QFile::remove(settingsFile);
        prefix = temp.filePath(QStringLiteral("prefix"));
        QDir(prefix).removeRecursively();
        QDir().mkpath(prefix + QStringLiteral("/drive_c"));
        QDir().mkpath(prefix + QStringLiteral("/dosdevices"));
        QFile::link(QStringLiteral("../drive_c"), prefix + QStringLiteral("/dosdevices/c:"));
        qputenv("WINEPREFIX", prefix.toLocal8Bit());
    }

    void settingsFileFolderIsTakenAsStored_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("folder");
        QTest::newRow("no trailing separator added")
            << QByteArray("[Fragdeck]\r\nUTFolder=/games/UT2004\r\n") << "/games/UT2004";
        QTest::newRow("no UTFolder key: empty folder")
            << QByteArray("[Fragdeck]\r\nArguments= -d3d\r\n") << "";
    }
    void settingsFileFolderIsTakenAsStored() {
        QFETCH(QByteArray, settings);
        QFETCH(QString, folder);
        WriteFixtureFile(temp.path(), QStringLiteral("Fragdeck.ini"), settings);
        WriteRegistryFolder("\"Folder\"=\"C:\\\\UT2004\"");
        QCOMPARE(FindGameFolder(settingsFile), std::optional<QString>(folder));
    }

    void registryFolder_data() {
        QTest::addColumn<QByteArray>("valueLine");
        QTest::addColumn<std::optional<QString>>("folder");
        const QString driveC = QStringLiteral("/drive_c");
        QTest::newRow("separator appended") << QByteArray("\"Folder\"=\"C:\\\\UT2004\"")
                                            << std::optional<QString>(driveC + "/UT2004/");
        QTest::newRow("stored separator doubled") << QByteArray("\"Folder\"=\"C:\\\\UT2004\\\\\"")
                                                  << std::optional<QString>(driveC + "/UT2004//");
        QTest::newRow("empty value") << QByteArray("\"Folder\"=\"\"") << std::optional<QString>();
        QTest::newRow("value begins with a blank")
            << QByteArray("\"Folder\"=\" C:\\\\UT2004\"") << std::optional<QString>();
        QTest::newRow("value absent")
            << QByteArray("\"Other\"=\"C:\\\\UT2004\"") << std::optional<QString>();
    }
    void registryFolder() {
        QFETCH(QByteArray, valueLine);
        QFETCH(std::optional<QString>, folder);
        WriteRegistryFolder(valueLine);
        std::optional<QString> found = FindGameFolder(settingsFile);
        if (found)
            found->remove(0, found->indexOf(QStringLiteral("/drive_c")));
        QCOMPARE(found, folder);
    }

    void noSettingsFileAndNoRegistryIsNotFound() {
        QCOMPARE(FindGameFolder(settingsFile), std::nullopt);
    }

    void isGameFolder_data() {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<bool>("isFolder");
        QTest::addColumn<bool>("expected");
        QTest::newRow("executable present") << "System/UT2004.exe" << false << true;
        QTest::newRow("other letter case") << "system/ut2004.EXE" << false << true;
        QTest::newRow("executable is a folder") << "System/UT2004.exe" << true << false;
        QTest::newRow("no executable") << "System/Other.exe" << false << false;
    }
    void isGameFolder() {
        QFETCH(QString, executable);
        QFETCH(bool, isFolder);
        QFETCH(bool, expected);
        const QString game = temp.filePath(QStringLiteral("game/"));
        QDir(game).removeRecursively();
        if (isFolder)
            QDir().mkpath(game + executable);
        else
            WriteFixtureFile(game, executable, "MZ");
        QCOMPARE(IsGameFolder(game), expected);
    }

    void gameConfiguration_data() {
        QTest::addColumn<QByteArray>("configuration");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("version");
        QTest::newRow("both named")
            << QByteArray("[Engine.Engine]\r\nLanguage=frt\r\n[FirstRun]\r\nFirstRun=3369\r\n")
            << "frt"
            << "3369";
        QTest::newRow("names in other letter case")
            << QByteArray("[engine.engine]\nlanguage=int\n[FIRSTRUN]\nfirstrun=3374\n") << "int"
            << "3374";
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

    void settingsFileLocation_data() {
        QTest::addColumn<QString>("executableFolder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("writable folder") << "exe"
                                         << "exe/Fragdeck.ini";
        QTest::newRow("writable folder with separator") << "exe/"
                                                        << "exe/Fragdeck.ini";
        QTest::newRow("folder gone: per-user folder") << "missing"
                                                      << "config/Fragdeck.ini";
    }
    void settingsFileLocation() {
        QFETCH(QString, executableFolder);
        QFETCH(QString, expected);
        QDir(temp.path()).mkpath(QStringLiteral("exe"));
        const QString root = temp.path() + QLatin1Char('/');
        QCOMPARE(ChooseSettingsFilePath(root + executableFolder, root + QStringLiteral("config")),
                 root + expected);
    }
};

QTEST_GUILESS_MAIN(GameFolderTest)
#include "GameFolderTest.moc"
