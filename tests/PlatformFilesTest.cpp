/*
 * Tests the platform helpers that turn Windows-style game paths into Linux paths and look them up
 * without regard to case: GamePath joining, ExpandHome, ResolvePath and ResolvePathForWriting,
 * FileExists with its two filters, and ListSubfolders. Each `_data` slot feeds rows to the slot of
 * the same name. The mixed-case tree in `tree_` is built once by initTestCase and read by the
 * resolve rows through `root_`. The other tests build their own temporary folders, so they share
 * no files.
 */
#include "platform/Files.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <sys/fsuid.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace platform;

namespace {

// Creates the parent folders, then an empty file. A failed check returns only from this helper:
// the calling test goes on after the failure is recorded.
void makeFile(const QString& path) {
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    // Opening for writing creates the file empty. It is closed when `file` leaves scope.
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void makeFolder(const QString& path) {
    QVERIFY(QDir().mkpath(path));
}

// On Linux this makes a symbolic link, and the target need not exist, which the broken-link cases
// rely on.
void makeLink(const QString& target, const QString& link) {
    QVERIFY(QFile::link(target, link));
}

} // namespace

class PlatformFilesTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir tree_; // the mixed-case game folder ResolvePath works on
    // The temporary tree's path with a final slash, so each row's relative path is simply
    // appended. It is empty until initTestCase runs.
    QString root_;

  private Q_SLOTS:
    void initTestCase();

    void gamePath_data();
    void gamePath();
    void gamePathInSubfolder_data();
    void gamePathInSubfolder();
    void expandHome_data();
    void expandHome();

    void resolvePath_data();
    void resolvePath();
    void resolvePathForWriting_data();
    void resolvePathForWriting();

    void fileExists_data();
    void fileExists();

    void listSubfolders();
    void listSubfoldersFailures_data();
    void listSubfoldersFailures();
    void listSubfoldersUnreadable();
};

// Runs once before any test slot, so every resolve row sees the same tree.
void PlatformFilesTest::initTestCase() {
    QVERIFY(tree_.isValid());
    root_ = tree_.path() + u'/';
    makeFile(root_ + "Game/System/UT2004.exe");
    // "system" beside "System": two folders differing only in case, so rows can check which
    // variant wins.
    makeFile(root_ + "Game/system/User.ini");
    makeFile(root_ + "Game/MyMod/ut2k4mod.ini");
    makeFolder(root_ + "Game/Maps");
    // A non-ASCII name checks that case folding reaches beyond ASCII letters.
    makeFolder(root_ + QStringLiteral("Game/Música"));
}

void PlatformFilesTest::gamePath_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("expected");

    // Relative parts come in Windows form and are expected back with forward slashes.
    QTest::newRow("backslashes") << "/games/UT2004/"
                                 << "System\\UT2004.exe"
                                 << "/games/UT2004/System/UT2004.exe";
    QTest::newRow("trailing backslash") << "/games/UT2004/"
                                        << "MyMod\\"
                                        << "/games/UT2004/MyMod/";
    // One separator between folder and file, however the folder was stored.
    QTest::newRow("leading backslash not doubled") << "/games/UT2004/"
                                                   << "\\System\\UT2004.ini"
                                                   << "/games/UT2004/System/UT2004.ini";
    QTest::newRow("folder without a final separator") << "/games/UT2004"
                                                      << "System\\UT2004.exe"
                                                      << "/games/UT2004/System/UT2004.exe";
    QTest::newRow("neither side with a separator") << "/games/UT2004"
                                                   << "\\System\\UT2004.ini"
                                                   << "/games/UT2004/System/UT2004.ini";
    // With no folder the result has no leading slash, only the converted relative path.
    QTest::newRow("no folder: the relative path alone") << ""
                                                        << "System\\UT2004.exe"
                                                        << "System/UT2004.exe";
    // Only the relative part is converted: a backslash already in the folder is kept as it is.
    QTest::newRow("folder backslash kept") << "/games/a\\b/"
                                           << "System\\x"
                                           << "/games/a\\b/System/x";
    // An empty relative path leaves the folder unchanged, final separator included.
    QTest::newRow("empty relative") << "/games/UT2004/"
                                    << ""
                                    << "/games/UT2004/";
}

void PlatformFilesTest::gamePath() {
    QFETCH(QString, folder);
    QFETCH(QString, relative);
    QFETCH(QString, expected);
    QCOMPARE(GamePath(folder, relative), expected);
}

