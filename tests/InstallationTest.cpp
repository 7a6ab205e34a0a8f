/*
 * Tests the installing engine: staging files through Staging::Begin, AddFile and Commit, reading
 * install records back with InstalledMods, undoing them with RemoveInstalledMod and
 * RecoverInterruptedInstalls, and the held folders of platform::FolderInside together with
 * FileFingerprint. Most tests take a Listing of the folder before and after, so any changed byte,
 * extra entry or missing entry fails the comparison. Hooks let a test cancel, block or throw at
 * chosen points while files are unpacked and moved. init gives each test a fresh temporary root
 * holding the game folder that WriteGame makes.
 */
#include "install/Installation.h"

#include "install/FileFingerprint.h"
#include "install/InstallLimits.h"
#include "platform/FilesInside.h"
#include "support/Failures.h"
#include "support/Fixture.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QMap>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using Files = std::vector<std::pair<QString, QByteArray>>;

// Everything under folder, links not followed: each path with its content's hash, "folder", or
// where a link leads.
QMap<QString, QByteArray> Listing(const QString& folder) {
    // A sorted map, so two listings compare entry by entry, and QCOMPARE shows where they differ.
    QMap<QString, QByteArray> listing;
    // Hidden and system entries are included, so the install's own records and any leftovers
    // count. Without FollowSymlinks, the iterator does not descend into linked folders.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString relative = QDir(folder).relativeFilePath(info.filePath());
        if (info.isSymLink())
            listing[relative] = "link to " + info.symLinkTarget().toUtf8();
        else if (info.isDir())
            listing[relative] = "folder";
        else
            listing[relative] = QCryptographicHash::hash(ReadFixtureFile(info.filePath()),
                                                         QCryptographicHash::Sha256)
                                    .toHex();
    }
    return listing;
}

// A game folder with a few files of its own, a list key in its configuration, and a mod that
// Fragdeck did not install.
void WriteGame(const QString& game) {
    // The hash of "MZ" is also used by the records in onlyFragdecksInstallsAreRemoved_data, so
    // those rows only match this file while its content stays the same.
    WriteFixtureFile(game, u"System/UT2004.exe"_s, "MZ");
    // ServerPackages=Engine is already here, so of ModEdits only the MyMod line is new.
    WriteFixtureFile(game, u"System/UT2004.ini"_s,
                     "[Engine.GameEngine]\r\nServerPackages=Core\r\nServerPackages=Engine\r\n");
    // The tests replace this map and these textures to check that originals are restored.
    WriteFixtureFile(game, u"Maps/DM-Old.ut2"_s, "old map");
    WriteFixtureFile(game, u"Textures/Old.utx"_s, "old textures");
    // A mod folder with a descriptor but no install record.
    WriteFixtureFile(game, u"OtherMod/UT2K4Mod.ini"_s, "[Mod]\r\nModTitle=Other\r\n");
}

// Two files go into a new mod folder, and two into the game's own Maps and System folders, which
// already exist.
const Files ModFiles = {
    {u"MyMod/UT2K4Mod.ini"_s, "[Mod]\r\nModTitle=Mine\r\n"},
    {u"MyMod/System/MyMod.u"_s, "package"},
    {u"Maps/DM-New.ut2"_s, "new map"},
    {u"System/MyMod.int"_s, "[Public]\r\n"},
};

// The install records only the line it adds, which is the first edit (checked in
// installThenRemoveGivesFolderBack).
const std::vector<IniEdit> ModEdits = {
    {u"System/UT2004.ini"_s, u"Engine.GameEngine"_s, u"ServerPackages"_s, u"MyMod"_s},
    // Already there: not the install's to take out.
    {u"System/UT2004.ini"_s, u"Engine.GameEngine"_s, u"ServerPackages"_s, u"Engine"_s},
};

// What a test does while an install runs.
struct Hooks {
    // file is the index into the Files given to Install, and part is 0 or 1.
    std::function<void(int file, int part)> unpacking; // before each part of each file
    // Called by Commit with the number of moves done so far and the total.
    std::function<void(int done, int total)> moved;
};

// Thrown by a hook where a kill would stop Fragdeck.
struct Killed {};

// Copies the folder from into to, as it stands on disk. A file open for writing, which Windows
// does not let anyone read, is left out.
void CopyTree(const QString& from, const QString& to) {
    // QFile::copy does not overwrite an existing file, so the destination should be a fresh
    // folder. A copy that fails is simply skipped.
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QDir().mkpath(to);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString copy = to + u'/' + QDir(from).relativeFilePath(info.filePath());
        if (info.isDir())
            QDir().mkpath(copy);
        else
            (void)QFile::copy(info.filePath(), copy);
    }
}

