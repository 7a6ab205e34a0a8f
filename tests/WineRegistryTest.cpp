/*
 * Tests ReadGameRegistryFolder on Linux. It reads the game's Folder value from system.reg in the
 * prefix that DefaultWinePrefix gives (WINEPREFIX, or ~/.wine when that is unset) and turns the
 * Windows path into a Unix path through the prefix's dosdevices drive links. Each readFolder row
 * writes a whole prefix in which c: links to drive_c, z: to the root and d: to a Games folder
 * outside the prefix. Expected paths use <C> and <D>, replaced by the canonical folders before
 * comparing. setEnvironment's guard puts WINEPREFIX and HOME back when each test function ends.
 */
#include "platform/linux/WineRegistry.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;

namespace {

// system.reg as Wine writes it, with body after the header.
QByteArray registry(const char* body) {
    // The header ends with an unrelated key that has a default value, so the game's key is never
    // the file's first key.
    return QByteArray("WINE REGISTRY Version 2\n"
                      ";; All keys relative to \\\\Machine\n"
                      "\n"
                      "#arch=win64\n"
                      "\n"
                      "[Software\\\\Classes\\\\.txt] 1700000000\n"
                      "#time=1da0c0ffee00000\n"
                      "@=\"txtfile\"\n"
                      "\n") +
           body;
}

// The game's key with its timestamp line and an unrelated value; rows append their Folder line
// right after it.
const char* const GameKey = R"([Software\\Unreal Technology\\Installed Apps\\UT2004] 1700000000
#time=1da0c0ffee00000
"CDKey"="XXXXX-XXXXX-XXXXX-XXXXX"
)";

// Sets an environment variable for the life of the guard, restoring the old value after.
auto setEnvironment(const char* name, const QByteArray& value) {
    // Whether the variable existed and its old value are captured by copy, so the guard can
    // restore either state. name must outlive the guard; the callers pass string literals.
    const bool wasSet = qEnvironmentVariableIsSet(name);
    const QByteArray old = qgetenv(name);
    // A null QByteArray unsets the variable, as homePrefix does for WINEPREFIX; an empty but
    // non-null value would set it to "".
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
    // The guard has to be kept in a named variable; its destructor restores the variable at the
    // end of the caller's scope.
    return qScopeGuard([=] {
        if (wasSet)
            qputenv(name, old);
        else
            qunsetenv(name);
    });
}

// A Wine prefix in folder: drive c: inside it as Wine makes it, d: elsewhere, z: the root.
void makePrefix(const QString& folder, const QByteArray& systemReg) {
    QVERIFY(QDir().mkpath(folder + "/drive_c/UT2004"));
    QVERIFY(QDir().mkpath(folder + "/dosdevices"));
    // The relative target "../drive_c" resolves from the dosdevices folder, as in a prefix Wine
    // makes; d: is added by readFolder.
    QVERIFY(QFile::link("../drive_c", folder + "/dosdevices/c:"));
    QVERIFY(QFile::link("/", folder + "/dosdevices/z:"));
    QFile file(folder + "/system.reg");
    QVERIFY(file.open(QIODevice::WriteOnly));
    // QVERIFY here returns only from this helper; the failure is still recorded for the test.
    QCOMPARE(file.write(systemReg), systemReg.size());
}

} // namespace

// Slot declarations only; the definitions follow below.
class WineRegistryTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void readFolder_data();
    void readFolder();
    void missingFile();
    void homePrefix();
};

