// The command line: what the parser makes of each form, then the real program run as a player or
// a script runs it, its output, its errors in the game's language and its exit status, on a game
// folder whose programs are stand-ins that record how they were started.
#include "cli/CommandLineRequest.h"
#include "support/Fixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using Action = CommandLineRequest::Action;

class CommandLineTest : public QObject {
    Q_OBJECT

    QTemporaryDir temp_;
    QString game_;    // a game folder, in English
    QString french_;  // another, in French
    QString program_; // Fragdeck, copied beside settings of its own

    // The game's program: on Windows the stand-in; on Linux a native build's, a script that records
    // its arguments beside itself and ends with FRAGDECK_STAND_IN_STATUS.
    void WriteGame(const QString& game, const QByteArray& language) {
        WriteStandInGame(game, language);
#ifdef Q_OS_WIN
        QFile::remove(game + QStringLiteral("/System/UT2004.exe"));
        QVERIFY(QFile::copy(QStringLiteral(STAND_IN), game + QStringLiteral("/System/UT2004.exe")));
#else
        const QString script = game + QStringLiteral("/System/UT2004");
        WriteFixtureFile(game, QStringLiteral("System/UT2004"),
                         "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"$(dirname \"$0\")/"
                         "LastLaunch.txt\"\nexit \"${FRAGDECK_STAND_IN_STATUS:-0}\"\n");
        QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
#endif
        WriteFixtureFile(game, QStringLiteral("Bonus/UT2K4Mod.ini"),
                         "[Mod]\r\nModTitle=Bonus Pack\r\n");
        WriteFixtureFile(game, QStringLiteral("RedMod/UT2K4Mod.ini"),
                         "[Mod]\r\nModTitle=Red\ttitle \x1b[31mred\r\n");
        WriteFixtureFile(game, QStringLiteral("Maps/Empty.ut2"));
        WriteFixtureFile(game, QStringLiteral("NoDescriptor/Readme.txt"));
    }

    QString LastLaunch(const QString& game) const {
        return QString::fromUtf8(ReadFixtureFile(game + QStringLiteral("/System/LastLaunch.txt")));
    }

    struct Run {
        int status;
        QString output;
        QString error;
    };

    // Fragdeck with arguments, "GAME" and "FRENCH" standing for the two game folders, in a home
    // of its own where no game is found.
    Run Start(QStringList arguments, const QString& standInStatus = {}) {
        for (QString& argument : arguments)
            argument.replace(QStringLiteral("GAME"), game_)
                .replace(QStringLiteral("FRENCH"), french_);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), temp_.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           temp_.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), temp_.filePath(QStringLiteral("home")));
        environment.remove(QStringLiteral("WINEPREFIX")); // the game's, never the tests' own
        if (!standInStatus.isEmpty())
            environment.insert(QStringLiteral("FRAGDECK_STAND_IN_STATUS"), standInStatus);
        process.setProcessEnvironment(environment);
        process.start(program_, arguments);
        if (!process.waitForFinished(60000))
            return {-1, {}, QStringLiteral("did not end")};
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(temp_.isValid());
        game_ = temp_.filePath(QStringLiteral("UT2004"));
        french_ = temp_.filePath(QStringLiteral("UT2004 fr"));
        WriteGame(game_, "int");
        WriteGame(french_, "frt");
        QDir().mkpath(temp_.filePath(QStringLiteral("home")));
        // Settings beside the program, as in the portable copy: the player's own stay untouched.
        const QString folder = temp_.filePath(QStringLiteral("program"));
        QDir().mkpath(folder);
        program_ = folder + u'/' + QFileInfo(QStringLiteral(FRAGDECK_PROGRAM)).fileName();
        QVERIFY(QFile::copy(QStringLiteral(FRAGDECK_PROGRAM), program_));
        WriteFixtureFile(folder, QStringLiteral("Fragdeck.ini"), "[Fragdeck]\r\n");
    }

    void parsed_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("mod");
        QTest::addColumn<bool>("wait");
        QTest::addColumn<QString>("installs");
        QTest::addColumn<QString>("wrong");

        const auto row = [](const char* name, QStringList arguments, Action action,
                            const QString& mod = {}, bool wait = false,
                            const QString& installs = {}, const QString& wrong = {}) {
            arguments.prepend(QStringLiteral("fragdeck"));
            QTest::newRow(name) << arguments << int(action) << mod << wait << installs << wrong;
        };
        const QString file = QFileInfo(QStringLiteral("Mod.ut4mod")).absoluteFilePath();
        row("nothing", {}, Action::Window);
        row("help", {"--help"}, Action::Help);
        row("help wins", {"--list", "-h"}, Action::Help);
        row("version", {"--version"}, Action::Version);
        row("list", {"--list", "--all"}, Action::List);
        row("launch", {"--launch", "My Mod"}, Action::Launch, "My Mod");
        row("launch and wait", {"--launch=Mod", "--wait"}, Action::Launch, "Mod", true);
        row("add to Steam", {"--add-to-steam", "Mod"}, Action::AddToSteam, "Mod");
        row("install", {"--install", "Mod.ut4mod"}, Action::Window, {}, false, file);
        row("a mod file alone", {"Mod.ut4mod"}, Action::Window, {}, false, file);
        row("a mod file, upper case", {"MOD.TAR.GZ"}, Action::Window, {}, false,
            QFileInfo(QStringLiteral("MOD.TAR.GZ")).absoluteFilePath());
        row("unknown option", {"--bogus"}, Action::Window, {}, false, {},
            "Unknown option 'bogus'.");
        row("value missing", {"--launch"}, Action::Window, {}, false, {},
            "Missing value after '--launch'.");
        row("two actions", {"--list", "--launch", "Mod"}, Action::Window, {}, false, {},
            "Choose one of --list, --launch, --add-to-steam, --install, --remove and a mod file.");
        row("a file and an action", {"--list", "Mod.zip"}, Action::Window, {}, false, {},
            "Choose one of --list, --launch, --add-to-steam, --install, --remove and a mod file.");
        row("two files", {"One.zip", "Two.zip"}, Action::Window, {}, false, {},
            "One mod file at a time.");
        row("wait alone", {"--wait"}, Action::Window, {}, false, {}, "--wait goes with --launch.");
        row("all alone", {"--all"}, Action::Window, {}, false, {}, "--all goes with --list.");
    }

    void parsed() {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QString, mod);
        QFETCH(bool, wait);
        QFETCH(QString, installs);
        QFETCH(QString, wrong);
        const CommandLineRequest request = ReadCommandLine(arguments);
        QCOMPARE(request.wrong, wrong);
        QCOMPARE(int(request.action), action);
        QCOMPARE(request.mod, mod);
        QCOMPARE(request.wait, wait);
        QCOMPARE(request.installFile, installs);
    }

    void notAModFile() {
        const CommandLineRequest request =
            ReadCommandLine({QStringLiteral("fragdeck"), QStringLiteral("notes.txt")});
        QCOMPARE(request.notModFile, QStringLiteral("notes.txt"));
        QVERIFY(request.installFile.isEmpty());
    }

    void removeAndFolder() {
        const CommandLineRequest request = ReadCommandLine(
            {QStringLiteral("fragdeck"), QStringLiteral("--remove"), QStringLiteral("Bonus"),
             QStringLiteral("--game-folder"), QStringLiteral("/games/UT2004")});
        QCOMPARE(int(request.action), int(Action::Window));
        QCOMPARE(request.removeMod, QStringLiteral("Bonus"));
        QCOMPARE(request.gameFolder, QStringLiteral("/games/UT2004"));
    }

    // The program itself: output, errors and exit status. "output" and "error" are patterns the
    // whole stream must match.
    void commands_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("error");

        QTest::newRow("version") << QStringList{"--version"} << 0
                                 << QStringLiteral("Fragdeck \\d+\\.\\d+\\.\\d+\\R") << QString();
        QTest::newRow("help") << QStringList{"--help"} << 0
                              << QStringLiteral("(?s)Usage: .*--launch <MOD>.*--game-folder "
                                                "<DIR>.*Exit status:.*3  no mod has that name.*")
                              << QString();
        // The title's tab and terminal escape are shown as what they are not: text.
        QTest::newRow("list") << QStringList{"--list", "--game-folder", "GAME"} << 0
                              << QStringLiteral("Bonus\tBonus Pack\\R"
                                                "RedMod\tRed\uFFFDtitle \uFFFD\\[31mred\\R")
                              << QString();
        QTest::newRow("list all") << QStringList{"--list", "--all", "--game-folder", "GAME"} << 0
                                  << QStringLiteral("(?s)Bonus\t.*NoDescriptor\t\\RRedMod\t.*")
                                  << QString();
        QTest::newRow("no game known") << QStringList{"--list"} << 2 << QString()
                                       << QStringLiteral("No UT2004 folder is known yet: .*"
                                                         "--game-folder\\.\\R");
        QTest::newRow("no game there")
            << QStringList{"--list", "--game-folder", "GAME/Maps"} << 2 << QString()
            << QStringLiteral(".*Maps holds no UT2004\\.\\R");
        QTest::newRow("no such mod")
            << QStringList{"--launch", "Bonsu", "--game-folder", "GAME"} << 3 << QString()
            << QStringLiteral("No mod is called Bonsu in .*\\.\\RMods with a close name:\\R"
                              "Bonus\\R");
        QTest::newRow("no such mod, in French")
            << QStringList{"--launch", "Nothing", "--game-folder", "FRENCH"} << 3 << QString()
            << QStringLiteral("Aucun mod ne s'appelle Nothing dans .*\\.\\R");