// Installs files (each given in two parts) and edits into game as the mod name.
Result<> Install(const QString& game, const QString& name, const Files& files,
                 const std::vector<IniEdit>& edits = {}, const Hooks& hooks = {},
                 const std::atomic<bool>* cancel = nullptr) {
    // 1 << 20 = 1048576 is the size passed to Begin. tooLittleSpaceRefused passes 1 << 60 instead,
    // which gives NotEnoughSpace.
    Result<Staging> begun = Staging::Begin(game, name, 1 << 20, cancel);
    if (!begun.Succeeded())
        return begun.Why();
    Staging& staging = begun.Value();
    for (int index = 0; index < int(files.size()); ++index) {
        const QByteArray& bytes = files[index].second;
        const Result<> added =
            staging.AddFile(files[index].first, [&](const Staging::Sink& sink) -> Result<> {
                for (int part = 0; part < 2; ++part) {
                    if (hooks.unpacking)
                        hooks.unpacking(index, part);
                    const qsizetype half = bytes.size() / 2;
                    const Result<> taken = sink(part == 0 ? QByteArrayView(bytes).first(half)
                                                          : QByteArrayView(bytes).sliced(half));
                    // A refused part, for example after a cancel, ends this file and the whole
                    // install with that failure.
                    if (!taken.Succeeded())
                        return taken;
                }
                return Result<>::Done();
            });
        if (!added.Succeeded())
            return added;
    }
    // Commit moves the staged files into place and applies the edits, calling moved as it goes.
    return staging.Commit(edits, hooks.moved);
}

QString Describe(const Result<>& result) {
    // The reason appears as its number, followed by the detail text.
    return result.Succeeded() ? u"succeeded"_s
                              : u"%1 %2"_s.arg(int(result.Why().reason)).arg(result.Why().detail);
}

} // namespace

class InstallationTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void init() {
        // Replacing the pointer destroys the previous test's folder along with its contents.
        root_ = std::make_unique<QTemporaryDir>();
        QVERIFY(root_->isValid());
        game_ = root_->path() + u"/UT2004"_s;
        WriteGame(game_);
    }
    void installThenRemoveGivesFolderBack();
    void replacedFileIsRestored();
    void changedFilesAreKept();
    void failureLeavesFolderAsItWas_data();
    void failureLeavesFolderAsItWas();
    void refusedTargets_data();
    void refusedTargets();
    void tooLittleSpaceRefused();
    void linksAreNeverWrittenThrough_data();
    void linksAreNeverWrittenThrough();
    void linkPutInPlaceOfInstalledFileIsKept();
    void killedInstallIsRolledBack_data();
    void killedInstallIsRolledBack();
    void onlyFragdecksInstallsAreRemoved_data();
    void onlyFragdecksInstallsAreRemoved();
#ifndef Q_OS_WIN
    void nativeGameEditsPlayersConfiguration_data();
    void nativeGameEditsPlayersConfiguration();
#endif
    void heldFolderTakesOnlyNames_data();
    void heldFolderTakesOnlyNames();
    void heldFolderReplacesNothing();
    void olderRecordsAreStillRemoved();
    void fingerprintInPieces_data();
    void fingerprintInPieces();

  private:
    std::unique_ptr<QTemporaryDir> root_;
    QString game_;
};

void InstallationTest::installThenRemoveGivesFolderBack() {
    const QMap<QString, QByteArray> before = Listing(game_);

    // A copy, so the shared ModFiles stays four files long for the other tests.
    Files files = ModFiles;
    // Merged into the game's own "Maps", whatever case the package uses.
    files.emplace_back(u"maps/DM-Case.ut2"_s, "case map");
    const Result<> installed = Install(game_, u"MyMod"_s, files, ModEdits);
    QVERIFY2(installed.Succeeded(), qPrintable(Describe(installed)));
    QCOMPARE(ReadFixtureFile(game_ + u"/MyMod/System/MyMod.u"_s), "package");
    QCOMPARE(ReadFixtureFile(game_ + u"/Maps/DM-Case.ut2"_s), "case map");
    // On a file system that ignores case, "maps" exists as the same folder as Maps. Either way, no
    // second folder may have been made.
    QVERIFY(!QFileInfo::exists(game_ + u"/maps"_s) || QFileInfo(game_ + u"/Maps"_s).isDir());
    QCOMPARE(ReadFixtureFile(game_ + u"/System/UT2004.ini"_s),
             "[Engine.GameEngine]\r\nServerPackages=Core\r\nServerPackages=Engine\r\n"
             "ServerPackages=MyMod\r\n");

    // Recovery at the next start leaves a finished install alone.
    RecoverInterruptedInstalls(game_);
    const std::vector<InstalledMod> mods = InstalledMods(game_);
    QCOMPARE(mods.size(), size_t(1));
    QCOMPARE(mods[0].name, u"MyMod"_s);
    // All five files are recorded, including the one that went into the existing Maps folder.
    QCOMPARE(mods[0].files.size(), files.size());
    // Only the folders the install created are recorded, not Maps or System, which the game
    // already had.
    QCOMPARE(mods[0].folders, QStringList({u"MyMod"_s, u"MyMod/System"_s}));
    QCOMPARE(mods[0].iniLines, std::vector<IniEdit>{ModEdits[0]});
    // Recorded in the order given, and under the game's own case: the fifth file,
    // "maps/DM-Case.ut2", appears as "Maps/DM-Case.ut2".
    QCOMPARE(mods[0].files[4].target, u"Maps/DM-Case.ut2"_s);
    // A second install under a name that is already installed is refused, whatever its files.
    QCOMPARE(FailureReason(Install(game_, u"MyMod"_s, {{u"Maps/DM-Other.ut2"_s, "x"}})),
             Reason::AlreadyInstalled);

    const Result<RemovalReport> removed = RemoveInstalledMod(game_, u"MyMod"_s);
    QVERIFY(removed.Succeeded());
    QCOMPARE(removed.Value().removed.size(), qsizetype(files.size()));
    QVERIFY(removed.Value().kept.isEmpty());
    QVERIFY(removed.Value().notUndone.isEmpty());
    // The files removed, the folders removed and the ini line taken out together give back exactly
    // the folder as it was.
    QCOMPARE(Listing(game_), before);
    QVERIFY(InstalledMods(game_).empty());
}