void PlatformFilesTest::gamePathInSubfolder_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("subfolder");
    QTest::addColumn<QString>("expected");

    // The three-part form joins folder, subfolder and a relative file, converting only the last.
    QTest::newRow("plain") << "/games/UT2004/"
                           << "MyMod"
                           << "/games/UT2004/MyMod/System/MyMod.ini";
    QTest::newRow("backslash in the name kept") << "/games/UT2004/"
                                                << "My\\Mod"
                                                << "/games/UT2004/My\\Mod/System/MyMod.ini";
    // An empty subfolder adds no second separator: "/games/UT2004/" plus "System\MyMod.ini" gives
    // "/games/UT2004/System/MyMod.ini".
    QTest::newRow("empty name") << "/games/UT2004/"
                                << ""
                                << "/games/UT2004/System/MyMod.ini";
    QTest::newRow("folder without a final separator") << "/games/UT2004"
                                                      << "MyMod"
                                                      << "/games/UT2004/MyMod/System/MyMod.ini";
}

void PlatformFilesTest::gamePathInSubfolder() {
    QFETCH(QString, folder);
    QFETCH(QString, subfolder);
    QFETCH(QString, expected);
    QCOMPARE(GamePath(folder, subfolder, u"System\\MyMod.ini"), expected);
}

void PlatformFilesTest::expandHome_data() {
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");

    QTest::newRow("tilde slash") << "/home/player"
                                 << "~/UT2004/"
                                 << "/home/player/UT2004/";
    QTest::newRow("tilde alone") << "/home/player"
                                 << "~"
                                 << "/home/player";
    QTest::newRow("tilde slash alone") << "/home/player"
                                       << "~/"
                                       << "/home/player/";
    // With HOME "/", "~/UT2004" becomes "/UT2004", not "//UT2004".
    QTest::newRow("home is root") << "/"
                                  << "~/UT2004"
                                  << "/UT2004";
    // Only "~" alone or followed by a slash is expanded. Other tilde forms and a tilde not at the
    // start stay as written.
    QTest::newRow("other user") << "/home/player"
                                << "~other/UT2004"
                                << "~other/UT2004";
    QTest::newRow("tilde inside") << "/home/player"
                                  << "/games/~/UT2004"
                                  << "/games/~/UT2004";
    QTest::newRow("leading blank") << "/home/player"
                                   << " ~/UT2004"
                                   << " ~/UT2004";
    QTest::newRow("empty") << "/home/player"
                           << ""
                           << "";
}

void PlatformFilesTest::expandHome() {
    QFETCH(QString, home);
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    // HOME is set from the row, and the guard puts the old value back even when QCOMPARE returns
    // early, so later rows and tests see the real HOME.
    const QByteArray oldHome = qgetenv("HOME");
    const auto restore = qScopeGuard([&] { qputenv("HOME", oldHome); });
    qputenv("HOME", home.toLocal8Bit());
    QCOMPARE(ExpandHome(folder), expected);
}

void PlatformFilesTest::resolvePath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    // Each row is relative to `root_`. Parts that exist are corrected to their stored case.
    QTest::newRow("exists as written") << "Game/System/UT2004.exe"
                                       << "Game/System/UT2004.exe";
    QTest::newRow("file case") << "Game/MyMod/UT2K4Mod.ini"
                               << "Game/MyMod/ut2k4mod.ini";
    QTest::newRow("folder case") << "GAME/mymod/ut2k4mod.ini"
                                 << "Game/MyMod/ut2k4mod.ini";
    QTest::newRow("folder only") << "game/maps"
                                 << "Game/Maps";
    QTest::newRow("trailing separator") << "Game/MAPS/"
                                        << "Game/Maps/";
    // Repeated separators are kept in the result. Only the case of the names changes.
    QTest::newRow("doubled separators") << "Game//MyMod///UT2K4MOD.INI"
                                        << "Game//MyMod///ut2k4mod.ini";
    // Both "System" and "system" exist: the exact name wins, else the first by byte order.
    QTest::newRow("exact of two variants") << "Game/system/USER.INI"
                                           << "Game/system/User.ini";
    // Once "GAME" resolves to "Game", "system" is looked up in it and matches its exact variant.
    QTest::newRow("exact variant after a resolved folder") << "GAME/system/user.ini"
                                                           << "Game/system/User.ini";
    QTest::newRow("other exact variant") << "Game/System/ut2004.EXE"
                                         << "Game/System/UT2004.exe";
    // "SYSTEM" matches neither variant exactly, so the first by byte order is taken: "System" ('S'
    // 0x53) before "system" ('s' 0x73).
    QTest::newRow("first of two variants") << "Game/SYSTEM/ut2004.exe"
                                           << "Game/System/UT2004.exe";
    QTest::newRow("not ASCII") << QStringLiteral("Game/MÚSICA") << QStringLiteral("Game/Música");
    // Here "Game" already matches, so nothing changes, and the missing "Sounds" is left as
    // written.
    QTest::newRow("missing folder") << "Game/Sounds/Ambient.uax"
                                    << "Game/Sounds/Ambient.uax";
    // When the file cannot be found, the whole input comes back as given, even the "GAME" that
    // exists as "Game".
    QTest::newRow("missing file") << "GAME/System/Missing.ini"
                                  << "GAME/System/Missing.ini";
    // A file cannot hold entries, so the path is returned untouched.
    QTest::newRow("file used as folder") << "Game/System/UT2004.exe/x"
                                         << "Game/System/UT2004.exe/x";
}

