// The command line: what the parser makes of each form, then the real program run as a player or
// a script runs it, its output, its errors in the game's language and its exit status, on a game
// folder whose programs are stand-ins that record how they were started.
#include "cli/CommandLineRequest.h"
#include "mods/ModNames.h"
#include "platform/FileNames.h"
#include "support/Fixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>
#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

using Action = CommandLineRequest::Action;

// Checks the command line at two levels: the parser and name lookup called directly, and copies of
// the built program started as separate processes whose exit status, output and error streams are
// compared with expectations. Every folder lives under temp_, which Qt removes when the object is
// destroyed. initTestCase must run before any other slot, since it fills the folder and program
// paths that the other slots read.
class CommandLineTest : public QObject {
    Q_OBJECT

    QTemporaryDir temp_;
    QString game_;    // a game folder, in English
    QString french_;  // another, in French
    QString odd_;     // another, for mod folders with names a terminal does not show as they are
    QString program_; // Fragdeck, copied beside settings of its own
    QString frenchProgram_; // another copy, whose settings name the French game
    QString bareProgram_;   // another, with no settings beside it: the player's own are used

    // The game's program: on Windows the stand-in; on Linux a native build's, a script that records
    // its arguments beside itself and ends with FRAGDECK_STAND_IN_STATUS.
    void WriteGame(const QString& game, const QByteArray& language) {
        // Lays down the game folder in the given language. The lines below then put the game's
        // program in place and add the mod folders that the list and launch rows expect.
        WriteStandInGame(game, language);
#ifdef Q_OS_WIN
        // QFile::copy refuses to overwrite an existing file, so whatever program the folder
        // already holds is removed first; otherwise the copy would return false and the check
        // would fail.
        QFile::remove(game + QStringLiteral("/System/UT2004.exe"));
        QVERIFY(QFile::copy(QStringLiteral(STAND_IN), game + QStringLiteral("/System/UT2004.exe")));
#else
        // The script's folder variable is its own directory, System, so LastLaunch.txt and
        // Stopped.txt land there, which is where LastLaunch() and stopPassedOn read them.
        const QString script = game + QStringLiteral("/System/UT2004");
        // With FRAGDECK_STAND_IN_WAIT set it runs until stopped, and records the signal that
        // stopped it in Stopped.txt.
        WriteFixtureFile(game, QStringLiteral("System/UT2004"),
                         "#!/bin/sh\n"
                         "folder=\"$(dirname \"$0\")\"\n"
                         "if [ -n \"${FRAGDECK_STAND_IN_WAIT:-}\" ]; then\n"
                         "  sleep 60 & game=$!\n"
                         "  trap 'echo TERM > \"$folder/Stopped.txt\"; kill $game; exit 143' TERM\n"
                         "  trap 'echo INT > \"$folder/Stopped.txt\"; kill $game; exit 130' INT\n"
                         "fi\n"
                         "printf '%s\\n' \"$0\" \"$@\" > \"$folder/LastLaunch.txt\"\n"
                         "[ -n \"${FRAGDECK_STAND_IN_WAIT:-}\" ] && wait $game\n"
                         "exit \"${FRAGDECK_STAND_IN_STATUS:-0}\"\n");
        // Fragdeck runs the script directly, so it needs the owner's execute bit, and its #! line
        // picks the shell. In the script, the sleep runs in the background and is awaited with
        // wait because a shell runs a trap only once wait is interrupted, and a foreground sleep
        // would hold the trap back for the full 60 s. The exit codes 143 and 130 follow the shell
        // convention of 128 plus the signal's number. printf writes one argument per line, with
        // the script's own path first.
        QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
#endif
        // A mod with a descriptor and a plain title: the "list" row expects it as "Bonus\tBonus
        // Pack", and the "no such mod" rows expect it as the close name for "Bonsu".
        WriteFixtureFile(game, QStringLiteral("Bonus/UT2K4Mod.ini"),
                         "[Mod]\r\nModTitle=Bonus Pack\r\n");
        // The title holds a tab and a terminal escape. The "list" row expects each of them printed
        // as U+FFFD, so the title cannot break the tab-separated columns or colour the terminal.
        WriteFixtureFile(game, QStringLiteral("RedMod/UT2K4Mod.ini"),
                         "[Mod]\r\nModTitle=Red\ttitle \x1b[31mred\r\n");
        // Makes Maps exist as a folder that is not a game, for the "no game there" row.
        WriteFixtureFile(game, QStringLiteral("Maps/Empty.ut2"));
        // A folder with no UT2K4Mod.ini: only --list --all shows it, with an empty title after the
        // tab.
        WriteFixtureFile(game, QStringLiteral("NoDescriptor/Readme.txt"));
    }