void InstallationTest::replacedFileIsRestored() {
    const QMap<QString, QByteArray> before = Listing(game_);
    // The mod's name may match an existing folder. The file it overwrites is marked as replaced so
    // that it can be restored.
    QVERIFY(Install(game_, u"Maps"_s, {{u"Maps/DM-Old.ut2"_s, "new version"}}).Succeeded());
    QCOMPARE(ReadFixtureFile(game_ + u"/Maps/DM-Old.ut2"_s), "new version");
    QVERIFY(InstalledMods(game_).at(0).files.at(0).replaced);

    const Result<RemovalReport> removed = RemoveInstalledMod(game_, u"Maps"_s);
    QVERIFY(removed.Succeeded());
    QCOMPARE(removed.Value().restored, QStringList{u"Maps/DM-Old.ut2"_s});
    QCOMPARE(Listing(game_), before);
}

void InstallationTest::changedFilesAreKept() {
    const QMap<QString, QByteArray> before = Listing(game_);
    Files files = ModFiles;
    files.emplace_back(u"Textures/Old.utx"_s, "new textures");
    QVERIFY(Install(game_, u"MyMod"_s, files).Succeeded());
    // After the install, the player changes one new file and one replaced file.
    WriteFixtureFile(game_, u"MyMod/System/MyMod.u"_s, "changed by the player");
    WriteFixtureFile(game_, u"Textures/Old.utx"_s, "changed too");

    Result<RemovalReport> removed = RemoveInstalledMod(game_, u"MyMod"_s);
    QVERIFY(removed.Succeeded());
    // A file whose content differs from what was installed is kept, whether it was new or
    // replaced.
    QCOMPARE(removed.Value().kept, QStringList({u"MyMod/System/MyMod.u"_s, u"Textures/Old.utx"_s}));
    QCOMPARE(ReadFixtureFile(game_ + u"/MyMod/System/MyMod.u"_s), "changed by the player");
    QCOMPARE(ReadFixtureFile(game_ + u"/Textures/Old.utx"_s), "changed too");
    // An unchanged file is still removed.
    QVERIFY(!QFileInfo::exists(game_ + u"/Maps/DM-New.ut2"_s));
    // The game's own file stays kept while the player's stands in its place.
    const std::vector<InstalledMod> left = InstalledMods(game_);
    QCOMPARE(left.size(), size_t(1));
    QCOMPARE(left[0].files.size(), size_t(1));
    QCOMPARE(left[0].files[0].target, u"Textures/Old.utx"_s);

    // Once the player's versions are gone, a second removal can put the original textures back.
    QVERIFY(QFile::remove(game_ + u"/Textures/Old.utx"_s));
    QVERIFY(QFile::remove(game_ + u"/MyMod/System/MyMod.u"_s));
    removed = RemoveInstalledMod(game_, u"MyMod"_s);
    QVERIFY(removed.Succeeded());
    QCOMPARE(removed.Value().restored, QStringList{u"Textures/Old.utx"_s});
    // The second removal also clears the record and the folders, so the listing matches the start
    // again.
    QCOMPARE(Listing(game_), before);
}

