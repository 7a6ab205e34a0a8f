/*
 * Checks that launches started through MainLogic on Windows run System\UT2004.exe or
 * System\UnrealEd.exe with the same command line the view shows, in the game's System folder, and
 * that a start that fails is reported. MakeGame copies the recording program from STAND_IN into a
 * fresh game folder and deletes its old records. After each launch the test polls
 * LastCommandLine.txt, LastFolder.txt and LastLaunch.txt and compares them with view.messages. The
 * recorded line is then split three ways (GameSwitchValue as the game reads it,
 * platform::SplitCommandLine, and the record's second line), and all three must give the same mod
 * argument. failedStartIsTold skips MainLogic and checks only the FailureText of
 * platform::StartProgram.
 */
#include "core/MainLogic.h"
#include "launch/Launcher.h"
#include "mods/ModList.h"
#include "platform/ProcessStart.h"
#include "platform/WindowsCommandLine.h"
#include "support/Failures.h"
#include "support/FakeMainView.h"
#include "support/Fixture.h"

#include <QTemporaryDir>
#include <QTest>

// Programs started on Windows get the command line exactly as the player is shown it, and start in
// their own folder. The stand-in records what it got.
class WindowsProcessStartTest : public QObject {
    Q_OBJECT

  private:
    // One temporary folder for the whole run; rows that reuse a folder name such as "UT2004" share
    // a game folder, which MakeGame resets.
    QTemporaryDir temp;

    // A game folder at folder (ending with a separator) whose System\UT2004.exe is the stand-in.
    QString MakeGame(const QString& folder) {
        // QFile::copy does not overwrite, so the program from an earlier row is removed first;
        // otherwise the copy would fail and qFatal would end the run.
        QDir().mkpath(folder + QStringLiteral("System"));
        const QString program = folder + QStringLiteral("System\\UT2004.exe");
        QFile::remove(program);
        if (!QFile::copy(QStringLiteral(STAND_IN), program))
            qFatal("cannot copy the stand-in");
        // Old records are deleted so that the QTRY_COMPARE polls after a launch can only match
        // what this launch wrote, never a record left by an earlier row.
        for (const char* record : {"LastCommandLine.txt", "LastFolder.txt", "LastLaunch.txt"})
            QFile::remove(folder + QStringLiteral("System\\") + QLatin1String(record));
        return program;
    }

    // A switch's value as the game reads it from its raw command line: after the first match of
    // name in any letter case, up to the next double quote when the value starts with one, else up
    // to a blank, a tab or a comma.
    static QString GameSwitchValue(const QString& commandLine, QStringView name) {
        // The search covers the whole raw line, program path included, and matches the first
        // occurrence in any letter case.
        const qsizetype at = commandLine.indexOf(name, 0, Qt::CaseInsensitive);
        if (at < 0)
            return {};
        const QStringView value = QStringView(commandLine).sliced(at + name.size());
        // Quoted value: the text between the opening quote and the next one. For `"Alien Swarm"
        // -windowed` the closing quote is at index 12, so left(11) of the text after the first
        // quote gives "Alien Swarm".
        if (value.startsWith(u'"'))
            return value.sliced(1).left(value.indexOf(u'"', 1) - 1).toString();
        // Unquoted value: "-mod=MyMod -log" gives "MyMod". An unquoted "Red,Blue" would give only
        // "Red", which is why the comma row expects the name in quotes.
        qsizetype end = 0;
        while (end < value.size() && value[end] != u' ' && value[end] != u'\t' &&
               value[end] != u',')
            ++end;
        return value.left(end).toString();
    }

    // Reads a record that the launched program left in the game's System folder.
    static QString Recorded(const QString& game, const char* record) {
        return QString::fromUtf8(
            ReadFixtureFile(game + QStringLiteral("System\\") + QLatin1String(record)));
    }

  private Q_SLOTS:
    void initTestCase() { QVERIFY(temp.isValid()); }

