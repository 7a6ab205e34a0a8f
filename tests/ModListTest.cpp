/*
 * Drives MainLogic against FakeMainView and a game folder built in a temporary directory. It
 * covers start-up with and without a stored folder, the folder prompt, scanning for mod folders,
 * ModList ordering and selection, and settings that cannot be saved. Each test lays out the game
 * with MakeGame, points MainLogic at a settings file in the same directory, then calls Start,
 * SetGameFolder with LoadModList, ScanModFolders, SelectMod, ToggleShowAll or ConfirmFolder. It
 * reads back what the view recorded and what ReadProfileValue finds in the settings file.
 * Environment variables and the working folder changed for a call are restored right after it.
 */
#include "core/MainLogic.h"
#include "core/ProfileFile.h"
#include "core/StandardFolders.h"
#include "launch/LaunchOptions.h"
#include "launch/Launcher.h"
#include "mods/ModDetails.h"
#include "platform/Paths.h"
#include "support/FakeMainView.h"
#include "support/Fixture.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

// Start-up, the folder prompt and the mod list, driven through a stand-in main window.
class ModListTest : public QObject {
    Q_OBJECT

  private:
    // Shared by every test; init removes the game folder and the settings file inside it instead
    // of making a new directory.
    QTemporaryDir temp;
    QString game;     // a game folder, ending with a separator
    QString settings; // the settings file

    // A minimal descriptor with a title, written into every described mod folder.
    static const QByteArray Descriptor;

    // Lays out the game folder with the game language frt. Each name in described then gets a
    // descriptor, and each name in bare only an empty folder, which is listed only when
    // ShowAllFolders is on.
    void MakeGame(const QStringList& described, const QStringList& bare = {}) {
        WriteStandInGame(game, "frt");
        for (const QString& mod : described)
            WriteFixtureFile(game, mod + QStringLiteral("/UT2K4Mod.ini"), Descriptor);
        for (const QString& folder : bare)
            QDir().mkpath(game + folder);
    }

    std::optional<QString> Setting(const char* key) {
        // Reads a key from the program's own section of the settings file; a missing key gives no
        // value.
        return ReadProfileValue(QStringLiteral("Fragdeck"), QString::fromLatin1(key), settings);
    }

  private Q_SLOTS:
    void init() {
        QVERIFY(temp.isValid());
        game = temp.filePath(QStringLiteral("UT2004/"));
        settings = temp.filePath(QStringLiteral("Fragdeck.ini"));
        QDir(game).removeRecursively();
        QFile::remove(settings);
        // WINEPREFIX points at a folder that is never created, so every test runs with the same
        // missing prefix, whatever the machine's environment holds.
        qputenv("WINEPREFIX", temp.filePath(QStringLiteral("no-prefix")).toLocal8Bit());
    }