void InstallationTest::failureLeavesFolderAsItWas_data() {
    QTest::addColumn<Files>("files");
    QTest::addColumn<std::vector<IniEdit>>("edits");
    QTest::addColumn<QString>("folderInTheWay"); // made before the install
    // -1 in any of the counting columns means that step is not used in the row.
    QTest::addColumn<int>("blockAfterMoves");    // then a folder is put at blockPath
    QTest::addColumn<QString>("blockPath");
    QTest::addColumn<int>("cancelAfterMoves");
    QTest::addColumn<int>("cancelAtFile"); // at its second part
    QTest::addColumn<Reason>("reason");

    // Five files, moved in this order. The fourth is Maps/DM-New.ut2 and the fifth is
    // System/MyMod.int, which are the paths blocked below after 3 and 4 moves.
    const Files replacing = {
        {u"Maps/DM-Old.ut2"_s, "replacing"}, ModFiles[0], ModFiles[1], ModFiles[2], ModFiles[3]};
    const std::vector<IniEdit> twoFiles = {ModEdits[0],
                                           {u"System/New.ini"_s, u"S"_s, u"K"_s, u"V"_s}};
    // The folder exists before the install starts, so the install is refused before anything
    // moves.
    QTest::newRow("a folder where a file goes")
        << ModFiles << ModEdits << u"Maps/DM-New.ut2"_s << -1 << QString() << -1 << -1
        << Reason::TargetInTheWay;
    // Textures/Old.utx is a file, so nothing can go beneath it.
    QTest::newRow("a file where a folder goes")
        << Files{{u"Maps/DM-A.ut2"_s, "a"}, {u"Textures/Old.utx/Inner.utx"_s, "b"}} << ModEdits
        << QString() << -1 << QString() << -1 << -1 << Reason::TargetInTheWay;
    QTest::newRow("a configuration file that is a folder")
        << replacing << twoFiles << u"System/New.ini"_s << -1 << QString() << -1 << -1
        << Reason::FileNotInside;
    // Three files are already in place when the fourth move meets a new folder at its target. All
    // three have to be undone, including the replaced DM-Old.ut2.
    QTest::newRow("a folder in the way of the fourth move")
        << replacing << ModEdits << QString() << 3 << u"Maps/DM-New.ut2"_s << -1 << -1
        << Reason::FileNotWritten;
    QTest::newRow("a folder in the way of the last move")
        << replacing << ModEdits << QString() << 4 << u"System/MyMod.int"_s << -1 << -1
        << Reason::FileNotWritten;
    // All five files are moved, then the second edit's file turns out to be a folder, so even the
    // finished moves are undone.
    QTest::newRow("a configuration file made a folder once all moved")
        << replacing << twoFiles << QString() << 5 << u"System/New.ini"_s << -1 << -1
        << Reason::FileNotInside;
    QTest::newRow("cancelled while moving") << replacing << ModEdits << QString() << -1 << QString()
                                            << 3 << -1 << Reason::InstallCancelled;
    // The cancel is set during the second part of the third file, before any move.
    QTest::newRow("cancelled while unpacking") << replacing << ModEdits << QString() << -1
                                               << QString() << -1 << 2 << Reason::InstallCancelled;
}

void InstallationTest::failureLeavesFolderAsItWas() {
    QFETCH(Files, files);
    QFETCH(std::vector<IniEdit>, edits);
    QFETCH(QString, folderInTheWay);
    QFETCH(int, blockAfterMoves);
    QFETCH(QString, blockPath);
    QFETCH(int, cancelAfterMoves);
    QFETCH(int, cancelAtFile);
    QFETCH(Reason, reason);
    if (!folderInTheWay.isEmpty())
        QVERIFY(QDir(game_).mkpath(folderInTheWay));
    const QMap<QString, QByteArray> before = Listing(game_);

    // Checked by Staging through the pointer that Install passes on.
    std::atomic<bool> cancel = false;
    Hooks hooks;
    hooks.unpacking = [&](int file, int part) {
        if (file == cancelAtFile && part == 1)
            cancel = true;
    };
    hooks.moved = [&](int done, int) {
        if (done == blockAfterMoves)
            QDir(game_).mkpath(blockPath);
        if (done == cancelAfterMoves)
            cancel = true;
    };
    const Result<> installed = Install(game_, u"MyMod"_s, files, edits, hooks, &cancel);
    QCOMPARE(FailureReason(installed), reason);
    // The test made this folder after taking the listing, so it is taken away before the
    // comparison. The rest must be exactly as it was.
    if (blockAfterMoves >= 0) // the test's own obstacle
        QVERIFY(QDir(game_ + u'/' + blockPath).removeRecursively());
    QCOMPARE(Listing(game_), before);
    QVERIFY(InstalledMods(game_).empty());
}

void InstallationTest::refusedTargets_data() {
    QTest::addColumn<Files>("files");
    QTest::addColumn<Reason>("reason");
    // Each row gives a valid file first, so the refusal must also undo or avoid the target that
    // was already accepted.
    const auto row = [](const char* name, const QString& target) {
        QTest::newRow(name) << Files{{u"Maps/DM-A.ut2"_s, "a"}, {target, "b"}}
                            << Reason::TargetNotAllowed;
    };
    row("parent", u"../Outside.u"_s);
    row("parent inside", u"Maps/../../Outside.u"_s);
    row("absolute", u"/tmp/Outside.u"_s);
    row("drive", u"C:/Outside.u"_s);
    row("backslash", u"System\\..\\..\\Outside.u"_s);
    row("empty part", u"Maps//DM-B.ut2"_s);
    row("dot part", u"Maps/./DM-B.ut2"_s);
    row("control character", u"Maps/DM-\nB.ut2"_s);
    // The install's own folder under System, written in another case, is refused as well.
    row("Fragdeck's own folder", u"system/FRAGDECK/installed-x/record"_s);
    // One path part made of MaxEntryNameBytes ASCII letters, one byte each.
    row("too long", u"Maps/"_s + QString(MaxEntryNameBytes, u'a'));
    // Two targets that differ only in case count as the same target.
    QTest::newRow("twice in another case")
        << Files{{u"Maps/DM-A.ut2"_s, "a"}, {u"maps/dm-a.UT2"_s, "b"}} << Reason::TargetTwice;
}

