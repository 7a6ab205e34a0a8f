/*
 * Tests LaunchMod, LaunchGame, LaunchEditor and CreateModShortcut against a sample installation
 * written by SAMPLE_TOOL, whose programs record the program path and each argument into
 * System/LastLaunch.txt. Each test builds a MainLogic over a FakeMainView, usually confirms and
 * sets a game folder, and calls one launch function. It then compares the view's messages with
 * what the started program recorded. init deletes the record before each test, so a missing file
 * means nothing was started. Some tests write their own folders, a failing program, or a wine
 * script placed first on PATH.
 */
#include "core/MainLogic.h"
#include "launch/LaunchOptions.h"
#include "launch/Launcher.h"
#include "launch/Shortcuts.h"
#include "mods/ModDetails.h"
#include "support/FakeMainView.h"
#include "support/Fixture.h"
#include "support/Mods.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

// Gives the arguments " -800x600 -opengl -windowed", as launchGameSavesTheOptionsFirst checks in
// the saved settings.
constexpr LaunchOptionValues Windowed800OpenGL{1, 1, 1, 0, 0};

} // namespace

// Starting the game's programs for real: the sample installation's stand-ins record how they
// were started.
class LaunchTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir temp;
    QString game;
    QString log; // what the stand-ins record: the program, then each argument

    // Each line holds one value, program first; an argument containing blanks stays one entry.
    static QStringList Recorded(const QString& file) {
        QString text = QString::fromUtf8(ReadFixtureFile(file));
        // Drops the final newline so split yields no trailing empty entry: "a\nb\n" gives {"a",
        // "b"}.
        text.chop(1);
        return text.split(QLatin1Char('\n'));
    }
    QStringList Recorded() { return Recorded(log); }

    // A fresh sample installation laid out like the native build.
    QString NativeGame() {
        // Removing the folder first means each call starts from a freshly written installation,
        // even after a test renamed or added files.
        const QString native = temp.filePath(QStringLiteral("NativeUT2004/"));
        QDir(native).removeRecursively();
        // execute returns non-zero when the tool fails or cannot start, and qFatal then stops the
        // run.
        if (QProcess::execute(QStringLiteral(SAMPLE_TOOL), {QStringLiteral("--native"), native}))
            qFatal("cannot write the native sample installation");
        return native;
    }

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(temp.isValid());
        // No shortcut reaches the user's own desktop.
        qputenv("HOME", temp.filePath(QStringLiteral("home")).toLocal8Bit());
        // Set before any MainLogic exists, so any shortcut made during the run is written under
        // the temporary folder.
        qputenv("XDG_CONFIG_HOME", temp.filePath(QStringLiteral("home/.config")).toLocal8Bit());
        game = temp.filePath(QStringLiteral("UT2004/"));
        // The sample installation is written once and shared by every test that does not make its
        // own folder.
        QCOMPARE(QProcess::execute(QStringLiteral(SAMPLE_TOOL), {game}), 0);
        log = game + QStringLiteral("System/LastLaunch.txt");
    }
    // Removing the record before each test means an existing file can only come from this test's
    // launch.
    void init() { QFile::remove(log); }

    // The mod's own command line, then the launch options as they are when the game starts, once.
    void launchSelectedMod_data() {
        QTest::addColumn<QString>("mod");
        QTest::addColumn<QString>("optionsAtLaunch");
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QStringList>("arguments");
        // The message shows quotes, but the started program receives each quoted part as one
        // argument without them.
        QTest::newRow("blank in the name, quoted in the text, one argument all the same")
            << "Mod With Blank"
            << " -1024x768 -d3d"
            << "-mod=\"Mod With Blank\" -log -ini=\"My Settings.ini\" -1024x768 -d3d"
            << QStringList{"-mod=Mod With Blank", "-log", "-ini=My Settings.ini", "-1024x768",
                           "-d3d"};
        QTest::newRow("no command line of its own: launch options once")
            << "FragArena"
            << " -1024x768 -d3d"
            << "-mod=FragArena -1024x768 -d3d"
            << QStringList{"-mod=FragArena", "-1024x768", "-d3d"};
        // The options are changed after the mod was read, and only those present at launch time
        // reach the command line.
        QTest::newRow("options changed since the selection: only the new ones")
            << "FragArena"
            << " -1600x1200 -opengl"
            << "-mod=FragArena -1600x1200 -opengl"
            << QStringList{"-mod=FragArena", "-1600x1200", "-opengl"};
    }
    void launchSelectedMod() {
        QFETCH(QString, mod);
        QFETCH(QString, optionsAtLaunch);
        QFETCH(QString, commandLine);
        QFETCH(QStringList, arguments);
        FakeMainView view;
        MainLogic logic(view, temp.filePath(QStringLiteral("Fragdeck.ini")));
        logic.state.FolderConfirmed = true;
        // These arguments differ from the ones set at 454, so any text kept from before the launch
        // would show in the command line.
        logic.state.LaunchArguments = QStringLiteral(" -1024x768 -d3d -windowed");
        logic.SetGameFolder(game);
        const Mod selected{mod, ReadModDescriptor(game, mod)};
        logic.state.LaunchArguments = optionsAtLaunch;

        LaunchMod(logic, view, selected);
        const QString program = game + QStringLiteral("System/UT2004.exe");
        // One message: the full program path, a blank, then the command line.
        QCOMPARE(view.messages, QStringList{program + QLatin1Char(' ') + commandLine});
        QTRY_COMPARE(Recorded(), QStringList{program} + arguments);
    }

    // A game folder stored without its final separator, as a settings file edited by hand holds
    // it, still names the game's files: the mod's descriptor, its program, the editor and the
    // command line the player is shown.
    void folderStoredWithoutSeparator() {
        // chopped(1) removes the final '/', giving the folder as a hand-edited settings file would
        // hold it.
        const QString folder = game.chopped(1);
        // CRLF line ends and the folder encoded as file names are encoded, in the Fragdeck
        // section.
        WriteFixtureFile(temp.path(), QStringLiteral("Unjoined.ini"),
                         "[Fragdeck]\r\nUTFolder=" + QFile::encodeName(folder) + "\r\n");
        FakeMainView view;
        MainLogic logic(view, temp.filePath(QStringLiteral("Unjoined.ini")));
        logic.Start();
        // The version line proves the game's files were found under the unjoined folder.
        QCOMPARE(view.versionLine, QStringLiteral("Version3369"));
        logic.ShowMod(QStringLiteral("FragArena"));
        QCOMPARE(view.bigTitle, QStringLiteral("Frag Arena"));
        // Cleared so the command line is only "-mod=FragArena".
        logic.state.LaunchArguments.clear();

        LaunchMod(logic, view, logic.Mods().Selected());
        const QString program = folder + QStringLiteral("/System/UT2004.exe");
        QCOMPARE(view.messages, QStringList{program + QStringLiteral(" -mod=FragArena")});
        QTRY_COMPARE(Recorded(), QStringList({program, "-mod=FragArena"}));

        // Removed again so the next record can only come from the editor.
        QFile::remove(log);
        LaunchEditor(logic, view);
        QTRY_COMPARE(Recorded(),
                     QStringList({folder + QStringLiteral("/System/UnrealEd.exe"), "-nogamma"}));
        // The editor adds no message; the one message is still LaunchMod's.
        QCOMPARE(view.messages.size(), 1);
    }

    // With no game folder confirmed, "System/UT2004.exe" would be found from the working folder,
    // wherever Fragdeck was started: here one holding the game's programs.
    void unconfirmedFolderStartsNothing_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        const QString english =
            "Choose the game folder first: Fragdeck does not know yet where UT2004 is installed.";
        // The number indexes the actions array: 0 mod, 1 game, 2 editor, 3 mod shortcut.
        QTest::newRow("launch mod") << 0 << "int" << english;
        QTest::newRow("launch the game") << 1 << "int" << english;
        QTest::newRow("launch the editor") << 2 << "int" << english;
        QTest::newRow("mod shortcut") << 3 << "int" << english;
        QTest::newRow("launch mod, French")
            << 0 << "frt"
            << "Choisissez d'abord le dossier du jeu\u00a0: Fragdeck ne sait pas encore où UT2004 "
               "est installé.";
    }
    void unconfirmedFolderStartsNothing() {
        QFETCH(int, action);
        QFETCH(QString, language);
        QFETCH(QString, message);
        const QString workingFolder = QDir::currentPath();
        QDir::setCurrent(game);
        FakeMainView view;
        MainLogic logic(view, temp.filePath(QStringLiteral("Fragdeck.ini")));
        logic.state.GameLanguage = language;
        // Launch options are set, so their absence cannot be the reason nothing starts.
        logic.state.LaunchOptions = Windowed800OpenGL;
        const Mod mod = DescribedMod(QStringLiteral("FragArena"));
        const std::function<void()> actions[] = {
            [&] { LaunchMod(logic, view, mod); }, [&] { LaunchGame(logic, view); },
            [&] { LaunchEditor(logic, view); }, [&] { CreateModShortcut(logic, view, mod, 1); }};
        actions[action]();
        QDir::setCurrent(workingFolder);

        QCOMPARE(view.messages, QStringList{message});
        // A started program would write its record later, so the test waits before checking that
        // none exists.
        QTest::qWait(200);
        QVERIFY(!QFile::exists(log));
    }

    void launchGameSavesTheOptionsFirst() {
        FakeMainView view;
        const QString settings = temp.filePath(QStringLiteral("Fragdeck.ini"));
        MainLogic logic(view, settings);
        logic.state.FolderConfirmed = true;
        logic.SetGameFolder(game);
        logic.state.LaunchOptions = Windowed800OpenGL;
        LaunchGame(logic, view);
        QTRY_COMPARE(Recorded(), QStringList({game + QStringLiteral("System/UT2004.exe"),
                                              "-800x600", "-opengl", "-windowed"}));
        // The settings file holds the arguments with their leading blank, written before the
        // program was started.
        QVERIFY(ReadFixtureFile(settings).contains("Arguments= -800x600 -opengl -windowed"));
        QVERIFY(view.messages.isEmpty());
    }

    void launchEditor() {
        FakeMainView view;
        // An empty settings path: this test checks only the launch.
        MainLogic logic(view, QString());
        logic.state.FolderConfirmed = true;
        // These launch options must not reach the editor.
        logic.state.LaunchArguments = QStringLiteral(" -d3d");
        logic.SetGameFolder(game);
        LaunchEditor(logic, view);
        QTRY_COMPARE(Recorded(),
                     QStringList({game + QStringLiteral("System/UnrealEd.exe"), "-nogamma"}));
    }

    void windowsBuildStartsThroughWine() {
        const QString windowsGame = temp.filePath(QStringLiteral("WindowsGame/"));
        // The "MZ" start of a Windows executable marks this file as the Windows build.
        WriteFixtureFile(windowsGame, QStringLiteral("System/UT2004.exe"), "MZ\x90\x00");
        const QString wineLog = temp.filePath(QStringLiteral("wine.txt"));
        const QString bin = temp.filePath(QStringLiteral("bin"));
        // The fake wine writes each argument it receives on its own line.
        WriteFixtureFile(bin, QStringLiteral("wine"),
                         "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " +
                             QFile::encodeName(wineLog) + "\n");
        QFile::setPermissions(bin + QStringLiteral("/wine"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        // bin is put first on PATH so this wine is found before any installed one; PATH is
        // restored right after the launch.
        qputenv("PATH", QFile::encodeName(bin) + ':' + path);

        FakeMainView view;
        MainLogic logic(view, QString());
        logic.state.FolderConfirmed = true;
        logic.SetGameFolder(windowsGame);
        LaunchMod(logic, view, DescribedMod(QStringLiteral("My Mod"), QStringLiteral("-log")));
        qputenv("PATH", path);

        // The message shows the command line with "wine " in front.
        QCOMPARE(view.messages,
                 QStringList{QStringLiteral("wine ") + windowsGame +
                             QStringLiteral("System/UT2004.exe -mod=\"My Mod\" -log")});
        QTRY_COMPARE(QString::fromUtf8(ReadFixtureFile(wineLog)),
                     windowsGame + QStringLiteral("System/UT2004.exe\n-mod=My Mod\n-log\n"));
    }

    // Started directly, not through Wine, under the name the executable has on disk.
    void nativeBuildStartsDirectly_data() {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<bool>("overWindowsBuild"); // unpacked over a Windows install
        QTest::newRow("community patch") << "System/UT2004" << false;
        QTest::newRow("older port, other letter case") << "System/UT2004-Bin" << false;
        QTest::newRow("community patch over the Windows build") << "System/UT2004" << true;
    }
    void nativeBuildStartsDirectly() {
        QFETCH(QString, executable);
        QFETCH(bool, overWindowsBuild);
        const QString native = NativeGame();
        const QString program = native + executable;
        // Renamed only for the rows whose executable name is not the default.
        if (executable != QStringLiteral("System/UT2004"))
            QVERIFY(QFile::rename(native + QStringLiteral("System/UT2004"), program));
        if (overWindowsBuild)
            WriteFixtureFile(native, QStringLiteral("System/UT2004.exe"), "MZ\x90\x00");

        FakeMainView view;
        MainLogic logic(view, QString());
        logic.state.FolderConfirmed = true;
        logic.state.LaunchArguments = QStringLiteral(" -windowed");
        logic.SetGameFolder(native);
        LaunchMod(logic, view, DescribedMod(QStringLiteral("FragArena"), QStringLiteral("-log")));

        // The mod's "-log" comes before the launch options' "-windowed".
        QCOMPARE(view.messages,
                 QStringList{program + QStringLiteral(" -mod=FragArena -log -windowed")});
        QTRY_COMPARE(Recorded(native + QStringLiteral("System/LastLaunch.txt")),
                     QStringList({program, "-mod=FragArena", "-log", "-windowed"}));
    }

    // A game that ends at once while its command line is on screen is told in that message, not
    // in a second one opened over it.
    void failureRightAfterStartJoinsTheCommandLine() {
        const QString failing = temp.filePath(QStringLiteral("Failing/"));
        // A program that exits with status 3 as soon as it starts.
        WriteFixtureFile(failing, QStringLiteral("System/UT2004.exe"), "#!/bin/sh\nexit 3\n");
        QFile::setPermissions(failing + QStringLiteral("System/UT2004.exe"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        FakeMainView view;
        // The message stays open for 10 seconds, so the failure arrives while the command line is
        // still shown.
        view.messageOpenMilliseconds = 10000; // the player reads it until something is added
        MainLogic logic(view, QString());
        logic.state.FolderConfirmed = true;
        logic.SetGameFolder(failing);
        LaunchMod(logic, view, DescribedMod(QStringLiteral("FragArena")));
        // One message: the command line, a blank line, then the failure with its exit status.
        QCOMPARE(view.messages,
                 QStringList{failing + QStringLiteral("System/UT2004.exe -mod=FragArena\n\n"
                                                      "Could not start UT2004.exe: it ended at "
                                                      "once with exit status 3.")});
    }

    void missingEditorIsTold_data() {
        QTest::addColumn<bool>("editorIsFolder");
        QTest::newRow("native build: no editor") << false;
        QTest::newRow("editor is a folder") << true;
    }
    void missingEditorIsTold() {
        QFETCH(bool, editorIsFolder);
        const QString native = NativeGame();
        if (editorIsFolder)
            QVERIFY(QDir().mkpath(native + QStringLiteral("System/UnrealEd.exe")));
        FakeMainView view;
        MainLogic logic(view, QString());
        logic.state.FolderConfirmed = true;
        logic.SetGameFolder(native);
        LaunchEditor(logic, view);
        QCOMPARE(view.messages,
                 QStringList{"Could not start UnrealEd.exe: the level editor is not installed; it "
                             "comes only with the game's Windows build."});
    }

    // With no executable at all, the Windows build's name is the one the user hears of.
    void failedStartIsTold() {
        const QString empty = temp.filePath(QStringLiteral("Empty/"));
        QDir().mkpath(empty);
        FakeMainView view;
        MainLogic logic(view, temp.filePath(QStringLiteral("Fragdeck.ini")));
        logic.state.FolderConfirmed = true;
        // The folder holds neither build, so there is no executable of either kind.
        logic.SetGameFolder(empty);
        logic.state.LaunchOptions = Windowed800OpenGL;
        LaunchGame(logic, view);
        QCOMPARE(view.messages,
                 QStringList{"Could not start UT2004.exe: the file does not exist."});
    }
};

// QTEST_GUILESS_MAIN makes only a QCoreApplication, which is enough since the view is the fake
// one.
QTEST_GUILESS_MAIN(LaunchTest)
#include "LaunchTest.moc"