    // Each row writes a mod descriptor, sets the launch arguments and launches once.
    void modLaunchReceivesTheShownText_data() {
        QTest::addColumn<QString>("folder"); // of the game, inside the temporary folder
        QTest::addColumn<QString>("mod");
        QTest::addColumn<QByteArray>("modCommandLine");
        QTest::addColumn<QString>("launchArguments");
        // The expected order is -mod= first, then the descriptor's ModCmdLine, then the launch
        // arguments, which carry their own leading blank.
        QTest::addColumn<QString>("shown"); // after the game's path

        QTest::newRow("quoted settings file")
            << "UT2004"
            << "MyMod" << QByteArray("-log -ini=\"My Settings.ini\"") << " -1024x768 -d3d"
            << " -mod=MyMod -log -ini=\"My Settings.ini\" -1024x768 -d3d";
        // A null QByteArray means the descriptor gets no ModCmdLine line at all (see the isNull
        // test below).
        QTest::newRow("blanks in the mod's name: quoted after the switch")
            << "UT2004"
            << "Alien Swarm" << QByteArray() << " -windowed"
            << " -mod=\"Alien Swarm\" -windowed";
        QTest::newRow("a comma in the mod's name: quoted")
            << "UT2004"
            << "Red,Blue" << QByteArray("-log") << QString() << " -mod=\"Red,Blue\" -log";
        // The blank sits in the game folder, not the mod, so only the program path at the front is
        // quoted; the expected prefix is built further down.
        QTest::newRow("game folder with blanks: its path quoted")
            << "Program Files\\UT2004"
            << "MyMod" << QByteArray("-log") << QString() << " -mod=MyMod -log";
        // Backslashes and escaped quotes in ModCmdLine must reach the program exactly as written,
        // with no re-escaping.
        QTest::newRow("backslashes and quotes as written")
            << "UT2004"
            << "MyMod" << QByteArray(R"(-path="C:\a b\\" x\"y)") << QString()
            << R"( -mod=MyMod -path="C:\a b\\" x\"y)";
        // Non-ASCII in the folder, the mod name and the arguments must survive both the shown text
        // and the recorded line.
        QTest::newRow("non-ASCII") << "Jeux\u00e9"
                                   << "Caf\u00e9" << QByteArray() << " -name=\u65e5\u672c"
                                   << " -mod=Caf\u00e9 -name=\u65e5\u672c";
    }
    void modLaunchReceivesTheShownText() {
        QFETCH(QString, folder);
        QFETCH(QString, mod);
        QFETCH(QByteArray, modCommandLine);
        QFETCH(QString, launchArguments);
        QFETCH(QString, shown);
        // The game folder ends with a backslash, as MakeGame and the "System" suffixes below
        // expect.
        const QString game = QDir::toNativeSeparators(temp.filePath(folder)) + QLatin1Char('\\');
        const QString program = MakeGame(game);
        WriteFixtureFile(game, mod + QStringLiteral("/UT2K4Mod.ini"),
                         modCommandLine.isNull()
                             ? QByteArray("[Mod]\r\nModTitle=Title\r\n")
                             : "[Mod]\r\nModTitle=Title\r\nModCmdLine=" + modCommandLine + "\r\n");

        FakeMainView view;
        MainLogic logic(view, temp.filePath(QStringLiteral("Fragdeck.ini")));
        // Start() is not called; the folder is marked confirmed and the launch arguments set
        // directly, so the launch uses exactly this row's state.
        logic.state.FolderConfirmed = true;
        logic.state.LaunchArguments = launchArguments;
        logic.SetGameFolder(game);
        LaunchMod(logic, view, Mod{mod, ReadModDescriptor(game, mod)});

        // The expected program path is quoted only when the folder contains a blank, as in
        // "Program Files\UT2004".
        const QString quoted = folder.contains(u' ') ? u'"' + program + u'"' : program;
        // Exactly one message must appear, and it is the whole shown command line.
        QCOMPARE(view.messages, QStringList{quoted + shown});
        // The launched process writes its record some time after starting, so the comparison is
        // retried until it matches or times out.
        QTRY_COMPARE(Recorded(game, "LastCommandLine.txt"), view.messages.first());
        // The working folder is System without a trailing separator.
        QCOMPARE(Recorded(game, "LastFolder.txt"), game + QStringLiteral("System"));
        // The game finds the whole folder name in its raw command line; split by the C runtime's
        // rules, as by the shell's (the stand-in's record), it is one argument.
        const QString received = Recorded(game, "LastCommandLine.txt");
        QCOMPARE(GameSwitchValue(received, u"-mod="), mod);
        const QString modArgument = QStringLiteral("-mod=") + mod;
        // value(1) is the first argument after the program path, which must be the whole -mod=
        // switch even when the mod's name holds blanks or commas.
        QCOMPARE(platform::SplitCommandLine(received).value(1), modArgument);
        QCOMPARE(Recorded(game, "LastLaunch.txt").split(u'\n').value(1), modArgument);
    }

    // The copied program is renamed to UnrealEd.exe, so only the editor exists; the expected line
    // is its unquoted path followed by " -nogamma". Unlike a mod launch, this leaves view.messages
    // empty.
    void editorGetsItsSwitch() {
        const QString game =
            QDir::toNativeSeparators(temp.filePath(QStringLiteral("Editor"))) + QLatin1Char('\\');
        const QString program = MakeGame(game);
        const QString editor = game + QStringLiteral("System\\UnrealEd.exe");
        QFile::rename(program, editor);
        FakeMainView view;
        MainLogic logic(view, QString());
        logic.state.FolderConfirmed = true;
        logic.SetGameFolder(game);
        LaunchEditor(logic, view);
        QTRY_COMPARE(Recorded(game, "LastCommandLine.txt"), editor + QStringLiteral(" -nogamma"));
        QVERIFY(view.messages.isEmpty());
    }

    // A null reason means any non-empty failure text is accepted, because the system's own message
    // for a non-program is not fixed.
    void failedStartIsTold_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "Missing\\UT2004.exe"
                                 << "the file does not exist";
        // A folder given as the program is reported the same way as a missing file.
        QTest::newRow("a folder") << "Folder"
                                  << "the file does not exist";
        QTest::newRow("not a program") << "Text.exe" << QString();
    }
    void failedStartIsTold() {
        QFETCH(QString, program);
        QFETCH(QString, reason);
        // The fixtures are made again for every row; creating them twice is harmless.
        QDir().mkpath(temp.filePath(QStringLiteral("Folder")));
        WriteFixtureFile(temp.path(), QStringLiteral("Text.exe"), "not a program");
        // The arguments start with a blank, as in the launch arguments above; the two empty braces
        // leave the remaining fields at their defaults.
        const QString failure = FailureText(platform::StartProgram(
            {QDir::toNativeSeparators(temp.filePath(program)), QStringLiteral(" -log"), {}, {}}));
        if (reason.isNull())
            QVERIFY(!failure.isEmpty());
        else
            QCOMPARE(failure, reason);
    }
};

QTEST_GUILESS_MAIN(WindowsProcessStartTest)
#include "WindowsProcessStartTest.moc"