void InstallationTest::refusedTargets() {
    QFETCH(Files, files);
    QFETCH(Reason, reason);
    // The listing covers the whole temporary root, so anything written outside the game folder
    // would show up.
    const QMap<QString, QByteArray> outside = Listing(root_->path());
    QCOMPARE(FailureReason(Install(game_, u"MyMod"_s, files)), reason);
    QCOMPARE(Listing(root_->path()), outside);
}

void InstallationTest::tooLittleSpaceRefused() {
    const QMap<QString, QByteArray> before = Listing(game_);
    // 1 << 60 bytes is far more than the disk holds, and the listing shows that nothing was
    // written before the refusal.
    const Result<Staging> begun = Staging::Begin(game_, u"MyMod"_s, qint64(1) << 60);
    QVERIFY(!begun.Succeeded());
    QCOMPARE(begun.Why().reason, Reason::NotEnoughSpace);
    QCOMPARE(Listing(game_), before);
}

void InstallationTest::linksAreNeverWrittenThrough_data() {
    QTest::addColumn<QString>("link");    // in the game folder
    QTest::addColumn<QString>("leadsTo"); // below the temporary folder
    QTest::addColumn<Files>("files");
    QTest::addColumn<std::vector<IniEdit>>("edits");
    QTest::addColumn<Reason>("reason");

    const Files map = {{u"Maps/DM-A.ut2"_s, "a"}, {u"Maps/DM-Old.ut2"_s, "replacing"}};
    // Maps itself becomes a link, so writing DM-A.ut2 through it would change Outside.
    QTest::newRow("Maps leads outside")
        << u"Maps"_s << u"Outside"_s << map << std::vector<IniEdit>() << Reason::TargetInTheWay;
    QTest::newRow("a mod folder leads outside") << u"MyMod"_s << u"Outside"_s << ModFiles
                                                << std::vector<IniEdit>() << Reason::TargetInTheWay;
    QTest::newRow("a file is a link outside") << u"Maps/DM-A.ut2"_s << u"Outside/DM-A.ut2"_s << map
                                              << std::vector<IniEdit>() << Reason::TargetInTheWay;
    // A link that leads nowhere still stands in the way.
    QTest::newRow("a file is a dangling link") << u"Maps/DM-A.ut2"_s << u"Nowhere"_s << map
                                               << std::vector<IniEdit>() << Reason::TargetInTheWay;
    // A link in place of the install's own folder or a configuration file is refused as not inside
    // the game folder, rather than as being in the way.
    QTest::newRow("Fragdeck's folder leads outside")
        << u"System/Fragdeck"_s << u"Outside"_s << map << std::vector<IniEdit>()
        << Reason::FileNotInside;
    QTest::newRow("a configuration file leads outside")
        << u"System/Link.ini"_s << u"Outside/Link.ini"_s << map
        << std::vector<IniEdit>{{u"System/Link.ini"_s, u"S"_s, u"K"_s, u"V"_s}}
        << Reason::FileNotInside;
}

void InstallationTest::linksAreNeverWrittenThrough() {
#ifdef Q_OS_WIN
    QSKIP("Making links needs a privilege on Windows.");
#endif
    QFETCH(QString, link);
    QFETCH(QString, leadsTo);
    QFETCH(Files, files);
    QFETCH(std::vector<IniEdit>, edits);
    QFETCH(Reason, reason);
    WriteFixtureFile(root_->path(), u"Outside/DM-A.ut2"_s, "outside");
    WriteFixtureFile(root_->path(), u"Outside/Link.ini"_s, "[S]\nK=outside\n");
    // Maps and the other real folders are taken away so that the link can stand in their place.
    if (QFileInfo(game_ + u'/' + link).isDir())
        QVERIFY(QDir(game_ + u'/' + link).removeRecursively());
    // QFile::link(target, link) makes link point to target.
    QVERIFY(QFile::link(root_->path() + u'/' + leadsTo, game_ + u'/' + link));
    // Taken after the link is made, over the whole root, so a write through the link would show in
    // Outside.
    const QMap<QString, QByteArray> before = Listing(root_->path());

    QCOMPARE(FailureReason(Install(game_, u"MyMod"_s, files, edits)), reason);
    QCOMPARE(Listing(root_->path()), before);
}