    // Holds the arguments the game was last started with, one per line. Callers remove the file
    // before a launch so that an earlier run cannot satisfy their check.
    QString LastLaunch(const QString& game) const {
        return QString::fromUtf8(ReadFixtureFile(game + QStringLiteral("/System/LastLaunch.txt")));
    }

    // The status is the exit code, or -1 when the process was ended by a signal or ran past 60 s.
    // Both streams are decoded as UTF-8.
    struct Run {
        int status;
        QString output;
        QString error;
    };

    // A change to the environment: a variable set to a value, or removed (nullopt).
    using Setting = std::pair<QString, std::optional<QString>>;

    // Fragdeck with arguments, "GAME" and "FRENCH" standing for the two game folders, in a home
    // of its own where no game is found, run by program (empty: program_) with settings.

    Run Start(QStringList arguments, const QString& standInStatus = {}, QString program = {},
              const std::vector<Setting>& settings = {}) {
        // "GAME" is replaced before "FRENCH", so "GAME/Maps" becomes the game folder's Maps
        // subfolder.
        for (QString& argument : arguments)
            argument.replace(QStringLiteral("GAME"), game_)
                .replace(QStringLiteral("FRENCH"), french_);
        QProcess process;
        process.setProcessEnvironment(Environment(standInStatus, settings));
        process.start(program.isEmpty() ? program_ : program, arguments);
        // A run that outlasts the time limit gives -1 and "did not end" as its error, so the
        // status check and the error pattern both fail visibly.
        if (!process.waitForFinished(60000))
            return {-1, {}, QStringLiteral("did not end")};
        // A crash exit maps to -1, which no expected status in this suite uses.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Fragdeck's environment: a home of its own where no game is found, with settings made.
    QProcessEnvironment Environment(const QString& standInStatus,
                                    const std::vector<Setting>& settings) const {
        // Starts from the test's own environment so that PATH and display variables are kept, then
        // points HOME and both XDG folders at the empty temp home. No player settings or known
        // game folder is found there, which the "no game known" row relies on.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), temp_.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           temp_.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), temp_.filePath(QStringLiteral("home")));
        environment.remove(QStringLiteral("WINEPREFIX")); // the game's, never the tests' own
        // An empty status leaves the variable unset, and the script then exits with 0.
        if (!standInStatus.isEmpty())
            environment.insert(QStringLiteral("FRAGDECK_STAND_IN_STATUS"), standInStatus);
        // Settings are applied last, so they override anything set above; nullopt removes the
        // variable.
        for (const auto& [name, value] : settings) {
            if (value)
                environment.insert(name, *value);
            else
                environment.remove(name);
        }
        return environment;
    }

    // Fragdeck copied into folder, with settings beside it unless they are null.
    QString CopyOfProgram(const QString& folder, const QByteArray& settings) {
        // The copy keeps the built program's file name inside temp_/folder.
        const QString path = temp_.filePath(folder);
        QDir().mkpath(path);
        const QString program =
            path + u'/' + QFileInfo(QStringLiteral(FRAGDECK_PROGRAM)).fileName();
        // A failed copy only warns, so each test that uses this copy fails at its own checks
        // instead.
        if (!QFile::copy(QStringLiteral(FRAGDECK_PROGRAM), program))
            qWarning() << "could not copy Fragdeck to" << program;
        // A null array (the {} passed for bareProgram_) writes no Fragdeck.ini, while even a
        // section header alone writes one. Only a program with no file beside it falls back to the
        // settings in the temp home.
        if (!settings.isNull())
            WriteFixtureFile(path, QStringLiteral("Fragdeck.ini"), settings);
        return program;
    }

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(temp_.isValid());
        game_ = temp_.filePath(QStringLiteral("UT2004"));
        french_ = temp_.filePath(QStringLiteral("UT2004 fr"));
        // The games are made before the programs because frenchProgram_'s settings embed french_'s
        // path. odd_ is a separate folder so that the unusual mod folders added by
        // folderNamePassedBack never show up in the anchored "list" patterns for game_.
        WriteGame(game_, "int");
        WriteGame(french_, "frt");
        odd_ = temp_.filePath(QStringLiteral("UT2004 odd"));
        WriteGame(odd_, "int");
        // Environment() points every run at this folder, so it must exist before the first process
        // starts.
        QDir().mkpath(temp_.filePath(QStringLiteral("home")));
        // Settings beside the program, as in the portable copy: the player's own stay untouched.
        program_ = CopyOfProgram(QStringLiteral("program"), "[Fragdeck]\r\n");
        frenchProgram_ = CopyOfProgram(QStringLiteral("program fr"),
                                       "[Fragdeck]\r\nUTFolder=" + french_.toUtf8() + "/\r\n");
        bareProgram_ = CopyOfProgram(QStringLiteral("program bare"), {});
    }

