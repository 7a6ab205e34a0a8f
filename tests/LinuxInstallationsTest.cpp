#include "core/GameFolder.h"
#include "core/Module1.h"
#include "launch/Launcher.h"
#include "launch/Shortcuts.h"
#include "platform/GameExecutable.h"
#include "platform/SteamLibraries.h"
#include "support/FakeMainView.h"
#include "support/Fixture.h"

#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using Layout = std::function<void(const QString& home)>;
Q_DECLARE_METATYPE(Layout)

namespace {

// A stand-in that records its folder, WINEPREFIX and arguments, one per line, in $RECORD.
QByteArray Recorder(const QByteArray& tag) {
    return "#!/bin/sh\n{ echo " + tag +
           "; pwd; echo \"${WINEPREFIX-unset}\"; printf '%s\\n' \"$@\"; } > \"$RECORD.part\"\n"
           "mv \"$RECORD.part\" \"$RECORD\"\n";
}

void WriteProgram(const QString& path, const QByteArray& content) {
    WriteFixtureFile(QFileInfo(path).path(), QFileInfo(path).fileName(), content);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A Wine prefix whose registry names the game at Windows path folder (C: is its drive_c).
void WritePrefix(const QString& prefix, const QByteArray& folder) {
    WriteFixtureFile(prefix, QStringLiteral("system.reg"),
                     "WINE REGISTRY Version 2\n\n"
                     "[Software\\\\Unreal Technology\\\\Installed Apps\\\\UT2004] 1700000000\n"
                     "\"Folder\"=\"" +
                         folder + "\"\n");
    QDir().mkpath(prefix + QStringLiteral("/drive_c"));
    QDir().mkpath(prefix + QStringLiteral("/dosdevices"));
    QFile::link(QStringLiteral("../drive_c"), prefix + QStringLiteral("/dosdevices/c:"));
}

void WriteWindowsGame(const QString& folder) {
    WriteFixtureFile(folder, QStringLiteral("System/UT2004.exe"), "MZ");
    WriteFixtureFile(folder, QStringLiteral("Mod/UT2K4Mod.ini"), "[Mod]\r\nModTitle=The Mod\r\n");
}

void WriteNativeGame(const QString& folder) {
    WriteProgram(folder + QStringLiteral("/System/UT2004"), Recorder("native"));
    WriteFixtureFile(folder, QStringLiteral("Mod/UT2K4Mod.ini"), "[Mod]\r\nModTitle=The Mod\r\n");
}

const QString Steam = QStringLiteral("/.local/share/Steam");
const QString SteamGame = QStringLiteral("/steamapps/common/Unreal Tournament 2004");

} // namespace

// The ways players install the game on Linux: where Fragdeck finds it unasked, what it starts,
// with which prefix and in which folder, and what a shortcut holds.
class LinuxInstallationsTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir temp;
    QString home;
    QString record;
    QString settings;
    QByteArray originalPath;

    std::optional<QStringList> Recorded() const {
        if (!QFile::exists(record))
            return std::nullopt;
        QStringList lines = QString::fromUtf8(ReadFixtureFile(record)).split(u'\n');
        lines.removeLast();
        return lines;
    }

  private Q_SLOTS:
    void initTestCase() { originalPath = qgetenv("PATH"); }
    void init() {
        QVERIFY(temp.isValid());
        home = temp.filePath(QStringLiteral("home"));
        QDir(home).removeRecursively();
        QDir().mkpath(home);
        qputenv("HOME", QFile::encodeName(home));
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("WINEPREFIX");
        record = temp.filePath(QStringLiteral("record"));
        QFile::remove(record);
        qputenv("RECORD", QFile::encodeName(record));
        settings = temp.filePath(QStringLiteral("Fragdeck.ini"));
        QFile::remove(settings);
        // Stand-ins for wine and steam.
        const QString bin = temp.filePath(QStringLiteral("bin"));
        WriteProgram(bin + QStringLiteral("/wine"), Recorder("wine"));
        WriteProgram(bin + QStringLiteral("/steam"), Recorder("steam"));
        qputenv("PATH", QFile::encodeName(bin) + ':' + originalPath);
    }
    void cleanup() { qputenv("PATH", originalPath); }