    void startWithStoredFolderShowsTheMods() {
        MakeGame({QStringLiteral("Beta"), QStringLiteral("Alpha")});
        WriteFixtureFile(temp.path(), QStringLiteral("Fragdeck.ini"),
                         "[Fragdeck]\r\nUTFolder=" + game.toUtf8() + "\r\nArguments= -d3d\r\n");
        FakeMainView view;
        MainLogic logic(view, settings);
        logic.Start();

        QVERIFY(logic.state.FolderConfirmed);
        QVERIFY(view.listPanel && !view.folderPanel && !view.aboutPanel);
        QVERIFY(!view.scanTabEnabled);
        // Captions are offered in int and in the game's frt; the prompt case, with no game read,
        // offers only int.
        QCOMPARE(view.captionLanguages, QStringList({"int", "frt"}));
        QCOMPARE(logic.state.GameLanguage, QStringLiteral("frt"));
        QCOMPARE(logic.state.LaunchArguments, QStringLiteral(" -d3d"));
        QCOMPARE(view.versionLine, QStringLiteral("Version3369"));
        // Compared as sets, because only the two names matter here; the selection must match the
        // first entry the view shows.
        QCOMPARE(QSet<QString>(view.entries.begin(), view.entries.end()),
                 QSet<QString>({"Alpha", "Beta"}));
        QCOMPARE(view.currentIndex, 0);
        // listShown counts how often the list was pushed to the view; one start pushes it once.
        QCOMPARE(view.listShown, 1);
        QCOMPARE(logic.Mods().Selected().name, view.entries.first());
    }

#ifdef Q_OS_LINUX // the installer's folder; on Windows the registry is asked in the same way
    // The player quit at the prompt after opening the launch options: a settings file without a
    // folder must not keep Fragdeck from finding the game where the installer put it.
    void settingsWithoutFolderStillFindTheGame_data() {
        QTest::addColumn<QByteArray>("folderLine");
        // A missing UTFolder line and an empty one must both count as no stored folder.
        QTest::newRow("no UTFolder") << QByteArray();
        QTest::newRow("empty UTFolder") << QByteArray("UTFolder=\r\n");
    }
    void settingsWithoutFolderStillFindTheGame() {
        QFETCH(QByteArray, folderLine);
        const QString data = temp.filePath(QStringLiteral("data"));
        // The game sits under XDG_DATA_HOME at the path the search looks in, so pointing the data
        // home at data lets Start find it.
        game = data + QStringLiteral("/OldUnreal/UT2004/");
        MakeGame({QStringLiteral("MyMod")});
        WriteFixtureFile(temp.path(), QStringLiteral("Fragdeck.ini"),
                         "[Fragdeck]\r\n" + folderLine + "Resolution=2\r\nWindowed=0\r\n");
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        FakeMainView view;
        MainLogic logic(view, settings);
        logic.Start();
        // Restored only after Start, because the folder is searched during that call.
        qputenv("XDG_DATA_HOME", dataHome);

        QVERIFY(logic.state.FolderConfirmed);
        QVERIFY(view.listPanel && !view.folderPanel);
        QCOMPARE(view.entries, QStringList{"MyMod"});
        // The found folder is written to the settings file while the existing Windowed value is
        // kept, so the file is updated rather than rewritten.
        QCOMPARE(Setting("UTFolder"), game);
        QCOMPARE(Setting("Windowed"), QStringLiteral("0"));
    }
#endif

    // With no settings file and no game to find, Start shows only the folder panel with the scan
    // tab enabled, and writes no settings file.
    void startWithoutFolderShowsThePrompt() {
        FakeMainView view;
        MainLogic logic(view, settings);
        logic.Start();

        QVERIFY(!logic.state.FolderConfirmed);
        QVERIFY(view.folderPanel && !view.listPanel && !view.aboutPanel);
        QVERIFY(view.scanTabEnabled);
        QCOMPARE(view.bigTitle, QStringLiteral("Scan"));
        QCOMPARE(view.folderPromptText,
                 QStringLiteral("Fragdeck cannot find your UT2004 installation.\r\n\r\n"
                                "Enter the folder where you installed UT2004 below.\r\n\r\n"
                                "UT2004 folder:"));
        QCOMPARE(view.captionLanguages, QStringList({"int"}));
        QVERIFY(!QFile::exists(settings));
    }

    // SetGameFolder followed by LoadModList writes UTFolder and rereads Arguments from the file on
    // each call; with none stored, the arguments are a single space.
    void loadModListRefreshesTheSettings() {
        MakeGame({QStringLiteral("Mod")});
        FakeMainView view;
        MainLogic logic(view, settings);
        logic.SetGameFolder(game);
        logic.LoadModList();
        QCOMPARE(Setting("UTFolder"), game);
        QCOMPARE(logic.state.LaunchArguments, QStringLiteral(" "));

        // A value edited by hand takes effect at the next refresh.
        QVERIFY(WriteProfileValue(QStringLiteral("Fragdeck"), QStringLiteral("Arguments"),
                                  QStringLiteral(" -800x600"), settings)
                    .Succeeded());
        logic.LoadModList();
        QCOMPARE(logic.state.LaunchArguments, QStringLiteral(" -800x600"));
    }