void PlatformFilesTest::resolvePath() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    // `root_` is prefixed on both sides, so only the part below the tree is compared.
    QCOMPARE(ResolvePath(root_ + path), root_ + expected);
}

void PlatformFilesTest::resolvePathForWriting_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    QTest::newRow("exists as written") << "Game/System/UT2004.exe"
                                       << "Game/System/UT2004.exe";
    QTest::newRow("existing file in other case") << "GAME/mymod/UT2K4MOD.INI"
                                                 << "Game/MyMod/ut2k4mod.ini";
    // Unlike ResolvePath's "missing file" row, the existing folders are still corrected when the
    // final name is new.
    QTest::newRow("new file in a folder of other case") << "game/maps/New.ini"
                                                        << "Game/Maps/New.ini";
    // Past a missing folder nothing more can be resolved, so the rest stays as written.
    QTest::newRow("new file in a missing folder") << "Game/Sounds/New.ini"
                                                  << "Game/Sounds/New.ini";
}

void PlatformFilesTest::resolvePathForWriting() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(ResolvePathForWriting(root_ + path), root_ + expected);
}

// What kind of entry fileExists creates under the row's name.
enum class Entry { File, Folder, LinkToFile, LinkToFolder, BrokenLink };

void PlatformFilesTest::fileExists_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QByteArray>("dosAttributes"); // empty: none set
    QTest::addColumn<QString>("lookup");
    QTest::addColumn<bool>("normal");
    QTest::addColumn<bool>("hiddenIncluded");

    // `normal` is the result expected with FileFilter::NormalOnly, and `hiddenIncluded` the result
    // with FileFilter::HiddenIncluded.
    QTest::newRow("file") << "UT2004.ini" << Entry::File << QByteArray() << "UT2004.ini" << true
                          << true;
    QTest::newRow("other case") << "UT2004.ini" << Entry::File << QByteArray() << "ut2004.INI"
                                << true << true;
    QTest::newRow("missing") << "UT2004.ini" << Entry::File << QByteArray() << "User.ini" << false
                             << false;
    QTest::newRow("empty text") << "UT2004.ini" << Entry::File << QByteArray() << "" << false
                                << false;
    // A folder is not a file under either filter.
    QTest::newRow("folder") << "MyMod" << Entry::Folder << QByteArray() << "MyMod" << false
                            << false;
    // A link to a file counts as that file and is found in another case. Links to folders and
    // broken links do not count.
    QTest::newRow("link to file") << "Link.ini" << Entry::LinkToFile << QByteArray() << "link.ini"
                                  << true << true;
    QTest::newRow("link to folder")
        << "Link" << Entry::LinkToFolder << QByteArray() << "Link" << false << false;
    QTest::newRow("broken link") << "Broken.ini" << Entry::BrokenLink << QByteArray()
                                 << "Broken.ini" << false << false;
    // A leading dot hides the file: it is found only with HiddenIncluded.
    QTest::newRow("dot file") << ".UT2004.ini" << Entry::File << QByteArray() << ".ut2004.ini"
                              << false << true;
    QTest::newRow("hidden") << "UT2004.ini" << Entry::File << QByteArray("0x2") << "UT2004.ini"
                            << false << true;
    QTest::newRow("hidden archive")
        << "UT2004.ini" << Entry::File << QByteArray("0x22") << "UT2004.ini" << false << true;
    // The system attribute, alone or with hidden, excludes the file under both filters.
    QTest::newRow("system") << "UT2004.ini" << Entry::File << QByteArray("0x4") << "UT2004.ini"
                            << false << false;
    QTest::newRow("hidden system")
        << "UT2004.ini" << Entry::File << QByteArray("0x6") << "UT2004.ini" << false << false;
    // The archive attribute alone does not hide a file.
    QTest::newRow("archive only") << "UT2004.ini" << Entry::File << QByteArray("0x20")
                                  << "UT2004.ini" << true << true;
    // Samba writes the hex text, a NUL, then a binary record.
    QTest::newRow("samba record") << "UT2004.ini" << Entry::File
                                  << QByteArray("0x22\0\3\0\0\0\x11\0\0\0\x22", 13) << "UT2004.ini"
                                  << false << true;
    // An attribute value in a form other than hex text is ignored, so the file counts as normal
    // under both filters.
    QTest::newRow("unknown form") << "UT2004.ini" << Entry::File << QByteArray("\3\0\x22\0", 4)
                                  << "UT2004.ini" << true << true;
}