    void foundAndStarted_data() {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QString>("folder");      // relative to home, ending with a separator
        QTest::addColumn<QString>("prefix");      // relative to home; empty: none
        QTest::addColumn<QStringList>("started"); // what ran, where, with WINEPREFIX, arguments
        QTest::addColumn<QStringList>("exec");    // the shortcut's Exec, one argument each
        const QString game = QStringLiteral("~/.wine/drive_c/UT2004/");

        QTest::newRow("registry of ~/.wine")
            << Layout([](const QString& home) {
                   WritePrefix(home + "/.wine", "C:\\\\UT2004");
                   WriteWindowsGame(home + "/.wine/drive_c/UT2004");
               })
            << ".wine/drive_c/UT2004/"
            << ".wine"
            << QStringList{"wine", "~/.wine/drive_c/UT2004/System", "~/.wine",
                           "~/.wine/drive_c/UT2004/System/UT2004.exe", "-mod=Mod"}
            << QStringList{"env", "WINEPREFIX=~/.wine", "wine",
                           "~/.wine/drive_c/UT2004/System/UT2004.exe", "-mod=Mod"};
        QTest::newRow("community installer's folder")
            << Layout([](const QString& home) {
                   WriteNativeGame(home + "/.local/share/OldUnreal/UT2004");
               })
            << ".local/share/OldUnreal/UT2004/"
            << ""
            << QStringList{"native", "~/.local/share/OldUnreal/UT2004/System", "unset", "-mod=Mod"}
            << QStringList{"~/.local/share/OldUnreal/UT2004/System/UT2004", "-mod=Mod"};
        QTest::newRow("second Steam library, Windows build: through Steam")
            << Layout([](const QString& home) {
                   WriteFixtureFile(
                       home + Steam, "steamapps/libraryfolders.vdf",
                       "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" +
                           QFile::encodeName(home) +
                           "/.local/share/Steam\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" +
                           QFile::encodeName(home) + "/Games/Library\"\n\t}\n}\n");
                   WriteWindowsGame(home + "/Games/Library" + SteamGame);
                   WritePrefix(home + "/Games/Library/steamapps/compatdata/13230/pfx", "");
               })
            << "Games/Library" + SteamGame + "/"
            << "Games/Library/steamapps/compatdata/13230/pfx"
            << QStringList{"steam", "~/bin-folder", "unset", "steam://run/13230//-mod%3DMod/"}
            << QStringList{"~/bin-folder/steam", "steam://run/13230//-mod%3DMod/"};
        QTest::newRow("Steam library with the community patch: native")
            << Layout([](const QString& home) { WriteNativeGame(home + Steam + SteamGame); })
            << ".local/share/Steam" + SteamGame + "/"
            << ""
            << QStringList{"native", "~/.local/share/Steam" + SteamGame + "/System", "unset",
                           "-mod=Mod"}
            << QStringList{"~/.local/share/Steam" + SteamGame + "/System/UT2004", "-mod=Mod"};
        QTest::newRow("Bottles prefix")
            << Layout([](const QString& home) {
                   WritePrefix(home + "/.local/share/bottles/bottles/Games", "C:\\\\UT2004");
                   WriteWindowsGame(home + "/.local/share/bottles/bottles/Games/drive_c/UT2004");
               })
            << ".local/share/bottles/bottles/Games/drive_c/UT2004/"
            << ".local/share/bottles/bottles/Games"
            << QStringList{"wine", "~/.local/share/bottles/bottles/Games/drive_c/UT2004/System",
                           "~/.local/share/bottles/bottles/Games",
                           "~/.local/share/bottles/bottles/Games/drive_c/UT2004/System/UT2004.exe",
                           "-mod=Mod"}
            << QStringList{"env", "WINEPREFIX=~/.local/share/bottles/bottles/Games", "wine",
                           "~/.local/share/bottles/bottles/Games/drive_c/UT2004/System/UT2004.exe",
                           "-mod=Mod"};
        QTest::newRow("Lutris prefix")
            << Layout([](const QString& home) {
                   WriteFixtureFile(home + "/.config/lutris/games", "ut2004-1.yml",
                                    "game:\n  exe: drive_c/UT2004/System/UT2004.exe\n  prefix: " +
                                        QFile::encodeName(home) + "/Games/ut2004\n");
                   WritePrefix(home + "/Games/ut2004", "C:\\\\UT2004");
                   WriteWindowsGame(home + "/Games/ut2004/drive_c/UT2004");
               })
            << "Games/ut2004/drive_c/UT2004/"
            << "Games/ut2004"
            << QStringList{"wine", "~/Games/ut2004/drive_c/UT2004/System", "~/Games/ut2004",
                           "~/Games/ut2004/drive_c/UT2004/System/UT2004.exe", "-mod=Mod"}
            << QStringList{"env", "WINEPREFIX=~/Games/ut2004", "wine",
                           "~/Games/ut2004/drive_c/UT2004/System/UT2004.exe", "-mod=Mod"};
        QTest::newRow("Lutris prefix relative to home")
            << Layout([](const QString& home) {
                   WriteFixtureFile(home + "/.config/lutris/games", "ut2004-2.yml",
                                    "game:\n  prefix: Games/ut\n");
                   WritePrefix(home + "/Games/ut", "C:\\\\UT2004");
                   WriteWindowsGame(home + "/Games/ut/drive_c/UT2004");
               })
            << "Games/ut/drive_c/UT2004/"
            << "Games/ut"
            << QStringList{"wine", "~/Games/ut/drive_c/UT2004/System", "~/Games/ut",
                           "~/Games/ut/drive_c/UT2004/System/UT2004.exe", "-mod=Mod"}
            << QStringList{"env", "WINEPREFIX=~/Games/ut", "wine",
                           "~/Games/ut/drive_c/UT2004/System/UT2004.exe", "-mod=Mod"};
        QTest::newRow("registry first, then the installer's folder")
            << Layout([](const QString& home) {
                   WritePrefix(home + "/.wine", "C:\\\\UT2004");
                   WriteWindowsGame(home + "/.wine/drive_c/UT2004");
                   WriteNativeGame(home + "/.local/share/OldUnreal/UT2004");
               })
            << ".wine/drive_c/UT2004/"
            << ".wine"
            << QStringList{"wine", "~/.wine/drive_c/UT2004/System", "~/.wine",
                           "~/.wine/drive_c/UT2004/System/UT2004.exe", "-mod=Mod"}
            << QStringList{"env", "WINEPREFIX=~/.wine", "wine",
                           "~/.wine/drive_c/UT2004/System/UT2004.exe", "-mod=Mod"};
        QTest::newRow("a registry entry without the game is passed over")
            << Layout([](const QString& home) {
                   WritePrefix(home + "/.wine", "C:\\\\Gone");
                   WriteNativeGame(home + "/.local/share/OldUnreal/UT2004");
               })
            << ".local/share/OldUnreal/UT2004/"
            << ""
            << QStringList{"native", "~/.local/share/OldUnreal/UT2004/System", "unset", "-mod=Mod"}
            << QStringList{"~/.local/share/OldUnreal/UT2004/System/UT2004", "-mod=Mod"};
    }
    void foundAndStarted() {
        QFETCH(Layout, layout);
        QFETCH(QString, folder);
        QFETCH(QString, prefix);
        QFETCH(QStringList, started);
        QFETCH(QStringList, exec);
        layout(home);
        const auto expand = [this](QStringList lines) {
            for (QString& line : lines) {
                line.replace(QStringLiteral("~/bin-folder"), temp.filePath(QStringLiteral("bin")));
                line.replace(QStringLiteral("~"), home);
            }
            return lines;
        };

        FakeMainView view;
        Module1 module(view, settings);
        module.Start();
        QCOMPARE(view.folderText, home + u'/' + folder);
        QCOMPARE(module.state.WinePrefix, prefix.isEmpty() ? QString() : home + u'/' + prefix);
        QVERIFY(view.entries.contains(QStringLiteral("Mod")));

        view.currentIndex = int(view.entries.indexOf(QStringLiteral("Mod")));
        module.state.ModArguments.clear();
        module.state.LaunchArguments.clear();
        LaunchSelectedMod(module, view);
        QTRY_VERIFY_WITH_TIMEOUT(Recorded().has_value(), 10000);
        QCOMPARE(*Recorded(), expand(started));

        // The shortcut runs the same, as a desktop reads it.
        const QString desktop = home + QStringLiteral("/Desktop");
        QDir().mkpath(desktop);
        CreateModShortcut(module, view, 0);
        const QString shortcut = desktop + QStringLiteral("/The Mod.desktop");
        QVERIFY2(QFile::exists(shortcut), qPrintable(view.messages.join(u'\n')));
        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), {shortcut});
        QVERIFY(validate.waitForFinished());
        QCOMPARE(validate.readAllStandardOutput(), QByteArray());
        QStringList execLine, path;
        for (const QString& line : QString::fromUtf8(ReadFixtureFile(shortcut)).split(u'\n')) {
            if (line.startsWith(u"Exec="))
                execLine = QProcess::splitCommand(
                    line.sliced(5).replace(QStringLiteral("%%"), QStringLiteral("%")));
            if (line.startsWith(u"Path="))
                path << line.sliced(5);
        }
        QStringList expectedExec = expand(exec);
        // wine is found on PATH and written with its path.
        if (expectedExec.contains(u"wine"))
            expectedExec.replace(expectedExec.indexOf(u"wine"),
                                 QStandardPaths::findExecutable(QStringLiteral("wine")));
        QCOMPARE(execLine, expectedExec);
        QCOMPARE(path, QStringList{expand({started[1]}).first()});
    }

    // Steam takes its own switches from anywhere on its command line: a mod's command line,
    // however it is written, reaches the game inside the one address Steam is given, and a Steam
    // that is not on PATH is said to be missing rather than looked for in the working folder.
    void steamGetsTheGameArgumentsInOneAddress_data() {
        QTest::addColumn<bool>("steamOnPath");
        QTest::newRow("Steam on PATH") << true;
        QTest::newRow("no Steam on PATH") << false;
    }
    void steamGetsTheGameArgumentsInOneAddress() {
        QFETCH(bool, steamOnPath);
        WriteWindowsGame(home + Steam + SteamGame);
        if (!steamOnPath)
            QFile::remove(temp.filePath(QStringLiteral("bin/steam")));
        // A "steam" in the folder Fragdeck was started from, and the shortcut's.
        const QString working = temp.filePath(QStringLiteral("working"));
        WriteProgram(working + QStringLiteral("/steam"), Recorder("working folder"));
        const QString oldWorking = QDir::currentPath();
        QVERIFY(QDir::setCurrent(working));
        const auto restore = qScopeGuard([&] { QDir::setCurrent(oldWorking); });

        FakeMainView view;
        Module1 module(view, settings);
        module.Start();
        view.currentIndex = int(view.entries.indexOf(QStringLiteral("Mod")));
        const QString modArguments =
            QStringLiteral(R"( -applaunch 440 steam://run/440 "+connect evil" -shutdown)");
        module.state.ModArguments = modArguments;
        module.state.LaunchArguments = QStringLiteral(" -log");
        LaunchSelectedMod(module, view);
        const QString desktop = home + QStringLiteral("/Desktop");
        QDir().mkpath(desktop);
        CreateModShortcut(module, view, 1);

        const QString address =
            QStringLiteral("steam://run/13230//") +
            QString::fromLatin1(
                ("-mod=Mod" + modArguments + " -log").toUtf8().toPercentEncoding()) +
            u'/';
        const QString shortcut = desktop + QStringLiteral("/The Mod.desktop");
        if (steamOnPath) {
            QTRY_VERIFY_WITH_TIMEOUT(Recorded().has_value(), 10000);
            QCOMPARE(*Recorded(), QStringList({"steam", temp.filePath(QStringLiteral("bin")),
                                               "unset", address}));
            QCOMPARE(QByteArray::fromPercentEncoding(address.sliced(19).chopped(1).toLatin1()),
                     "-mod=Mod" + modArguments.toUtf8() + " -log");
            QVERIFY(ReadFixtureFile(shortcut).contains(
                "Exec=\"" + QFile::encodeName(temp.filePath(QStringLiteral("bin/steam"))) +
                "\" \"" + address.toUtf8().replace("%", "%%") + "\"\n"));
        } else {
            const QString missing = QStringLiteral(R"(it is not installed (no "steam" on PATH))");
            QCOMPARE(view.messages.size(), 3); // why nothing started, the command, the shortcut
            QVERIFY2(view.messages[0].contains(missing), qPrintable(view.messages[0]));
            QVERIFY2(view.messages[2].contains(missing), qPrintable(view.messages[2]));
            QTest::qWait(300);
            QVERIFY(!Recorded().has_value());
            QVERIFY(!QFile::exists(shortcut));
        }
    }

    // Wine takes no relative prefix: one written by hand in the settings file is told, and
    // nothing starts.
    void aRelativePrefixIsRefused() {
        const QString game = temp.filePath(QStringLiteral("games/UT2004"));
        WriteWindowsGame(game);
        WriteFixtureFile(temp.path(), QStringLiteral("Fragdeck.ini"),
                         "[Fragdeck]\r\nUTFolder=" + QFile::encodeName(game) +
                             "/\r\nWinePrefix=Games/ut\r\n");
        FakeMainView view;
        Module1 module(view, settings);
        module.Start();
        view.currentIndex = int(view.entries.indexOf(QStringLiteral("Mod")));
        LaunchSelectedMod(module, view);
        QDir().mkpath(home + QStringLiteral("/Desktop"));
        CreateModShortcut(module, view, 0);

        const QString refused = QStringLiteral(R"(Wine prefix "Games/ut" is not an absolute path)");
        QCOMPARE(view.messages.size(), 3); // why nothing started, the command, the shortcut
        QVERIFY2(view.messages[0].contains(refused), qPrintable(view.messages[0]));
        QVERIFY2(view.messages[2].contains(refused), qPrintable(view.messages[2]));
        QTest::qWait(300);
        QVERIFY(!Recorded().has_value());
    }

    // Found once through WINEPREFIX, the game keeps its prefix in the settings file: started
    // later without WINEPREFIX, it still runs there, not in a new ~/.wine.
    void thePrefixIsKept() {
        const QString prefix = temp.filePath(QStringLiteral("prefixes/ut"));
        QDir(prefix).removeRecursively();
        WritePrefix(prefix, "C:\\\\UT2004");
        WriteWindowsGame(prefix + QStringLiteral("/drive_c/UT2004"));
        qputenv("WINEPREFIX", QFile::encodeName(prefix));
        {
            FakeMainView view;
            Module1 module(view, settings);
            module.Start();
            QCOMPARE(module.state.WinePrefix, prefix);
        }
        qunsetenv("WINEPREFIX");
        FakeMainView view;
        Module1 module(view, settings);
        module.Start();
        view.currentIndex = 0;
        LaunchSelectedMod(module, view);
        QTRY_VERIFY_WITH_TIMEOUT(Recorded().has_value(), 10000);
        QCOMPARE(Recorded()->at(2), prefix);
        QVERIFY(view.messages.last().startsWith(QStringLiteral("WINEPREFIX=") + prefix + " wine "));
    }

    // Settings written before the prefix was kept, and a folder typed by the player, get the
    // prefix the folder lies in.
    void aFolderInsideAPrefixGetsIt_data() {
        QTest::addColumn<QString>("written"); // how the folder is written, relative to the prefix
        QTest::newRow("under drive_c") << "drive_c/UT2004/";
        QTest::newRow("through dosdevices") << "dosdevices/c:/UT2004/";
    }
    void aFolderInsideAPrefixGetsIt() {
        QFETCH(QString, written);
        const QString prefix = temp.filePath(QStringLiteral("prefixes/typed"));
        QDir(prefix).removeRecursively();
        WritePrefix(prefix, "C:\\\\Elsewhere");
        WriteWindowsGame(prefix + QStringLiteral("/drive_c/UT2004"));
        WriteFixtureFile(temp.path(), QStringLiteral("Fragdeck.ini"),
                         "[Fragdeck]\r\nUTFolder=" + QFile::encodeName(prefix + u'/' + written) +
                             "\r\n");
        FakeMainView view;
        Module1 module(view, settings);
        module.Start();
        QCOMPARE(module.state.WinePrefix, prefix);

        view.folderText = prefix + u'/' + written;
        module.state.WinePrefix.clear();
        module.ConfirmFolder();
        QCOMPARE(module.state.WinePrefix, prefix);
    }

    void editor_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("ran"); // the stand-in's tag; empty: nothing, the player is told
        QTest::newRow("installer's script")
            << QStringList{"System/UnrealEd-launch-linux.sh", "System/UnrealEd.exe"} << "script";
        QTest::newRow("Windows editor through Wine")
            << QStringList{"System/UnrealEd.exe"} << "wine";
        QTest::newRow("none") << QStringList{} << "";
    }
    void editor() {
        QFETCH(QStringList, files);
        QFETCH(QString, ran);
        const QString game = temp.filePath(QStringLiteral("native/"));
        QDir(game).removeRecursively();
        WriteNativeGame(game);
        for (const QString& file : files)
            WriteProgram(game + file,
                         file.endsWith(u".exe") ? QByteArray("MZ") : Recorder("script"));
        FakeMainView view;
        Module1 module(view, settings);
        module.SetGameFolder(game);
        LaunchEditor(module, view);
        if (ran.isEmpty()) {
            QCOMPARE(view.messages.size(), 1);
            QVERIFY(view.messages.first().contains(u"not installed"));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(Recorded().has_value(), 10000);
            QCOMPARE(Recorded()->first(), ran);
            QCOMPARE(Recorded()->at(1), game + QStringLiteral("System"));
        }
    }

    // On 64-bit ARM the community patch's program lives in SystemARM64.
    void arm64Program() {
        const auto paths = [](bool arm64) {
            QStringList list;
            for (const platform::GameExecutableName& name : platform::GameExecutableNames(arm64))
                list << name.path.toString() + (name.native ? "" : " (Wine)");
            return list;
        };
        QCOMPARE(paths(true), QStringList({"System\\UT2004.exe (Wine)", "SystemARM64\\UT2004"}));
        QVERIFY(!paths(false).contains(QStringLiteral("SystemARM64\\UT2004")));
    }

    void steamLibraryList_data() {
        QTest::addColumn<QByteArray>("vdf");
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("current format")
            << QByteArray("\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/home/p/.local/"
                          "share/Steam\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"13230\"\t\t\"123\"\n\t\t}\n"
                          "\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"/mnt/My \\\"Games\\\"\"\n\t}\n}\n")
            << QStringList{"/home/p/.local/share/Steam", "/mnt/My \"Games\""};
        QTest::newRow("old format")
            << QByteArray("\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1\"\n"
                          "\t\"1\"\t\t\"/mnt/games\"\n}\n")
            << QStringList{"/mnt/games"};
        QTest::newRow("garbage") << QByteArray("\"path\n\"\"\"\0\xff", 10) << QStringList{};
    }
    void steamLibraryList() {
        QFETCH(QByteArray, vdf);
        QFETCH(QStringList, paths);
        QCOMPARE(platform::ParseLibraryFolders(vdf), paths);
    }
};

QTEST_GUILESS_MAIN(LinuxInstallationsTest)
#include "LinuxInstallationsTest.moc"