    void versionWithoutFirstRun() {
        // The only file is an ini holding one section header, so both the version line and the
        // game language come out as the text "100".
        WriteFixtureFile(game, QStringLiteral("System/UT2004.ini"), "[Engine.Engine]\r\n");
        FakeMainView view;
        MainLogic logic(view, settings);
        logic.SetGameFolder(game);
        logic.LoadModList();
        QCOMPARE(view.versionLine, QStringLiteral("Version100"));
        QCOMPARE(logic.state.GameLanguage, QStringLiteral("100"));
    }

#ifdef Q_OS_LINUX // "maps" beside "Maps": names that differ only in letter case
    void scanListsDescribedNonStandardFolders_data() {
        QTest::addColumn<bool>("showAll");
        QTest::addColumn<QStringList>("expected");
        // The standard folders all get descriptors yet are never listed. "maps" differs from a
        // standard name only in case and is listed, so standard names must match exactly. Hidden
        // is listed in both rows. Bare, and a folder whose descriptor name is a directory, appear
        // only with showAll.
        QTest::newRow("described only") << false << QStringList({"Hidden", "maps", "MyMod"});
        QTest::newRow("show all") << true
                                  << QStringList(
                                         {"Bare", "DescriptorIsFolder", "Hidden", "maps", "MyMod"});
    }
    void scanListsDescribedNonStandardFolders() {
        QFETCH(bool, showAll);
        QFETCH(QStringList, expected);
        QStringList standard;
        for (const QStringView folder : StandardFolders)
            standard << folder.toString();
        MakeGame(standard + QStringList({"MyMod", "maps"}), {"Bare"});
        QDir().mkpath(game + QStringLiteral("DescriptorIsFolder/UT2K4Mod.ini"));
        WriteFixtureFile(game, QStringLiteral("Hidden/UT2K4Mod.ini"), Descriptor);
        // MarkHidden fails where the file system has no extended attributes; the test then only
        // warns, and Hidden is expected either way.
        if (!MarkHidden(game + QStringLiteral("Hidden/UT2K4Mod.ini")))
            qWarning("no extended attributes here: the descriptor is not hidden");

        FakeMainView view;
        MainLogic logic(view, settings);
        logic.SetGameFolder(game);
        logic.state.ShowAllFolders = showAll;
        // ScanModFolders is called directly instead of through LoadModList, and it must report
        // success.
        QVERIFY(logic.ScanModFolders(game).Succeeded());
        QStringList listed = view.entries;
        // Both sides are sorted because only membership is checked here; the list's own order is
        // covered by modListOrderAndSelection.
        listed.sort();
        expected.sort();
        QCOMPARE(listed, expected);
    }

#endif

    void toggleShowAllRescans() {
        MakeGame({QStringLiteral("MyMod")}, {QStringLiteral("Bare")});
        FakeMainView view;
        MainLogic logic(view, settings);
        logic.SetGameFolder(game);
        logic.LoadModList();
        QCOMPARE(view.entries.size(), 1);
        // Each ToggleShowAll flips ShowAllFolders and rescans at once: one entry, then two with
        // Bare, then one again.
        logic.ToggleShowAll();
        QVERIFY(logic.state.ShowAllFolders);
        QCOMPARE(view.entries.size(), 2);
        logic.ToggleShowAll();
        QCOMPARE(view.entries.size(), 1);
    }

    // The list's order, letter case aside, and a selection whose name never outlives its list.
    void modListOrderAndSelection() {
        ModList mods;
        mods.Assign({"beta", "Alpha", "alpha", "Gamma", "_Old"});
        // Order ignores letter case and puts _Old first; Alpha and alpha, which differ only in
        // case, are both kept.
        QCOMPARE(mods.Names(), QStringList({"_Old", "Alpha", "alpha", "beta", "Gamma"}));
        // A fresh assignment selects nothing.
        QCOMPARE(mods.SelectedIndex(), -1);

        ModDescriptor titled;
        titled.title = QStringLiteral("Beta Blitz");
        // The index refers to the sorted names, so 3 picks beta; the descriptor given is attached
        // to the selection.
        mods.Select(3, titled);
        QCOMPARE(mods.Selected().name, QStringLiteral("beta"));
        QCOMPARE(mods.Selected().descriptor.title, QStringLiteral("Beta Blitz"));

        mods.Select(5, titled); // past the end: none, rather than the last one kept
        QCOMPARE(mods.SelectedIndex(), -1);
        // Out of range clears both the name and the descriptor's title.
        QVERIFY(mods.Selected().name.isEmpty() && !mods.Selected().descriptor.title);

        mods.Select(0, titled);
        mods.Assign({"Other"}); // a rescan: what was selected may be gone
        QCOMPARE(mods.SelectedIndex(), -1);
        QVERIFY(mods.Selected().name.isEmpty());
        // Its details stay on screen until another is selected.
        QCOMPARE(mods.Selected().descriptor.title, QStringLiteral("Beta Blitz"));
    }

