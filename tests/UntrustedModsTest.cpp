#include "core/MainLogic.h"
#include "launch/LaunchOptions.h"
#include "launch/Launcher.h"
#include "launch/Shortcuts.h"
#include "mods/ModDetails.h"
#include "platform/FileNames.h"
#include "support/Failures.h"
#include "support/FakeMainView.h"
#include "support/Fixture.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QMap>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using Build = std::function<void(const QString& game, const QString& outside)>;
// Lets a builder be a data column; each row's Build lays out its files given the game folder and
// the player's outside folder.
Q_DECLARE_METATYPE(Build)

namespace {

// Every file and link below folder with what it holds (a link: where it leads).
QMap<QString, QByteArray> Snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    // Hidden and System take in dot files such as .bashrc, and FIFOs too. Without FollowSymlinks,
    // a link to a folder is listed but not entered, so a link out is recorded once and not walked.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // A link records where it leads and is never opened, so a link to /dev/zero or to a FIFO
        // cannot hang the snapshot; anything that is neither a link nor a file records only
        // "(other)".
        files[path] = info.isSymLink() ? "-> " + info.symLinkTarget().toUtf8()
                      : info.isFile()  ? ReadFixtureFile(path)
                                       : QByteArray("(other)");
    }
    return files;
}

bool MakeFifo(const QString& path) {
    // Makes the parent folders first; returns whether mkfifo made the FIFO.
    QDir().mkpath(QFileInfo(path).path());
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

bool Link(const QString& target, const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    // The target is stored as given, so a relative one such as "../../Other/System/Other.ini"
    // resolves from the link's own folder.
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) ==
           0;
}

QString Recorder(const QString& record) {
    // A shell script that writes each of its arguments on its own line to record.part, then
    // renames that file to record. The record therefore only ever appears whole, and tests wait
    // for it to exist.
    return "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record + ".part'\nmv '" + record + ".part' '" +
           record + "'\n";
}

} // namespace

// Mods come from archives downloaded from the internet: links, FIFOs, devices, huge files, markup
// and names that are not UTF-8 must not lead Fragdeck to write outside the game folder, hang,
// crash, show markup or start the wrong mod.
class UntrustedModsTest : public QObject {
    Q_OBJECT

  private:
    // Root of everything the tests make: the game, home, settings, Desktop, bin and record files.
    QTemporaryDir temp;
    QString game;    // ends with a separator
    QString outside; // the player's other files

    void MakeGame(const QByteArray& executable = "MZ") {
        WriteStandInGame(game, "int", executable);
    }

  private Q_SLOTS:
    // Runs before each test function, and before each data row of one.
    void init() {
        QVERIFY(temp.isValid());
        game = temp.filePath(QStringLiteral("UT2004/"));
        outside = temp.filePath(QStringLiteral("home"));
        // temp lives for the whole run, so whatever an earlier row built is removed first.
        QDir(game).removeRecursively();
        QDir(outside).removeRecursively();
        // A file outside the game that a write through a link out would change.
        WriteFixtureFile(outside, QStringLiteral(".bashrc"), "alias ls='ls --color'\n");
        // Points Wine's prefix at a path in temp that nothing here creates.
        qputenv("WINEPREFIX", temp.filePath(QStringLiteral("no-prefix")).toLocal8Bit());
        // The desktop is then temp/Desktop.
        qputenv("HOME", QFile::encodeName(temp.path()));
        // Configuration paths under XDG_CONFIG_HOME fall inside temp as well.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(temp.filePath(QStringLiteral("config"))));
    }

    void fullScreenIsWrittenOnlyInsideTheGameFolder_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("written"); // the file that gets the key; empty: none
        QTest::addColumn<QString>("told");    // what the player is told; empty: nothing