    // Each row gives the expected action as an int, the mod name, the --wait flag, the absolute
    // install path and the error text in the "int" language. Empty strings mean "none".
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
            // ReadCommandLine takes the full argument list, including the program name that the
            // rows leave out.
            arguments.prepend(QStringLiteral("fragdeck"));
            QTest::newRow(name) << arguments << int(action) << mod << wait << installs << wrong;
        };
        // Install paths are expected to be made absolute against the test's current directory, as
        // QFileInfo does here.
        const QString file = QFileInfo(QStringLiteral("Mod.ut4mod")).absoluteFilePath();
        row("nothing", {}, Action::Window);
        row("help", {"--help"}, Action::Help);
        // -h wins even after another action: the result is Help, with no "two actions" error.
        row("help wins", {"--list", "-h"}, Action::Help);
        row("version", {"--version"}, Action::Version);
        row("list", {"--list", "--all"}, Action::List);
        row("launch", {"--launch", "My Mod"}, Action::Launch, "My Mod");
        row("launch and wait", {"--launch=Mod", "--wait"}, Action::Launch, "Mod", true);
        row("add to Steam", {"--add-to-steam", "Mod"}, Action::AddToSteam, "Mod");
        row("install", {"--install", "Mod.ut4mod"}, Action::Window, {}, false, file);
        row("a mod file alone", {"Mod.ut4mod"}, Action::Window, {}, false, file);
        // The extension is recognised regardless of letter case.
        row("a mod file, upper case", {"MOD.TAR.GZ"}, Action::Window, {}, false,
            QFileInfo(QStringLiteral("MOD.TAR.GZ")).absoluteFilePath());
        row("unknown option", {"--bogus"}, Action::Window, {}, false, {},
            "Unknown option \"--bogus\".");
        // The error names only the option, without the "=1" value.
        row("unknown option, one dash", {"--list", "-bogus=1"}, Action::Window, {}, false, {},
            "Unknown option \"-bogus\".");
        // --launch takes the next argument as its value even when it starts with dashes, so no
        // unknown option is reported.
        row("an option's value looks like one", {"--launch", "--bogus"}, Action::Launch, "--bogus");
        row("value missing", {"--launch"}, Action::Window, {}, false, {},
            "\"--launch\" needs a value.");
        row("value missing after another", {"--list", "--all", "--game-folder"}, Action::Window, {},
            false, {}, "\"--game-folder\" needs a value.");
        row("value not taken", {"--list=yes"}, Action::Window, {}, false, {},
            "\"--list\" takes no value.");
        // Every row that carries an error text expects the Window action, with the error recorded
        // beside it.
        row("two actions", {"--list", "--launch", "Mod"}, Action::Window, {}, false, {},
            "Choose one of --list, --launch, --add-to-steam, --install, --remove and a mod file.");
        row("a file and an action", {"--list", "Mod.zip"}, Action::Window, {}, false, {},
            "Choose one of --list, --launch, --add-to-steam, --install, --remove and a mod file.");
        row("two files", {"One.zip", "Two.zip"}, Action::Window, {}, false, {},
            "One mod file at a time.");
        row("wait alone", {"--wait"}, Action::Window, {}, false, {}, "--wait goes with --launch.");
        row("all alone", {"--all"}, Action::Window, {}, false, {}, "--all goes with --list.");
    }

    // When an error is expected, its text in the "int" language is compared with " See fragdeck
    // --help." appended. Action, mod, wait and install file are always checked, so an error row
    // also proves that nothing else was set.
    void parsed() {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QString, mod);
        QFETCH(bool, wait);
        QFETCH(QString, installs);
        QFETCH(QString, wrong);
        const CommandLineRequest request = ReadCommandLine(arguments);
        if (wrong.isEmpty()) {
            QVERIFY(!request.wrong);
        } else {
            QVERIFY(request.wrong);
            QCOMPARE(WrongCommandLineText(*request.wrong, QStringLiteral("int")),
                     wrong + QStringLiteral(" See fragdeck --help."));
        }
        QCOMPARE(int(request.action), action);
        QCOMPARE(request.mod, mod);
        QCOMPARE(request.wait, wait);
        QCOMPARE(request.installFile, installs);
    }

    // A lone argument without a mod extension is kept as given in notModFile, not made absolute,
    // and installs nothing. The "no mod file" row in commands_data shows that the program then
    // exits with status 1.
    void notAModFile() {
        const CommandLineRequest request =
            ReadCommandLine({QStringLiteral("fragdeck"), QStringLiteral("notes.txt")});
        QCOMPARE(request.notModFile, QStringLiteral("notes.txt"));
        QVERIFY(request.installFile.isEmpty());
    }

    // How --list prints a folder's name, and --launch and --remove take it back.
    void printedFolderName_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("printed");
        QTest::newRow("plain") << QByteArray("Bonus Pack") << QStringLiteral("Bonus Pack");
        QTest::newRow("UTF-8") << QByteArray("Caf\xc3\xa9 \xe2\x9c\x93")
                               << QStringLiteral("Café ✓");
        QTest::newRow("beyond the BMP") << QByteArray("\xf0\x9f\x8e\xae") << QStringLiteral("🎮");
        QTest::newRow("Latin-1") << QByteArray("Caf\xe9") << QStringLiteral("Caf\\xe9");
        QTest::newRow("a lone lead byte") << QByteArray("A\xc3") << QStringLiteral("A\\xc3");
        QTest::newRow("backslash") << QByteArray("A\\xe9") << QStringLiteral("A\\\\xe9");
        QTest::newRow("line break") << QByteArray("Two\nlines") << QStringLiteral("Two\\x0alines");
        QTest::newRow("escape") << QByteArray("\x1b[31m") << QStringLiteral("\\x1b[31m");
        QTest::newRow("C1 control") << QByteArray("A\xc2\x85") << QStringLiteral("A\\xc2\\x85");
        QTest::newRow("reordering") << QByteArray("A\xe2\x80\xae"
                                                  "B")
                                    << QStringLiteral("A\\xe2\\x80\\xaeB");
    }

    // The bytes are decoded as a folder name read from disk would be, and their escaped form must
    // equal "printed".
    void printedFolderName() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, printed);
        const QString name = platform::DecodeFileName(bytes);
        QCOMPARE(platform::EscapedFileName(name), printed);
        // Taken back, as printed and as the bytes themselves, beside a folder whose own name is
        // the printed text.
        std::vector<NamedMod> mods{{QStringLiteral("Other"), {}}};
        // When the printed text differs from the real name, a folder literally named that text is
        // placed before the real one. Asking by the printed text must still find the real one at
        // the last index, so the escaped reading is preferred. Example: the "plain" row gives
        // {Other, Bonus Pack} and index 1, while the "backslash" row gives three entries and index
        // 2.
        if (name != printed)
            mods.push_back({printed, {}});
        mods.push_back({name, {}});
        const int index = int(mods.size()) - 1;
        QCOMPARE(FindNamedMod(mods, printed), index);
        QCOMPARE(FindNamedMod(mods, name), index);
    }

    // Which mod a name given to --launch or --remove names.
    void namedMod_data() {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<int>("index");
        QTest::newRow("folder") << QStringLiteral("ZipMod") << 0;
        QTest::newRow("folder, other case") << QStringLiteral("zipmod") << 0;
        // "Twin" matches folder 1 exactly even though "twin" at index 2 differs only in case: an
        // exact-case match comes first.
        QTest::newRow("exact case first") << QStringLiteral("Twin") << 1;
        // Two folders match only when case is ignored, so the name is ambiguous and nothing is
        // chosen.
        QTest::newRow("two in other case") << QStringLiteral("TWIN") << -1;
        QTest::newRow("title") << QStringLiteral("Zip Mod Deluxe") << 0;
        QTest::newRow("title, other case") << QStringLiteral("zip mod deluxe") << 0;
        // "Shadow" is folder 4's name and folder 3's title; the folder name wins.
        QTest::newRow("a folder before a title") << QStringLiteral("Shadow") << 4;
        QTest::newRow("two titles") << QStringLiteral("Same Title") << -1;
        // Only whole names or titles match, never a prefix.
        QTest::newRow("part of a name") << QStringLiteral("Zip") << -1;
        QTest::newRow("nothing") << QString() << -1;
    }

    void namedMod() {
        QFETCH(QString, asked);
        QFETCH(int, index);
        const std::vector<NamedMod> mods{
            {QStringLiteral("ZipMod"), QStringLiteral("Zip Mod Deluxe")},
            {QStringLiteral("Twin"), QStringLiteral("Same Title")},
            {QStringLiteral("twin"), QStringLiteral("Same Title")},
            {QStringLiteral("Other"), QStringLiteral("Shadow")},
            {QStringLiteral("Shadow"), {}}};
        QCOMPARE(FindNamedMod(mods, asked), index);
    }

    // --remove leaves the action at Window and records the mod. The game folder is stored as
    // given, with no check at parse time that it exists.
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
        // Patterns are anchored, so an empty pattern (QString()) matches only an empty stream,
        // which means nothing may be written there.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("error");

        // \R accepts any line break, so CRLF output passes too.
        QTest::newRow("version") << QStringList{"--version"} << 0
                                 << QStringLiteral("Fragdeck \\d+\\.\\d+\\.\\d+\\R") << QString();
        // (?s) lets . cross lines, and \s+ between words lets the help text wrap anywhere inside
        // the quoted phrase.
        QTest::newRow("help") << QStringList{"--help"} << 0
                              << QStringLiteral("(?s)Usage: .*\"Show\\s+Mods\\s+without\\s+"
                                                "UT2K4Mod\\.ini\".*--launch <MOD>.*--game-folder "
                                                "<DIR>.*Exit status:.*3  no mod has that name.*"
                                                "6  no display to open the window on.*")
                              << QString();
        // The title's tab and terminal escape are shown as what they are not: text.
        QTest::newRow("list") << QStringList{"--list", "--game-folder", "GAME"} << 0
                              << QStringLiteral("Bonus\tBonus Pack\\R"
                                                "RedMod\tRed\uFFFDtitle \uFFFD\\[31mred\\R")
                              << QString();
        QTest::newRow("list all") << QStringList{"--list", "--all", "--game-folder", "GAME"} << 0
                                  << QStringLiteral("(?s)Bonus\t.*NoDescriptor\t\\RRedMod\t.*")
                                  << QString();
        // Status 2 covers a game folder that is unknown or wrong; the temp home has no known
        // folder.
        QTest::newRow("no game known") << QStringList{"--list"} << 2 << QString()
                                       << QStringLiteral("No UT2004 folder is known yet: .*"
                                                         "--game-folder\\.\\R");
        QTest::newRow("no game there")
            << QStringList{"--list", "--game-folder", "GAME/Maps"} << 2 << QString()
            << QStringLiteral(".*Maps holds no UT2004\\.\\R");
        // Status 3 is an unknown mod name. "Bonsu" lists "Bonus" as a close name.
        QTest::newRow("no such mod")
            << QStringList{"--launch", "Bonsu", "--game-folder", "GAME"} << 3 << QString()
            << QStringLiteral("No mod is called Bonsu in .*\\.\\RMods with a close name:\\R"
                              "Bonus\\R");
        // The game's language decides the message's language, so the French game gives a French
        // error.
        QTest::newRow("no such mod, in French")
            << QStringList{"--launch", "Nothing", "--game-folder", "FRENCH"} << 3 << QString()
            << QStringLiteral("Aucun mod ne s'appelle Nothing dans .*\\.\\R");