void PlatformFilesTest::fileExists() {
    QFETCH(QString, name);
    QFETCH(Entry, entry);
    QFETCH(QByteArray, dosAttributes);
    QFETCH(QString, lookup);
    QFETCH(bool, normal);
    QFETCH(bool, hiddenIncluded);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Entries are made in "System", but lookups go through "SYSTEM", so every row also passes
    // through a case-insensitive folder lookup.
    const QString folder = dir.path() + "/System/";
    // Targets for the link rows. They sit beside the entry under test and never match its lookup
    // name.
    makeFile(folder + "Target.ini");
    makeFolder(folder + "TargetFolder");
    const QString path = folder + name;
    switch (entry) {
    case Entry::File:
        makeFile(path);
        break;
    case Entry::Folder:
        makeFolder(path);
        break;
    case Entry::LinkToFile:
        makeLink(folder + "Target.ini", path);
        break;
    case Entry::LinkToFolder:
        makeLink(folder + "TargetFolder", path);
        break;
    case Entry::BrokenLink:
        makeLink(folder + "Nothing.ini", path);
        break;
    }
    // Only rows with attribute bytes write the extended attribute that Samba uses for DOS
    // attributes.
    if (!dosAttributes.isEmpty() &&
        ::setxattr(QFile::encodeName(path).constData(), "user.DOSATTRIB", dosAttributes.constData(),
                   dosAttributes.size(), 0) != 0) {
        // ENOTSUP means the filesystem keeps no user attributes. The row is skipped rather than
        // failed, and any other error fails it.
        if (errno == ENOTSUP)
            QSKIP("the temporary folder's filesystem keeps no user extended attributes");
        QFAIL(qPrintable(QStringLiteral("setxattr failed: ") + qt_error_string(errno)));
    }

    // An empty lookup is passed as an empty path, not as the folder, so the "empty text" row
    // checks empty input.
    const QString lookupPath = lookup.isEmpty() ? QString() : dir.path() + "/SYSTEM/" + lookup;
    QCOMPARE(FileExists(lookupPath, FileFilter::NormalOnly), normal);
    QCOMPARE(FileExists(lookupPath, FileFilter::HiddenIncluded), hiddenIncluded);
}

// The expected listing holds real folders, a hidden folder and a link to a folder. It does not
// hold the file, the link to a file or the broken link.
void PlatformFilesTest::listSubfolders() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString mods = dir.path() + "/Mods/";
    makeFolder(mods + "MyMod");
    makeFolder(mods + "othermod");
    makeFolder(mods + ".hidden");
    makeFolder(dir.path() + "/Elsewhere");
    makeFile(mods + "Readme.txt");
    makeLink(dir.path() + "/Elsewhere", mods + "LinkedMod");
    makeLink(mods + "Readme.txt", mods + "LinkedFile");
    makeLink(dir.path() + "/Nothing", mods + "BrokenLink");

    // Whether each holds the file asked for: as FileExists tells, in one pass.
    makeFile(mods + "MyMod/Mod.ini");
    // A differently cased "MOD.INI" still counts as holding the file.
    makeFile(mods + "othermod/MOD.INI");
    // A folder named like the file does not count, so ".hidden" is listed without "holds it".
    makeFolder(mods + ".hidden/Mod.ini");
    makeFile(dir.path() + "/Elsewhere/mod.ini");
    makeFolder(mods + "SystemMod");
    makeFile(mods + "SystemMod/Mod.ini");
    const QByteArray system = QFile::encodeName(mods + "SystemMod/Mod.ini");
    // When user attributes are unsupported, SystemMod is an ordinary holder. Any other failure
    // breaks the errno check below.
    const bool marked = ::setxattr(system.constData(), "user.DOSATTRIB", "0x4", 3, 0) == 0;
    if (!marked)
        QCOMPARE(errno, ENOTSUP);

    // The same folder given with a final slash, in another case without one, and in lower case
    // with one must all give the same listing.
    for (const QString& folder : {mods, dir.path() + "/MODS", dir.path() + "/mods/"}) {
        const std::optional<std::vector<Subfolder>> subfolders = ListSubfolders(folder, u"Mod.ini");
        QVERIFY2(subfolders, qPrintable(folder));
        QStringList found;
        for (const Subfolder& subfolder : *subfolders)
            found << subfolder.name + (subfolder.holdsFile ? " holds it" : "");
        // Sorted because the listing order is not checked. Case-sensitive order puts "." (0x2E)
        // before "L", "M", "S" and then "o".
        found.sort();
        QCOMPARE(found,
                 QStringList({".hidden", "LinkedMod holds it", "MyMod holds it",
                              marked ? "SystemMod" : "SystemMod holds it", "othermod holds it"}));
    }

    // An empty folder gives an engaged, empty vector, which is distinct from the nullopt a failure
    // gives.
    makeFolder(dir.path() + "/Empty");
    const std::optional<std::vector<Subfolder>> none =
        ListSubfolders(dir.path() + "/Empty", u"Mod.ini");
    QVERIFY(none && none->empty());
}