    // A press reads the pressed mod's descriptor once, and what launching acts on follows it.
    void pressSelectsAndReadsTheDescriptor() {
        MakeGame({QStringLiteral("Alpha"), QStringLiteral("Beta")});
        // Beta's descriptor is overwritten after MakeGame, so only Beta carries this title and a
        // command line.
        WriteFixtureFile(game, QStringLiteral("Beta/UT2K4Mod.ini"),
                         "[Mod]\r\nModTitle=Beta Blitz\r\nModCmdLine=-log\r\n");
        FakeMainView view;
        MainLogic logic(view, settings);
        logic.SetGameFolder(game);
        logic.LoadModList();
        QCOMPARE(view.entries, QStringList({"Alpha", "Beta"}));
        // Loading the list selects its first entry.
        QCOMPARE(logic.Mods().Selected().name, QStringLiteral("Alpha"));

        // Selecting index 1 reads Beta's descriptor, shows its title and attaches the command line
        // to the selection.
        logic.SelectMod(1);
        QCOMPARE(view.bigTitle, QStringLiteral("Beta Blitz"));
        QCOMPARE(logic.Mods().Selected().name, QStringLiteral("Beta"));
        QCOMPARE(logic.Mods().Selected().descriptor.commandLine, QStringLiteral("-log"));
        QCOMPARE(view.listShown, 1); // the window moved its own selection: nothing to show again

        logic.SelectMod(7); // no such entry: the selection stays
        QCOMPARE(logic.Mods().Selected().name, QStringLiteral("Beta"));
    }

    void emptyGameSelectsNothing() {
        // Only System exists, which is not listed as a mod, so the list is empty and currentIndex
        // is -1. The title set beforehand is left as it was.
        MakeGame({}, {QStringLiteral("System")});
        FakeMainView view;
        view.bigTitle = QStringLiteral("Scan");
        MainLogic logic(view, settings);
        logic.SetGameFolder(game);
        logic.LoadModList();
        QVERIFY(view.entries.isEmpty());
        QCOMPARE(view.currentIndex, -1);
        QVERIFY(logic.Mods().Selected().name.isEmpty());
        QCOMPARE(view.bigTitle, QStringLiteral("Scan"));
    }

    // A rescan that lists nothing leaves the previous mod's title on screen: its address and its
    // command line stay with it, for "See the Website" and "Launch mod".
    void rescanThatEmptiesTheListKeepsTheShownMod() {
        MakeGame({QStringLiteral("Alpha")});
        WriteFixtureFile(game, QStringLiteral("Alpha/UT2K4Mod.ini"),
                         "[Mod]\r\nModTitle=Alpha Strike\r\nModCmdLine=-log\r\n"
                         "ModURL=alpha.example\r\n");
        FakeMainView view;
        MainLogic logic(view, settings);
        logic.SetGameFolder(game);
        logic.LoadModList();
        QCOMPARE(view.bigTitle, QStringLiteral("Alpha Strike"));

        // Removing Alpha's folder and reloading empties the list. The selection's name is cleared
        // but its descriptor stays, so the website and launch actions still work from it.
        QVERIFY(QDir(game + QStringLiteral("Alpha")).removeRecursively());
        logic.LoadModList();
        QVERIFY(view.entries.isEmpty());
        QCOMPARE(view.currentIndex, -1);
        QCOMPARE(view.bigTitle, QStringLiteral("Alpha Strike"));
        const Mod& shown = logic.Mods().Selected();
        QVERIFY(shown.name.isEmpty()); // no folder of that name is listed any more
        QCOMPARE(ModWebAddress(shown), QStringLiteral("http://alpha.example"));
        // Traced: the now empty name gives "-mod=", then the descriptor's own " -log", then the
        // launch arguments passed in, giving " -mod= -log -d3d".
        QCOMPARE(ModCommand(logic, shown, QStringLiteral(" -d3d")).argumentText,
                 QStringLiteral(" -mod= -log -d3d"));
    }

