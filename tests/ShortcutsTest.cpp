/*
 * Tests how desktop shortcuts are made for a mod and for the program. initTestCase points HOME and
 * XDG_CONFIG_HOME into a temporary folder and builds a fake game folder with several mod
 * descriptors, and init empties the Desktop folder before each test. Select gives a MainLogic the
 * game folder and launch options and returns the chosen mod, which CreateModShortcut writes out.
 * Keys reads the written keys back for comparison, and FakeMainView's messages collect every
 * complaint, so tests assert on how many there are or what they say.
 */
#include "launch/Shortcuts.h"

#include "core/MainLogic.h"
#include "mods/ModDetails.h"
#include "mods/ModList.h"
#include "platform/Shortcut.h"
#include "support/FakeMainView.h"
#include "support/Fixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <climits>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

using Place = std::function<void(const QString& path)>;
// Lets a std::function be a QTest data column, so each nameChoice row carries the action that
// fills the first shortcut's spot.
Q_DECLARE_METATYPE(Place)

namespace {

// If the path cannot be opened, for instance because a folder already stands there, nothing is
// written and nothing is reported.
void WriteAt(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// The keys of a desktop entry file, read without unescaping.
QMap<QString, QString> Keys(const QString& path) {
    // Splits on '\n' only, so a line ending in "\r" keeps it in its value. A line with no '=' or
    // starting with '=' is skipped, and a repeated key keeps its last value: the line Name=AC/DC:
    // "Live" maps Name to AC/DC: "Live".
    QMap<QString, QString> keys;
    for (const QByteArray& line : ReadFixtureFile(path).split('\n')) {
        const int equals = line.indexOf('=');
        if (equals > 0)
            keys.insert(QString::fromUtf8(line.left(equals)),
                        QString::fromUtf8(line.mid(equals + 1)));
    }
    return keys;
}

} // namespace

// Desktop shortcuts for a mod and for Fragdeck itself.
class ShortcutsTest : public QObject {
    Q_OBJECT

  private:
    // Holds every file the tests make, including the HOME and config folders set in initTestCase.
    QTemporaryDir temp;
    // Ends in '/', so appending "System/UT2004.exe" gives the executable path that the Exec
    // comparisons expect.
    QString game;
    // The folder the shortcuts land in while HOME points at temp and no user-dirs.dirs names
    // another.
    QString desktop;

    // The mod folder name as selected, its descriptor read, with "-log" as its own command line
    // (which counts only when the descriptor gives a title).
    Mod Select(MainLogic& logic, const QString& name) {
        logic.state.FolderConfirmed = true;
        logic.SetGameFolder(game);
        // The leading space and the two words come back split and quoted in Exec as ` "-1024x768"
        // "-d3d"` when the option is ticked.
        logic.state.LaunchArguments = QStringLiteral(" -1024x768 -d3d");
        // A default Mod stands for no selection, which noSelectionWritesNothing expects to produce
        // one message and no file.
        if (name.isEmpty())
            return {};
        Mod mod{name, ReadModDescriptor(game, name)};
        mod.descriptor.commandLine = QStringLiteral("-log");
        return mod;
    }

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(temp.isValid());
        // With HOME here, the shortcuts are written under temp rather than the real desktop.
        qputenv("HOME", temp.path().toLocal8Bit());
        // desktopPathLeavesLittleRoom writes config/user-dirs.dirs below this to move the desktop
        // folder.
        qputenv("XDG_CONFIG_HOME", temp.filePath(QStringLiteral("config")).toLocal8Bit());
        game = temp.filePath(QStringLiteral("UT2004/"));
        desktop = temp.filePath(QStringLiteral("Desktop"));
        // Its presence is enough for the Exec key to name it; its contents are never run.
        WriteFixtureFile(game, QStringLiteral("System/UT2004.exe"), "#!/bin/sh\n");
        WriteFixtureFile(game, QStringLiteral("Titled/UT2K4Mod.ini"),
                         "[Mod]\r\nModTitle=My Mod\r\n");
        // The slash, colon and quotes make the file name AC_DC_ _Live_.desktop while Name keeps
        // the title as it is.
        WriteFixtureFile(game, QStringLiteral("Slashed/UT2K4Mod.ini"),
                         "[Mod]\r\nModTitle=AC/DC: \"Live\"\r\n");
        WriteFixtureFile(game, QStringLiteral("Empty/UT2K4Mod.ini"), "[Mod]\r\nModTitle=\r\n");
        // Bare has no descriptor, so its shortcut takes the folder name, and "..." has a name made
        // only of dots.
        QDir().mkpath(game + QStringLiteral("Bare"));
        QDir().mkpath(game + QStringLiteral("..."));
    }
    void init() {
        // Emptied before each test, so entryList comparisons see only the files that test made.
        QDir(desktop).removeRecursively();
        QDir().mkpath(desktop);
    }