#ifndef Q_OS_WIN
        // This home holds no Steam (the Windows tests' prefix may).
        QTest::newRow("no Steam") << QStringList{"--add-to-steam", "Bonus", "--game-folder", "GAME"}
                                  << 5 << QString() << QStringLiteral("(?s).*Bonus Pack.*Steam.*");
        QTest::newRow("no such mod for Steam")
            << QStringList{"--add-to-steam", "Bonsu", "--game-folder", "GAME"} << 3 << QString()
            << QStringLiteral("(?s)No mod is called Bonsu .*");
#endif
        QTest::newRow("wrong option") << QStringList{"--bogus"} << 1 << QString()
                                      << QStringLiteral("Unknown option 'bogus'\\. See fragdeck "
                                                        "--help\\.\\R");
        QTest::newRow("no mod file") << QStringList{"notes.txt"} << 1 << QString()
                                     << QStringLiteral("notes.txt is no mod file .*\\R");
    }

    void commands() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, output);
        QFETCH(QString, error);
        const Run run = Start(arguments);
        QCOMPARE(run.status, status);
        const auto matches = [](const QString& text, const QString& pattern) {
            return QRegularExpression(QRegularExpression::anchoredPattern(pattern))
                .match(text)
                .hasMatch();
        };
        QVERIFY2(matches(run.output, output), qPrintable(run.output));
        QVERIFY2(matches(run.error, error), qPrintable(run.error));
    }

    // A launch starts the game on the mod as "Launch mod" does, and tells the command line; with
    // --wait it ends when the game does, with its status.
    void launch_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("gameStatus");
        QTest::addColumn<int>("status");
        QTest::addRow("started") << QStringList{"--launch", "Bonus"} << QString() << 0;
        QTest::addRow("any letter case") << QStringList{"--launch", "bonus"} << QString() << 0;
        QTest::addRow("waited for")
            << QStringList{"--launch", "Bonus", "--wait"} << QStringLiteral("7") << 7;
    }

    void launch() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, gameStatus);
        QFETCH(int, status);
        QFile::remove(game_ + QStringLiteral("/System/LastLaunch.txt"));
        const Run run = Start(arguments + QStringList{"--game-folder", "GAME"}, gameStatus);
        QCOMPARE(run.status, status);
        QVERIFY2(run.output.contains(QStringLiteral(" -mod=Bonus")), qPrintable(run.output));
        QTRY_VERIFY(LastLaunch(game_).contains(QStringLiteral("\n-mod=Bonus\n")));
        // A game folder named for one run is not kept.
        QVERIFY(!ReadFixtureFile(temp_.filePath(QStringLiteral("program/Fragdeck.ini")))
                     .contains("UTFolder"));
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