    void manyModsHideTheArrows_data() {
        QTest::addColumn<int>("mods");
        QTest::addColumn<bool>("arrowsVisible");
        // The rows pin both sides of the limit: at 14 mods the arrows stay, at 15 they are hidden.
        QTest::newRow("14 leave them") << 14 << true;
        QTest::newRow("15 hide them") << 15 << false;
    }
    void manyModsHideTheArrows() {
        QFETCH(int, mods);
        QFETCH(bool, arrowsVisible);
        QStringList names;
        for (int i = 0; i < mods; ++i)
            names << QStringLiteral("Mod%1").arg(i);
        MakeGame(names);
        FakeMainView view;
        MainLogic logic(view, settings);
        logic.SetGameFolder(game);
        logic.LoadModList();
        QCOMPARE(view.arrowsVisible, arrowsVisible);
    }

    void unlistableFolderReturnsToThePrompt_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("folder gone") << "gone/";
        QTest::newRow("a file") << "file/";
    }
    void unlistableFolderReturnsToThePrompt() {
        QFETCH(QString, folder);
        // A plain file named "file" makes the second row name a path that exists but is not a
        // folder.
        WriteFixtureFile(temp.path(), QStringLiteral("file"));
        const QString text = temp.filePath(folder);
        WriteFixtureFile(temp.path(), QStringLiteral("Fragdeck.ini"),
                         "[Fragdeck]\r\nUTFolder=" + text.toUtf8() + "\r\n");
        FakeMainView view;
        MainLogic logic(view, settings);
        logic.Start();

        // Start falls back to the prompt with the stored text in the field and the scan tab
        // disabled, and the stored UTFolder is left unchanged.
        QVERIFY(view.folderPanel && !view.listPanel);
        QCOMPARE(view.folderText, text);
        QVERIFY(view.entries.isEmpty());
        QVERIFY(!view.scanTabEnabled);
        QCOMPARE(Setting("UTFolder"), text);
    }

    // typed: relative to the test's folder, which is also the working folder, unless it starts
    // with "~" or "=" (then typed as it stands, without the "=").
    void confirmFolder_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("accepted");
        const QChar separator = platform::PathSeparator(); // the one added
        QTest::newRow("game folder") << "UT2004" << QStringLiteral("UT2004") + separator << true;
        QTest::newRow("game folder with separator") << "UT2004/"
                                                    << "UT2004/" << true;
#ifdef Q_OS_LINUX // Windows takes its home from the system, not from HOME
        QTest::newRow("home-relative")
            << "~/UT2004" << QStringLiteral("UT2004") + separator << true;
