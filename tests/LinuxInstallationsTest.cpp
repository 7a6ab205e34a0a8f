/*
 * Tests how the application finds the game on Linux, what it starts, with which Wine prefix and in
 * which folder, and what its desktop shortcut runs. Each case builds a home folder inside a
 * temporary directory: prefixes with a registry file, launchers' game files, Steam libraries and
 * game folders. It points HOME there and puts recording shell scripts named wine, steam, flatpak
 * and snap first on PATH. MainLogic is driven through FakeMainView; a started script writes its
 * tag, working folder, WINEPREFIX and arguments to the file named by $RECORD, which Recorded reads
 * back. Expected paths use "~" for home and "~/bin-folder" for the scripts' folder and are
 * expanded before comparing; a few cases call the parsers directly.
 */
#include "core/GameFolder.h"
#include "core/MainLogic.h"
#include "launch/Launcher.h"
#include "launch/Shortcuts.h"
#include "platform/GameExecutable.h"
#include "platform/Steam.h"
#include "platform/linux/LauncherPrefixes.h"
#include "platform/linux/SteamLibraries.h"
#include "support/FakeMainView.h"
#include "support/Fixture.h"

#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using Layout = std::function<void(const QString& home)>;
// Lets a std::function be a column type, so each row can carry the code that builds its own home
// layout.
Q_DECLARE_METATYPE(Layout)

namespace {

// A stand-in that records its folder, WINEPREFIX and arguments, one per line, in $RECORD.
QByteArray Recorder(const QByteArray& tag) {
    // The script writes its record to "$RECORD.part" and renames it, so a reader polling for
    // "$RECORD" never sees half a record. The line order is the tag, the working folder,
    // WINEPREFIX (or "unset" when the variable is absent; an empty value prints an empty line),
    // then one argument per line, so arguments with spaces stay whole.
    return "#!/bin/sh\n{ echo " + tag +
           "; pwd; echo \"${WINEPREFIX-unset}\"; printf '%s\\n' \"$@\"; } > \"$RECORD.part\"\n"
           "mv \"$RECORD.part\" \"$RECORD\"\n";
}

// Writes the file and makes it executable by its owner only, enough for the launch code and the
// shell to run it.
void WriteProgram(const QString& path, const QByteArray& content) {
    WriteFixtureFile(QFileInfo(path).path(), QFileInfo(path).fileName(), content);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A Wine prefix whose registry names the game at Windows path folder (C: is its drive_c).
void WritePrefix(const QString& prefix, const QByteArray& folder) {
    // The folder bytes go into the registry file unchanged, so callers double each backslash as
    // that file escapes them: "C:\\\\UT2004" in C++ is "C:\\UT2004" in the file. An empty folder
    // writes an empty Folder value.
    WriteFixtureFile(prefix, QStringLiteral("system.reg"),
                     "WINE REGISTRY Version 2\n\n"
                     "[Software\\\\Unreal Technology\\\\Installed Apps\\\\UT2004] 1700000000\n"
                     "\"Folder\"=\"" +
                         folder + "\"\n");
    // drive_c holds the files, and dosdevices/c: points to it through a relative link, so drive C
    // resolves inside the prefix wherever the prefix lies.
    QDir().mkpath(prefix + QStringLiteral("/drive_c"));
    QDir().mkpath(prefix + QStringLiteral("/dosdevices"));
    QFile::link(QStringLiteral("../drive_c"), prefix + QStringLiteral("/dosdevices/c:"));
}

void WriteWindowsGame(const QString& folder) {
    // The Windows build's program plus one mod folder, "Mod", whose descriptor titles it "The
    // Mod". That title names the shortcut file, and the folder name becomes "-mod=Mod".
    WriteFixtureFile(folder, QStringLiteral("System/UT2004.exe"), "MZ");
    WriteFixtureFile(folder, QStringLiteral("Mod/UT2K4Mod.ini"), "[Mod]\r\nModTitle=The Mod\r\n");
}

void WriteNativeGame(const QString& folder) {
    // The native program is a recording script tagged "native", so a run of the native build can
    // be told from a run through wine.
    WriteProgram(folder + QStringLiteral("/System/UT2004"), Recorder("native"));
    WriteFixtureFile(folder, QStringLiteral("Mod/UT2K4Mod.ini"), "[Mod]\r\nModTitle=The Mod\r\n");
}

// Appended to a home folder, as Steam's data folder lies under it.
const QString Steam = QStringLiteral("/.local/share/Steam");
// Appended to a library folder, as the game's folder lies under each Steam library.
const QString SteamGame = QStringLiteral("/steamapps/common/Unreal Tournament 2004");

// A prefix Fragdeck finds through its launcher, whose registry names no game: the game was
// copied in.
void WritePrefixWithoutEntry(const QString& prefix) {
    // The registry names a folder that holds no game, so the game can only be found through the
    // launcher's own file or by searching the prefix.
    WritePrefix(prefix, "C:\\\\Elsewhere");
}

// Steam's copy of the Windows build with Proton's prefix, in library.
void WriteSteamGame(const QString& library) {
    // The game sits in the library's game folder, and the library's compatdata prefix exists with
    // an empty Folder value.
    WriteWindowsGame(library + SteamGame);
    WritePrefix(library + "/steamapps/compatdata/13230/pfx", "");
}

} // namespace

// The ways players install the game on Linux: where Fragdeck finds it unasked, what it starts,
// with which prefix and in which folder, and what a shortcut holds.
class LinuxInstallationsTest : public QObject {
    Q_OBJECT

  private:
    // One temporary directory for all cases, removed when the test object is destroyed; each case
    // clears or renames its own parts within it.
    QTemporaryDir temp;
    // Made empty again before each case and exported as HOME.
    QString home;
    // The record file of the current case; a new name per case keeps a late write from an earlier
    // case out of this one.
    QString record;
    // Counts cases so that each record file gets its own number.
    int cases = 0;
    // Removed before each case, so discovery starts with no stored folder or prefix unless a case
    // writes the file itself.
    QString settings;
    // PATH before any case, used to rebuild PATH in init so the scripts' folder is never added
    // twice.
    QByteArray originalPath;

    // Gives nullopt while nothing has run, else the recorded lines. Splitting on '\n' leaves an
    // empty last element after the final newline, which is dropped: "wine\n/dir\nunset\n" gives
    // "wine", "/dir", "unset".
    std::optional<QStringList> Recorded() const {
        if (!QFile::exists(record))
            return std::nullopt;
        QStringList lines = QString::fromUtf8(ReadFixtureFile(record)).split(u'\n');
        lines.removeLast();
        return lines;
    }