#ifndef Q_OS_WIN
        // This home holds no Steam (the Windows tests' prefix may).
        QTest::newRow("no Steam") << QStringList{"--add-to-steam", "Bonus", "--game-folder", "GAME"}
                                  << 5 << QString() << QStringLiteral("(?s).*Bonus Pack.*Steam.*");
        // When both the mod and Steam are missing, the unknown mod is reported (3) rather than the
        // missing Steam (5).
        QTest::newRow("no such mod for Steam")
            << QStringList{"--add-to-steam", "Bonsu", "--game-folder", "GAME"} << 3 << QString()
            << QStringLiteral("(?s)No mod is called Bonsu .*");
#endif
        // Status 1 is a wrong command line, with the help hint appended.
        QTest::newRow("wrong option") << QStringList{"--bogus"} << 1 << QString()
                                      << QStringLiteral("Unknown option \"--bogus\"\\. See "
                                                        "fragdeck --help\\.\\R");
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
        // On a mismatch, the stream's actual text is printed as the failure message.
        QVERIFY2(matches(run.output, output), qPrintable(run.output));
        QVERIFY2(matches(run.error, error), qPrintable(run.error));
    }

    // What is wrong with a command line is told in the language of the game Fragdeck would open,
    // Qt's parser's refusals too.
    void wrongInFrench_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown option")
            << QStringList{"--frobnicate"}
            << QStringLiteral("Option inconnue\u00a0: «\u00a0--frobnicate\u00a0»\\.");
        QTest::newRow("value missing")
            << QStringList{"--launch"}
            << QStringLiteral("«\u00a0--launch\u00a0» attend une valeur\\.");
        QTest::newRow("value not taken") << QStringList{"--version=2"}
                                         << QStringLiteral("«\u00a0--version\u00a0» ne prend pas "
                                                           "de valeur\\.");
        QTest::newRow("two commands") << QStringList{"--list", "--launch", "Bonus"}
                                      << QStringLiteral("Choisissez une seule chose parmi .*\\.");
    }

    void wrongInFrench() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        // frenchProgram_'s settings name the French game, so even a command line that fails to
        // parse is answered in French. The patterns use the no-break spaces of French typography
        // around the quotes and before the colon.
        const Run run = Start(arguments, {}, frenchProgram_);
        QCOMPARE(run.status, 1);
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(
                                        error + QStringLiteral(" Voir fragdeck --help\\.\\R")))
                     .match(run.error)
                     .hasMatch(),
                 qPrintable(run.error));
    }

    // A command that only prints leaves no trace: not even the settings folder is made.
    void printingWritesNothing_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("help") << QStringList{"--help"};
        QTest::newRow("version") << QStringList{"--version"};
        QTest::newRow("wrong") << QStringList{"--bogus"};
        QTest::newRow("list") << QStringList{"--list", "--game-folder", "GAME"};
    }

    // The home is wiped and remade before each row. The bare copy, having no settings beside it,
    // would write into this home, so after the run the home must hold no entries at all, hidden
    // ones included. Start's result is ignored: only the side effects are checked.
    void printingWritesNothing() {
        QFETCH(QStringList, arguments);
        QDir home(temp_.filePath(QStringLiteral("home")));
        QVERIFY(home.removeRecursively() && QDir().mkpath(home.path()));
        Start(arguments, {}, bareProgram_);
        QCOMPARE(home.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }

#ifndef Q_OS_WIN
    // The window with no display that answers: told, not a crash of Qt's.
    void noDisplay_data() {
        QTest::addColumn<std::optional<QString>>("display");
        QTest::newRow("none") << std::optional<QString>();
        QTest::newRow("empty") << std::optional<QString>(QString());
        QTest::newRow("no such display") << std::optional<QString>(QStringLiteral(":9876"));
    }

    void noDisplay() {
        QFETCH(std::optional<QString>, display);
        // Along with DISPLAY, QT_QPA_PLATFORM and WAYLAND_DISPLAY are removed, so Qt can pick
        // neither another platform nor a Wayland display. No arguments means the window is asked
        // for.
        const Run run = Start({}, {}, {},
                              {{QStringLiteral("DISPLAY"), display},
                               {QStringLiteral("QT_QPA_PLATFORM"), std::nullopt},
                               { QStringLiteral("WAYLAND_DISPLAY"),
                                 std::nullopt }});
        // Status 6 is a missing display, matching the help text's exit status list.
        QCOMPARE(run.status, 6);
        QVERIFY2(run.error.startsWith(QStringLiteral("fragdeck: no display to open a window on")),
                 qPrintable(run.error));
    }
#endif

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
        // Removed so that an earlier row's launch cannot satisfy the check below.
        QFile::remove(game_ + QStringLiteral("/System/LastLaunch.txt"));
        const Run run = Start(arguments + QStringList{"--game-folder", "GAME"}, gameStatus);
        // With --wait, the game's status 7 becomes Fragdeck's own. Without it, Fragdeck ends with
        // 0 once the game has started.
        QCOMPARE(run.status, status);
        // Fragdeck prints the command it started, and the "any letter case" row still shows the
        // folder's real name, Bonus.
        QVERIFY2(run.output.contains(QStringLiteral(" -mod=Bonus")), qPrintable(run.output));
        // Repolled because without --wait Fragdeck may end before the script has written the file.
        // The surrounding newlines ensure that -mod=Bonus is a whole argument, not the first line.
        QTRY_VERIFY(LastLaunch(game_).contains(QStringLiteral("\n-mod=Bonus\n")));
        // A game folder named for one run is not kept.
        QVERIFY(!ReadFixtureFile(temp_.filePath(QStringLiteral("program/Fragdeck.ini")))
                     .contains("UTFolder"));
    }