    // A kill while a shortcut or the settings were replaced leaves a hidden temporary file: the
    // next start removes those that are Fragdeck's, and only those.
    void staleTemporaryFilesGoAtStart_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind"); // file, link or folder
        QTest::addColumn<int>("minutesOld");
        QTest::addColumn<bool>("removed");
        // The 5-minute and 0-minute rows differ only in age, so the cut-off lies between them.
        QTest::newRow("Fragdeck's, left by a kill") << ".fragdeck-1x2y3z.tmp"
                                                    << "file" << 5 << true;
        QTest::newRow("Fragdeck's, being written now") << ".fragdeck-1x2y3z.tmp"
                                                       << "file" << 0 << false;
        QTest::newRow("another name") << ".fragdeck-1x2y3z.tmp.keep"
                                      << "file" << 5 << false;
        QTest::newRow("upper case") << ".fragdeck-ABC.tmp"
                                    << "file" << 5 << false;
        QTest::newRow("no number") << ".fragdeck-.tmp"
                                   << "file" << 5 << false;
        // The link and folder rows use a name that would match, so they show that only plain files
        // are removed.
        QTest::newRow("a link") << ".fragdeck-abc.tmp"
                                << "link" << 5 << false;
        QTest::newRow("a folder") << ".fragdeck-abc.tmp"
                                  << "folder" << 5 << false;
    }
    void staleTemporaryFilesGoAtStart() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(int, minutesOld);
        QFETCH(bool, removed);
        const QString settingsFolder = temp.filePath(QStringLiteral("settings"));
        // Recreated for each row, so nothing left by an earlier row is counted.
        QDir(settingsFolder).removeRecursively();
        const QString kept = temp.filePath(QStringLiteral("kept.txt"));
        // The link row points at this file, and the last check proves its contents survive.
        WriteAt(kept, "the user's");
        QStringList paths;
        for (const QString& folder : {desktop, settingsFolder}) {
            const QString path = folder + u'/' + name;
            // For the folder row the entry itself is made a directory; otherwise only its parent
            // is made.
            QDir().mkpath(kind == u"folder" ? path : folder);
            if (kind == u"file")
                WriteAt(path, "[Desktop Entry]\n");
            else if (kind == u"link")
                QVERIFY(QFile::link(kept, path));
            const QDateTime when = QDateTime::currentDateTime().addSecs(-60 * minutesOld);
            const QByteArray encoded = QFile::encodeName(path);
            const timespec times[2] = {{when.toSecsSinceEpoch(), 0}, {when.toSecsSinceEpoch(), 0}};
            // AT_SYMLINK_NOFOLLOW backdates the link itself, not kept.txt, so the age tested is
            // the entry's own.
            QVERIFY(::utimensat(AT_FDCWD, encoded.constData(), times, AT_SYMLINK_NOFOLLOW) == 0);
            paths << path;
        }

        FakeMainView view;
        // The settings file lives in settingsFolder, so Start also looks there for left-over
        // temporary files.
        MainLogic logic(view, settingsFolder + QStringLiteral("/Fragdeck.ini"));
        logic.Start();
        for (const QString& path : paths)
            QCOMPARE(QFileInfo(path).exists() || QFileInfo(path).isSymLink(), !removed);
        QCOMPARE(ReadFixtureFile(kept), QByteArray("the user's"));
    }

    void modShortcut_data() {
        QTest::addColumn<QString>("mod");
        QTest::addColumn<int>("withArguments");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("execArguments");
        QTest::newRow("titled, option cleared") << "Titled" << 0 << "My Mod.desktop"
                                                << "My Mod"
                                                << " \"-mod=Titled\" \"-log\"";
        QTest::newRow("titled, option ticked")
            << "Titled" << 1 << "My Mod.desktop"
            << "My Mod"
            << " \"-mod=Titled\" \"-log\" \"-1024x768\" \"-d3d\"";
        // withArguments 2 gives the same Exec as 0: only 1 adds the launch options.
        QTest::newRow("option grayed") << "Titled" << 2 << "My Mod.desktop"
                                       << "My Mod"
                                       << " \"-mod=Titled\" \"-log\"";
        QTest::newRow("no descriptor: folder name") << "Bare" << 0 << "Bare.desktop"
                                                    << "Bare"
                                                    << " \"-mod=Bare\"";
        QTest::newRow("unsafe characters replaced") << "Slashed" << 0 << "AC_DC_ _Live_.desktop"
                                                    << "AC/DC: \"Live\""
                                                    << " \"-mod=Slashed\" \"-log\"";
        QTest::newRow("empty title: folder name") << "Empty" << 0 << "Empty.desktop"
                                                  << "Empty"
                                                  << " \"-mod=Empty\" \"-log\"";
        // Dots would hide the file: they become "_", even when nothing else is left.
        QTest::newRow("folder of dots only") << "..." << 0 << "___.desktop"
                                             << "..."
                                             << " \"-mod=...\"";
    }
    void modShortcut() {
        QFETCH(QString, mod);
        QFETCH(int, withArguments);
        QFETCH(QString, file);
        QFETCH(QString, name);
        QFETCH(QString, execArguments);
        FakeMainView view;
        MainLogic logic(view, QString());
        const Mod selected = Select(logic, mod);
        CreateModShortcut(logic, view, selected, withArguments);
        // The entryList comparison below fails if the second call writes a second file beside the
        // first.
        CreateModShortcut(logic, view, selected, withArguments); // rebuilt, not doubled

        QCOMPARE(QDir(desktop).entryList(QDir::Files), QStringList{file});
        const QMap<QString, QString> keys = Keys(desktop + QLatin1Char('/') + file);
        QCOMPARE(keys.value("Type"), QStringLiteral("Application"));
        QCOMPARE(keys.value("Name"), name);
        // Comment defaults to the name when absent, so the Titled rows need Comment=Titled, while
        // the Bare row passes only if Comment is missing or equals "Bare".
        QCOMPARE(keys.value("Comment", name), mod); // left out when it would repeat the name
        // The executable is quoted on its own, and each argument follows as a space and a quoted
        // word.
        QCOMPARE(keys.value("Exec"),
                 QLatin1Char('"') + game + QStringLiteral("System/UT2004.exe\"") + execArguments);
        QVERIFY(view.messages.isEmpty());
    }

    // The launch options reach a mod's shortcut only when the option asks for them, and once,
    // also for a mod without a command line of its own.
    void launchOptionsOnlyWhenAsked_data() {
        QTest::addColumn<int>("withArguments");
        QTest::addColumn<QString>("execArguments");
        QTest::newRow("option cleared") << 0 << " \"-mod=Titled\"";
        QTest::newRow("option ticked") << 1 << " \"-mod=Titled\" \"-1024x768\" \"-d3d\"";
    }
    void launchOptionsOnlyWhenAsked() {
        QFETCH(int, withArguments);
        QFETCH(QString, execArguments);
        FakeMainView view;
        MainLogic logic(view, QString());
        // Reading the descriptor afresh drops the "-log" Select sets, giving a titled mod with no
        // command line; Select still supplies the folder and options.
        const Mod selected{QStringLiteral("Titled"),
                           ReadModDescriptor(game, Select(logic, QStringLiteral("Titled")).name)};
        CreateModShortcut(logic, view, selected, withArguments);
        QCOMPARE(Keys(desktop + QStringLiteral("/My Mod.desktop")).value("Exec"),
                 QLatin1Char('"') + game + QStringLiteral("System/UT2004.exe\"") + execArguments);
    }

    // The shortcut starts what "Launch mod" starts: here a native build, directly.
    void nativeBuildShortcutStartsItDirectly() {
        const QString native = temp.filePath(QStringLiteral("Native/"));
        WriteFixtureFile(native, QStringLiteral("system/ut2004-bin"), "#!/bin/sh\n");
        FakeMainView view;
        MainLogic logic(view, QString());
        const Mod selected = Select(logic, QStringLiteral("Bare"));
        // Changing the folder after Select leaves a folder with system/ut2004-bin and no
        // System/UT2004.exe, and Exec must name the former.
        logic.SetGameFolder(native);
        CreateModShortcut(logic, view, selected, 0);
        QCOMPARE(Keys(desktop + QStringLiteral("/Bare.desktop")).value("Exec"),
                 QLatin1Char('"') + native + QStringLiteral("system/ut2004-bin\" \"-mod=Bare\""));
    }

    void noSelectionWritesNothing() {
        FakeMainView view;
        MainLogic logic(view, QString());
        const Mod selected = Select(logic, QString());
        CreateModShortcut(logic, view, selected, 0);
        QVERIFY(QDir(desktop).isEmpty());
        // Exactly one message is told and nothing lands on the desktop.
        QCOMPARE(view.messages.size(), 1);
    }

    void programShortcutStartsTheRunningExecutable() {
        FakeMainView view;
        CreateProgramShortcut(view, QStringLiteral("int"));
        // Called twice, like modShortcut, to show that one Fragdeck.desktop is rebuilt, not
        // doubled.
        CreateProgramShortcut(view, QStringLiteral("int"));
        QCOMPARE(QDir(desktop).entryList(QDir::Files), QStringList{"Fragdeck.desktop"});
        const QMap<QString, QString> keys = Keys(desktop + QStringLiteral("/Fragdeck.desktop"));
        QCOMPARE(keys.value("Name"), QStringLiteral("Fragdeck"));
        // The running test binary's own path, quoted with no arguments.
        QCOMPARE(keys.value("Exec"),
                 QLatin1Char('"') + QCoreApplication::applicationFilePath() + QLatin1Char('"'));
    }

    // Titles and files a mod author or the user put where a shortcut would go: only Fragdeck's
    // own shortcut for the same mod is replaced; anything else stays and the shortcut takes the
    // next free name, cut to what a name may hold and never hidden.
    void nameChoice_data() {
        QTest::addColumn<QByteArray>("title");
        QTest::addColumn<Place>("place"); // what is at the title's file name beforehand
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("replaced"); // whether what was there is gone
        const QByteArray mine = "My Mod";
        const Place nothing = [](const QString&) {};
        const Place foreign = [](const QString& path) { WriteAt(path, "user's"); };
        // Carries this program's mark, but for the Bare folder, so it counts as another mod's
        // shortcut and is kept.
        const Place ownOther = [this](const QString& path) {
            WriteAt(path, "[Desktop Entry]\nX-Fragdeck-Id=mod:" + game.toUtf8() + "Bare\n");
        };
        // The mark names the Hostile folder in this game folder, which is the mod under test, so
        // it is replaced.
        const Place ownSame = [this](const QString& path) {
            WriteAt(path, "[Desktop Entry]\nX-Fragdeck-Id=mod:" + game.toUtf8() + "Hostile\n");
        };
        // A link to the user's notes: it must stay a link, and notes.txt must keep its contents.
        const Place link = [this](const QString& path) {
            WriteFixtureFile(temp.path(), QStringLiteral("notes.txt"), "user's");
            QFile::link(temp.filePath(QStringLiteral("notes.txt")), path);
        };
        const Place folder = [](const QString& path) { QDir().mkpath(path); };

        QTest::newRow("free") << mine << nothing << "My Mod.desktop" << false;
        QTest::newRow("a user's file") << mine << foreign << "My Mod (2).desktop" << false;
        QTest::newRow("another mod's shortcut of the same title")
            << mine << ownOther << "My Mod (2).desktop" << false;
        QTest::newRow("this mod's own shortcut") << mine << ownSame << "My Mod.desktop" << true;
        QTest::newRow("a link") << mine << link << "My Mod (2).desktop" << false;
        QTest::newRow("a folder") << mine << folder << "My Mod (2).desktop" << false;
        QTest::newRow("leading dot")
            << QByteArray(".Hidden") << nothing << "_Hidden.desktop" << false;
        // Windows takes these for devices; the same shortcut name serves both systems.
        QTest::newRow("device name") << QByteArray("con") << nothing << "_con.desktop" << false;
        QTest::newRow("device name with an extension")
            << QByteArray("COM1.old") << nothing << "_COM1.old.desktop" << false;
        QTest::newRow("device name inside a longer one")
            << QByteArray("Console") << nothing << "Console.desktop" << false;
        // 247 characters plus ".desktop" (8) make 255 bytes; with the name taken, 243 plus " (2)"
        // (4) plus 8 make 255 again.
        QTest::newRow("300 ASCII characters")
            << QByteArray(300, 'a') << nothing << QString(247, u'a') + ".desktop" << false;
        QTest::newRow("300 ASCII characters, name taken")
            << QByteArray(300, 'a') << foreign << QString(243, u'a') + " (2).desktop" << false;
        // 3 bytes each in UTF-8: 82 of them fit beside ".desktop", never a part of one.
        QTest::newRow("100 three-byte characters")
            << QString(100, QChar(0x65E5)).toUtf8() << nothing
            << QString(82, QChar(0x65E5)) + ".desktop" << false;
    }
    void nameChoice() {
        QFETCH(QByteArray, title);
        QFETCH(Place, place);
        QFETCH(QString, file);
        QFETCH(bool, replaced);
        WriteFixtureFile(game, QStringLiteral("Hostile/UT2K4Mod.ini"),
                         "[Mod]\r\nModTitle=" + title + "\r\n");
        // Predicts the first choice with the same functions and no names taken, so place() puts
        // its entry exactly where the shortcut would go first.
        const QString first =
            desktop + u'/' +
            platform::FitFileName(desktop,
                                  platform::SafeFileName(QString::fromUtf8(title), "Hostile"), {},
                                  QStringLiteral(".desktop"))
                .value();
        place(first);
        const QByteArray before = ReadFixtureFile(first);
        FakeMainView view;
        MainLogic logic(view, QString());
        const Mod selected = Select(logic, QStringLiteral("Hostile"));

        CreateModShortcut(logic, view, selected, 0);
        QVERIFY2(view.messages.isEmpty(), qPrintable(view.messages.join(u'\n')));
        const QString path = desktop + u'/' + file;
        // The Name key holds the title cut to 254 characters, so the 300-character rows expect 254
        // 'a's.
        QCOMPARE(Keys(path).value("Name"), QString::fromUtf8(title).left(254)); // as read
        // Counts encoded bytes, not characters, which is what limits the three-byte row.
        QVERIFY(QFile::encodeName(file).size() <= 255);
        // Only an entry that was kept must still be there unchanged; the replaced row's first file
        // is the shortcut itself.
        if (!replaced && path != first) {
            QCOMPARE(ReadFixtureFile(first), before);
            QVERIFY(QFileInfo::exists(first) || QFileInfo(first).isSymLink());
        }
        // Needs desktop-file-validate on the PATH; its report is shown if it rejects the file.
        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), {path});
        QVERIFY(validate.waitForFinished());
        QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput().constData());

        // Made again, the same file is rebuilt: it is this mod's own now.
        const QStringList made = QDir(desktop).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // A third entry such as "(3)" would appear here if the shortcut were not recognised as
        // this mod's own.
        CreateModShortcut(logic, view, selected, 0);
        QCOMPARE(QDir(desktop).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), made);
    }

    // A desktop whose own path is nearly as long as a path may be: the name is cut to the room
    // left, which must hold the copy written aside first (21 bytes) too; with no room for that,
    // the player is told.
    void desktopPathLeavesLittleRoom_data() {
        QTest::addColumn<int>("room"); // bytes left for the name after the folder and its '/'
        QTest::addColumn<QString>("file");
        // 32 characters plus ".desktop" fill the 40 bytes exactly.
        QTest::newRow("room for 32 characters") << 40 << QString(32, u'a') + ".desktop";
        QTest::newRow("room for the copy aside") << 21 << QString(13, u'a') + ".desktop";
        // An empty file means no shortcut is expected, only the message below.
        QTest::newRow("no room for the copy aside") << 20 << QString();
    }
    void desktopPathLeavesLittleRoom() {
        QFETCH(int, room);
        QFETCH(QString, file);
        // Folders of 200 characters, then one that makes up the length.
        QString deep = temp.filePath(QStringLiteral("deep"));
        // One byte is left for the terminator and one for the '/' before the name: with PATH_MAX
        // at 4096 and room 40 the folder path is 4054 characters long.
        const qsizetype length = PATH_MAX - 1 - 1 - room;
        while (deep.size() < length)
            deep += u'/' + QString(std::min<qsizetype>(200, length - deep.size() - 1), u'd');
        QVERIFY(QDir().mkpath(deep));
        // Points the desktop at the deep folder for this test only.
        WriteFixtureFile(temp.filePath(QStringLiteral("config")), QStringLiteral("user-dirs.dirs"),
                         "XDG_DESKTOP_DIR=\"" + QFile::encodeName(deep) + "\"\n");
        WriteFixtureFile(game, QStringLiteral("Long/UT2K4Mod.ini"),
                         "[Mod]\r\nModTitle=" + QByteArray(300, 'a') + "\r\n");
        FakeMainView view;
        MainLogic logic(view, QString());
        const Mod selected = Select(logic, QStringLiteral("Long"));
        CreateModShortcut(logic, view, selected, 0);
        // Removed straight after the call, so later tests find the desktop under HOME again.
        QFile::remove(temp.filePath(QStringLiteral("config/user-dirs.dirs")));
        const QStringList made = QDir(deep).entryList(QDir::Files);
        if (file.isEmpty()) {
            QCOMPARE(made, QStringList());
            QCOMPARE(view.messages,
                     QStringList(QStringLiteral("Could not create the shortcut: the desktop "
                                                "folder's path \"%1\" is too long to hold a "
                                                "shortcut.")
                                     .arg(deep)));
        } else {
            QVERIFY2(view.messages.isEmpty(), qPrintable(view.messages.join(u'\n')));
            QCOMPARE(made, QStringList(file));
        }
        // The deep tree is removed so other tests' folder listings stay small.
        QDir(temp.filePath(QStringLiteral("deep"))).removeRecursively();
    }

    void missingDesktopIsTold() {
        // Both shortcut kinds must each give one message and must not create the missing folder.
        QDir(desktop).removeRecursively();
        FakeMainView view;
        MainLogic logic(view, QString());
        const Mod selected = Select(logic, QStringLiteral("Titled"));
        CreateModShortcut(logic, view, selected, 0);
        CreateProgramShortcut(view, QStringLiteral("int"));
        QCOMPARE(view.messages.size(), 2);
        QVERIFY(!QFile::exists(desktop));
    }
};

int main(int argc, char** argv) {
    // A QCoreApplication exists before any test, which applicationFilePath in
    // programShortcutStartsTheRunningExecutable needs.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Fragdeck"));
    ShortcutsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "ShortcutsTest.moc"