        // The mod's configuration, relative to the game folder, where the full-screen key goes.
        const QString config = QStringLiteral("Mod/System/Mod.ini");
        // Part of what the player is told when the target leads outside the game folder or is not
        // a regular file.
        const QString outsideTold = QStringLiteral("is not a file inside the game folder");
        QTest::newRow("regular file") << Build([=](const QString& game, const QString&) {
            WriteFixtureFile(game, config, "[Engine]\r\n");
        }) << config << "";
        // Only the folder exists, so the configuration is created.
        QTest::newRow("new file") << Build([](const QString& game, const QString&) {
            QDir().mkpath(game + "Mod/System");
        }) << config << "";
        // A link to another file inside the game folder: the key lands in the target.
        QTest::newRow("link to another file inside")
            << Build([=](const QString& game, const QString&) {
                   WriteFixtureFile(game, "Other/System/Other.ini", "[Engine]\r\n");
                   Link("../../Other/System/Other.ini", game + config);
               })
            << "Other/System/Other.ini"
            << "";
        QTest::newRow("System folder links inside")
            << Build([](const QString& game, const QString&) {
                   QDir().mkpath(game + "Shared/System");
                   QDir().mkpath(game + "Mod");
                   Link("../Shared/System", game + "Mod/System");
               })
            << "Shared/System/Mod.ini"
            << "";
        // Most mods have no configuration of their own: nothing to set is no refusal.
        QTest::newRow("no System folder") << Build([](const QString& game, const QString&) {
            WriteFixtureFile(game, "Mod/UT2K4Mod.ini", "[Mod]\r\n");
        }) << ""
                                          << "";
        QTest::newRow("no mod folder") << Build([](const QString&, const QString&) {}) << ""
                                       << "";
        // A read-only file still lacking the key is refused and left as it was.
        QTest::newRow("read-only file") << Build([=](const QString& game, const QString&) {
            WriteFixtureFile(game, config, "[Engine]\r\n");
            QFile::setPermissions(game + config, QFile::ReadOwner | QFile::ReadGroup);
        }) << ""
                                        << "is read-only";
        // Read-only but already full screen: nothing needs writing, so nothing is refused.
        QTest::newRow("read-only file already set") << Build([=](const QString& game,
                                                                 const QString&) {
            WriteFixtureFile(game, config, "[WinDrv.WindowsClient]\r\nStartupFullscreen=True\r\n");
            QFile::setPermissions(game + config, QFile::ReadOwner);
        }) << config << "";
        // 17 << 20 is 17 MiB, the text followed by zeros; the save is refused with "cannot be
        // written".
        QTest::newRow("larger than a configuration")
            << Build([=](const QString& game, const QString&) {
                   WriteFixtureFile(game, config, "[Engine]\r\n");
                   QFile::resize(game + config, 17 << 20);
               })
            << ""
            << "cannot be written";
        QTest::newRow("absolute link out") << Build([=](const QString& game, const QString& out) {
            Link(out + "/.bashrc", game + config);
        }) << "" << outsideTold;
        // From game/Mod/System, ../../../ climbs up to temp, so the link reaches home/.bashrc.
        QTest::newRow("relative link out") << Build([=](const QString& game, const QString&) {
            Link("../../../home/.bashrc", game + config);
        }) << "" << outsideTold;
        // The target does not exist, so following the link would create a file outside.
        QTest::newRow("dangling link out") << Build([=](const QString& game, const QString& out) {
            Link(out + "/created.ini", game + config);
        }) << "" << outsideTold;
        QTest::newRow("System folder links out")
            << Build([](const QString& game, const QString& out) {
                   QDir().mkpath(game + "Mod");
                   Link(out, game + "Mod/System");
               })
            << "" << outsideTold;
        // A lower-case system folder that links out is refused too, so the folder is looked up
        // regardless of case.
        QTest::newRow("lower-case system folder links out")
            << Build([](const QString& game, const QString& out) {
                   QDir().mkpath(game + "Mod");
                   Link(out, game + "Mod/system");
               })
            << "" << outsideTold;
        // Here the mod folder itself leads out, with a System folder waiting there.
        QTest::newRow("mod folder links out") << Build([](const QString& game, const QString& out) {
            QDir().mkpath(out + "/Mod/System");
            QDir().mkpath(game);
            Link(out + "/Mod", game + "Mod");
        }) << "" << outsideTold;
        // A FIFO at the configuration's name, which opening for writing would block on.
        QTest::newRow("FIFO") << Build([=](const QString& game, const QString&) {
            MakeFifo(game + config);
        }) << "" << outsideTold;
        QTest::newRow("link to /dev/zero")
            << Build([=](const QString& game, const QString&) { Link("/dev/zero", game + config); })
            << "" << outsideTold;
        // A folder at the configuration's name.
        QTest::newRow("folder") << Build([=](const QString& game, const QString&) {
            QDir().mkpath(game + config);
        }) << "" << outsideTold;
    }
    void fullScreenIsWrittenOnlyInsideTheGameFolder() {
        QFETCH(Build, build);
        QFETCH(QString, written);
        QFETCH(QString, told);
        MakeGame();
        build(game, outside);
        // The snapshots come after build, so only the save's own changes show.
        const QMap<QString, QByteArray> before = Snapshot(outside);
        const QMap<QString, QByteArray> gameBefore = Snapshot(game);
        const QString settings = temp.filePath(QStringLiteral("Fragdeck.ini"));

        SharedState state;
        const LaunchOptionValues windowed{0, 0, 0, 0,
                                          0}; // Windowed cleared: full screen is asked for
        Settings stored(settings);
        // FullScreenText is empty in the rows where the player is told nothing.
        const QString failure =
            FullScreenText(SaveLaunchOptions(windowed, state, stored, game, QStringLiteral("Mod")));

        // Whatever the row, nothing outside the game folder changes.
        QCOMPARE(Snapshot(outside), before);
        if (told.isEmpty())
            QCOMPARE(failure, QString());
        else
            QVERIFY2(failure.contains(told), qPrintable(failure));
        // Rows without a written file leave the whole game folder untouched.
        if (written.isEmpty())
            QCOMPARE(Snapshot(game), gameBefore);
        else
            QVERIFY(ReadFixtureFile(game + written).contains("StartupFullscreen=True"));
        // The rest of the options are stored all the same.
        QVERIFY(ReadFixtureFile(settings).contains("Windowed=0"));
    }

    // Anything may swap the mod's System folder for a link out while the launch options are
    // saved again and again: no byte may land outside the game folder.
    void folderSwappedForALinkWhileWriting() {
        MakeGame();
        // Raw paths for renameat2, which takes bytes.
        const QByteArray system = QFile::encodeName(game + "Mod/System");
        const QByteArray spare = QFile::encodeName(game + "Mod/Spare");
        QDir().mkpath(game + "Mod/System");
        // Spare is a link out; RENAME_EXCHANGE swaps the two names at once, so Mod/System is by
        // turns the real folder and the link.
        QVERIFY(Link(outside, game + "Mod/Spare"));
        const QMap<QString, QByteArray> before = Snapshot(outside);
        const QString settings = temp.filePath(QStringLiteral("Fragdeck.ini"));
        // The real folder whatever its name at the moment, to take the key out again.
        const int real = ::open(system.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(real >= 0);
        // Closes the descriptor on every exit from the test, including the early returns of failed
        // checks.
        const auto closeReal = qScopeGuard([real] { ::close(real); });

        // The swapper keeps going until it has made 10,000 swaps and seen 200 saves, or until 30
        // seconds have passed.
        constexpr int Swaps = 10'000;
        constexpr int WritesWanted = 200;
        std::atomic<int> writes = 0;
        std::atomic<bool> swapped = false;
        std::atomic<bool> swapFailed = false;
        QElapsedTimer clock;
        clock.start();
        std::thread swapper([&] {
            // Both counts reached, or a bound on the time however slow the disk is.
            for (int swaps = 0;
                 (swaps < Swaps || writes < WritesWanted) && !clock.hasExpired(30'000); ++swaps) {
                // Any failed exchange is noted; the 20-microsecond sleep after each one lets saves
                // run while either name is in place.
                if (::renameat2(AT_FDCWD, system.constData(), AT_FDCWD, spare.constData(),
                                RENAME_EXCHANGE) != 0)
                    swapFailed = true;
                ::usleep(20);
            }
            // Tells the saving loop to stop.
            swapped = true;
        });
        int written = 0;
        // Runs until the swapper is done. Each round first removes Mod.ini through real, which
        // reaches the real folder whichever name it has at the moment.
        for (int i = 0; !swapped; ++i) {
            // Each save has something to write: a new file, or one without the key.
            ::unlinkat(real, "Mod.ini", 0);
            if (i % 2) {
                // O_EXCL makes sure the file is new, created through the real folder.
                const int file = ::openat(real, "Mod.ini", O_WRONLY | O_CREAT | O_EXCL, 0644);
                QVERIFY(file >= 0 && ::write(file, "[Engine]\r\n", 10) == 10);
                ::close(file);
            }
            const LaunchOptionValues windowed{0, 0, 0, 0, 0};
            SharedState state;
            Settings stored(settings);
            // Only saves that succeed are counted; the others may meet the link and refuse.
            if (SaveLaunchOptions(windowed, state, stored, game, QStringLiteral("Mod")).Succeeded())
                ++written;
            ++writes;
        }
        // The swapper is joined before any check, so it no longer touches the folders.
        swapper.join();
        // Every exchange succeeded, so the two names really were swapped throughout.
        QVERIFY(!swapFailed);

        QCOMPARE(Snapshot(outside), before);
        // The race was run: some saves got through between the swaps.
        QVERIFY(written > 0);
        qInfo("%d saves written while the folder was swapped", written);
    }

    // With "Show Mods without UT2K4Mod.ini" ticked, whatever stands at a descriptor's name is
    // selected: it reads as missing, at once.
    void descriptorsThatAreNoFilesReadAsMissing_data() {
        QTest::addColumn<Build>("build");
        const QString descriptor = QStringLiteral("Trap/UT2K4Mod.ini");
        QTest::newRow("FIFO") << Build(
            [=](const QString& game, const QString&) { MakeFifo(game + descriptor); });
        QTest::newRow("link to a FIFO") << Build([=](const QString& game, const QString& out) {
            MakeFifo(out + "/fifo");
            Link(out + "/fifo", game + descriptor);
        });
        QTest::newRow("link to /dev/zero") << Build(
            [=](const QString& game, const QString&) { Link("/dev/zero", game + descriptor); });
        // QFile::resize extends the file to 1 << 30 bytes, 1,073,741,824, mostly holes, after a
        // descriptor that looks valid.
        QTest::newRow("1 GB sparse file") << Build([=](const QString& game, const QString&) {
            WriteFixtureFile(game, descriptor, "[Mod]\r\nModTitle=Huge\r\n");
            QFile::resize(game + descriptor, qint64(1) << 30);
        });
        // The game's own UT2004.ini is a FIFO here, and Trap has no descriptor at all.
        QTest::newRow("FIFO as the game's configuration")
            << Build([](const QString& game, const QString&) {
                   QFile::remove(game + "System/UT2004.ini");
                   MakeFifo(game + "System/UT2004.ini");
                   QDir().mkpath(game + "Trap");
               });
    }
    void descriptorsThatAreNoFilesReadAsMissing() {
        QFETCH(Build, build);
        MakeGame();
        build(game, outside);
        FakeMainView view;
        MainLogic logic(view, temp.filePath(QStringLiteral("Fragdeck.ini")));
        logic.SetGameFolder(game);
        // Folders without a regular descriptor are listed too, so Trap is shown and selected.
        logic.state.ShowAllFolders = true;
        logic.state.FolderConfirmed = true;

        logic.LoadModList();
        QCOMPARE(view.entries, QStringList{"Trap"});
        QCOMPARE(view.bigTitle, QStringLiteral("Trap"));
        QCOMPARE(view.excerpt, QStringLiteral("No description for this selection, sorry."));
        QCOMPARE(DescriptionPopupContent(logic.Mods().Selected()).title, QStringLiteral("Trap"));
        // No description was read from whatever stood at the descriptor's name.
        QVERIFY(!logic.Mods().Selected().descriptor.description);
    }

    // The logic hands the windows a mod's text exactly as written (the windows show it as plain
    // text), and a mod's address only ever as a web address.
    void markupIsPassedOnAsText() {
        MakeGame("#!/bin/sh\n");
        // Raw strings keep the quotes and angle brackets exactly as written.
        const QByteArray title = R"(<a href="file:///etc/passwd">Click</a>)";
        const QByteArray description =
            R"(<img src="/dev/zero"><span style="font-size:1px">x</span>)";
        const QByteArray commandLine = R"(-log <b>-ini="My Settings.ini"</b>)";
        WriteFixtureFile(game, QStringLiteral("Markup/UT2K4Mod.ini"),
                         "[Mod]\r\nModTitle=" + title + "\r\nModDesc=" + description +
                             "\r\nModCmdLine=" + commandLine + "\r\nModURL=file:///etc/passwd\r\n");
        FakeMainView view;
        MainLogic logic(view, temp.filePath(QStringLiteral("Fragdeck.ini")));
        logic.SetGameFolder(game);
        logic.state.FolderConfirmed = true;
        logic.LoadModList();

        QCOMPARE(view.bigTitle, QString::fromUtf8(title));
        QCOMPARE(view.excerpt, QString::fromUtf8(description));
        QCOMPARE(ModWebAddress(logic.Mods().Selected()),
                 QStringLiteral("http://file:///etc/passwd"));
        LaunchMod(logic, view, logic.Mods().Selected());
        // The command line is the game executable, then -mod= with the folder, the ModCmdLine
        // exactly as written (tags and quotes included), then the stored launch arguments.
        QCOMPARE(view.messages.last(), game + QStringLiteral("System/UT2004.exe -mod=Markup ") +
                                           QString::fromUtf8(commandLine) +
                                           logic.state.LaunchArguments);
    }

    // Windows archives unpack accented names in Windows-1252: such a folder is described, and the
    // native game gets its exact bytes; what cannot carry them says so instead of starting the
    // wrong mod.
    void folderNamesThatAreNotUtf8_data() {
        QTest::addColumn<bool>("windowsBuild");
        QTest::newRow("native build") << false;
        QTest::newRow("Windows build through Wine") << true;
    }
    void folderNamesThatAreNotUtf8() {
        QFETCH(bool, windowsBuild);
        // Where the recorder writes the arguments it was started with.
        const QString record = temp.filePath(QStringLiteral("record.txt"));
        // Removed so that a record left by the other row cannot pass this one.
        QFile::remove(record);
        const QString wine = temp.filePath(QStringLiteral("bin/wine"));
        WriteFixtureFile(temp.path(), QStringLiteral("bin/wine"), Recorder(record).toUtf8());
        QFile::setPermissions(wine, QFile::ReadOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(QFileInfo(wine).path()) + ":/usr/bin:/bin");
        if (windowsBuild) {
            MakeGame("MZ");
        } else {
            // The native build's executable is the recorder itself.
            WriteFixtureFile(game, QStringLiteral("System/UT2004"), Recorder(record).toUtf8());
            QFile::setPermissions(game + "System/UT2004", QFile::ReadOwner | QFile::ExeOwner);
        }
        // é as the single byte 0xE9, which on its own is not valid UTF-8.
        const QByteArray name = "Caf\xE9";
        const QByteArray folder = QFile::encodeName(game) + name;
        // Made with mkdir on the raw bytes, since a QString path could not carry them.
        QVERIFY(::mkdir(folder.constData(), 0755) == 0);
        // Qt's own file functions cannot name this folder to remove it.
        const auto removeFolder = qScopeGuard([folder] {
            ::unlink((folder + "/UT2K4Mod.ini").constData());
            ::rmdir(folder.constData());
        });
        const int fd = ::creat((folder + "/UT2K4Mod.ini").constData(), 0644);
        // The descriptor's title is itself UTF-8, so only the folder name is not.
        const QByteArray text = "[Mod]\r\nModTitle=Caf\xC3\xA9 Mod\r\n";
        QVERIFY(::write(fd, text.constData(), text.size()) == text.size());
        ::close(fd);

        FakeMainView view;
        MainLogic logic(view, temp.filePath(QStringLiteral("Fragdeck.ini")));
        logic.SetGameFolder(game);
        logic.state.FolderConfirmed = true;
        logic.LoadModList();
        // The list shows whatever DecodeFileName makes of the bytes.
        QCOMPARE(view.entries, QStringList{platform::DecodeFileName(name)});
        QCOMPARE(view.bigTitle, QStringLiteral("Café Mod"));

        LaunchMod(logic, view, logic.Mods().Selected());
        if (windowsBuild) {
            QCOMPARE(view.messages.size(), 2); // why nothing started, then the command line
            QVERIFY2(view.messages.first().contains(u"not UTF-8"),
                     qPrintable(view.messages.first()));
            // The wait gives any process started by mistake time to write the record.
            QTest::qWait(300);
            QVERIFY(!QFile::exists(record));
        } else {
            // The recorder runs as a separate process, so the record is polled for, up to 10
            // seconds.
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
            // The first argument carries the folder's exact bytes.
            QCOMPARE(ReadFixtureFile(record).split('\n').first(), "-mod=" + name);
        }

        // A shortcut is UTF-8 text: it cannot name the folder, and says so.
        const QString desktop = temp.filePath(QStringLiteral("Desktop"));
        // The Desktop folder is made first, so a shortcut could be written there.
        QDir().mkpath(desktop);
        // Only messages from making the shortcut are counted.
        view.messages.clear();
        CreateModShortcut(logic, view, logic.Mods().Selected(), 0);
        QCOMPARE(view.messages.size(), 1);
        QVERIFY2(view.messages.first().contains(u"not UTF-8"), qPrintable(view.messages.first()));
    }
};

// A main on a QCoreApplication with no GUI; the .moc include serves the Q_OBJECT class declared in
// this file.
QTEST_GUILESS_MAIN(UntrustedModsTest)
#include "UntrustedModsTest.moc"