  private Q_SLOTS:
    // Runs once before all cases, so originalPath is the environment's PATH, not one a case
    // changed.
    void initTestCase() { originalPath = qgetenv("PATH"); }
    // Runs before each case and resets everything a case can change outside its own objects.
    void init() {
        QVERIFY(temp.isValid());
        home = temp.filePath(QStringLiteral("home"));
        // Removes the previous case's files, so layouts from earlier rows cannot be found again.
        QDir(home).removeRecursively();
        QDir().mkpath(home);
        // HOME alone decides where data and configuration folders are looked for, since the XDG
        // variables are unset; WINEPREFIX is set only by cases that need it.
        qputenv("HOME", QFile::encodeName(home));
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("WINEPREFIX");
        // A file of each case's own: a program a case started may still record after it ends.
        record = temp.filePath(QStringLiteral("record-%1").arg(++cases));
        // Exported so that the scripts a case starts inherit it and write to this case's file.
        qputenv("RECORD", QFile::encodeName(record));
        settings = temp.filePath(QStringLiteral("Fragdeck.ini"));
        // Drops any settings an earlier case stored, since every case uses this same path.
        QFile::remove(settings);
        // Stand-ins for wine and steam.
        const QString bin = temp.filePath(QStringLiteral("bin"));
        WriteProgram(bin + QStringLiteral("/wine"), Recorder("wine"));
        WriteProgram(bin + QStringLiteral("/steam"), Recorder("steam"));
        WriteProgram(bin + QStringLiteral("/flatpak"), Recorder("flatpak"));
        WriteProgram(bin + QStringLiteral("/snap"), Recorder("snap"));
        // The scripts' folder comes first, so these scripts win over any wine or steam installed
        // on the machine.
        qputenv("PATH", QFile::encodeName(bin) + ':' + originalPath);
    }
    // Restores PATH after each case, including one that failed.
    void cleanup() { qputenv("PATH", originalPath); }

