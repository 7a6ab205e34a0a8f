#include "core/Module1.h"
#include "launch/LaunchOptions.h"
#include "launch/Launcher.h"
#include "launch/Shortcuts.h"
#include "mods/ModDetails.h"
#include "platform/FileNames.h"
#include "support/FakeMainView.h"
#include "support/Fixture.h"

#include <QDirIterator>
#include <QMap>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using Build = std::function<void(const QString& game, const QString& outside)>;
Q_DECLARE_METATYPE(Build)

namespace {

// Every file and link below folder with what it holds (a link: where it leads).
QMap<QString, QByteArray> Snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        files[path] = info.isSymLink() ? "-> " + info.symLinkTarget().toUtf8()
                      : info.isFile()  ? ReadFixtureFile(path)
                                       : QByteArray("(other)");
    }
    return files;
}

bool MakeFifo(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

bool Link(const QString& target, const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) ==
           0;
}

QString Recorder(const QString& record) {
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
    QTemporaryDir temp;
    QString game;    // ends with a separator
    QString outside; // the player's other files

    void MakeGame(const QByteArray& executable = "MZ") {
        WriteStandInGame(game, "int", executable);
    }

  private Q_SLOTS:
    void init() {
        QVERIFY(temp.isValid());
        game = temp.filePath(QStringLiteral("UT2004/"));
        outside = temp.filePath(QStringLiteral("home"));
        QDir(game).removeRecursively();
        QDir(outside).removeRecursively();
        WriteFixtureFile(outside, QStringLiteral(".bashrc"), "alias ls='ls --color'\n");
        qputenv("WINEPREFIX", temp.filePath(QStringLiteral("no-prefix")).toLocal8Bit());
        // The desktop is then temp/Desktop.
        qputenv("HOME", QFile::encodeName(temp.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(temp.filePath(QStringLiteral("config"))));
    }

    void fullScreenIsWrittenOnlyInsideTheGameFolder_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("written"); // the file that gets the key; empty: refused

        const QString config = QStringLiteral("Mod/System/Mod.ini");
        QTest::newRow("regular file") << Build([=](const QString& game, const QString&) {
            WriteFixtureFile(game, config, "[Engine]\r\n");
        }) << config;
        QTest::newRow("new file") << Build([](const QString& game, const QString&) {
            QDir().mkpath(game + "Mod/System");
        }) << config;
        QTest::newRow("link to another file inside")
            << Build([=](const QString& game, const QString&) {
                   WriteFixtureFile(game, "Other/System/Other.ini", "[Engine]\r\n");
                   Link("../../Other/System/Other.ini", game + config);
               })
            << "Other/System/Other.ini";
        QTest::newRow("absolute link out") << Build([=](const QString& game, const QString& out) {
            Link(out + "/.bashrc", game + config);
        }) << "";
        QTest::newRow("relative link out") << Build([=](const QString& game, const QString&) {
            Link("../../../home/.bashrc", game + config);
        }) << "";
        QTest::newRow("dangling link out") << Build([=](const QString& game, const QString& out) {
            Link(out + "/created.ini", game + config);
        }) << "";
        QTest::newRow("System folder links out")
            << Build([](const QString& game, const QString& out) {
                   QDir().mkpath(game + "Mod");
                   Link(out, game + "Mod/System");
               })
            << "";
        QTest::newRow("lower-case system folder links out")
            << Build([](const QString& game, const QString& out) {
                   QDir().mkpath(game + "Mod");
                   Link(out, game + "Mod/system");
               })
            << "";
        QTest::newRow("mod folder links out") << Build([](const QString& game, const QString& out) {
            QDir().mkpath(out + "/Mod/System");
            QDir().mkpath(game);
            Link(out + "/Mod", game + "Mod");
        }) << "";
        QTest::newRow("FIFO") << Build([=](const QString& game, const QString&) {
            MakeFifo(game + config);
        }) << "";
        QTest::newRow("link to /dev/zero")
            << Build([=](const QString& game, const QString&) { Link("/dev/zero", game + config); })
            << "";
        QTest::newRow("folder") << Build([=](const QString& game, const QString&) {
            QDir().mkpath(game + config);
        }) << "";
    }
    void fullScreenIsWrittenOnlyInsideTheGameFolder() {
        QFETCH(Build, build);
        QFETCH(QString, written);
        MakeGame();
        build(game, outside);
        const QMap<QString, QByteArray> before = Snapshot(outside);
        const QString settings = temp.filePath(QStringLiteral("Fragdeck.ini"));

        SharedState state;
        const LaunchOptionValues windowed{0, 0, 0, 0,
                                          0}; // Windowed cleared: full screen is asked for
        const QString failure =
            SaveLaunchOptions(windowed, state, settings, game, QStringLiteral("Mod")).Reason();

        QCOMPARE(Snapshot(outside), before);
        if (written.isEmpty()) {
            QVERIFY2(failure.contains(u"not a file inside the game folder"), qPrintable(failure));
        } else {
            QCOMPARE(failure, QString());
            QVERIFY(ReadFixtureFile(game + written).contains("StartupFullscreen=True"));
        }
        // The rest of the options are stored all the same.
        QVERIFY(ReadFixtureFile(settings).contains("Windowed=0"));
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
        QTest::newRow("1 GB sparse file") << Build([=](const QString& game, const QString&) {
            WriteFixtureFile(game, descriptor, "[Mod]\r\nModTitle=Huge\r\n");
            QFile::resize(game + descriptor, qint64(1) << 30);
        });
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
        Module1 module(view, temp.filePath(QStringLiteral("Fragdeck.ini")));
        ModDetails details(view, module);
        view.onSelection = [&] { details.ShowModDetails(); };
        module.SetGameFolder(game);
        module.state.ShowAllFolders = true;
        module.state.FolderConfirmed = true;

        module.LoadModList();
        QCOMPARE(view.entries, QStringList{"Trap"});
        QCOMPARE(view.bigTitle, QStringLiteral("Trap"));
        QCOMPARE(view.excerpt, QStringLiteral("No description for this selection, sorry."));
        QCOMPARE(details.DescriptionPopupContent().title, QStringLiteral("Trap"));
        QVERIFY(!details.HasDescription());
    }

    // The logic hands the windows a mod's text exactly as written (the windows show it as plain
    // text), and a mod's address only ever as a web address.
    void markupIsPassedOnAsText() {
        MakeGame("#!/bin/sh\n");
        const QByteArray title = R"(<a href="file:///etc/passwd">Click</a>)";
        const QByteArray description =
            R"(<img src="/dev/zero"><span style="font-size:1px">x</span>)";
        const QByteArray commandLine = R"(-log <b>-ini="My Settings.ini"</b>)";
        WriteFixtureFile(game, QStringLiteral("Markup/UT2K4Mod.ini"),
                         "[Mod]\r\nModTitle=" + title + "\r\nModDesc=" + description +
                             "\r\nModCmdLine=" + commandLine + "\r\nModURL=file:///etc/passwd\r\n");
        FakeMainView view;
        Module1 module(view, temp.filePath(QStringLiteral("Fragdeck.ini")));
        ModDetails details(view, module);
        view.onSelection = [&] { details.ShowModDetails(); };
        module.SetGameFolder(game);
        module.state.FolderConfirmed = true;
        module.LoadModList();

        QCOMPARE(view.bigTitle, QString::fromUtf8(title));
        QCOMPARE(view.excerpt, QString::fromUtf8(description));
        QCOMPARE(details.ModUrl, QStringLiteral("http://file:///etc/passwd"));
        LaunchSelectedMod(module, view);
        QCOMPARE(view.messages.last(), game + QStringLiteral("System/UT2004.exe -mod=Markup ") +
                                           QString::fromUtf8(commandLine) +
                                           module.state.LaunchArguments);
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
        const QString record = temp.filePath(QStringLiteral("record.txt"));
        QFile::remove(record);
        const QString wine = temp.filePath(QStringLiteral("bin/wine"));
        WriteFixtureFile(temp.path(), QStringLiteral("bin/wine"), Recorder(record).toUtf8());
        QFile::setPermissions(wine, QFile::ReadOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(QFileInfo(wine).path()) + ":/usr/bin:/bin");
        if (windowsBuild) {
            MakeGame("MZ");
        } else {
            WriteFixtureFile(game, QStringLiteral("System/UT2004"), Recorder(record).toUtf8());
            QFile::setPermissions(game + "System/UT2004", QFile::ReadOwner | QFile::ExeOwner);
        }
        const QByteArray name = "Caf\xE9";
        const QByteArray folder = QFile::encodeName(game) + name;
        QVERIFY(::mkdir(folder.constData(), 0755) == 0);
        // Qt's own file functions cannot name this folder to remove it.
        const auto removeFolder = qScopeGuard([folder] {
            ::unlink((folder + "/UT2K4Mod.ini").constData());
            ::rmdir(folder.constData());
        });
        const int fd = ::creat((folder + "/UT2K4Mod.ini").constData(), 0644);
        const QByteArray text = "[Mod]\r\nModTitle=Caf\xC3\xA9 Mod\r\n";
        QVERIFY(::write(fd, text.constData(), text.size()) == text.size());
        ::close(fd);

        FakeMainView view;
        Module1 module(view, temp.filePath(QStringLiteral("Fragdeck.ini")));
        ModDetails details(view, module);
        view.onSelection = [&] { details.ShowModDetails(); };
        module.SetGameFolder(game);
        module.state.FolderConfirmed = true;
        module.LoadModList();
        QCOMPARE(view.entries, QStringList{platform::DecodeFileName(name)});
        QCOMPARE(view.bigTitle, QStringLiteral("Café Mod"));

        LaunchSelectedMod(module, view);
        if (windowsBuild) {
            QCOMPARE(view.messages.size(), 2); // why nothing started, then the command line
            QVERIFY2(view.messages.first().contains(u"not UTF-8"),
                     qPrintable(view.messages.first()));
            QTest::qWait(300);
            QVERIFY(!QFile::exists(record));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
            QCOMPARE(ReadFixtureFile(record).split('\n').first(), "-mod=" + name);
        }

        // A shortcut is UTF-8 text: it cannot name the folder, and says so.
        const QString desktop = temp.filePath(QStringLiteral("Desktop"));
        QDir().mkpath(desktop);
        view.messages.clear();
        CreateModShortcut(module, view, 0);
        QCOMPARE(view.messages.size(), 1);
        QVERIFY2(view.messages.first().contains(u"not UTF-8"), qPrintable(view.messages.first()));
    }
};

QTEST_GUILESS_MAIN(UntrustedModsTest)
#include "UntrustedModsTest.moc"