void InstallationTest::linkPutInPlaceOfInstalledFileIsKept() {
#ifdef Q_OS_WIN
    QSKIP("Making links needs a privilege on Windows.");
#endif
    QVERIFY(Install(game_, u"MyMod"_s, ModFiles).Succeeded());
    // Same bytes outside: a removal that followed the link would find them its own.
    WriteFixtureFile(root_->path(), u"Outside/MyMod.u"_s, "package");
    QVERIFY(QFile::remove(game_ + u"/MyMod/System/MyMod.u"_s));
    QVERIFY(QFile::link(root_->path() + u"/Outside/MyMod.u"_s, game_ + u"/MyMod/System/MyMod.u"_s));

    const Result<RemovalReport> removed = RemoveInstalledMod(game_, u"MyMod"_s);
    QVERIFY(removed.Succeeded());
    QCOMPARE(removed.Value().kept, QStringList{u"MyMod/System/MyMod.u"_s});
    QCOMPARE(ReadFixtureFile(root_->path() + u"/Outside/MyMod.u"_s), "package");
    // Removal leaves the link itself in place, as well as the file it points to.
    QVERIFY(QFileInfo(game_ + u"/MyMod/System/MyMod.u"_s).isSymLink());
}

void InstallationTest::killedInstallIsRolledBack_data() {
    QTest::addColumn<int>("killAfterMoves"); // -1: while unpacking
    QTest::newRow("while unpacking") << -1;
    QTest::newRow("after the first move") << 1;
    QTest::newRow("after the replace") << 2;
    // Five files in all, so the fifth move is the last, and the second move is the replacement of
    // DM-Old.ut2.
    QTest::newRow("after the last move") << 5;
}

void InstallationTest::killedInstallIsRolledBack() {
    QFETCH(int, killAfterMoves);
    const QMap<QString, QByteArray> before = Listing(game_);
    Files files = ModFiles;
    // Inserted second, so the second move replaces DM-Old.ut2.
    files.insert(files.begin() + 1, {u"Maps/DM-Old.ut2"_s, "replacing"});

    // The game folder as the kill leaves it on disk is a copy: the install, still holding what
    // it has open, goes on to tidy up the original as the kill's exception leaves it.
    const QString killed = root_->path() + u"/Killed"_s;
    // The copy freezes the folder as a kill would leave it. The exception then unwinds Install,
    // and whatever tidying runs on the way out happens to the original, not to the copy.
    const auto kill = [&] {
        CopyTree(game_, killed);
        throw Killed();
    };
    Hooks hooks;
    hooks.unpacking = [&](int file, int part) {
        // Thrown during the second part of the third file, before any move.
        if (killAfterMoves < 0 && file == 2 && part == 1)
            kill();
    };
    hooks.moved = [&](int done, int) {
        if (done == killAfterMoves)
            kill();
    };
    QVERIFY_THROWS_EXCEPTION(Killed, (void)Install(game_, u"MyMod"_s, files, ModEdits, hooks));
    // Something really was left behind on disk, so recovery has work to do.
    QVERIFY(Listing(killed) != before);

    // Recovery works on the copy alone and must give back the starting listing with no mod
    // recorded.
    RecoverInterruptedInstalls(killed);
    QCOMPARE(Listing(killed), before);
    QVERIFY(InstalledMods(killed).empty());
}

void InstallationTest::onlyFragdecksInstallsAreRemoved_data() {
    QTest::addColumn<QByteArray>("record"); // put in Fragdeck's folder; none when null
    // The hash of the game's own "MZ" executable, so a record naming that file matches it. Only
    // the record's own faults can then stop the removal.
    const QByteArray hash = QCryptographicHash::hash("MZ", QCryptographicHash::Sha256).toHex();
    const auto file = [&](const QByteArray& target) {
        // Targets are percent-encoded, with %2F for a slash.
        return "fragdeck-install 1\nname OtherMod\nfile 0 2 " + hash + " new " + target + '\n';
    };
    QTest::newRow("no record") << QByteArray();
    QTest::newRow("out of the game folder") << file("..%2FUT2004%2FSystem%2FUT2004.exe");
    QTest::newRow("absolute") << file("%2Ftmp%2FUT2004.exe");
    QTest::newRow("Fragdeck's own folder") << file("System%2FFragdeck%2Fx");
    QTest::newRow("no hash")
        << "fragdeck-install 1\nname OtherMod\nfile 0 2 x new System%2FUT2004.exe\n"_ba;
    QTest::newRow("slot out of bounds")
        << "fragdeck-install 1\nname OtherMod\nfile -1 2 " + hash + " new System%2FUT2004.exe\n";
    // chopped(1) takes off the final line end.
    QTest::newRow("cut short") << file("System%2FUT2004.exe").chopped(1);
    QTest::newRow("unknown line") << "fragdeck-install 1\nname OtherMod\ndelete OtherMod\n"_ba;
}

void InstallationTest::onlyFragdecksInstallsAreRemoved() {
    QFETCH(QByteArray, record);
    if (!record.isNull())
        WriteFixtureFile(game_, u"System/Fragdeck/installed-x/record"_s, record);
    // Taken over the whole root, so a removal acting outside the game folder would show.
    const QMap<QString, QByteArray> before = Listing(root_->path());
    // A record that is missing or flawed does not list the mod at all.
    QVERIFY(InstalledMods(game_).empty());
    const Result<RemovalReport> removed = RemoveInstalledMod(game_, u"OtherMod"_s);
    QVERIFY(!removed.Succeeded());
    QCOMPARE(removed.Why().reason, Reason::NotInstalledByFragdeck);
    QCOMPARE(Listing(root_->path()), before);
}