    // Each row builds a layout and says where the game must be found, which prefix is kept, what
    // runs, and what the shortcut's Exec holds.
    void foundAndStarted_data() {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QString>("folder");      // relative to home, ending with a separator
        QTest::addColumn<QString>("prefix");      // relative to home; empty: none
        QTest::addColumn<QStringList>("started"); // what ran, where, with WINEPREFIX, arguments
        QTest::addColumn<QStringList>("exec");    // the shortcut's Exec, one argument each
        const QString game = QStringLiteral("~/.wine/drive_c/UT2004/");

        // The ~/.wine registry names C:\UT2004, which resolves through drive_c. The Windows build
        // runs through the wine on PATH with WINEPREFIX set, and the shortcut sets it through env.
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
        // The native build in the installer's folder runs directly with no prefix, so WINEPREFIX
        // stays unset.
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
        // A native program in a Steam library runs directly rather than through Steam.
        QTest::newRow("Steam library with the community patch: native")
            << Layout([](const QString& home) { WriteNativeGame(home + Steam + SteamGame); })
            << ".local/share/Steam" + SteamGame + "/"
            << ""
            << QStringList{"native", "~/.local/share/Steam" + SteamGame + "/System", "unset",
                           "-mod=Mod"}
            << QStringList{"~/.local/share/Steam" + SteamGame + "/System/UT2004", "-mod=Mod"};
        // With both builds in one folder the native program wins, though Steam's prefix is still
        // found and kept.
        QTest::newRow("Steam's Windows build with the community patch on top: native")
            << Layout([](const QString& home) {
                   WriteWindowsGame(home + Steam + SteamGame);
                   WriteNativeGame(home + Steam + SteamGame);
                   WritePrefix(home + Steam + "/steamapps/compatdata/13230/pfx", "");
               })
            << ".local/share/Steam" + SteamGame + "/"
            << ".local/share/Steam/steamapps/compatdata/13230/pfx"
            << QStringList{"native", "~/.local/share/Steam" + SteamGame + "/System", "unset",
                           "-mod=Mod"}
            << QStringList{"~/.local/share/Steam" + SteamGame + "/System/UT2004", "-mod=Mod"};
        // The native program unpacked over the Windows build wins; the prefix is still kept, but
        // the program runs with WINEPREFIX unset.
        QTest::newRow("community patch unpacked over a Windows install in ~/.wine: native")
            << Layout([](const QString& home) {
                   WritePrefix(home + "/.wine", "C:\\\\UT2004");
                   WriteWindowsGame(home + "/.wine/drive_c/UT2004");
                   WriteNativeGame(home + "/.wine/drive_c/UT2004");
               })
            << ".wine/drive_c/UT2004/"
            << ".wine"
            << QStringList{"native", "~/.wine/drive_c/UT2004/System", "unset", "-mod=Mod"}
            << QStringList{"~/.wine/drive_c/UT2004/System/UT2004", "-mod=Mod"};
        // A launcher's prefix is found through its registry, and the game runs with the wine on
        // PATH.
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
        // The launcher's game file names the prefix by absolute path, and the game is found in it;
        // the program still comes from PATH.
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
        // The prefix's own Wine, as its launcher records it.
        QTest::newRow("Bottles bottle with its runner")
            << Layout([](const QString& home) {
                   // bottle.yml names a runner, and its runners/<name>/bin/wine is the program
                   // started. The shortcut names that program by full path instead of "wine".
                   const QString bottles = home + "/.local/share/bottles";
                   WritePrefix(bottles + "/bottles/Games", "C:\\\\UT2004");
                   WriteFixtureFile(bottles + "/bottles/Games", "bottle.yml",
                                    "Arch: win64\nName: Games\nPath: Games\nRunner: soda-7.0-9\n"
                                    "Windows: win10\n");
                   WriteProgram(bottles + "/runners/soda-7.0-9/bin/wine", Recorder("soda"));
                   WriteWindowsGame(bottles + "/bottles/Games/drive_c/UT2004");
               })
            << ".local/share/bottles/bottles/Games/drive_c/UT2004/"
            << ".local/share/bottles/bottles/Games"
            << QStringList{"soda", "~/.local/share/bottles/bottles/Games/drive_c/UT2004/System",
                           "~/.local/share/bottles/bottles/Games",
                           "~/.local/share/bottles/bottles/Games/drive_c/UT2004/System/UT2004.exe",
                           "-mod=Mod"}
            << QStringList{"env", "WINEPREFIX=~/.local/share/bottles/bottles/Games",
                           "~/.local/share/bottles/runners/soda-7.0-9/bin/wine",
                           "~/.local/share/bottles/bottles/Games/drive_c/UT2004/System/UT2004.exe",
                           "-mod=Mod"};
        // The game file writes the prefix with "~" and names the program inside it. Since the
        // registry names no game, the folder comes from that program's path, and the program runs
        // with runners/wine/<version>/bin/wine.
        QTest::newRow("Lutris 0.5.15 game naming the program, with its Wine version")
            << Layout([](const QString& home) {
                   WriteFixtureFile(home + "/.local/share/lutris/games", "ut2004-1700000000.yml",
                                    "game:\n  exe: drive_c/Custom/UT2004/System/UT2004.exe\n"
                                    "  prefix: ~/Games/ut2004\nsystem: {}\nwine:\n"
                                    "  version: wine-ge-8-26-x86_64\n");
                   WriteProgram(home + "/.local/share/lutris/runners/wine/wine-ge-8-26-x86_64/bin/"
                                       "wine",
                                Recorder("lutris"));
                   WritePrefixWithoutEntry(home + "/Games/ut2004");
                   WriteWindowsGame(home + "/Games/ut2004/drive_c/Custom/UT2004");
               })
            << "Games/ut2004/drive_c/Custom/UT2004/"
            << "Games/ut2004"
            << QStringList{"lutris", "~/Games/ut2004/drive_c/Custom/UT2004/System",
                           "~/Games/ut2004",
                           "~/Games/ut2004/drive_c/Custom/UT2004/System/UT2004.exe", "-mod=Mod"}
            << QStringList{"env", "WINEPREFIX=~/Games/ut2004",
                           "~/.local/share/lutris/runners/wine/wine-ge-8-26-x86_64/bin/wine",
                           "~/Games/ut2004/drive_c/Custom/UT2004/System/UT2004.exe", "-mod=Mod"};
        // A launcher installed through Flatpak keeps its game files under ~/.var/app; the program
        // is named by absolute path and no Wine version is given, so wine comes from PATH.
        QTest::newRow("Flatpak Lutris game naming the program")
            << Layout([](const QString& home) {
                   WriteFixtureFile(home + "/.var/app/net.lutris.Lutris/data/lutris/games",
                                    "ut2004.yml",
                                    "game:\n  exe: " + QFile::encodeName(home) +
                                        "/Games/lutris/drive_c/Custom/UT2004/System/UT2004.exe\n"
                                        "  prefix: " +
                                        QFile::encodeName(home) + "/Games/lutris\n");
                   WritePrefixWithoutEntry(home + "/Games/lutris");
                   WriteWindowsGame(home + "/Games/lutris/drive_c/Custom/UT2004");
               })
            << "Games/lutris/drive_c/Custom/UT2004/"
            << "Games/lutris"
            << QStringList{"wine", "~/Games/lutris/drive_c/Custom/UT2004/System", "~/Games/lutris",
                           "~/Games/lutris/drive_c/Custom/UT2004/System/UT2004.exe", "-mod=Mod"}
            << QStringList{"env", "WINEPREFIX=~/Games/lutris", "wine",
                           "~/Games/lutris/drive_c/Custom/UT2004/System/UT2004.exe", "-mod=Mod"};
        // Steam installed through Flatpak is found in its sandbox folder and started as "flatpak
        // run" with Steam's application id and the same address.
        QTest::newRow("Flatpak Steam, started through flatpak")
            << Layout([](const QString& home) {
                   WriteSteamGame(home + "/.var/app/com.valvesoftware.Steam/.local/share/Steam");
               })
            << ".var/app/com.valvesoftware.Steam/.local/share/Steam" + SteamGame + "/"
            << ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/13230/pfx"
            << QStringList{"flatpak",
                           "~/bin-folder",
                           "unset",
                           "run",
                           "com.valvesoftware.Steam",
                           "steam://run/13230//-mod%3DMod/"}
            << QStringList{"~/bin-folder/flatpak", "run", "com.valvesoftware.Steam",
                           "steam://run/13230//-mod%3DMod/"};
        // Steam installed through snap is found under ~/snap and started as "snap run steam".
        QTest::newRow("Snap Steam, started through snap")
            << Layout([](const QString& home) {
                   WriteSteamGame(home + "/snap/steam/common/.local/share/Steam");
               })
            << "snap/steam/common/.local/share/Steam" + SteamGame + "/"
            << "snap/steam/common/.local/share/Steam/steamapps/compatdata/13230/pfx"
            << QStringList{"snap", "~/bin-folder", "unset",
                           "run",  "steam",        "steam://run/13230//-mod%3DMod/"}
            << QStringList{"~/bin-folder/snap", "run", "steam", "steam://run/13230//-mod%3DMod/"};
        // The launcher's per-game JSON gives both the prefix and the Wine binary, and that binary
        // is what runs and what the shortcut names.
        QTest::newRow("Heroic game with its Wine")
            << Layout([](const QString& home) {
                   const QByteArray prefix =
                       QFile::encodeName(home) + "/Games/Heroic/Prefixes/default/UT2004";
                   WriteFixtureFile(home + "/.config/heroic/GamesConfig", "ut2004.json",
                                    "{\"ut2004\": {\"winePrefix\": \"" + prefix +
                                        "\", \"wineVersion\": {\"bin\": \"" +
                                        QFile::encodeName(home) +
                                        "/.config/heroic/tools/wine/Wine-GE/bin/wine\", \"name\": "
                                        "\"Wine-GE\", \"type\": \"wine\"}}, \"version\": \"v0\"}");
                   WriteProgram(home + "/.config/heroic/tools/wine/Wine-GE/bin/wine",
                                Recorder("heroic"));
                   WritePrefix(prefix, "C:\\\\UT2004");
                   WriteWindowsGame(prefix + "/drive_c/UT2004");
               })
            << "Games/Heroic/Prefixes/default/UT2004/drive_c/UT2004/"
            << "Games/Heroic/Prefixes/default/UT2004"
            << QStringList{"heroic", "~/Games/Heroic/Prefixes/default/UT2004/drive_c/UT2004/System",
                           "~/Games/Heroic/Prefixes/default/UT2004",
                           "~/Games/Heroic/Prefixes/default/UT2004/drive_c/UT2004/System/"
                           "UT2004.exe",
                           "-mod=Mod"}
            << QStringList{
                   "env", "WINEPREFIX=~/Games/Heroic/Prefixes/default/UT2004",
                   "~/.config/heroic/tools/wine/Wine-GE/bin/wine",
                   "~/Games/Heroic/Prefixes/default/UT2004/drive_c/UT2004/System/UT2004.exe",
                   "-mod=Mod"};
        // A side-loaded game is found from its executable's path in library.json. Its prefix comes
        // from the config file named by its app_name, while the program is the wine on PATH.
        QTest::newRow("Flatpak Heroic, sideloaded game")
            << Layout([](const QString& home) {
                   const QString heroic =
                       home + "/.var/app/com.heroicgameslauncher.hgl/config/heroic";
                   const QByteArray prefix = QFile::encodeName(home) + "/Games/Heroic/UT";
                   WriteFixtureFile(heroic + "/sideload_apps", "library.json",
                                    "{\"games\": [{\"app_name\": \"x1\", \"title\": \"UT2004\", "
                                    "\"install\": {\"executable\": \"" +
                                        prefix +
                                        "/drive_c/Custom/UT2004/System/UT2004.exe\", "
                                        "\"platform\": \"windows\"}}]}");
                   WriteFixtureFile(heroic + "/GamesConfig", "x1.json",
                                    "{\"x1\": {\"winePrefix\": \"" + prefix + "\"}}");
                   WritePrefixWithoutEntry(prefix);
                   WriteWindowsGame(prefix + "/drive_c/Custom/UT2004");
               })
            << "Games/Heroic/UT/drive_c/Custom/UT2004/"
            << "Games/Heroic/UT"
            << QStringList{"wine", "~/Games/Heroic/UT/drive_c/Custom/UT2004/System",
                           "~/Games/Heroic/UT",
                           "~/Games/Heroic/UT/drive_c/Custom/UT2004/System/UT2004.exe", "-mod=Mod"}
            << QStringList{"env", "WINEPREFIX=~/Games/Heroic/UT", "wine",
                           "~/Games/Heroic/UT/drive_c/Custom/UT2004/System/UT2004.exe", "-mod=Mod"};
        // The prefix's playonlinux.cfg gives the architecture and version, which select
        // wine/linux-x86/8.0/bin/wine under the launcher's folder.
        QTest::newRow("PlayOnLinux prefix with its Wine version")
            << Layout([](const QString& home) {
                   const QString prefix = home + "/.PlayOnLinux/wineprefix/UT2004";
                   WritePrefix(prefix, "C:\\\\UT2004");
                   WriteFixtureFile(prefix, "playonlinux.cfg", "ARCH=x86\nVERSION=8.0\n");
                   WriteProgram(home + "/.PlayOnLinux/wine/linux-x86/8.0/bin/wine",
                                Recorder("pol"));
                   WriteWindowsGame(prefix + "/drive_c/UT2004");
               })
            << ".PlayOnLinux/wineprefix/UT2004/drive_c/UT2004/"
            << ".PlayOnLinux/wineprefix/UT2004"
            << QStringList{"pol", "~/.PlayOnLinux/wineprefix/UT2004/drive_c/UT2004/System",
                           "~/.PlayOnLinux/wineprefix/UT2004",
                           "~/.PlayOnLinux/wineprefix/UT2004/drive_c/UT2004/System/UT2004.exe",
                           "-mod=Mod"}
            << QStringList{"env", "WINEPREFIX=~/.PlayOnLinux/wineprefix/UT2004",
                           "~/.PlayOnLinux/wine/linux-x86/8.0/bin/wine",
                           "~/.PlayOnLinux/wineprefix/UT2004/drive_c/UT2004/System/UT2004.exe",
                           "-mod=Mod"};
        // The desktop entry's Exec names the native program, and the game folder is the folder
        // above its System folder; the space in the path is kept.
        QTest::newRow("community installer's desktop entry")
            << Layout([](const QString& home) {
                   WriteNativeGame(home + "/Games/UT 2004");
                   WriteFixtureFile(
                       home + "/.local/share/applications", "OldUnreal-UT2004.desktop",
                       "[Desktop Entry]\nType=Application\nName=Unreal Tournament "
                       "2004\nExec=\"" +
                           QFile::encodeName(home) + "/Games/UT 2004/System/UT2004\"\nPath=" +
                           QFile::encodeName(home) + "/Games/UT 2004/System\nTerminal=false\n");
               })
            << "Games/UT 2004/"
            << "" << QStringList{"native", "~/Games/UT 2004/System", "unset", "-mod=Mod"}
            << QStringList{"~/Games/UT 2004/System/UT2004", "-mod=Mod"};
        // The prefix is found but its registry names no game, so drive_c is searched, down to a
        // folder whose name holds spaces and parentheses.
        QTest::newRow("copied into ~/.wine without a registry entry")
            << Layout([](const QString& home) {
                   WritePrefixWithoutEntry(home + "/.wine");
                   WriteWindowsGame(home + "/.wine/drive_c/Program Files (x86)/UT2004");
               })
            << ".wine/drive_c/Program Files (x86)/UT2004/"
            << ".wine"
            << QStringList{"wine", "~/.wine/drive_c/Program Files (x86)/UT2004/System", "~/.wine",
                           "~/.wine/drive_c/Program Files (x86)/UT2004/System/UT2004.exe",
                           "-mod=Mod"}
            << QStringList{"env", "WINEPREFIX=~/.wine", "wine",
                           "~/.wine/drive_c/Program Files (x86)/UT2004/System/UT2004.exe",
                           "-mod=Mod"};
        // A relative prefix in the launcher's game file is taken relative to home.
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
        // When both are present, the game named by the registry is found before the installer's
        // folder.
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
        // A registry entry whose folder holds no game is skipped, and the next place found
        // supplies the game with no prefix.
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
    // Builds the row's layout, lets MainLogic find the game, launches the mod, then writes a
    // shortcut and checks that it runs the same program in the same folder.
    void foundAndStarted() {
        QFETCH(Layout, layout);
        QFETCH(QString, folder);
        QFETCH(QString, prefix);
        QFETCH(QStringList, started);
        QFETCH(QStringList, exec);
        // The layout must exist before Start, which is what looks for the game.
        layout(home);
        // "~/bin-folder" is replaced first; the general "~" replacement would otherwise turn it
        // into a folder under home.
        const auto expand = [this](QStringList lines) {
            for (QString& line : lines) {
                line.replace(QStringLiteral("~/bin-folder"), temp.filePath(QStringLiteral("bin")));
                line.replace(QStringLiteral("~"), home);
            }
            return lines;
        };

        FakeMainView view;
        MainLogic logic(view, settings);
        logic.Start();
        QCOMPARE(view.folderText, home + u'/' + folder);
        // An empty prefix column means the kept prefix must be empty too, not home itself.
        QCOMPARE(logic.state.WinePrefix, prefix.isEmpty() ? QString() : home + u'/' + prefix);
        QVERIFY(view.entries.contains(QStringLiteral("Mod")));

        logic.SelectMod(int(view.entries.indexOf(QStringLiteral("Mod"))));
        // With no extra arguments stored, the recorded arguments are exactly the mod's "-mod=Mod".
        logic.state.LaunchArguments.clear();
        LaunchMod(logic, view, logic.Mods().Selected());
        // The program starts apart from this call, so the record is polled for up to ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(Recorded().has_value(), 10000);
        QCOMPARE(*Recorded(), expand(started));

        // The shortcut runs the same, as a desktop reads it.
        const QString desktop = home + QStringLiteral("/Desktop");
        // Created first, since the shortcut is expected in ~/Desktop.
        QDir().mkpath(desktop);
        CreateModShortcut(logic, view, logic.Mods().Selected(), 0);
        const QString shortcut = desktop + QStringLiteral("/The Mod.desktop");
        // On failure the view's messages are printed, as they say why no shortcut was written.
        QVERIFY2(QFile::exists(shortcut), qPrintable(view.messages.join(u'\n')));
        QProcess validate;
        // desktop-file-validate prints nothing on a valid file, so any output fails the
        // comparison.
        validate.start(QStringLiteral("desktop-file-validate"), {shortcut});
        QVERIFY(validate.waitForFinished());
        QCOMPARE(validate.readAllStandardOutput(), QByteArray());
        QStringList execLine, path;
        for (const QString& line : QString::fromUtf8(ReadFixtureFile(shortcut)).split(u'\n')) {
            // The Exec value has "%%" turned back into "%" as the desktop entry format escapes it,
            // then is split by shell-like quoting, so a path with spaces stays one argument.
            if (line.startsWith(u"Exec="))
                execLine = QProcess::splitCommand(
                    line.sliced(5).replace(QStringLiteral("%%"), QStringLiteral("%")));
            // Every Path line is collected, so a shortcut with none or with two fails the
            // single-item comparison below.
            if (line.startsWith(u"Path="))
                path << line.sliced(5);
        }
        QStringList expectedExec = expand(exec);
        // wine is found on PATH and written with its path.
        if (expectedExec.contains(u"wine"))
            expectedExec.replace(expectedExec.indexOf(u"wine"),
                                 QStandardPaths::findExecutable(QStringLiteral("wine")));
        QCOMPARE(execLine, expectedExec);
        // started[1] is the working folder the launch used, so the shortcut must start in that
        // same folder.
        QCOMPARE(path, QStringList{expand({started[1]}).first()});
    }

    // Faugus runs its games through Proton: the game is found wherever Faugus keeps its list, and
    // no Wine runs in its prefix.
    void faugusGameFoundNotRunWithWine_data() {
        // Each row puts the launcher's games.json in another of the folders it is read from.
        QTest::addColumn<QString>("folder"); // holding games.json, relative to home
        QTest::newRow("data folder") << ".local/share/faugus-launcher";
        QTest::newRow("configuration folder, before Faugus moved it") << ".config/faugus-launcher";
        QTest::newRow("Flatpak")
            << ".var/app/io.github.Faugus.faugus-launcher/data/faugus-launcher";
        QTest::newRow("Flatpak, before Faugus moved it")
            << ".var/app/io.github.Faugus.faugus-launcher/config/faugus-launcher";
    }
    // The game file names a Proton runner, so the game is found and its prefix kept, but launching
    // it is refused with a message and nothing runs.
    void faugusGameFoundNotRunWithWine() {
        QFETCH(QString, folder);
        const QString prefix = home + "/Faugus/ut2004";
        WriteFixtureFile(home + u'/' + folder, "games.json",
                         "[{\"gameid\": \"ut2004\", \"title\": \"UT2004\", \"path\": \"" +
                             QFile::encodeName(prefix) +
                             "/drive_c/Custom/UT2004/System/UT2004.exe\", \"prefix\": \"" +
                             QFile::encodeName(prefix) + "\", \"runner\": \"GE-Proton\"}]");
        // The registry names no game, so the folder must come from games.json.
        WritePrefixWithoutEntry(prefix);
        WriteWindowsGame(prefix + "/drive_c/Custom/UT2004");
        FakeMainView view;
        MainLogic logic(view, settings);
        logic.Start();
        QCOMPARE(view.folderText, prefix + "/drive_c/Custom/UT2004/");
        QCOMPARE(logic.state.WinePrefix, prefix);
        logic.SelectMod(0);
        // Marks the folder as confirmed, so the launch goes straight to choosing how to run the
        // program.
        logic.state.FolderConfirmed = true;
        LaunchMod(logic, view, logic.Mods().Selected());
        QCOMPARE(view.messages.first(),
                 "Could not start UT2004.exe: its Wine prefix is Proton's, where only Steam or the "
                 "launcher that made it runs programs.");
        QVERIFY(!Recorded());
    }

    // The Wine a Lutris game runs with, named in its game file's "wine: version:" as Lutris names
    // it: its own builds, the system's packages, Proton through umu-run, a path of the player's.
    void lutrisWineVersions_data() {
        // Each row is a game file's wine section and what LutrisPrefixes must derive from it: the
        // Wine program, or Proton.
        QTest::addColumn<QByteArray>("wine"); // the game file's wine section
        QTest::addColumn<QString>("program"); // the prefix's Wine, "~" for home; empty: on PATH
        QTest::addColumn<bool>("proton");
        const QString runners = QStringLiteral("~/.local/share/lutris/runners/wine/");
        // Named builds are looked for under the runners' wine folder in ~/.local/share.
        QTest::newRow("Lutris' own build") << QByteArray("  version: wine-ge-8-26-x86_64\n")
                                           << runners + "wine-ge-8-26-x86_64/bin/wine" << false;
        // A build with Proton in its name but kept among the runners is still Wine, so proton
        // stays false.
        QTest::newRow("Lutris' own build of Proton's Wine")
            << QByteArray("  version: lutris-GE-Proton8-26-x86_64\n")
            << runners + "lutris-GE-Proton8-26-x86_64/bin/wine" << false;
        // WineHQ package names map to their /opt folders.
        QTest::newRow("WineHQ staging")
            << QByteArray("  version: winehq-staging\n") << "/opt/wine-staging/bin/wine" << false;
        QTest::newRow("WineHQ development")
            << QByteArray("  version: winehq-devel\n") << "/opt/wine-devel/bin/wine" << false;
        QTest::newRow("WineHQ stable")
            << QByteArray("  version: winehq-stable\n") << "/opt/wine-stable/bin/wine" << false;
        // This package keeps its program directly in /usr/lib/wine-development.
        QTest::newRow("Debian's development Wine") << QByteArray("  version: wine-development\n")
                                                   << "/usr/lib/wine-development/wine" << false;
        // "system" leaves the program empty, meaning the wine on PATH.
        QTest::newRow("the system's") << QByteArray("  version: system\n") << "" << false;
        // "System" with a build name maps to that build's folder under /usr/lib.
        QTest::newRow("another system build")
            << QByteArray("  version: System wine-9.0\n") << "/usr/lib/wine-9.0/bin/wine" << false;
        // Proton builds give no Wine program and set proton, whatever their version text.
        QTest::newRow("GE-Proton") << QByteArray("  version: GE-Proton9-20\n") << "" << true;
        QTest::newRow("GE-Proton (Latest)")
            << QByteArray("  version: GE-Proton (Latest)\n") << "" << true;
        QTest::newRow("Steam's Proton")
            << QByteArray("  version: Proton - Experimental\n") << "" << true;
        // "custom" takes custom_wine_path, with its "~" expanded to home.
        QTest::newRow("the player's own")
            << QByteArray("  custom_wine_path: ~/builds/wine/bin/wine\n  version: custom\n")
            << "~/builds/wine/bin/wine" << false;
        // With no wine section, the default version in the runner's own wine.yml, written by the
        // test, is used.
        QTest::newRow("none: Lutris' default")
            << QByteArray() << runners + "lutris-8.0/bin/wine" << false;
    }
    // Writes the runner's default and one game file, then checks the single prefix read back.
    void lutrisWineVersions() {
        QFETCH(QByteArray, wine);
        QFETCH(QString, program);
        QFETCH(bool, proton);
        WriteFixtureFile(home + "/.local/share/lutris/runners", "wine.yml",
                         "wine:\n  version: lutris-8.0\n");
        WriteFixtureFile(home + "/.local/share/lutris/games", "ut2004.yml",
                         "game:\n  prefix: ~/Games/ut2004\nwine:\n" + wine);
        const std::vector<platform::LauncherPrefix> prefixes = platform::LutrisPrefixes();
        QCOMPARE(prefixes.size(), size_t(1));
        QCOMPARE(prefixes.front().path, home + "/Games/ut2004");
        // The column is copied before replace, which changes the string in place; an empty column
        // stays empty.
        QCOMPARE(prefixes.front().wine, QString(program).replace(u'~', home));
        QCOMPARE(prefixes.front().proton, proton);
    }

    // What the player is told when a Lutris game's Wine cannot run the game.
    void lutrisWineRefusalIsTold_data() {
        // Each row gives a version the game file names and the exact message the player must get.
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QString>("message");
        QTest::newRow("Proton build") << QByteArray("GE-Proton (Latest)")
                                      << "Could not start UT2004.exe: its Wine prefix is Proton's, "
                                         "where only Steam or the launcher that made it runs "
                                         "programs.";
        QTest::newRow("system package not installed")
            << QByteArray("winehq-staging")
            << "Could not start UT2004.exe: the Wine that its prefix runs with, "
               "\"/opt/wine-staging/bin/wine\", is not installed.";
    }
    void lutrisWineRefusalIsTold() {
        QFETCH(QByteArray, version);
        QFETCH(QString, message);
        // With the package installed the launch would go ahead, so the row cannot check a refusal.
        if (version == "winehq-staging" &&
            QFileInfo::exists(QStringLiteral("/opt/wine-staging/bin/wine")))
            QSKIP("WineHQ's staging package is installed here");
        WriteFixtureFile(home + "/.local/share/lutris/games", "ut2004.yml",
                         "game:\n  prefix: ~/Games/ut2004\nwine:\n  version: " + version + "\n");
        WritePrefix(home + "/Games/ut2004", "C:\\\\UT2004");
        WriteWindowsGame(home + "/Games/ut2004/drive_c/UT2004");
        FakeMainView view;
        MainLogic logic(view, settings);
        logic.Start();
        // The game is found through the prefix's registry before the game file's Wine is judged.
        QCOMPARE(logic.state.WinePrefix, home + "/Games/ut2004");
        logic.SelectMod(0);
        LaunchMod(logic, view, logic.Mods().Selected());
        QCOMPARE(view.messages.first(), message);
        // Waits, so that a program wrongly started would have time to write its record before the
        // check.
        QTest::qWait(200);
        QVERIFY(!Recorded());
    }

    // Steam's editor would run in Proton's prefix: it is told as not startable.
    void noWineOnProtonsPrefix() {
        WriteSteamGame(home + Steam);
        WriteProgram(home + Steam + SteamGame + "/System/UnrealEd.exe", "MZ");
        FakeMainView view;
        MainLogic logic(view, settings);
        logic.Start();
        QCOMPARE(logic.state.WinePrefix, home + Steam + "/steamapps/compatdata/13230/pfx");
        LaunchEditor(logic, view);
        QCOMPARE(
            view.messages,
            QStringList{"Could not start UnrealEd.exe: its Wine prefix is Proton's, where only "
                        "Steam or the launcher that made it runs programs."});
        QVERIFY(!Recorded());
    }

    // The editor of Steam's copy runs in Steam's prefix or nowhere: never in Wine's default one,
    // which Wine would make for it, even when the prefix appeared after the folder was stored.
    void steamEditorMakesNoPrefix_data() {
        // Whether Steam's prefix appears only after Start, when the folder was already stored with
        // no prefix.
        QTest::addColumn<bool>("prefixMadeSince");
        QTest::addColumn<QString>("message");
        QTest::newRow("Steam made no prefix yet")
            << false
            << "Could not start UnrealEd.exe: the game is Steam's copy, whose Wine prefix Steam's "
               "Proton has not made yet; Fragdeck makes none, and only Steam runs programs in it.";
        QTest::newRow("Steam made its prefix since")
            << true
            << "Could not start UnrealEd.exe: its Wine prefix is Proton's, where only Steam or the "
               "launcher that made it runs programs.";
    }
    // The prefix is looked for again at launch: without it the editor is refused as having no
    // prefix, with it as Proton's. Either way no ~/.wine is made.
    void steamEditorMakesNoPrefix() {
        QFETCH(bool, prefixMadeSince);
        QFETCH(QString, message);
        WriteWindowsGame(home + Steam + SteamGame);
        WriteProgram(home + Steam + SteamGame + "/System/UnrealEd.exe", "MZ");
        FakeMainView view;
        MainLogic logic(view, settings);
        logic.Start();
        QCOMPARE(logic.state.WinePrefix, QString());
        if (prefixMadeSince)
            WritePrefix(home + Steam + "/steamapps/compatdata/13230/pfx", "");
        LaunchEditor(logic, view);
        QCOMPARE(view.messages, QStringList{message});
        QTest::qWait(200);
        QVERIFY(!Recorded());
        // Running wine with no prefix would create ~/.wine, so its absence shows wine never ran.
        QVERIFY(!QFileInfo::exists(home + "/.wine"));
    }

    // Steam takes its own switches from anywhere on its command line: a mod's command line,
    // however it is written, reaches the game inside the one address Steam is given, and a Steam
    // that is not on PATH is said to be missing rather than looked for in the working folder.
    void steamGetsTheGameArgumentsInOneAddress_data() {
        // Whether the steam script stays on PATH; without it, the one in the working folder must
        // not be used.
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
        // Tagged differently, so a record from it would show that steam was taken from the working
        // folder.
        WriteProgram(working + QStringLiteral("/steam"), Recorder("working folder"));
        const QString oldWorking = QDir::currentPath();
        QVERIFY(QDir::setCurrent(working));
        // Restores the working folder however the case ends, since later cases resolve paths from
        // it.
        const auto restore = qScopeGuard([&] { QDir::setCurrent(oldWorking); });

        FakeMainView view;
        MainLogic logic(view, settings);
        logic.Start();
        logic.SelectMod(int(view.entries.indexOf(QStringLiteral("Mod"))));
        const QString modArguments =
            QStringLiteral(R"( -applaunch 440 steam://run/440 "+connect evil" -shutdown)");
        Mod selected = logic.Mods().Selected();
        selected.descriptor.commandLine = modArguments.mid(1);
        // The player's extra arguments are appended after the mod's own.
        logic.state.LaunchArguments = QStringLiteral(" -log");
        LaunchMod(logic, view, selected);
        const QString desktop = home + QStringLiteral("/Desktop");
        QDir().mkpath(desktop);
        CreateModShortcut(logic, view, selected, 1);

        // The whole command line is percent-encoded as one piece, so blanks, quotes, slashes and
        // colons inside it cannot split into separate Steam arguments, and the address ends with
        // "/".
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
            // sliced(19) drops the 19 characters before the encoded line and chopped(1) the final
            // "/", so decoding must give back the exact command line.
            QCOMPARE(QByteArray::fromPercentEncoding(address.sliced(19).chopped(1).toLatin1()),
                     "-mod=Mod" + modArguments.toUtf8() + " -log");
            // The shortcut quotes the steam path and the address and doubles each "%", as the
            // desktop entry format requires.
            QVERIFY(ReadFixtureFile(shortcut).contains(
                "Exec=\"" + QFile::encodeName(temp.filePath(QStringLiteral("bin/steam"))) +
                "\" \"" + address.toUtf8().replace("%", "%%") + "\"\n"));
        } else {
            const QString missing = QStringLiteral(R"(it is not installed (no "steam" on PATH))");
            // No steam on PATH gives three messages, and both the first and the last name the
            // missing program.
            QCOMPARE(view.messages.size(), 3); // why nothing started, the command, the shortcut
            QVERIFY2(view.messages[0].contains(missing), qPrintable(view.messages[0]));
            QVERIFY2(view.messages[2].contains(missing), qPrintable(view.messages[2]));
            QTest::qWait(300);
            // Nothing ran, not even the steam script in the working folder, and no shortcut file
            // was written.
            QVERIFY(!Recorded().has_value());
            QVERIFY(!QFile::exists(shortcut));
        }
    }