void PlatformFilesTest::listSubfoldersFailures_data() {
    QTest::addColumn<QString>("folder"); // under a folder holding a file "File.txt"

    QTest::newRow("missing") << "Missing";
    QTest::newRow("file") << "File.txt";
    QTest::newRow("file as folder") << "File.txt/";
    QTest::newRow("empty text") << ""; // not the current folder
    // The system calls would look up "Sub" alone.
    QTest::newRow("NUL inside") << QStringLiteral("Sub") + QChar(0) + QStringLiteral("/junk");
}

void PlatformFilesTest::listSubfoldersFailures() {
    QFETCH(QString, folder);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    makeFile(dir.path() + "/File.txt");
    makeFolder(dir.path() + "/Sub");
    // The current folder holds "Sub", so an empty path read as "." would list it and wrongly
    // succeed. The guard restores the current folder afterwards.
    const QString oldCurrent = QDir::currentPath();
    const auto restore = qScopeGuard([&] { QDir::setCurrent(oldCurrent); });
    QVERIFY(QDir::setCurrent(dir.path()));

    // The empty row is passed unchanged, and the others are made absolute under the temporary
    // folder.
    QVERIFY(!ListSubfolders(folder.isEmpty() ? folder : dir.path() + u'/' + folder, u"Mod.ini"));
}

// A folder that exists but cannot be read must fail the listing, while its readable sibling still
// lists.
void PlatformFilesTest::listSubfoldersUnreadable() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Open to everyone but Locked, whatever the user and groups looking.
    const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::ExeOther;
    // The test's own folder is opened to everyone, so it stays reachable once the filesystem user
    // id changes.
    QVERIFY(QFile::setPermissions(dir.path(), open));
    makeFolder(dir.path() + "/Readable/Sub");
    makeFolder(dir.path() + "/Locked/Sub");
    QVERIFY(QFile::setPermissions(dir.path() + "/Readable", open));
    // "Sub" is created before the permissions are removed, since afterwards nothing could be made
    // inside.
    QVERIFY(QFile::setPermissions(dir.path() + "/Locked", QFile::Permissions()));

    // Root reads any folder; look as another user through the filesystem user id, which drops
    // the permission-overriding capabilities until it is set back.
    const uid_t user = ::geteuid();
    // Root reads every folder regardless of permissions, so the lookups must run under another
    // filesystem user id.
    if (user == 0) {
        ::setfsuid(65534);
        // setfsuid returns the previous id whether or not it succeeds, so the second call
        // returning 65534 confirms that the first took effect.
        if (::setfsuid(65534) != 65534)
            QSKIP("cannot look at the files as another user");
    }
    // The guard resets the user id first, then restores Locked's permissions so QTemporaryDir can
    // delete it.
    const auto restore = qScopeGuard([&] {
        ::setfsuid(user);
        QFile::setPermissions(dir.path() + "/Locked", open);
    });

    const std::optional<std::vector<Subfolder>> readable =
        ListSubfolders(dir.path() + "/Readable", u"Mod.ini");
    // Exactly one entry, "Sub", is expected; the folder holds no Mod.ini.
    QVERIFY(readable && readable->size() == 1 && readable->front().name == u"Sub");
    QVERIFY(!ListSubfolders(dir.path() + "/Locked", u"Mod.ini"));
}

// A QCoreApplication suffices: no test here needs a GUI.
QTEST_GUILESS_MAIN(PlatformFilesTest)
#include "PlatformFilesTest.moc"
