/*
 * Checks how launch options are restored from a temporary settings file and stored back to it,
 * along with the argument string and the resolution list. Missing or unreadable values restore
 * defaults, and a native game build always gets OpenGL. A stored screen size adds its own
 * resolution entry, and full screen is written into the mod's own configuration file. init gives
 * each row a fresh settings path and an empty game folder. Setting, Restore and Save each open the
 * settings file anew, so every read sees what the previous write left.
 */
#include "launch/LaunchOptions.h"

#include "core/MainLogic.h"
#include "core/ProfileFile.h"
#include "support/Failures.h"
#include "support/Fixture.h"

#include <QMap>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Values = QList<int>; // resolution, render, windowed, launch-mod flag, shortcut flag

// Puts the five values in a list in the order Values names, so one QCOMPARE shows all of them.
Values Of(const LaunchOptionValues& options) {
    return {options.Resolution, options.Render, options.Windowed, options.LaunchModWith,
            options.CreateShortcutWith};
}

// The inverse of Of. values must hold at least five entries.
LaunchOptionValues With(const Values& values) {
    return {values[0], values[1], values[2], values[3], values[4]};
}

} // namespace

// The launch options: restored from and stored to the settings file, and the argument string.
class LaunchOptionsTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir temp;
    QString settings;
    QString game;

    // Reads a key from the [Fragdeck] section. A missing key gives an empty string, so absent and
    // empty compare the same.
    QString Setting(const char* key) {
        return ReadProfileValue(QStringLiteral("Fragdeck"), QLatin1String(key), settings)
            .value_or(QString());
    }

    // No screen size is passed, as on a run that sees no screen.
    LaunchOptionValues Restore(bool nativeGame) {
        Settings stored(settings);
        return RestoreLaunchOptions(stored, nativeGame, std::nullopt);
    }

    // The game folder and mod name let the save reach the mod's configuration as well as the
    // settings file.
    Result<> Save(const LaunchOptionValues& values, SharedState& state, const QString& mod) {
        Settings stored(settings);
        return SaveLaunchOptions(values, state, stored, game, mod);
    }

  private Q_SLOTS:
    void init() {
        QVERIFY(temp.isValid());
        // Deleted before each row, so a row without stored data starts with no settings file at
        // all.
        settings = temp.filePath(QStringLiteral("Fragdeck.ini"));
        QFile::remove(settings);
        // Ends in a slash, so game + mod forms a path without another separator.
        game = temp.filePath(QStringLiteral("UT2004/"));
        QDir(game).removeRecursively();
    }

    void restore_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<Values>("restored");
        // The file's expected content afterwards. Empty means it must equal what was stored.
        QTest::addColumn<QByteArray>("file"); // the file afterwards; empty: unchanged
        const QByteArray defaults = "[Fragdeck]\r\nResolution=2\r\nRender=0\r\nWindowed=0\r\n"
                                    "LaunchModWith=0\r\nCreateShortcutWith=0\r\n";
        QTest::newRow("first use writes the defaults")
            << QByteArray() << Values{2, 0, 0, 0, 0} << defaults;
        // A single empty value rewrites the whole section with defaults, dropping the stored
        // Render=1.
        QTest::newRow("empty resolution writes the defaults")
            << QByteArray("[Fragdeck]\r\nResolution=\r\nRender=1\r\n") << Values{2, 0, 0, 0, 0}
            << QByteArray("[Fragdeck]\r\nResolution=2\r\nRender=0\r\nWindowed=0\r\n"
                          "LaunchModWith=0\r\nCreateShortcutWith=0\r\n");
        QTest::newRow("stored values")
            << QByteArray("[Fragdeck]\r\nResolution=1\r\nRender=1\r\nWindowed=1\r\n"
                          "LaunchModWith=2\r\nCreateShortcutWith=1\r\n")
            << Values{1, 1, 1, 2, 1} << QByteArray();
        // -1 is kept for Resolution and Render, the missing keys read as 0, and the file is not
        // rewritten.
        QTest::newRow("no current entries")
            << QByteArray("[Fragdeck]\r\nResolution=-1\r\nRender=-1\r\n") << Values{-1, -1, 0, 0, 0}
            << QByteArray();
        // Each unreadable or out-of-range value falls back to its default, yet the file is left as
        // stored.
        QTest::newRow("garbage restores the defaults")
            << QByteArray("[Fragdeck]\r\nResolution=abc\r\nRender=7\r\nWindowed=-3\r\n"
                          "LaunchModWith=1.5\r\nCreateShortcutWith=99999999999\r\n")
            << Values{2, 0, 0, 0, 0} << QByteArray();
    }
    void restore() {
        QFETCH(QByteArray, stored);
        QFETCH(Values, restored);
        QFETCH(QByteArray, file);
        // A null array means no file at all, the first-use case.
        if (!stored.isNull())
            WriteFixtureFile(temp.path(), QStringLiteral("Fragdeck.ini"), stored);
        QCOMPARE(Of(Restore(false)), restored);
        QCOMPARE(ReadFixtureFile(settings), file.isEmpty() ? stored : file);
    }

    // Direct3D exists only on Windows: a native build's renderer is OpenGL whatever is stored.
    void nativeGameRendersWithOpenGL_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<Values>("restored");
        QTest::newRow("first use") << QByteArray() << Values{2, 1, 0, 0, 0};
        QTest::newRow("Direct3D stored")
            << QByteArray("[Fragdeck]\r\nResolution=1\r\nRender=0\r\nWindowed=1\r\n")
            << Values{1, 1, 1, 0, 0};
        QTest::newRow("no renderer stored")
            << QByteArray("[Fragdeck]\r\nResolution=1\r\nRender=-1\r\n") << Values{1, 1, 0, 0, 0};
    }
    void nativeGameRendersWithOpenGL() {
        QFETCH(QByteArray, stored);
        QFETCH(Values, restored);
        if (!stored.isNull())
            WriteFixtureFile(temp.path(), QStringLiteral("Fragdeck.ini"), stored);
        QCOMPARE(Of(Restore(true)), restored);
        // On first use the written defaults must already hold the OpenGL renderer.
        if (stored.isNull())
            QVERIFY(ReadFixtureFile(settings).contains("Render=1\r\n"));
    }

    void save_data() {
        QTest::addColumn<Values>("values");
        QTest::addColumn<QString>("arguments");
        // Each argument begins with a blank. Index 1 gives -800x600, renderer 1 gives -opengl, and
        // Windowed 1 gives -windowed.
        QTest::newRow("800 x 600, OpenGL, windowed")
            << Values{1, 1, 1, 0, 0} << " -800x600 -opengl -windowed";
        QTest::newRow("1024 x 768, Direct3D, full screen")
            << Values{2, 0, 0, 1, 1} << " -1024x768 -d3d";
        // Resolution -1 and Windowed 2 add nothing, leaving only the renderer's part.
        QTest::newRow("no resolution, OpenGL, grayed") << Values{-1, 1, 2, 0, 0} << " -opengl";
        QTest::newRow("nothing") << Values{-1, -1, 2, 0, 0} << "";
    }
    void save() {
        QFETCH(Values, values);
        QFETCH(QString, arguments);
        SharedState state;
        // Whether the mod's configuration takes full screen is the next test's concern.
        static_cast<void>(Save(With(values), state, QStringLiteral("Mod")));
        QCOMPARE(state.LaunchArguments, arguments);
        // The reader drops the leading blank; the mod list puts one back.
        QCOMPARE(Setting("Arguments"), arguments.trimmed());
        QCOMPARE(Values({Setting("Resolution").toInt(), Setting("Render").toInt(),
                         Setting("Windowed").toInt(), Setting("LaunchModWith").toInt(),
                         Setting("CreateShortcutWith").toInt()}),
                 values);
    }

    void resolutions_data() {
        // Indexes 0 to 14 are the fixed entries, the first six of them 4:3. A screen whose size is
        // not among them adds entry 15.
        QTest::addColumn<QByteArray>("stored"); // the settings file's section, without its head
        QTest::addColumn<QSize>("screen");      // invalid: none seen, as on the command line
        QTest::addColumn<int>("restored");      // the resolution list's index
        QTest::addColumn<QString>("ownEntry");  // the list's entry after the fixed ones
        QTest::addColumn<QString>("argument");  // the resolution's part of the arguments
        const QSize none;
        QTest::newRow("a 4:3 mode keeps its index")
            << QByteArray("Resolution=5\r\n") << none << 5 << ""
            << " -1600x1200";
        QTest::newRow("a wide mode after the first six")
            << QByteArray("Resolution=9\r\n") << none << 9 << ""
            << " -1920x1080";
        QTest::newRow("the last wide mode") << QByteArray("Resolution=14\r\n") << none << 14 << ""
                                            << " -3840x2160";
        QTest::newRow("a screen of a listed size adds no entry")
            << QByteArray("Resolution=2\r\n") << QSize(2560, 1440) << 2 << ""
            << " -1024x768";
        QTest::newRow("a screen of its own size is listed last")
            << QByteArray("Resolution=2\r\n") << QSize(2560, 1600) << 2 << "2560 x 1600"
            << " -1024x768";
        // Index 15 with a stored ScreenResolution still restores 15 when no screen is seen.
        QTest::newRow("the screen's size chosen, started where no screen is seen")
            << QByteArray("Resolution=15\r\nScreenResolution=2560x1600\r\n") << none << 15
            << "2560 x 1600"
            << " -2560x1600";
        QTest::newRow("the screen's size chosen, then another screen")
            << QByteArray("Resolution=15\r\nScreenResolution=2560x1600\r\n") << QSize(5120, 2160)
            << 15 << "5120 x 2160"
            << " -5120x2160";
        // A screen of a listed size maps the chosen screen entry to that size's index: 1920 x 1080
        // is 9.
        QTest::newRow("the screen's size chosen, then a screen of a listed size")
            << QByteArray("Resolution=15\r\nScreenResolution=2560x1600\r\n") << QSize(1920, 1080)
            << 9 << ""
            << " -1920x1080";
        // Index 15 with no size known falls back to index 2 (1024 x 768).
        QTest::newRow("the screen's size chosen, none known")
            << QByteArray("Resolution=15\r\n") << none << 2 << ""
            << " -1024x768";
        QTest::newRow("a stored size no screen has")
            << QByteArray("Resolution=15\r\nScreenResolution=99999x1\r\n") << none << 2 << ""
            << " -1024x768";
        QTest::newRow("a stored size that is listed")
            << QByteArray("Resolution=15\r\nScreenResolution=1366x768\r\n") << none << 2 << ""
            << " -1024x768";
        // An index past the screen's entry also falls back to 2, even though entry 15 exists.
        QTest::newRow("past the screen's entry")
            << QByteArray("Resolution=16\r\nScreenResolution=2560x1600\r\n") << none << 2
            << "2560 x 1600"
            << " -1024x768";
    }
    void resolutions() {
        QFETCH(QByteArray, stored);
        QFETCH(QSize, screen);
        QFETCH(int, restored);
        QFETCH(QString, ownEntry);
        QFETCH(QString, argument);
        WriteFixtureFile(temp.path(), QStringLiteral("Fragdeck.ini"), "[Fragdeck]\r\n" + stored);
        Settings read(settings);
        const LaunchOptionValues options = RestoreLaunchOptions(
            read, false, screen.isValid() ? std::optional(screen) : std::nullopt);
        QCOMPARE(options.Resolution, restored);
        const QStringList entries = ResolutionEntries(read);
        QCOMPARE(entries.first(6), (QStringList{"640 x 480", "800 x 600", "1024 x 768",
                                                "1280 x 960", "1280 x 1024", "1600 x 1200"}));
        QCOMPARE(entries[14], QStringLiteral("3840 x 2160"));
        // 15 fixed entries, plus one when the screen's own size is listed.
        QCOMPARE(entries.size(), ownEntry.isEmpty() ? 15 : 16);
        if (!ownEntry.isEmpty())
            QCOMPARE(entries.last(), ownEntry);
        // Saved, and read back by a run that sees no screen: the same size.
        SharedState state;
        // Only the resolution counts here: renderer -1 and Windowed 2 add no arguments, and no mod
        // is named.
        QVERIFY(Save({options.Resolution, -1, 2, 0, 0}, state, {}).Succeeded());
        QCOMPARE(state.LaunchArguments, argument);
        Settings again(settings);
        // Read back without a screen, the index must match, so the screen size must have been
        // stored with it.
        QCOMPARE(RestoreLaunchOptions(again, false, std::nullopt).Resolution, restored);
    }

    void fullScreenGoesIntoTheModsConfiguration_data() {
        QTest::addColumn<QString>("mod");
        QTest::addColumn<QString>("systemFolder"); // as the mod has it on disk
        QTest::addColumn<int>("windowed");
        QTest::addColumn<QString>("fullScreen");
        // Windowed 0 writes StartupFullscreen=True into the mod's file. Windowed 1 or 2 must leave
        // the key absent or empty.
        QTest::newRow("cleared") << "MyMod"
                                 << "System" << 0 << "True";
        QTest::newRow("ticked") << "MyMod"
                                << "System" << 1 << "";
        QTest::newRow("grayed") << "MyMod"
                                << "System" << 2 << "";
        // The mod's system folder is found in lower case too.
        QTest::newRow("lower-case system folder") << "MyMod"
                                                  << "system" << 0 << "True";
#ifdef Q_OS_UNIX // a folder name with a backslash exists on Linux alone
        QTest::newRow("backslash in the mod's name") << "Back\\slash"
                                                     << "System" << 0 << "True";
#endif
    }
    void fullScreenGoesIntoTheModsConfiguration() {
        QFETCH(QString, mod);
        QFETCH(QString, systemFolder);
        QFETCH(int, windowed);
        QFETCH(QString, fullScreen);
        // For example game/MyMod/system for the lower-case row. The mod's file is read below as
        // MyMod.ini inside it.
        const QString folder = game + mod + QLatin1Char('/') + systemFolder;
        QDir().mkpath(folder);
        SharedState state;
        // FullScreenText of the save's result must be empty for every row.
        QCOMPARE(FullScreenText(Save(With({2, 0, windowed, 0, 0}), state, mod)), QString());
        QCOMPARE(ReadProfileValue(QStringLiteral("WinDrv.WindowsClient"),
                                  QStringLiteral("StartupFullscreen"),
                                  folder + QLatin1Char('/') + mod + QStringLiteral(".ini"))
                     .value_or(QString()),
                 fullScreen);
    }

    void fullScreenWithoutSelectionWritesNoModFile() {
        QDir().mkpath(game + QStringLiteral("System"));
        SharedState state;
        // With no mod named, no file is made from the empty name, yet Windowed is still saved as
        // 0.
        QCOMPARE(FullScreenText(Save(With({2, 0, 0, 0, 0}), state, QString())), QString());
        QVERIFY(!QFile::exists(game + QStringLiteral("System/.ini")));
        QCOMPARE(Setting("Windowed"), QStringLiteral("0"));
    }
};

// A core application without a GUI is enough for these file-based checks.
QTEST_GUILESS_MAIN(LaunchOptionsTest)
#include "LaunchOptionsTest.moc"