    // Wine takes no relative prefix: one written by hand in the settings file is told, and
    // nothing starts.
    void aRelativePrefixIsRefused() {
        // The settings file is written by hand with the game folder and a relative prefix, so
        // Start takes both from it.
        const QString game = temp.filePath(QStringLiteral("games/UT2004"));
        WriteWindowsGame(game);
        WriteFixtureFile(temp.path(), QStringLiteral("Fragdeck.ini"),
                         "[Fragdeck]\r\nUTFolder=" + QFile::encodeName(game) +
                             "/\r\nWinePrefix=Games/ut\r\n");
        FakeMainView view;
        MainLogic logic(view, settings);
        logic.Start();
        logic.SelectMod(int(view.entries.indexOf(QStringLiteral("Mod"))));
        LaunchMod(logic, view, logic.Mods().Selected());
        QDir().mkpath(home + QStringLiteral("/Desktop"));
        CreateModShortcut(logic, view, logic.Mods().Selected(), 0);

        // Both the launch and the shortcut are refused with this text, and nothing is started.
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
        // Cleared first, since the temporary directory is shared by all cases.
        const QString prefix = temp.filePath(QStringLiteral("prefixes/ut"));
        QDir(prefix).removeRecursively();
        WritePrefix(prefix, "C:\\\\UT2004");
        WriteWindowsGame(prefix + QStringLiteral("/drive_c/UT2004"));
        // Only WINEPREFIX points at this prefix, so the first Start can find the game only through
        // it.
        qputenv("WINEPREFIX", QFile::encodeName(prefix));
        {
            // Scoped, so the first view and logic are gone before WINEPREFIX is unset and a second
            // pair starts from the same settings path.
            FakeMainView view;
            MainLogic logic(view, settings);
            logic.Start();
            QCOMPARE(logic.state.WinePrefix, prefix);
        }
        qunsetenv("WINEPREFIX");
        FakeMainView view;
        MainLogic logic(view, settings);
        logic.Start();
        logic.SelectMod(0);
        LaunchMod(logic, view, logic.Mods().Selected());
        QTRY_VERIFY_WITH_TIMEOUT(Recorded().has_value(), 10000);
        // The third recorded line is WINEPREFIX, so the game still ran in the kept prefix, not in
        // ~/.wine.
        QCOMPARE(Recorded()->at(2), prefix);
        // The last message is the command shown to the player, which must start with the same
        // prefix.
        QVERIFY(view.messages.last().startsWith(QStringLiteral("WINEPREFIX=") + prefix + " wine "));
    }