#ifndef Q_OS_WIN
    // A folder whose name a terminal cannot show as it is: --list prints it in a form that
    // --launch takes back, and --launch takes its very bytes too.
    void folderNamePassedBack_data() {
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<QString>("printed");
        QTest::newRow("Latin-1") << QByteArray("Caf\xe9") << QStringLiteral("Caf\\xe9");
        QTest::newRow("line break") << QByteArray("Two\nlines") << QStringLiteral("Two\\x0alines");
        QTest::newRow("backslash") << QByteArray("Back\\slash") << QStringLiteral("Back\\\\slash");
    }

    void folderNamePassedBack() {
        QFETCH(QByteArray, folder);
        QFETCH(QString, printed);
        // The mod folder's path is built as raw bytes because QDir would encode the name as UTF-8
        // and could not create these names.
        const QByteArray mod = QFile::encodeName(odd_) + '/' + folder;
        QCOMPARE(::mkdir(mod.constData(), 0755), 0);
        // By its bytes: the temporary folder's own cleaning goes by UTF-8 names.
        const auto removeMod = qScopeGuard([&mod] {
            ::unlink((mod + "/UT2K4Mod.ini").constData());
            ::rmdir(mod.constData());
        });
        std::FILE* descriptor = std::fopen((mod + "/UT2K4Mod.ini").constData(), "wb");
        QVERIFY(descriptor);
        std::fputs("[Mod]\r\nModTitle=Odd\r\n", descriptor);
        std::fclose(descriptor);

        const Run listed = Start({QStringLiteral("--list"), QStringLiteral("--game-folder"), odd_});
        QCOMPARE(listed.status, 0);
        // One output line must be exactly the escaped name, a tab and the title.
        QVERIFY2(listed.output.split(u'\n').contains(printed + QStringLiteral("\tOdd")),
                 qPrintable(listed.output));

        const QString launched = odd_ + QStringLiteral("/System/LastLaunch.txt");
        QFile::remove(launched);
        // --wait keeps Fragdeck running until the script has written LastLaunch.txt, which must
        // hold the folder's raw bytes, not the escaped text.
        const Run run = Start({QStringLiteral("--launch"), printed, QStringLiteral("--wait"),
                               QStringLiteral("--game-folder"), odd_});
        QCOMPARE(run.status, 0);
        QVERIFY2(ReadFixtureFile(launched).contains("\n-mod=" + folder + '\n'),
                 qPrintable(run.error));

        // The bytes themselves, as a script gives them (QProcess would make them UTF-8).
        QFile::remove(launched);
        const QString bytesFile = temp_.filePath(QStringLiteral("asked"));
        // Writes to the path held in bytesFile, so the shell below can read the bytes back.
        WriteFixtureFile(temp_.path(), QStringLiteral("asked"), folder);
        QProcess shell;
        shell.setProcessEnvironment(Environment({}, {}));
        // $0 is the program, $1 the bytes file and $2 the game folder. exec makes the shell's exit
        // code Fragdeck's own. Command substitution drops only trailing newlines, so the inner
        // line break of "Two\nlines" survives.
        shell.start(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"),
             QStringLiteral("exec \"$0\" --launch \"$(cat \"$1\")\" --wait --game-folder \"$2\""),
             program_, bytesFile, odd_});
        QVERIFY(shell.waitForFinished(60000));
        QCOMPARE(shell.exitCode(), 0);
        QVERIFY(ReadFixtureFile(launched).contains("\n-mod=" + folder + '\n'));
    }

    // Stopping a waiting launch stops the game too (as Steam and desktop sessions stop what they
    // started), and Fragdeck then ends by the same signal.
    void stopPassedOn_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QByteArray>("recorded");
        QTest::newRow("SIGTERM") << int(SIGTERM) << QByteArray("TERM");
        QTest::newRow("SIGINT") << int(SIGINT) << QByteArray("INT");
    }

    void stopPassedOn() {
        QFETCH(int, signal);
        QFETCH(QByteArray, recorded);
        const QString launched = game_ + QStringLiteral("/System/LastLaunch.txt");
        const QString stopped = game_ + QStringLiteral("/System/Stopped.txt");
        QFile::remove(launched);
        QFile::remove(stopped);
        QProcess process;
        // The variable makes the script block in wait with its traps installed, so it ends only
        // when a signal arrives or after 60 s.
        process.setProcessEnvironment(Environment({},
                                                  {{ QStringLiteral("FRAGDECK_STAND_IN_WAIT"),
                                                     QStringLiteral("1") }}));
        process.start(program_, {QStringLiteral("--launch"), QStringLiteral("Bonus"),
                                 QStringLiteral("--wait"), QStringLiteral("--game-folder"), game_});
        // LastLaunch.txt is written after the traps are set, so once it exists the game is ready
        // to record the signal.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(launched), 30000);
        // The signal goes to Fragdeck alone. Stopped.txt can only be written if Fragdeck passes
        // the signal on to the game.
        QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
        QVERIFY(process.waitForFinished(20000)); // long before the game would end on its own
        QCOMPARE(ReadFixtureFile(stopped).trimmed(), recorded);
        // CrashExit means Fragdeck ended by a signal rather than by returning an exit code.
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    }
#endif
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