#ifndef Q_OS_WIN
// A native build reads the player's own configuration (~/.ut2004/System/UT2004.ini) when there is
// one: the install's lines go there, and removal takes them out there. Without one, the game
// folder's is the game's.
void InstallationTest::nativeGameEditsPlayersConfiguration_data() {
    QTest::addColumn<bool>("playerHasOne");
    QTest::newRow("player's configuration") << true;
    QTest::newRow("none yet") << false;
}

void InstallationTest::nativeGameEditsPlayersConfiguration() {
    QFETCH(bool, playerHasOne);
    const QByteArray home = qgetenv("HOME");
    const QString player = root_->path() + u"/home"_s;
    // HOME points into the temporary root for this test. The scope guard puts it back on every
    // return, including a failed check.
    qputenv("HOME", QFile::encodeName(player));
    const auto restore = qScopeGuard([&] { qputenv("HOME", home); });
    // A shell script at System/UT2004 is the only change this test makes to WriteGame's folder
    // before installing.
    WriteFixtureFile(game_, u"System/UT2004"_s, "#!/bin/sh\n");
    const QByteArray players = "[Engine.GameEngine]\nServerPackages=Core\n";
    if (playerHasOne)
        WriteFixtureFile(player, u".ut2004/System/UT2004.ini"_s, players);
    const QByteArray games = ReadFixtureFile(game_ + u"/System/UT2004.ini"_s);

    // As Fragdeck names game folders: with a separator at the end.
    const QString game = game_ + u'/';
    QVERIFY(Install(game, u"MyMod"_s, ModFiles, ModEdits).Succeeded());
    // Each line not there yet is added, in the file's own line ends.
    const QByteArray added = playerHasOne
                                 ? players + "ServerPackages=MyMod\nServerPackages=Engine\n"
                                 : games + "ServerPackages=MyMod\r\n";
    QCOMPARE(
        ReadFixtureFile((playerHasOne ? player + u"/.ut2004"_s : game_) + u"/System/UT2004.ini"_s),
        added);
    // While the player's file is used, the game folder's own stays untouched.
    if (playerHasOne)
        QCOMPARE(ReadFixtureFile(game_ + u"/System/UT2004.ini"_s), games);
    // The record notes which file got the line, so removal takes it out of the same one.
    QCOMPARE(InstalledMods(game).at(0).iniLines.at(0).playerFile, playerHasOne);

    QVERIFY(RemoveInstalledMod(game, u"MyMod"_s).Succeeded());
    // Removal gives both files back exactly as they were.
    QCOMPARE(ReadFixtureFile(game_ + u"/System/UT2004.ini"_s), games);
    if (playerHasOne)
        QCOMPARE(ReadFixtureFile(player + u"/.ut2004/System/UT2004.ini"_s), players);
}
#endif

// A folder held open for an install takes a name in it, never a path that leads elsewhere.
void InstallationTest::heldFolderTakesOnlyNames_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("itself") << u"."_s;
    QTest::newRow("its parent") << u".."_s;
    QTest::newRow("a path below") << u"Sub/Old.utx"_s;
    QTest::newRow("a path out") << u"../System/UT2004.exe"_s;
}

void InstallationTest::heldFolderTakesOnlyNames() {
    QFETCH(QString, name);
    const QMap<QString, QByteArray> before = Listing(root_->path());
    // Opens the existing Textures folder below the game.
    const Result<platform::FolderInside> opened =
        platform::FolderInside::Open(game_, u"Textures"_s);
    QVERIFY(opened.Succeeded());
    const platform::FolderInside& textures = opened.Value();
    // Every name in the rows is refused by each operation with FileNotInside, and the listing
    // shows nothing moved.
    const Result<platform::EntryKind> kind = textures.Kind(name);
    QVERIFY(!kind.Succeeded() && kind.Why().reason == Reason::FileNotInside);
    const Result<platform::NewFileInside> created = textures.NewFile(name);
    QVERIFY(!created.Succeeded() && created.Why().reason == Reason::FileNotInside);
    // The bad name as the source of a rename, and in the next line as the destination.
    QCOMPARE(FailureReason(textures.Rename(name, textures, u"Moved.utx"_s)), Reason::FileNotInside);
    QCOMPARE(FailureReason(textures.Rename(u"Old.utx"_s, textures, name)), Reason::FileNotInside);
    QCOMPARE(Listing(root_->path()), before);
}