    // Settings written before the prefix was kept, and a folder typed by the player, get the
    // prefix the folder lies in.
    void aFolderInsideAPrefixGetsIt_data() {
        // Each row writes the folder either directly under drive_c or through the dosdevices link
        // that WritePrefix makes.
        QTest::addColumn<QString>("written"); // how the folder is written, relative to the prefix
        QTest::newRow("under drive_c") << "drive_c/UT2004/";
        QTest::newRow("through dosdevices") << "dosdevices/c:/UT2004/";
    }
    void aFolderInsideAPrefixGetsIt() {
        QFETCH(QString, written);
        const QString prefix = temp.filePath(QStringLiteral("prefixes/typed"));
        QDir(prefix).removeRecursively();
        // The registry names another folder, so the prefix can only be found from where the game
        // folder lies.
        WritePrefix(prefix, "C:\\\\Elsewhere");
        WriteWindowsGame(prefix + QStringLiteral("/drive_c/UT2004"));
        // A stored game folder with no stored prefix must still get the prefix at Start.
        WriteFixtureFile(temp.path(), QStringLiteral("Fragdeck.ini"),
                         "[Fragdeck]\r\nUTFolder=" + QFile::encodeName(prefix + u'/' + written) +
                             "\r\n");
        FakeMainView view;
        MainLogic logic(view, settings);
        logic.Start();
        QCOMPARE(logic.state.WinePrefix, prefix);

        view.folderText = prefix + u'/' + written;
        // The prefix is cleared, so ConfirmFolder must find it again from the typed folder.
        logic.state.WinePrefix.clear();
        logic.ConfirmFolder();
        QCOMPARE(logic.state.WinePrefix, prefix);
    }