void WineRegistryTest::readFolder_data() {
    QTest::addColumn<QByteArray>("systemReg");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("expected"); // <C> and <D> stand for the folders of the drives

    const QByteArray game = registry(GameKey);
    // In .reg text a backslash is doubled, so "C:\\UT2004" stands for C:\UT2004, which maps
    // through c: to drive_c/UT2004.
    QTest::newRow("plain key") << game + R"("Folder"="C:\\UT2004")" << true << "<C>/UT2004";
    QTest::newRow("deeper path") << game + R"("Folder"="C:\\Program Files\\Games\\UT2004")" << true
                                 << "<C>/Program Files/Games/UT2004";
    // A trailing backslash becomes a trailing slash; it is not trimmed.
    QTest::newRow("trailing backslash kept")
        << game + R"("Folder"="C:\\UT2004\\")" << true << "<C>/UT2004/";
    // Both escapes \xe9 and \x00e9 must give é, and \" gives a quote.
    QTest::newRow("escapes") << game + R"("Folder"="C:\\Jeux\\\xe9t\x00e9\\\"A\"")" << true
                             << QStringLiteral("<C>/Jeux/été/\"A\"");
    QTest::newRow("expandable string")
        << game + R"("Folder"=str(2):"C:\\UT2004")" << true << "<C>/UT2004";
    QTest::newRow("lower-case drive") << game + R"("Folder"="c:\\UT2004")" << true << "<C>/UT2004";
    QTest::newRow("drive elsewhere") << game + R"("Folder"="D:\\UT2004")" << true << "<D>/UT2004";
    QTest::newRow("drive at root")
        << game + R"("Folder"="Z:\\home\\player\\UT2004")" << true << "/home/player/UT2004";
    // A bare drive maps to the drive's folder itself; Z: gives "/".
    QTest::newRow("drive only") << game + R"("Folder"="C:")" << true << "<C>";
    QTest::newRow("root drive only") << game + R"("Folder"="Z:")" << true << "/";
    // An empty Folder value still counts as found, with an empty path.
    QTest::newRow("empty value") << game + R"("Folder"="")" << true << "";
    // Key and value names are matched in any letter case.
    QTest::newRow("names in other case")
        << registry(R"([SOFTWARE\\unreal technology\\INSTALLED APPS\\ut2004] 1700000000
"folder"="C:\\UT2004")")
        << true << "<C>/UT2004";
    // The Wow6432Node key is read before the native one, so its Folder wins when both keys hold
    // one.
    QTest::newRow("Wow6432Node")
        << registry(R"([Software\\Wow6432Node\\Unreal Technology\\Installed Apps\\UT2004] 1
"Folder"="C:\\UT2004")")
        << true << "<C>/UT2004";
    QTest::newRow("Wow6432Node first")
        << registry(R"([Software\\Unreal Technology\\Installed Apps\\UT2004] 1
"Folder"="C:\\Native"
[Software\\Wow6432Node\\Unreal Technology\\Installed Apps\\UT2004] 1
"Folder"="C:\\UT2004")")
        << true << "<C>/UT2004";
    // A Wow6432Node key without Folder does not stop the search; the native key's value is used.
    QTest::newRow("Wow6432Node without value")
        << registry(R"([Software\\Wow6432Node\\Unreal Technology\\Installed Apps\\UT2004] 1
"Version"="3369"
[Software\\Unreal Technology\\Installed Apps\\UT2004] 1
"Folder"="C:\\UT2004")")
        << true << "<C>/UT2004";
    QTest::newRow("CRLF line ends")
        << registry("[Software\\\\Unreal Technology\\\\Installed Apps\\\\UT2004] 1\r\n"
                    "\"Folder\"=\"C:\\\\UT2004\"\r\n")
        << true << "<C>/UT2004";

    // Huge lines are skipped unread; a Folder value longer than a path is no folder.
    const QByteArray huge(3 * 1024 * 1024, 'x');
    // These 3 MiB lines belong to other keys or values and must not hide the game's key that
    // follows.
    QTest::newRow("huge value elsewhere")
        << registry("[Software\\\\Other] 1\n\"Blob\"=\"" + huge + "\"\n") + GameKey +
               R"("Folder"="C:\\UT2004")"
        << true << "<C>/UT2004";
    QTest::newRow("huge key elsewhere")
        << registry("[" + huge + "] 1\n\"Folder\"=\"C:\\\\Other\"\n") + GameKey +
               R"("Folder"="C:\\UT2004")"
        << true << "<C>/UT2004";
    QTest::newRow("huge unrelated value in the game's key")
        << game + "\"CDKey\"=\"" + huge + "\"\n" + R"("Folder"="C:\\UT2004")" << true
        << "<C>/UT2004";
    // Even in the game's key, a Folder value longer than any path counts as not found.
    QTest::newRow("huge Folder value") << game + "\"Folder\"=\"C:\\\\" + huge + "\"\n"
                                       << false << "";
    QTest::newRow("huge Folder value without a line end")
        << game + "\"Folder\"=\"C:\\\\" + huge << false << "";
    // A file ending inside an endless key line, with no newline, gives nothing.
    QTest::newRow("one line of [") << "WINE REGISTRY Version 2\n[" + huge << false << "";
    // The file is read in chunks of 512 KiB: here the game's key line straddles the first
    // boundary.
    QByteArray padded = registry("");
    // Before this line the file holds P bytes; the line adds 7 + (512 Ki - 20 - P) + 2 bytes, so
    // it ends at 512 Ki - 11. The game's key line therefore starts 11 bytes before the first chunk
    // boundary and runs past it.
    padded += "\"Pad\"=\"" + QByteArray(512 * 1024 - 20 - padded.size(), 'p') + "\"\n";
    QTest::newRow("key line across a read")
        << padded + GameKey + R"("Folder"="C:\\UT2004")" << true << "<C>/UT2004";

    // Only key names ending with "4]" are looked at, the game's among thousands of others.
    QByteArray manyKeys;
    for (int key = 0; key < 3000; ++key)
        manyKeys += "[Software\\\\Classes\\\\Key" + QByteArray::number(key) + "] 1\n@=\"x]4]\"\n\n";
    QTest::newRow("thousands of keys before")
        << registry(manyKeys) + GameKey + R"("Folder"="C:\\UT2004")" << true << "<C>/UT2004";
    // Both keys end with "4]" and hold a Folder value, yet neither is the game's key; only the
    // game key's own Folder may be read.
    QTest::newRow("other keys ending with 4")
        << registry("[Software\\\\Win64] 1\n\"Folder\"=\"C:\\\\Other\"\n[XUT2004] 1\n"
                    "\"Folder\"=\"C:\\\\Other\"\n") +
               GameKey + R"("Folder"="C:\\UT2004")"
        << true << "<C>/UT2004";
    // The game key's name appears only inside a value's string; the Folder line that follows
    // belongs to Software\Other, so nothing is found.
    QTest::newRow("game key as a value's text")
        << registry("[Software\\\\Other] 1\n@=\"[Software\\\\Unreal Technology\\\\Installed "
                    "Apps\\\\UT2004]\"\n\"Folder\"=\"C:\\\\UT2004\"\n")
        << false << "";

    QTest::newRow("no header") << QByteArray(GameKey) + R"("Folder"="C:\\UT2004")" << false << "";
    // The Folder line belongs to the header's .txt key, since no game key comes before it.
    QTest::newRow("missing key") << registry(R"("Folder"="C:\\UT2004")") << false << "";
    QTest::newRow("missing value") << game + R"("Version"="3369")" << false << "";
    QTest::newRow("value text inside another")
        << game + R"("Note"="\"Folder\"=\"C:\\UT2004\"")" << false << "";
    // A Folder in the game key's subkey Patch does not belong to the game key.
    QTest::newRow("value of the next key")
        << game + R"([Software\\Unreal Technology\\Installed Apps\\UT2004\\Patch] 1
