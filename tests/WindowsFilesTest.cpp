/*
 * Tests the Windows file services against a tree built once in a temporary folder: a game folder
 * with a normal, a hidden and a system executable, a mod's ini, a dot-named empty mod folder, and
 * one ini outside the game folder. Every slot shares that tree through temp and root. Each data
 * function feeds its matching test one row at a time. The tests check existence by attributes,
 * subfolder listing, size-limited reads, whole-file replacement, and ChangeFileInside refusing any
 * write that would land outside the game folder, then where the settings file is placed.
 */
#include "core/SettingsFile.h"
#include "platform/Files.h"
#include "platform/ReadFile.h"
#include "platform/ReplaceFile.h"
#include "platform/SettingsLocation.h"
#include "support/Failures.h"
#include "support/Fixture.h"

#include <QTemporaryDir>
#include <QTest>
#include <windows.h>
// windows.h names ReplaceFileW so: Fragdeck's own ReplaceFile would be renamed too.
#undef ReplaceFile

namespace {

// QString holds UTF-16, the same as wchar_t on Windows, so the buffer can go straight to the wide
// API calls; the pointer is only good while the QString lives, and callers pass temporaries that
// last until the call returns.
const wchar_t* Wide(const QString& text) {
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

// Sets the whole attribute set instead of adding to it, so FILE_ATTRIBUTE_NORMAL clears hidden,
// system and read-only; returns false when the call fails.
bool SetAttributes(const QString& path, DWORD attributes) {
    return SetFileAttributesW(Wide(QDir::toNativeSeparators(path)), attributes);
}

} // namespace

// The file services on Windows: attributes, reads of regular files only, whole replacement, and
// writes that stay inside the game folder.
class WindowsFilesTest : public QObject {
    Q_OBJECT

  private:
    // Removed with its contents when the test object is destroyed, after all slots have run.
    QTemporaryDir temp;
    QString root; // the temporary folder, ending with a separator

  private Q_SLOTS:
    // Runs once before any test slot, so each slot can rely on this tree.
    void initTestCase() {
        QVERIFY(temp.isValid());
        // The trailing backslash lets the rows append relative paths with no separator of their
        // own.
        root = QDir::toNativeSeparators(temp.path()) + u'\\';
        WriteFixtureFile(temp.path(), QStringLiteral("Game/System/UT2004.exe"), "MZ");
        WriteFixtureFile(temp.path(), QStringLiteral("Game/System/Hidden.exe"), "MZ");
        WriteFixtureFile(temp.path(), QStringLiteral("Game/System/Sys.exe"), "MZ");
        WriteFixtureFile(temp.path(), QStringLiteral("Game/Mod/System/Mod.ini"), "[S]\r\n");
        WriteFixtureFile(temp.path(), QStringLiteral("Outside.ini"), "user's");
        // A folder whose name begins with a dot and holds no file; listSubfolders expects it to be
        // listed all the same.
        QDir().mkpath(temp.filePath(QStringLiteral("Game/.HiddenMod")));
        QVERIFY(SetAttributes(root + QStringLiteral("Game\\System\\Hidden.exe"),
                              FILE_ATTRIBUTE_HIDDEN));
        QVERIFY(
            SetAttributes(root + QStringLiteral("Game\\System\\Sys.exe"), FILE_ATTRIBUTE_SYSTEM));
    }

    // NormalOnly accepts a file carrying neither the hidden nor the system attribute, while
    // HiddenIncluded also accepts a hidden one. A system file, a folder and a missing path are
    // rejected by both. Letter case and forward slashes do not change the answer.
    void fileExists_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("normal");
        QTest::addColumn<bool>("hiddenIncluded");
        QTest::newRow("normal file") << "Game\\System\\UT2004.exe" << true << true;
        QTest::newRow("another letter case") << "game\\SYSTEM\\ut2004.EXE" << true << true;
        QTest::newRow("forward slashes") << "Game/System/UT2004.exe" << true << true;
        QTest::newRow("hidden file") << "Game\\System\\Hidden.exe" << false << true;
        QTest::newRow("system file") << "Game\\System\\Sys.exe" << false << false;
        QTest::newRow("folder") << "Game\\System" << false << false;
        QTest::newRow("missing") << "Game\\System\\UnrealEd.exe" << false << false;
    }
    void fileExists() {
        QFETCH(QString, path);
        QFETCH(bool, normal);
        QFETCH(bool, hiddenIncluded);
        QCOMPARE(platform::FileExists(root + path, platform::FileFilter::NormalOnly), normal);
        QCOMPARE(platform::FileExists(root + path, platform::FileFilter::HiddenIncluded),
                 hiddenIncluded);
        // Every row expects the path back exactly as given, including a different letter case,
        // forward slashes, a folder or a missing file.
        QCOMPARE(platform::ResolvePath(root + path), root + path);
    }