    // A registry path or a typed folder in another letter case than the disk's: the folder is
    // kept as the disk spells it, so that the mod's full-screen setting is written without a
    // false refusal.
    void folderAsTheDiskSpellsIt_data() {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QString>("typed");  // relative to home; empty: found through the registry
        QTest::addColumn<QString>("folder"); // as on disk, relative to home
        // The registry writes UT2004 but the disk has ut2004, so the folder must come out with the
        // disk's spelling.
        QTest::newRow("registry C:\\UT2004 for drive_c/ut2004") << Layout([](const QString& home) {
            WritePrefix(home + "/.wine", "C:\\\\UT2004");
            WriteWindowsGame(home + "/.wine/drive_c/ut2004");
        }) << ""
                                                                << ".wine/drive_c/ut2004/";
        QTest::newRow("registry d:\\games\\ut2004 for Games/UT2004")
            << Layout([](const QString& home) {
                   WritePrefix(home + "/.wine", "d:\\\\games\\\\ut2004");
                   // The link is made after WritePrefix has created dosdevices, and maps drive d:
                   // to ~/Data, whose folders differ in case from the registry path.
                   QFile::link(home + "/Data", home + "/.wine/dosdevices/d:");
                   WriteWindowsGame(home + "/Data/Games/UT2004");
               })
            << ""
            << "Data/Games/UT2004/";
        // A folder typed in lower case must be stored as the disk spells it.
        QTest::newRow("typed in another letter case")
            << Layout([](const QString& home) { WriteNativeGame(home + "/Games/UT2004"); })
            << "games/ut2004"
            << "Games/UT2004/";
    }
    void folderAsTheDiskSpellsIt() {
        QFETCH(Layout, layout);
        QFETCH(QString, typed);
        QFETCH(QString, folder);
        layout(home);
        // The mod's System folder must exist, since the mod's settings file is written into it.
        QDir().mkpath(home + "/" + folder + "Mod/System");

        FakeMainView view;
        MainLogic logic(view, settings);
        logic.Start();
        // Rows with a typed folder confirm it; the others rely on the registry alone.
        if (!typed.isEmpty()) {
            view.folderText = home + u'/' + typed;
            logic.ConfirmFolder();
        }
        QCOMPARE(view.folderText, home + u'/' + folder);
        QCOMPARE(logic.GameFolder(), home + u'/' + folder);

        logic.SelectMod(int(view.entries.indexOf(QStringLiteral("Mod"))));
        // All five launch options zero mean full screen, so launching writes that setting into the
        // mod's ini.
        logic.state.LaunchOptions = LaunchOptionValues{0, 0, 0, 0, 0}; // full screen
        LaunchGame(logic, view);
        QCOMPARE(view.messages, QStringList());
        // The setting must land in the folder under its disk spelling, and the launch must report
        // nothing.
        QVERIFY(ReadFixtureFile(home + u'/' + folder + "Mod/System/Mod.ini")
                    .contains("StartupFullscreen=True"));
    }