"Folder"="C:\\UT2004")"
        << false << "";
    const char* const otherGame = R"([Software\\Unreal Technology\\Installed Apps\\UT2003] 1
"Folder"="C:\\UT2004")";
    QTest::newRow("other game") << registry(otherGame) << false << "";
    // Only string forms are accepted; a hex(2) value is rejected even though the type is the
    // expandable string.
    QTest::newRow("not a string") << game + R"("Folder"=hex(2):43,00,3a,00,00,00)" << false << "";
    QTest::newRow("unterminated string") << game + R"("Folder"="C:\\UT2004)" << false << "";
    // F: has no link in dosdevices, so the path cannot be mapped.
    QTest::newRow("drive without link") << game + R"("Folder"="F:\\UT2004")" << false << "";
    QTest::newRow("network path") << game + R"("Folder"="\\\\server\\UT2004")" << false << "";
    QTest::newRow("drive-relative path") << game + R"("Folder"="C:UT2004")" << false << "";
}

void WineRegistryTest::readFolder() {
    QFETCH(QByteArray, systemReg);
    QFETCH(bool, found);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString prefix = dir.path() + "/prefix";
    makePrefix(prefix, systemReg);
    QVERIFY(QDir().mkpath(dir.path() + "/Games/UT2004"));
    // d: gets an absolute link to a folder outside the prefix, so that drives pointing elsewhere
    // are covered.
    QVERIFY(QFile::link(dir.path() + "/Games", prefix + "/dosdevices/d:"));
    const auto restore = setEnvironment("WINEPREFIX", QFile::encodeName(prefix));

    const std::optional<QString> folder = ReadGameRegistryFolder(DefaultWinePrefix());
    QCOMPARE(folder.has_value(), found);
    if (found) {
        // canonicalFilePath resolves symbolic links in the temporary path, so expected paths use
        // the same resolved form the reader returns.
        expected.replace("<C>", QFileInfo(prefix + "/drive_c").canonicalFilePath());
        expected.replace("<D>", QFileInfo(dir.path() + "/Games").canonicalFilePath());
        QCOMPARE(*folder, expected);
    }
}

// The prefix has dosdevices but no system.reg, so the reader must return nullopt.
void WineRegistryTest::missingFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(dir.path() + "/prefix/dosdevices"));
    const auto restore = setEnvironment("WINEPREFIX", QFile::encodeName(dir.path() + "/prefix"));
    QCOMPARE(ReadGameRegistryFolder(DefaultWinePrefix()), std::nullopt);
}

void WineRegistryTest::homePrefix() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    makePrefix(dir.path() + "/.wine", registry(GameKey) + R"("Folder"="C:\\UT2004")");
    // WINEPREFIX is unset, not emptied, so DefaultWinePrefix falls back to HOME/.wine. The two
    // guards restore the variables in reverse order.
    const auto restorePrefix = setEnvironment("WINEPREFIX", QByteArray());
    const auto restoreHome = setEnvironment("HOME", QFile::encodeName(dir.path()));

    QCOMPARE(ReadGameRegistryFolder(DefaultWinePrefix()),
             QFileInfo(dir.path() + "/.wine/drive_c").canonicalFilePath() + "/UT2004");
}

QTEST_GUILESS_MAIN(WineRegistryTest)
#include "WineRegistryTest.moc"