    void listSubfolders() {
        const std::optional<std::vector<platform::Subfolder>> subfolders =
            platform::ListSubfolders(root + QStringLiteral("Game\\"), u"UT2K4Mod.ini");
        QVERIFY(subfolders);
        QStringList names;
        for (const platform::Subfolder& subfolder : *subfolders)
            names << subfolder.name;
        // Sorted before comparing so the test does not depend on the order the listing returns.
        names.sort();
        QCOMPARE(names, QStringList({".HiddenMod", "Mod", "System"}));
        // A missing folder, a path to a file and an empty path each give no list at all rather
        // than an empty one.
        QVERIFY(!platform::ListSubfolders(root + QStringLiteral("Missing"), u"UT2K4Mod.ini"));
        QVERIFY(!platform::ListSubfolders(root + QStringLiteral("Outside.ini"), u"UT2K4Mod.ini"));
        QVERIFY(!platform::ListSubfolders(QString(), u"UT2K4Mod.ini"));
    }

    // Outside.ini holds six bytes, so a limit of 6 still reads it and a limit of 5 refuses it: the
    // limit is the largest size allowed.
    void readRegularFile_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("read");
        QTest::newRow("regular file") << "Outside.ini" << qint64(16) << true;
        QTest::newRow("exactly the limit") << "Outside.ini" << qint64(6) << true;
        QTest::newRow("over the limit") << "Outside.ini" << qint64(5) << false;
        QTest::newRow("folder") << "Game" << qint64(16) << false;
        QTest::newRow("missing") << "Missing.ini" << qint64(16) << false;
        // Names Windows keeps for devices open the device, whatever folder they are in.
        QTest::newRow("console") << "Game\\CON" << qint64(16) << false;
        // A device name followed by an extension still names the device.
        QTest::newRow("null device") << "Game\\NUL.ini" << qint64(16) << false;
    }
    void readRegularFile() {
        QFETCH(QString, path);
        QFETCH(qint64, limit);
        QFETCH(bool, read);
        const std::optional<QByteArray> bytes = platform::ReadRegularFile(root + path, limit);
        // Only whether a value came back is compared; the contents are checked only on rows that
        // expect a read.
        QCOMPARE(bool(bytes), read);
        if (read)
            QCOMPARE(*bytes, QByteArray("user's"));
    }

    // The first call creates the file, so ReplaceFile also works where nothing exists yet. The
    // hidden attribute set between the two calls must survive the second replacement.
    void replaceFile() {
        const QString path = root + QStringLiteral("Replaced.ini");
        QVERIFY(platform::ReplaceFile(path, "old").Succeeded());
        QVERIFY(SetAttributes(path, FILE_ATTRIBUTE_HIDDEN));
        QVERIFY(platform::ReplaceFile(path, "new").Succeeded());
        QCOMPARE(ReadFixtureFile(path), QByteArray("new"));
        QVERIFY(GetFileAttributesW(Wide(path)) & FILE_ATTRIBUTE_HIDDEN);
        QCOMPARE(
            FailureReason(platform::ReplaceFile(root + QStringLiteral("Missing\\New.ini"), "new")),
            Reason::FileNotWritten);
        // The player's read-only attribute keeps the file as it is.
        QVERIFY(SetAttributes(path, FILE_ATTRIBUTE_READONLY));
        QCOMPARE(FailureReason(platform::ReplaceFile(path, "newer")), Reason::FileReadOnly);
        QCOMPARE(ReadFixtureFile(path), QByteArray("new"));
        // Cleared so the temporary folder can be removed at the end.
        QVERIFY(SetAttributes(path, FILE_ATTRIBUTE_NORMAL));
        // Nothing is left aside.
        QCOMPARE(QDir(temp.path()).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    void changeFileInside_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<std::optional<Reason>>("failure");
        // Empty on rows where nothing may be written.
        QTest::addColumn<QString>("target"); // the file that changes when written
        // An empty optional stands for success, the value FailureReason yields when the write went
        // through.
        const std::optional<Reason> written;
        QTest::newRow("existing file")
            << "Game\\Mod\\System\\Mod.ini" << written << "Game\\Mod\\System\\Mod.ini";
        QTest::newRow("other letter case")
            << "Game\\mod\\system\\MOD.ini" << written << "Game\\Mod\\System\\Mod.ini";
        QTest::newRow("new file") << "Game\\Mod\\System\\New.ini" << written
                                  << "Game\\Mod\\System\\New.ini";
        QTest::newRow("read-only file")
            << "Game\\Mod\\System\\ReadOnly.ini" << std::optional(Reason::FileReadOnly) << "";
        // The two parent steps climb from Game\Mod to the temporary root, outside Game\, so the
        // write is refused.
        QTest::newRow("out through ..")
            << "Game\\Mod\\..\\..\\Outside.ini" << std::optional(Reason::FileNotInside) << "";
        QTest::newRow("new file out through ..")
            << "Game\\..\\New.ini" << std::optional(Reason::FileNotInside) << "";
        QTest::newRow("a folder") << "Game\\Mod\\System" << std::optional(Reason::FileNotInside)
                                  << "";
        // A missing folder gets its own reason and is not created.
        QTest::newRow("missing folder")
            << "Game\\Missing\\System\\Missing.ini" << std::optional(Reason::FolderMissing) << "";
        QTest::newRow("a device") << "Game\\Mod\\System\\CON"
                                  << std::optional(Reason::FileNotInside) << "";
    }
    void changeFileInside() {
        QFETCH(QString, path);
        QFETCH(std::optional<Reason>, failure);
        QFETCH(QString, target);
        // Recreated on every row; the attribute reset at the end of the previous row is what lets
        // this write succeed.
        WriteFixtureFile(temp.path(), QStringLiteral("Game/Mod/System/ReadOnly.ini"), "[S]\r\n");
        QVERIFY(SetAttributes(root + QStringLiteral("Game\\Mod\\System\\ReadOnly.ini"),
                              FILE_ATTRIBUTE_READONLY));
        // Read before the call so the expected contents can be built by appending the one line the
        // lambda adds.
        const QByteArray before = target.isEmpty() ? QByteArray() : ReadFixtureFile(root + target);

        // The second argument is the folder the write must stay inside. The lambda treats absent
        // old contents as empty and appends one line.
        QCOMPARE(FailureReason(platform::ChangeFileInside(
                     root + path, root + QStringLiteral("Game\\"), 1024,
                     [](const std::optional<QByteArray>& old) {
                         return std::optional(old.value_or("") + "K=1\r\n");
                     })),
                 failure);
        if (!target.isEmpty())
            QCOMPARE(ReadFixtureFile(root + target), before + "K=1\r\n");
        // Whatever the row, the file outside the game folder and the read-only file must keep
        // their contents, and nothing may appear beside the game folder.
        QCOMPARE(ReadFixtureFile(root + QStringLiteral("Outside.ini")), QByteArray("user's"));
        QCOMPARE(ReadFixtureFile(root + QStringLiteral("Game\\Mod\\System\\ReadOnly.ini")),
                 QByteArray("[S]\r\n"));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("New.ini")));
        QVERIFY(SetAttributes(root + QStringLiteral("Game\\Mod\\System\\ReadOnly.ini"),
                              FILE_ATTRIBUTE_NORMAL));
    }

    // A link in a mod's archive must not lead a write out of the game folder.
    void linksOutAreRefused_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("target");
        QTest::addColumn<DWORD>("flags");
        QTest::addColumn<QString>("path");
        QTest::newRow("file link") << "Game\\Mod\\System\\Linked.ini"
                                   << "Outside.ini" << DWORD(0) << "Game\\Mod\\System\\Linked.ini";
        // With an empty target the link points at the temporary root itself, so
        // Game\LinkedMod\Outside.ini would reach the real Outside.ini.
        QTest::newRow("folder link")
            << "Game\\LinkedMod"
            << "" << DWORD(SYMBOLIC_LINK_FLAG_DIRECTORY) << "Game\\LinkedMod\\Outside.ini";
        // Points at a file that does not exist; the test later checks that following it created
        // nothing.
        QTest::newRow("dangling link")
            << "Game\\Mod\\System\\Dangling.ini"
            << "Gone.ini" << DWORD(0) << "Game\\Mod\\System\\Dangling.ini";
        // Where a link leads cannot be told under Wine: none is written through.
        QTest::newRow("link to a file inside")
            << "Game\\Mod\\System\\Inside.ini"
            << "Game\\Mod\\System\\Mod.ini" << DWORD(0) << "Game\\Mod\\System\\Inside.ini";
    }
    void linksOutAreRefused() {
        QFETCH(QString, link);
        QFETCH(QString, target);
        QFETCH(DWORD, flags);
        QFETCH(QString, path);
        // Wine 8 answers that it made the link but makes none.
        if (!CreateSymbolicLinkW(Wide(root + link), Wide(root + target), flags) ||
            !(GetFileAttributesW(Wide(root + link)) & FILE_ATTRIBUTE_REPARSE_POINT) ||
            GetFileAttributesW(Wide(root + link)) == INVALID_FILE_ATTRIBUTES)
            QSKIP("this system makes no symbolic links");
        const std::optional<Reason> failure = FailureReason(platform::ChangeFileInside(
            root + path, root + QStringLiteral("Game\\"), 1024,
            [](const std::optional<QByteArray>&) { return std::optional<QByteArray>("written"); }));
        // On failure the message prints the reason as a number, -1 for none, and the link's
        // attributes in hexadecimal.
        QVERIFY2(failure == Reason::FileNotInside,
                 qPrintable(QStringLiteral("failure %1, attributes %2")
                                .arg(failure ? int(*failure) : -1)
                                .arg(GetFileAttributesW(Wide(root + link)), 0, 16)));
        QCOMPARE(ReadFixtureFile(root + QStringLiteral("Outside.ini")), QByteArray("user's"));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("Gone.ini")));
    }

    // Beside the program only when a Fragdeck.ini is there already (a portable copy), else in
    // %APPDATA%: an installed copy's folder is writable, and its uninstaller deletes it.
    void settingsFileLocation() {
        const QString config = root + QStringLiteral("config");
        // A folder with no settings ini and a missing folder both fall back to the user's config
        // folder.
        QCOMPARE(ChooseSettingsFilePath(root + QStringLiteral("Game"), config),
                 config + QStringLiteral("\\Fragdeck.ini"));
        QCOMPARE(ChooseSettingsFilePath(root + QStringLiteral("Missing"), config),
                 config + QStringLiteral("\\Fragdeck.ini"));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("Game\\Fragdeck.ini")));
        WriteFixtureFile(temp.path(), QStringLiteral("Portable/Fragdeck.ini"), "");
        // A hidden settings ini still counts as present.
        QVERIFY(
            SetAttributes(root + QStringLiteral("Portable\\Fragdeck.ini"), FILE_ATTRIBUTE_HIDDEN));
        QCOMPARE(ChooseSettingsFilePath(root + QStringLiteral("Portable"), config),
                 root + QStringLiteral("Portable\\Fragdeck.ini"));
        // A trailing separator on the program folder gives the same path, with no doubled
        // backslash.
        QCOMPARE(ChooseSettingsFilePath(root + QStringLiteral("Portable\\"), config),
                 root + QStringLiteral("Portable\\Fragdeck.ini"));

        // The expected folder is built from the application name, so that name is set before the
        // call; both sides are lower-cased so letter case cannot fail the check.
        QCoreApplication::setApplicationName(QStringLiteral("Fragdeck"));
        QCOMPARE(platform::UserSettingsFolder().toLower(),
                 (QDir::toNativeSeparators(qEnvironmentVariable("APPDATA")) +
                  QStringLiteral("\\Fragdeck"))
                     .toLower());
    }
};

// Creates a QCoreApplication without a GUI, which setApplicationName above needs.
QTEST_GUILESS_MAIN(WindowsFilesTest)
#include "WindowsFilesTest.moc"