    // The prefix Fragdeck knows for the game is ~/prefix, its own WINEPREFIX ~/fragdeck-prefix.
    void editor_data() {
        // A script, the Windows editor, both or neither, and what must run or be told.
        QTest::addColumn<QByteArray>("script");   // System/UnrealEd-launch-linux.sh; empty: none
        QTest::addColumn<bool>("windowsEditor");  // System/UnrealEd.exe
        QTest::addColumn<QStringList>("started"); // as recorded, "~game/" the game folder
        QTest::addColumn<QString>("told");        // empty: nothing
        // As the community installer writes it: its own options only, its own prefix.
        const QByteArray installerScript =
            "#!/bin/sh\n"
            "while [ $# -gt 0 ]; do\n"
            "  case \"$1\" in\n"
            "    --mode|--wine|--proton) shift 2 ;;\n"
            "    -h|-v) shift ;;\n"
            "    *) echo \"FATAL ERROR: Got an unexpected argument '$1'\" >&2; exit 1 ;;\n"
            "  esac\n"
            "done\n"
            "GAME_DIR=\"$(cd \"$(dirname \"$0\")/..\" && pwd)\"\n"
            "export WINEPREFIX=\"${WINEPREFIX:-$GAME_DIR/.wine-unrealed}\"\n"
            "{ echo script; pwd; echo \"$WINEPREFIX\"; } > \"$RECORD.part\"\n"
            "mv \"$RECORD.part\" \"$RECORD\"\n";
        // The installer's script refuses any argument and falls back to its own prefix only when
        // WINEPREFIX is unset or empty. The expected record therefore shows that it got no
        // arguments and had WINEPREFIX cleared, though ~/fragdeck-prefix is exported.
        QTest::newRow("installer's script: no arguments, its own prefix")
            << installerScript << true
            << QStringList{"script", "~game/System", "~game/.wine-unrealed"} << "";
        // With no script, UnrealEd.exe runs through wine in the prefix kept for the game,
        // ~/prefix, not in the exported one, with "-nogamma".
        QTest::newRow("Windows editor through Wine in the game's prefix")
            << QByteArray() << true
            << QStringList{"wine", "~game/System", "~/prefix", "~game/System/UnrealEd.exe",
                           "-nogamma"}
            << "";
        // Neither editor exists, so the player is told and nothing runs.
        QTest::newRow("none") << QByteArray() << false << QStringList{}
                              << "Could not start UnrealEd.exe: the level editor is not "
                                 "installed; it comes only with the game's Windows build.";
        // A script that exits at once is reported with its exit status.
        QTest::newRow("a starter that fails at once is told")
            << QByteArray("#!/bin/sh\nexit 3\n") << true << QStringList{}
            << "Could not start UnrealEd-launch-linux.sh: it ended at once with exit status 3.";
    }
    void editor() {
        QFETCH(QByteArray, script);
        QFETCH(bool, windowsEditor);
        QFETCH(QStringList, started);
        QFETCH(QString, told);
        // The trailing slash makes "~game/System" expand to this folder's System folder.
        const QString game = temp.filePath(QStringLiteral("native/"));
        QDir(game).removeRecursively();
        WriteNativeGame(game);
        if (!script.isEmpty())
            WriteProgram(game + "System/UnrealEd-launch-linux.sh", script);
        if (windowsEditor)
            WriteProgram(game + "System/UnrealEd.exe", "MZ");
        // An exported prefix that differs from the kept one shows which of the two each editor
        // gets.
        qputenv("WINEPREFIX", QFile::encodeName(home + "/fragdeck-prefix"));
        FakeMainView view;
        MainLogic logic(view, settings);
        // The folder and prefix are set directly, so no discovery runs before the editor is
        // launched.
        logic.SetGameFolder(game);
        logic.state.FolderConfirmed = true;
        logic.state.WinePrefix = home + "/prefix";
        LaunchEditor(logic, view);
        if (!told.isEmpty()) {
            // The message may arrive only after the script has ended, so it is polled.
            QTRY_COMPARE_WITH_TIMEOUT(view.messages, QStringList{told}, 10000);
            return;
        }
        for (QString& line : started) {
            // "~game/" is replaced before "~", which would otherwise change its start.
            line.replace(QStringLiteral("~game/"), game);
            line.replace(QStringLiteral("~"), home);
        }
        QTRY_VERIFY_WITH_TIMEOUT(Recorded().has_value(), 10000);
        QCOMPARE(*Recorded(), started);
        QCOMPARE(view.messages, QStringList());
    }