#endif
        // UT2004/System exists but is not a game folder: it is rejected with one folder error, and
        // the separator is still added to the text shown.
        QTest::newRow("not a game folder")
            << "UT2004/System" << QStringLiteral("UT2004/System") + separator << false;
        // The working folder is wherever Fragdeck was started: no place to find the game from.
        QTest::newRow("relative to the working folder")
            << "=UT2004/" << QStringLiteral("=UT2004/") << false;
    }
    void confirmFolder() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, accepted);
        MakeGame({QStringLiteral("MyMod")});
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", temp.path().toLocal8Bit());
        const QString workingFolder = QDir::currentPath();
        // HOME and the working folder both point at the temporary directory for Start and
        // ConfirmFolder, so "~/UT2004" resolves inside it; both are restored below.
        QDir::setCurrent(temp.path());
        FakeMainView view;
        MainLogic logic(view, settings);
        logic.Start();
        // A "~" entry is set as typed, so ConfirmFolder must expand it. An "=" entry is set as
        // typed once the marker is dropped. Anything else becomes an absolute path in the
        // temporary directory.
        const bool asTyped = typed.startsWith(QLatin1Char('=')) || typed.startsWith(u'~');
        if (typed.startsWith(QLatin1Char('=')))
            typed.remove(0, 1);
        view.folderText = asTyped ? typed : temp.filePath(typed);
        logic.ConfirmFolder();
        qputenv("HOME", home);
        QDir::setCurrent(workingFolder);

        // An "=" row's expected text is compared without its marker; the rest are resolved in the
        // temporary directory, so for "~/UT2004" the field must end up holding the expanded
        // absolute path.
        QCOMPARE(view.folderText,
                 shown.startsWith(QLatin1Char('=')) ? shown.sliced(1) : temp.filePath(shown));
        QCOMPARE(logic.state.FolderConfirmed, accepted);
        // Each rejection raises exactly one folder error, and only an accepted folder lists MyMod.
        QCOMPARE(view.folderErrors, accepted ? 0 : 1);
        QCOMPARE(view.listPanel, accepted);
        QCOMPARE(view.entries, accepted ? QStringList({"MyMod"}) : QStringList());
    }

    // Settings that cannot be kept are told once a run, in the game's language, on the standard
    // error too, whichever setting failed first: the game folder, or a launch option changed
    // later when the file named the folder already. The mods are listed all the same.
    void settingsThatCannotBeKeptAreToldOnceInTheGamesLanguage_data() {
        QTest::addColumn<QString>("file");        // in the temporary folder; empty: no home folder
        QTest::addColumn<QByteArray>("readOnly"); // its contents, made read-only; null: none
        QTest::addColumn<QString>("told");
        // Every row expects French wording because MakeGame sets the game language to frt; only
        // the start of the message is compared.
        const QString notSaved =
            QStringLiteral("Fragdeck n'a pas pu enregistrer ses réglages dans « ");
        QTest::newRow("folder gone") << "gone/Fragdeck.ini" << QByteArray() << notSaved;
        QTest::newRow("file made read-only")
            << "Fragdeck.ini" << QByteArray("[Other]\r\nKey=1\r\n") << notSaved;
        QTest::newRow("file made read-only, naming the folder: a launch option is lost")
            << "Fragdeck.ini" << QByteArray("[Fragdeck]\r\nUTFolder=GAME\r\nResolution=2\r\n")
            << notSaved;
        QTest::newRow("no home folder")
            << "" << QByteArray()
            << "Fragdeck n'a pas de dossier personnel où enregistrer ses réglages";
    }
    void settingsThatCannotBeKeptAreToldOnceInTheGamesLanguage() {
        QFETCH(QString, file);
        QFETCH(QByteArray, readOnly);
        QFETCH(QString, told);
        MakeGame({QStringLiteral("MyMod")}); // French
        const QString path = file.isEmpty() ? QString() : temp.filePath(file);
        readOnly.replace("GAME", game.toUtf8());
        // Only rows with contents get a file, written first and then left readable but not
        // writable by its owner.
        if (!readOnly.isNull()) {
            WriteFixtureFile(temp.path(), file, readOnly);
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
        }
        // The scope guard gives the owner write permission back whenever the test leaves,
        // including after a failed check.
        const auto writable = qScopeGuard([&] {
            if (!readOnly.isNull())
                QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        });
        FakeMainView view;
        MainLogic logic(view, path);
        logic.SetGameFolder(game);
        // FolderConfirmed is set by hand because Start is not called in this test.
        logic.state.FolderConfirmed = true;
        logic.LoadModList();
        // Two loads here and two option saves below give four attempts to write; the checks
        // require a single message across all of them.
        logic.LoadModList();
        // The launch options changed twice, as the launch options window saves them.
        for (const int resolution : {4, 5}) {
            LaunchOptionValues options = CurrentLaunchOptions(logic);
            options.Resolution = resolution;
            // The save must report success even when the file cannot be written; the failure shows
            // only as the message.
            QVERIFY(SaveLaunchOptions(options, logic.state, logic.settings, game, QString())
                        .Succeeded());
        }
        QCOMPARE(view.entries, QStringList({"MyMod"}));
        QCOMPARE(view.messages.size(), 1);
        // The same single message is also recorded as a lasting one.
        QCOMPARE(view.lastingMessages, view.messages);
        QVERIFY2(view.messages.first().startsWith(told), qPrintable(view.messages.first()));
        if (!path.isEmpty())
            QVERIFY(view.messages.first().contains(QDir::toNativeSeparators(path)));
        if (!readOnly.isNull())
            QCOMPARE(ReadFixtureFile(path), readOnly);
    }
};

const QByteArray ModListTest::Descriptor = "[Mod]\r\nModTitle=A mod\r\n";

QTEST_GUILESS_MAIN(ModListTest)
#include "ModListTest.moc"