// What stands at a name in a held folder is neither replaced nor written through; a folder
// reached through a link is not held.
void InstallationTest::heldFolderReplacesNothing() {
    const Result<platform::FolderInside> opened = platform::FolderInside::Open(game_, u"Maps"_s);
    QVERIFY(opened.Succeeded());
    const platform::FolderInside& maps = opened.Value();
    QCOMPARE(maps.Kind(u"DM-Old.ut2"_s).Value(), platform::EntryKind::File);
    // NewFile does not overwrite an existing file.
    QVERIFY(!maps.NewFile(u"DM-Old.ut2"_s).Succeeded());
    WriteFixtureFile(game_, u"Maps/DM-Other.ut2"_s, "other map");
    // A rename onto an existing name fails and leaves the old map as it was.
    QCOMPARE(FailureReason(maps.Rename(u"DM-Other.ut2"_s, maps, u"DM-Old.ut2"_s)),
             Reason::FileNotWritten);
    QCOMPARE(ReadFixtureFile(game_ + u"/Maps/DM-Old.ut2"_s), "old map");
    // A rename to a free name goes through and keeps the content.
    QVERIFY(maps.Rename(u"DM-Other.ut2"_s, maps, u"DM-New.ut2"_s).Succeeded());
    QCOMPARE(ReadFixtureFile(game_ + u"/Maps/DM-New.ut2"_s), "other map");
#ifndef Q_OS_WIN
    WriteFixtureFile(root_->path(), u"Outside/DM-A.ut2"_s, "outside");
    QVERIFY(QFile::link(root_->path() + u"/Outside/DM-A.ut2"_s, game_ + u"/Maps/DM-A.ut2"_s));
    QVERIFY(!maps.NewFile(u"DM-A.ut2"_s).Succeeded());
    // A link counts as neither file nor folder, and nothing is written through it.
    QCOMPARE(maps.Kind(u"DM-A.ut2"_s).Value(), platform::EntryKind::Other);
    QCOMPARE(ReadFixtureFile(root_->path() + u"/Outside/DM-A.ut2"_s), "outside");
    QVERIFY(QFile::link(root_->path() + u"/Outside"_s, game_ + u"/Linked"_s));
    const Result<platform::FolderInside> linked = platform::FolderInside::Open(game_, u"Linked"_s);
    // Opening a folder that is reached through a link is refused.
    QVERIFY(!linked.Succeeded() && linked.Why().reason == Reason::FileNotInside);
#endif
}

// Records written before installs took XXH3 fingerprints hold SHA-256: their files are still
// removed when unchanged and kept when changed.
void InstallationTest::olderRecordsAreStillRemoved() {
    const QByteArray unchanged = "new map";
    WriteFixtureFile(game_, u"Maps/DM-New.ut2"_s, unchanged);
    WriteFixtureFile(game_, u"Maps/DM-Changed.ut2"_s, "changed by the player");
    const auto sha256 = [](const QByteArray& bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    };
    // A record whose hashes are SHA-256 in hex. The second file's hash is of "new map 2", which no
    // longer matches what is on disk.
    WriteFixtureFile(game_, u"System/Fragdeck/installed-x/record"_s,
                     "fragdeck-install 1\nname Older\nfile 0 7 " + sha256(unchanged) +
                         " new Maps%2FDM-New.ut2\nfile 1 9 " + sha256("new map 2") +
                         " new Maps%2FDM-Changed.ut2\n");

    const Result<RemovalReport> removed = RemoveInstalledMod(game_, u"Older"_s);
    QVERIFY(removed.Succeeded());
    QCOMPARE(removed.Value().removed, QStringList{u"Maps/DM-New.ut2"_s});
    QCOMPARE(removed.Value().kept, QStringList{u"Maps/DM-Changed.ut2"_s});
    QVERIFY(!QFileInfo::exists(game_ + u"/Maps/DM-New.ut2"_s));
}

// The fingerprint of a file written in parts is that of its bytes whole, around XXH3's stripe and
// block sizes, and tells different bytes apart.
void InstallationTest::fingerprintInPieces_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    for (const int length : {1, 16, 17, 128, 129, 240, 241, 1024, 1025, 100'003}) {
        QByteArray bytes(length, Qt::Uninitialized);
        // A pattern that depends on the length, so no two rows carry the same bytes.
        for (int i = 0; i < length; ++i)
            bytes[i] = char((i * 131 + length) & 0xFF);
        QTest::addRow("%d bytes", length) << bytes;
    }
}

void InstallationTest::fingerprintInPieces() {
    QFETCH(QByteArray, bytes);
    FileFingerprint whole;
    whole.Add(bytes);
    FileFingerprint pieces;
    // Piece sizes run 1, 4, 13, 40, 24, 73, 26 and so on (step * 3 % 97 + 1), cut at the end by
    // qMin. Empty input adds no piece at all.
    for (qsizetype at = 0, step = 1; at < bytes.size(); at += step, step = step * 3 % 97 + 1)
        pieces.Add(QByteArrayView(bytes).sliced(at, qMin(step, bytes.size() - at)));
    QCOMPARE(pieces.Hex(), whole.Hex());
    // 32 hex digits, so the fingerprint is 16 bytes.
    QCOMPARE(whole.Hex().size(), 32);
    FileFingerprint other;
    // A single extra byte has to change it.
    other.Add(bytes + 'x');
    QVERIFY(other.Hex() != whole.Hex());
}

// These tests use no widgets, so no QApplication is needed.
QTEST_GUILESS_MAIN(InstallationTest)
#include "InstallationTest.moc"