    // On 64-bit ARM the community patch's program lives in SystemARM64.
    void arm64Program() {
        // Lists each executable name with "(Wine)" after the non-native ones, in the order
        // GameExecutableNames returns them.
        const auto paths = [](bool arm64) {
            QStringList list;
            for (const platform::GameExecutableName& name : platform::GameExecutableNames(arm64))
                list << name.path.toString() + (name.native ? "" : " (Wine)");
            return list;
        };
        // On ARM64 the native program in SystemARM64 comes first, then the Windows program through
        // Wine.
        QCOMPARE(paths(true), QStringList({"SystemARM64\\UT2004", "System\\UT2004.exe (Wine)"}));
        // Without ARM64 the SystemARM64 program is never offered.
        QVERIFY(!paths(false).contains(QStringLiteral("SystemARM64\\UT2004")));
    }

    // Each row is a libraryfolders.vdf text and the library paths it must give, in order.
    void steamLibraryList_data() {
        QTest::addColumn<QByteArray>("vdf");
        QTest::addColumn<QStringList>("paths");
        // The newer format nests a "path" key in each numbered block. Its app list is ignored, and
        // escaped quotes in a path are unescaped.
        QTest::newRow("current format")
            << QByteArray("\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/home/p/.local/"
                          "share/Steam\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"13230\"\t\t\"123\"\n\t\t}\n"
                          "\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"/mnt/My \\\"Games\\\"\"\n\t}\n}\n")
            << QStringList{"/home/p/.local/share/Steam", "/mnt/My \"Games\""};
        // The older format gives each numbered key a path directly, and other keys such as the
        // report time are skipped.
        QTest::newRow("old format")
            << QByteArray("\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1\"\n"
                          "\t\"1\"\t\t\"/mnt/games\"\n}\n")
            << QStringList{"/mnt/games"};
        // Malformed text, including a NUL byte and a non-UTF-8 byte, gives no paths.
        QTest::newRow("garbage") << QByteArray("\"path\n\"\"\"\0\xff", 10) << QStringList{};
    }
    void steamLibraryList() {
        QFETCH(QByteArray, vdf);
        QFETCH(QStringList, paths);
        QCOMPARE(platform::ParseLibraryFolders(vdf), paths);
    }
};

// Builds main with a QCoreApplication, as these cases need no widgets.
QTEST_GUILESS_MAIN(LinuxInstallationsTest)
#include "LinuxInstallationsTest.moc"
