/*
 * Tests of the main window, driven through its controls the way a player would use it. A shared
 * WindowsFixture builds a game folder with mods and settings, starts the window, and records the
 * messages, launches and desktop entries that result. The AddressRecorder collects every address
 * the window asks to open. initTestCase sets up the URL handlers and a fake opener script once,
 * then each test runs between init, which resets the fixture and the recorded addresses, and
 * cleanup, which closes the windows and restores the two static chooser hooks that some tests
 * replace. Data-driven tests pair a _data function of named rows with QFETCH reads of the same
 * column names.
 */
#include "mods/ModDetails.h"
#include "platform/Paths.h"
#include "platform/Shortcut.h"
#include "support/WindowsFixture.h"
#include "ui/Author.h"
#include "ui/Captions.h"
#include "ui/ClickableLabel.h"
#include "ui/Controls.h"
#include "ui/DescriptionWindow.h"
#include "ui/ErrorPopup.h"
#include "ui/LaunchOptionsWindow.h"
#include "ui/ListBox.h"
#include "ui/PictureBox.h"
#include "ui/Pictures.h"
#include "ui/SkinCheckBox.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmapCache>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTest>
#include <QTextDocumentFragment>
#include <memory>

// Records the addresses the program hands to the browser or mail program.
class AddressRecorder : public QObject {
    Q_OBJECT

  public:
    // Every address received through Qt, in the order it arrived; init empties it before each
    // test.
    QStringList opened;

  public Q_SLOTS:
    // QDesktopServices calls this by its name "open", as passed to setUrlHandler, so it must stay
    // a slot under that name.
    void open(const QUrl& url) { opened << url.toString(); }
};

// The main window, driven through its controls: start-up, tabs, the folder prompt, the mod list,
// captions, shortcuts, links and launching.
class MainWindowTest : public QObject {
    Q_OBJECT

  private:
    // A single fixture serves every test of the object; init resets it rather than building a new
    // one.
    WindowsFixture fixture;
    AddressRecorder addresses;
    // Copies of the static hooks, taken when the test object is built, so cleanup can put them
    // back after a test swaps in a lambda. Such lambdas capture that test's locals by reference
    // and would dangle if left in place.
    const decltype(MainWindow::ChooseFolder) chooseFolder_ = MainWindow::ChooseFolder;
    const decltype(MainWindow::ChooseModFile) chooseModFile_ = MainWindow::ChooseModFile;

    // Two described mods, listed as "Alpha" then "beta", and one folder without a descriptor.
    void MakeGameWithMods(const QByteArray& language = "int") {
        // The language code picks the game's captions; "int" is the English one and is used unless
        // a test asks otherwise.
        fixture.MakeGame(language);
        fixture.AddMod(QStringLiteral("beta"), {"ModTitle=Beta Blitz", "ModDesc=Fast."});
        fixture.AddMod(QStringLiteral("Alpha"),
                       {"ModTitle=Alpha Assault", "ModDesc=Capture the core.",
                        "ModURL=www.alpha.example", "ModCmdLine=-log"});
        // Without a descriptor this folder only appears once "show all" is ticked.
        fixture.AddMod(QStringLiteral("Gamma"));
    }

    // Row texts in their on-screen order; an empty list gives an empty result.
    static QStringList Entries(const MainWindow& window) {
        QStringList entries;
        for (int row = 0; row < window.modListBox->count(); ++row)
            entries << window.modListBox->item(row)->text();
        return entries;
    }

    // Looks up a control by its object name among the window's direct children only, so a
    // same-named widget deeper down is not found; the result is null when there is none.
    static QWidget* Control(const MainWindow& window, const QString& name) {
        return window.findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    }

    // The Exec line of a shortcut on the test desktop.
    QString ShortcutCommand(const QString& name) const {
        // fixture.desktop has no trailing separator here, so one is added before the entry's file
        // name.
        const QString text = QString::fromUtf8(ReadFixtureFile(fixture.desktop + QLatin1Char('/') +
                                                               name + QStringLiteral(".desktop")));
        // The whole line is returned with its "Exec=" prefix; an empty string means no line starts
        // that way.
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("Exec=")))
                return line;
        }
        return {};
    }

    // The addresses handed to the browser or mail program: through Qt, or the desktop's opener.
    QStringList OpenedAddresses() const {
        QStringList opened = addresses.opened;
        // Lines the opener script wrote come after those Qt delivered; SkipEmptyParts drops the
        // empty piece after the final newline, so a file holding "a\n" adds just "a".
        opened << QString::fromUtf8(
                      ReadFixtureFile(fixture.temp.filePath(QStringLiteral("bin/opened"))))
                      .split(u'\n', Qt::SkipEmptyParts);
        return opened;
    }

  private Q_SLOTS:
    void initTestCase() {
        // Every later file and PATH entry lives under this temporary folder, so it has to exist
        // first.
        QVERIFY(fixture.temp.isValid());
        fixture.IsolateEnvironment();
        // All three schemes route to the recorder, so nothing reaches a real browser or mail
        // program during the tests.
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &addresses, "open");
#ifdef Q_OS_LINUX
        // The desktop's opener, which Fragdeck starts itself to hear of its failure.
        const QString bin = fixture.temp.filePath(QStringLiteral("bin"));
        // The script appends its first argument as one line to a file "opened" next to itself;
        // finding the folder through dirname "$0" means no absolute path has to be written into
        // the script.
        WriteFixtureFile(bin, QStringLiteral("xdg-open"),
                         "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/opened\"\n");
        // Without the owner-execute bit the shell would refuse to run the script.
        QFile::setPermissions(bin + QStringLiteral("/xdg-open"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Putting the folder first on PATH makes this script the xdg-open that is found, ahead of
        // any system one.
        qputenv("PATH", QFile::encodeName(bin) + ':' + qgetenv("PATH"));
#endif
    }

    void cleanupTestCase() {
        // Undoes the registration from initTestCase so the handlers do not outlive the recorder.
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }

    void init() {
        // Reset first, then clear both records of opened addresses, so nothing a previous test
        // opened is counted in this one.
        fixture.Reset();
        addresses.opened.clear();
        // OpenedAddresses reads this file, so a leftover from an earlier test would add stale
        // lines.
        QFile::remove(fixture.temp.filePath(QStringLiteral("bin/opened")));
    }

    void cleanup() {
        // Closes the window Start opened, so each test begins with a window of its own.
        fixture.windows.reset();
        // Restores the hooks in case the test replaced them.
        MainWindow::ChooseFolder = chooseFolder_;
        MainWindow::ChooseModFile = chooseModFile_;
    }

    // "Add to Steam" shows with a selected mod when Steam is installed, adds it for the user and
    // says so; the about page has none.
    void addToSteamForTheSelectedMod() {
        MakeGameWithMods();
        // First run: without the store installed the control stays hidden; the window is closed so
        // the next Start builds a new one.
        QVERIFY(!fixture.Start().addToSteam->isVisible());
        fixture.windows.reset();

        fixture.InstallSteam(true);
        // The user folder's name, 42, is the one that shows up in the expected message below.
        const QString config =
            fixture.temp.filePath(QStringLiteral("home/.local/share/Steam/userdata/42/config"));
        QDir().mkpath(config);
        MainWindow& window = fixture.Start();
        const bool shown = window.addToSteam->isVisible();
        Click(window.addToSteam);
        Click(window.aboutTab);
        const bool shownWithAbout = window.addToSteam->isVisible();
        // Everything is read before InstallSteam(false) and before any check, because a failing
        // QVERIFY returns at once and would otherwise leave the installation in place for later
        // tests.
        const QByteArray shortcuts = ReadFixtureFile(config + QStringLiteral("/shortcuts.vdf"));
        fixture.InstallSteam(false);
        QVERIFY(shown);
        QVERIFY(!shownWithAbout);
        // QTRY_COMPARE keeps the event loop running until the message arrives, because it may come
        // after the click returns.
        QTRY_COMPARE(fixture.messages,
                     QStringList{QStringLiteral("Alpha Assault is in Steam's library for 42. Start "
                                                "Steam to play it from there.")});
        // The explicit length is needed because the literal holds NUL bytes, where a plain
        // C-string constructor would stop.
        QVERIFY(shortcuts.contains(QByteArray("\x01LaunchOptions\0--launch Alpha --wait\0", 37)));
    }

    void startWithKnownFolderShowsTheFirstMod() {
        MakeGameWithMods();
        MainWindow& window = fixture.Start();

        QCOMPARE(window.size(), QSize(640, 480));
        QVERIFY(window.modListBox->isVisible() && window.descriptionBox->isVisible());
        QVERIFY(!window.folderBox->isVisible() && !window.aboutText->isVisible());
        QVERIFY(window.arrowDown->isVisible() && window.arrowUp->isVisible());
        // With the folder already known, the scan tab is disabled.
        QVERIFY(!window.scanTab->isEnabled());
        QCOMPARE(window.modListBox->currentRow(), 0);
        QCOMPARE(window.bigTitle->text(), QStringLiteral("Alpha Assault"));
        QCOMPARE(window.excerpt->text(), QStringLiteral("Capture the core."));
        QCOMPARE(window.versionLine->text(), QStringLiteral("Version3369"));
        QCOMPARE(window.folderBox->text(), fixture.game);
    }

    // Each row decodes the skin at one device pixel ratio, so both the normal and the doubled
    // image are compared.
    void skinDecodedAheadIsTheSkinDecodedWhenAsked_data() {
        QTest::addColumn<qreal>("devicePixelRatio");
        QTest::newRow("1x") << 1.0;
        QTest::newRow("2x") << 2.0;
    }

    void skinDecodedAheadIsTheSkinDecodedWhenAsked() {
        QFETCH(qreal, devicePixelRatio);
        const QString skin = QString::fromLatin1(MainWindow::Skin);
        // Emptying the cache makes Picture decode the skin itself instead of returning a cached
        // pixmap.
        QPixmapCache::clear();
        const QImage onDemand = Picture(skin, devicePixelRatio).toImage();
        QVERIFY(!onDemand.isNull());

        // Emptied again so that the next Picture can only find what DecodeAhead produced, not the
        // image decoded on demand.
        QPixmapCache::clear();
        DecodeAhead(skin, devicePixelRatio);
        DecodeAhead(skin, devicePixelRatio); // a second ask waits for the same decoding
        // QImage comparison is pixel by pixel, so the decoded-ahead image must match the on-demand
        // one exactly.
        QCOMPARE(Picture(skin, devicePixelRatio).toImage(), onDemand);
        DecodeAhead(skin, devicePixelRatio); // already decoded: nothing more to do
        QCOMPARE(Picture(skin, devicePixelRatio).toImage(), onDemand);
    }

    void startWithoutFolderShowsThePrompt() {
        // Started with false, the window has no known folder and opens on the prompt, as the
        // checks below show.
        MainWindow& window = fixture.Start(false);

        QVERIFY(window.folderBox->isVisible() && window.folderPromptText->isVisible() &&
                window.folderOk->isVisible());
        QCOMPARE(window.bigTitle->text(), QStringLiteral("Scan"));
        QVERIFY(!window.modListBox->isVisible() && !window.descriptionBox->isVisible());
        QVERIFY(!window.aboutText->isVisible() && !window.programShortcutButton->isVisible());
        QVERIFY(!window.arrowDown->isVisible() && !window.arrowUp->isVisible());
        // While the prompt is up, the scan tab stays enabled and the about tab can still be
        // reached.
        QVERIFY(window.aboutTab->isVisible() && window.scanTab->isEnabled());
        QCOMPARE(window.scanTab->text(), QStringLiteral("Scan"));
    }

    void aboutThenModlistRescans() {
        MakeGameWithMods();
        MainWindow& window = fixture.Start();

        Click(window.aboutTab);
        QCOMPARE(window.bigTitle->text(), QStringLiteral("Information"));
        QVERIFY(window.aboutText->isVisible() && window.programShortcutButton->isVisible() &&
                window.contactButton->isVisible() && window.websiteButton->isVisible());
        QVERIFY(window.contactMe->isVisible() && window.createProgramShortcut->isVisible() &&
                window.visitUs->isVisible());
        QVERIFY(!window.modListBox->isVisible() && !window.modShortcutButton->isVisible() &&
                !window.launchOptions->isVisible());
        QCOMPARE(window.aboutText->text(), AboutText(QStringLiteral("int")));

        // The mod is added after start; only the click on the mod list tab rescans, which is why
        // Delta shows up.
        fixture.AddMod(QStringLiteral("Delta"), {"ModTitle=Delta Dash"});
        Click(window.modlistTab);
        // Delta sorts after beta, even though 'D' comes before 'b' in code order, which shows that
        // letter case is ignored when sorting.
        QCOMPARE(Entries(window), QStringList({"Alpha", "beta", "Delta"}));
        QVERIFY(window.modListBox->isVisible() && window.launchOptions->isVisible());
        QVERIFY(!window.aboutText->isVisible() && !window.contactMe->isVisible());
    }

    void pressedTabStaysHighlighted() {
        MakeGameWithMods();
        MainWindow& window = fixture.Start();
        // A tab counts as highlighted when it fills its background and that background is
        // ControlBlue.
        const auto highlighted = [](const QLabel* tab) {
            return tab->autoFillBackground() &&
                   tab->palette().color(QPalette::Window) == Colours::ControlBlue;
        };
        QVERIFY(!highlighted(window.aboutTab) && !highlighted(window.modlistTab));

        // The press alone highlights the tab, before any release arrives.
        QTest::mousePress(window.aboutTab, Qt::LeftButton);
        QVERIFY(highlighted(window.aboutTab) && !highlighted(window.modlistTab));
        QTest::mouseRelease(window.aboutTab, Qt::LeftButton);
        QVERIFY(highlighted(window.aboutTab));

        Click(window.modlistTab);
        // The tab that is no longer current stops filling its background altogether, rather than
        // just changing colour.
        QVERIFY(highlighted(window.modlistTab) && !window.aboutTab->autoFillBackground());
    }

    void aGameFolderGoneSinceTheStartBringsThePromptWithTheFolder() {
        MakeGameWithMods();
        MainWindow& window = fixture.Start();
        // The folder is deleted behind the running window; the rescan that the mod list tab starts
        // then finds it gone.
        QVERIFY(QDir(fixture.game).removeRecursively());
        Click(window.modlistTab);
        QVERIFY(window.folderBox->isVisible() && !window.modListBox->isVisible());
        // The prompt comes back holding the vanished path, so the player can see which folder was
        // lost.
        QCOMPARE(window.folderBox->text(), fixture.game);
    }

    void modlistWhileThePromptIsUpKeepsThePrompt() {
        MainWindow& window = fixture.Start(false);
        // Until a folder is accepted, the mod list tab leaves the prompt in place.
        Click(window.modlistTab);
        QVERIFY(window.folderBox->isVisible() && !window.modListBox->isVisible());
        QCOMPARE(window.bigTitle->text(), QStringLiteral("Scan"));
    }

    void scanTabShowsThePromptUntilAFolderIsConfirmed() {
        MakeGameWithMods();
        MainWindow& window = fixture.Start(false);
        Click(window.aboutTab);
        // Before confirmation, the scan tab brings the prompt back from the about page.
        Click(window.scanTab);
        QVERIFY(window.folderBox->isVisible() && !window.aboutText->isVisible());

        window.folderBox->setText(fixture.game);
        Click(window.folderOk);
        // Once a folder is accepted, the scan tab is disabled; clicking it afterwards leaves the
        // about page showing.
        QVERIFY(!window.scanTab->isEnabled());
        Click(window.aboutTab);
        Click(window.scanTab);
        QVERIFY(window.aboutText->isVisible() && !window.folderBox->isVisible());
    }

    void folderPrompt_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<bool>("accepted");
        // cleanPath removes the trailing separator that fixture.game carries, so the typed text
        // lacks one and the check below shows the window adds it.
        const QString game = QDir::cleanPath(fixture.temp.filePath(QStringLiteral("Games/UT2004")));
        const QString empty = fixture.temp.filePath(QStringLiteral("Games"));
        QTest::newRow("game folder, OK") << game << false << true;
        QTest::newRow("game folder, Enter") << game << true << true;
#ifdef Q_OS_LINUX // Windows takes its home from the system, not from HOME
        // The fixture's home is temp/home, so "~/.." is the temporary folder and the typed path
        // resolves to its Games/UT2004 game folder.
        QTest::newRow("game folder from home")
            << QStringLiteral("~/../Games/UT2004") << true << true;
#endif
        // The parent of the game folder holds no game of its own, so it is refused.
        QTest::newRow("no game there, OK") << empty << false << false;
        QTest::newRow("no game there, Enter") << empty << true << false;
    }

    void folderPrompt() {
        QFETCH(QString, typed);
        QFETCH(bool, byEnter);
        QFETCH(bool, accepted);
        MakeGameWithMods();
        MainWindow& window = fixture.Start(false);

        // keyClicks types one character at a time, as a player would; Return and the OK button are
        // meant to behave the same.
        QTest::keyClicks(window.folderBox, typed);
        if (byEnter)
            QTest::keyClick(window.folderBox, Qt::Key_Return);
        else
            Click(window.folderOk);

        // The box ends with the platform separator after either outcome, refused or accepted.
        QVERIFY(window.folderBox->text().endsWith(platform::PathSeparator()));
        QCOMPARE(window.modListBox->isVisible(), accepted);
        QCOMPARE(window.folderBox->isVisible(), !accepted);
        QCOMPARE(window.scanTab->isEnabled(), !accepted);
        // An error popup is loaded only when the folder is refused.
        QCOMPARE(fixture.windows->Loaded<ErrorPopup>() != nullptr, !accepted);
        if (accepted) {
            QCOMPARE(QDir(window.folderBox->text()), QDir(fixture.game));
            // The accepted folder is stored exactly as the box shows it, trailing separator
            // included.
            QCOMPARE(fixture.Setting("UTFolder"), window.folderBox->text());
            QCOMPARE(window.bigTitle->text(), QStringLiteral("Alpha Assault"));
        } else {
            QVERIFY(fixture.windows->Loaded<ErrorPopup>()->isVisible());
            // A refused folder leaves no UTFolder setting behind.
            QVERIFY(!fixture.Setting("UTFolder"));
        }
    }

    void browse_data() {
        QTest::addColumn<QString>("typed");  // in the folder box first
        QTest::addColumn<QString>("start");  // where the chooser opens; empty: its own choice
        QTest::addColumn<QString>("chosen"); // empty: cancelled
        QTest::addColumn<bool>("accepted");
        const QString game = QDir::cleanPath(fixture.temp.filePath(QStringLiteral("Games/UT2004")));
        const QString games = fixture.temp.filePath(QStringLiteral("Games"));
        QTest::newRow("nothing typed, the game chosen") << ""
                                                        << "" << game << true;
        QTest::newRow("a folder typed: the chooser opens there") << games << games << game << true;
#ifdef Q_OS_LINUX // Windows takes its home from the system, not from HOME
        // The chooser gets the typed path with "~" expanded; after cleanPath both sides become
        // temp/Games.
        QTest::newRow("a folder typed from home: the chooser opens there")
            << "~/../Games" << fixture.temp.filePath(QStringLiteral("home/../Games")) << game
            << true;
#endif
        // The game's parent folder is chosen, which the window refuses.
        QTest::newRow("a folder without the game chosen") << ""
                                                          << "" << games << false;
        // Cancelling returns an empty string, which leaves the typed text untouched.
        QTest::newRow("cancelled: the folder typed stays") << games << games << "" << false;
    }

    // "Browse…" opens the system's folder chooser (a stand-in here); its choice goes into the
    // folder box and is confirmed as a typed folder.
    void browse() {
        QFETCH(QString, typed);
        QFETCH(QString, start);
        QFETCH(QString, chosen);
        QFETCH(bool, accepted);
        QStringList asked; // the title and the start of each chooser opened
        // The lambda captures asked and chosen by reference; cleanup restores the original hook
        // before those locals go away.
        MainWindow::ChooseFolder = [&](QWidget&, const QString& title, const QString& from) {
            asked << title << from;
            return chosen;
        };
        MakeGameWithMods();
        MainWindow& window = fixture.Start(false);
        QVERIFY(window.browse->isVisible());
        QCOMPARE(window.browse->text(), QStringLiteral("Browse…"));
        window.folderBox->setText(typed);

        Click(window.browse);
        // Two entries mean exactly one chooser opened: its title, then its starting folder.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0], QStringLiteral("UT2004 Folder"));
        QCOMPARE(QDir::cleanPath(asked[1]), QDir::cleanPath(start));
        QCOMPARE(window.modListBox->isVisible(), accepted);
        QCOMPARE(window.folderBox->isVisible(), !accepted);
        QCOMPARE(window.browse->isVisible(), !accepted);
        // A popup appears only when a folder was chosen and turned down; a cancel never shows one.
        const bool refused = !accepted && !chosen.isEmpty();
        QCOMPARE(fixture.windows->Loaded<ErrorPopup>() != nullptr, refused);
        if (chosen.isEmpty()) {
            QCOMPARE(window.folderBox->text(), typed);
        } else {
            // A chosen folder is shown with native separators and a trailing separator, just as
            // typed folders are.
            QCOMPARE(window.folderBox->text(),
                     QDir::toNativeSeparators(chosen) + platform::PathSeparator());
        }
        if (accepted) {
            QCOMPARE(fixture.Setting("UTFolder"), window.folderBox->text());
            QCOMPARE(window.bigTitle->text(), QStringLiteral("Alpha Assault"));
        } else {
            QVERIFY(!fixture.Setting("UTFolder"));
        }
    }

    // "Install a mod…" opens in the player's downloads, then where the last package came from,
    // chosen, dropped or handed over, whether it installed or not.
    void installChooserOpensWhereTheLastPackageCameFrom() {
        QStringList starts;
        // Returning an empty string acts as a cancel, so each click only records where the chooser
        // started.
        MainWindow::ChooseModFile = [&starts](QWidget&, const QString&, const QString& start,
                                              const QString&) {
            starts << start;
            return QString(); // cancelled
        };
        MakeGameWithMods();
        MainWindow& window = fixture.Start();
        const QString elsewhere = fixture.temp.filePath(QStringLiteral("elsewhere"));
        // The file is not an archive, so installing it fails and produces one message.
        WriteFixtureFile(elsewhere, QStringLiteral("NotAMod.zip"), "not an archive");
        const QString package = elsewhere + QStringLiteral("/NotAMod.zip");

        Click(window.installCommand);
        // Install records the package's folder as the next starting point even though the install
        // fails.
        window.Install(package);
        Click(window.installCommand);
        QCOMPARE(starts.size(), 2);
        // The first chooser opens in the downloads location, which on Linux falls under the
        // fixture's home.
        QCOMPARE(starts[0], QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
#ifdef Q_OS_LINUX // Windows takes its home from the system, not from HOME
        QVERIFY(starts[0].startsWith(fixture.temp.filePath(QStringLiteral("home/"))));
#endif
        QCOMPARE(starts[1], elsewhere);
        QCOMPARE(fixture.messages.size(), 1); // the package refused
    }

    // Qt's own dialogs, where the system has no file chooser, speak the game's language.
    void qtDialogsSpeakTheGamesLanguage() {
        // The French catalogue must be present for the check to mean anything, so without it the
        // test is skipped.
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                           QStringLiteral("/qtbase_fr.qm")))
            QSKIP("Qt's French is not installed (qt6-translations-l10n)");
        MakeGameWithMods("frt");
        fixture.Start();
        // translate consults the translators installed in the application, so a French game
        // switches Qt's own strings to French.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"),
                 QStringLiteral("Voir dans :"));
        fixture.windows.reset();
        MakeGameWithMods();
        fixture.Start();
        // After a restart with the English game, the French translator is no longer installed.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"),
                 QStringLiteral("Look in:"));
    }

    void listSortsLetterCaseAsideAndShowsAllOnRequest() {
        MakeGameWithMods();
        MainWindow& window = fixture.Start();
        // Gamma has no descriptor and is left out until "show all" is ticked.
        QCOMPARE(Entries(window), QStringList({"Alpha", "beta"}));

        Click(window.showAll);
        // One click sets the box's value to 1; a second click clears it and hides Gamma again.
        QCOMPARE(window.showAll->Value(), 1);
        QCOMPARE(Entries(window), QStringList({"Alpha", "beta", "Gamma"}));
        Click(window.showAll);
        QCOMPARE(Entries(window), QStringList({"Alpha", "beta"}));
    }

    void clickingAnEntryShowsItsDetails() {
        MakeGameWithMods();
        MainWindow& window = fixture.Start();
        // The click lands on the middle of row 1, wherever that row is drawn.
        const QRect entry = window.modListBox->visualItemRect(window.modListBox->item(1));
        QTest::mouseClick(window.modListBox->viewport(), Qt::LeftButton, {}, entry.center());
        QCOMPARE(window.modListBox->currentRow(), 1);
        QCOMPARE(window.bigTitle->text(), QStringLiteral("Beta Blitz"));
        QCOMPARE(window.excerpt->text(), QStringLiteral("Fast."));
    }

    void clickingTheSelectedEntryReadsItAgain() {
        MakeGameWithMods();
        MainWindow& window = fixture.Start();
        QCOMPARE(window.modListBox->currentRow(), 0);
        // ModArguments puts a leading space before the descriptor's command line.
        QCOMPARE(ModArguments(window.logic.Mods().Selected()), QStringLiteral(" -log"));
        // The descriptor is rewritten on disk, with CRLF line ends, while its entry is still
        // selected.
        WriteFixtureFile(fixture.game, QStringLiteral("Alpha/UT2K4Mod.ini"),
                         "[Mod]\r\nModTitle=Alpha Reloaded\r\nModCmdLine=-nosound\r\n");
        const QRect entry = window.modListBox->visualItemRect(window.modListBox->item(0));
        // Clicking the row that is already current rereads the file, so the new title and
        // arguments appear.
        QTest::mouseClick(window.modListBox->viewport(), Qt::LeftButton, {}, entry.center());
        QCOMPARE(window.modListBox->currentRow(), 0);
        QCOMPARE(window.bigTitle->text(), QStringLiteral("Alpha Reloaded"));
        QCOMPARE(ModArguments(window.logic.Mods().Selected()), QStringLiteral(" -nosound"));
    }

    // Every style the system offers (Windows' own one too, where there is one) shows the
    // selected entry as the design does: a yellow bar, navy text; the others orange on blue.
    void selectedEntryLooksTheSameInEveryStyle_data() {
        QTest::addColumn<QString>("style");
        // One row per style the platform offers; each row is named after its style.
        for (const QString& style : QStyleFactory::keys())
            QTest::newRow(qPrintable(style)) << style;
    }

    void selectedEntryLooksTheSameInEveryStyle() {
        QFETCH(QString, style);
        // The style is declared before the list, so the list is destroyed first and never holds a
        // deleted style.
        const std::unique_ptr<QStyle> look(QStyleFactory::create(style));
        QVERIFY(look);
        // Without a parent the list is never shown; grab still renders it into a pixmap.
        ListBox list(nullptr);
        list.setStyle(look.get());
        list.setFont(LabelFont());
        list.addItems({QStringLiteral("640 x 480"), QStringLiteral("800 x 600")});
        list.resize(120, 60);
        list.setCurrentRow(1);
        const QImage image = list.grab().toImage();
        // For a row, returns the colour one pixel inside its top-left corner, used as the bar
        // colour, and the set of colours along its middle line, where the text crosses.
        const auto rowLook = [&](int row) {
            const QRect entry = list.visualItemRect(list.item(row));
            QSet<QRgb> colours;
            for (int x = entry.left(); x <= entry.right(); ++x)
                colours << image.pixel(x, entry.center().y());
            return std::pair{image.pixelColor(entry.left() + 1, entry.top() + 1), colours};
        };
        const auto [selectedBar, selectedColours] = rowLook(1);
        QCOMPARE(selectedBar, Colours::Yellow);
        // Navy somewhere on the middle line stands for the text of the selected row.
        QVERIFY(selectedColours.contains(Colours::Navy.rgb()));
        const auto [background, colours] = rowLook(0);
        QCOMPARE(background, Colours::ControlBlue);
        // Orange on the middle line stands for the text of an unselected row.
        QVERIFY(colours.contains(Colours::Orange.rgb()));
    }

    // As in a Windows list box: one selection for each press that lands on an entry or changes
    // the current one.
    void pressesOnTheListSelectOnce_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("selections");
        // Row 0 is already selected when the window starts, so "the selected entry" means row 0.
        QTest::newRow("left, another entry") << 1 << int(Qt::LeftButton) << 1;
        QTest::newRow("left, the selected entry") << 0 << int(Qt::LeftButton) << 1;
        QTest::newRow("right, another entry") << 1 << int(Qt::RightButton) << 1;
        QTest::newRow("right, the selected entry") << 0 << int(Qt::RightButton) << 0;
        // A row of -1 means a press below every entry.
        QTest::newRow("left, below the entries") << -1 << int(Qt::LeftButton) << 0;
    }

    void pressesOnTheListSelectOnce() {
        QFETCH(int, row);
        QFETCH(int, button);
        QFETCH(int, selections);
        MakeGameWithMods();
        MainWindow& window = fixture.Start();
        QSignalSpy selected(window.modListBox, &ListBox::selected);
        const QPoint at =
            row >= 0 ? window.modListBox->visualItemRect(window.modListBox->item(row)).center()
                     : QPoint(10, window.modListBox->viewport()->height() - 5);
        QTest::mousePress(window.modListBox->viewport(), Qt::MouseButton(button), {}, at);
        QTest::mouseRelease(window.modListBox->viewport(), Qt::MouseButton(button), {}, at);
        // The spy counts selected signals across one press and its release.
        QCOMPARE(selected.count(), selections);
    }

    void aLongTitleIsCutToFitWithTheWholeTitleAsTip_data() {
        QTest::addColumn<QString>("title");
        QTest::newRow("words") << "The Extraordinarily Long Chronicles of the Rift";
        // What a hostile mod writes: the tip must show it as text, not run it as markup.
        QTest::newRow("markup") << R"(<a href="file:///etc/passwd">Rift</a> <img src="/dev/zero">)"
                                   R"( <span style="font-size:1px">hidden</span> &amp; more)";
    }
    void aLongTitleIsCutToFitWithTheWholeTitleAsTip() {
        QFETCH(QString, title);
        // Rift sorts before Short, so the long title is the one shown when the window starts.
        fixture.MakeGame();
        fixture.AddMod(QStringLiteral("Rift"), {"ModTitle=" + title.toUtf8()});
        fixture.AddMod(QStringLiteral("Short"), {"ModTitle=Short Stop"});
        MainWindow& window = fixture.Start();

        const QString shown = window.bigTitle->text();
        // A cut title ends with the ellipsis U+2026; chopped(1) removes it so the rest can be
        // checked as a prefix of the title.
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY(title.startsWith(shown.chopped(1)));
        // The cut text must fit inside the label's width as its own font measures it.
        QVERIFY(window.bigTitle->fontMetrics().horizontalAdvance(shown) <=
                window.bigTitle->width());
        // What the tip shows, as a tool tip reads its text.
        QCOMPARE(QTextDocumentFragment::fromHtml(window.bigTitle->toolTip()).toPlainText(), title);

        Click(window.arrowDown);
        QCOMPARE(window.bigTitle->text(), QStringLiteral("Short Stop"));
        // A title that fits has no tip, so moving on clears the one the long title left.
        QVERIFY(window.bigTitle->toolTip().isEmpty());
    }

    void arrows_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("title");
        // The arrows stop at both ends of the list and never wrap around.
        QTest::newRow("up on the first entry") << 0 << true << 0 << "Alpha Assault";
        QTest::newRow("down from the first entry") << 0 << false << 1 << "Beta Blitz";
        QTest::newRow("up from the last entry") << 1 << true << 0 << "Alpha Assault";
        QTest::newRow("down on the last entry") << 1 << false << 1 << "Beta Blitz";
    }

    void arrows() {
        QFETCH(int, from);
        QFETCH(bool, up);
        QFETCH(int, to);
        QFETCH(QString, title);
        MakeGameWithMods();
        MainWindow& window = fixture.Start();
        // The starting row is set directly, without going through a click.
        window.modListBox->setCurrentRow(from);

        Click(up ? window.arrowUp : window.arrowDown);
        QCOMPARE(window.modListBox->currentRow(), to);
        QCOMPARE(window.bigTitle->text(), title);
    }

    void arrowsOnAnEmptyListDoNothing() {
        fixture.MakeGame();
        MainWindow& window = fixture.Start();
        QCOMPARE(window.modListBox->count(), 0);
        Click(window.arrowUp);
        Click(window.arrowDown);
        // On an empty list both arrows leave the current row at -1 and add no entries.
        QCOMPARE(window.modListBox->currentRow(), -1);
        QCOMPARE(window.modListBox->count(), 0);
    }

    void aLongListHidesTheArrowsForGood() {
        fixture.MakeGame();
        // Folders are named Mod00 to Mod14, their numbers zero-padded to two digits.
        for (int mod = 0; mod < 15; ++mod)
            fixture.AddMod(QStringLiteral("Mod%1").arg(mod, 2, 10, QLatin1Char('0')),
                           {"ModTitle=A mod"});
        MainWindow& window = fixture.Start();
        QVERIFY(!window.arrowDown->isVisible() && !window.arrowUp->isVisible());

        // fixture.game ends with a separator, so appending the folder name gives a full path.
        QDir(fixture.game + QStringLiteral("Mod00")).removeRecursively();
        Click(window.aboutTab);
        Click(window.modlistTab);
        // The rescan drops to 14 entries, yet the arrows stay hidden.
        QCOMPARE(window.modListBox->count(), 14);
        QVERIFY(!window.arrowDown->isVisible() && !window.arrowUp->isVisible());
    }

    void arrowKeysMoveTheSelectionAndShowDetails() {
        MakeGameWithMods();
        MainWindow& window = fixture.Start();
        window.modListBox->setFocus();
        QTest::keyClick(window.modListBox, Qt::Key_Down);
        QCOMPARE(window.modListBox->currentRow(), 1);
        QCOMPARE(window.bigTitle->text(), QStringLiteral("Beta Blitz"));
        QTest::keyClick(window.modListBox, Qt::Key_Up);
        QCOMPARE(window.bigTitle->text(), QStringLiteral("Alpha Assault"));
    }

    void captions_data() {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("launch");
        QTest::addColumn<QString>("scan");
        QTest::addColumn<QString>("browse");
        QTest::addColumn<QString>("aboutLanguage");
        QTest::addColumn<QRect>("aboutTab");
        QTest::addColumn<QRect>("modlistTab");
        QTest::addColumn<QRect>("scanTab");
        // The English tab rectangles, also used for the unknown language, which falls back to
        // English.
        const QRect englishAbout(16, 27, 55, 17), englishModlist(72, 27, 63, 17),
            englishScan(136, 27, 60, 17);
        QTest::newRow("English") << QByteArray("int") << "Launch mod"
                                 << "Scan"
                                 << "Browse…"
                                 << "int" << englishAbout << englishModlist << englishScan;
        QTest::newRow("French") << QByteArray("frt") << "Lancer le mod"
                                << "Scanner"
                                << "Parcourir…"
                                << "frt" << QRect(16, 27, 71, 17) << QRect(88, 27, 63, 17)
                                << QRect(152, 27, 60, 17);
        QTest::newRow("unknown language keeps English")
            << QByteArray("det") << "Launch mod"
            << "Scan"
            << "Browse…"
            << "int" << englishAbout << englishModlist << englishScan;
    }

    void captions() {
        QFETCH(QByteArray, language);
        QFETCH(QString, launch);
        QFETCH(QString, scan);
        QFETCH(QString, browse);
        QFETCH(QString, aboutLanguage);
        QFETCH(QRect, aboutTab);
        QFETCH(QRect, modlistTab);
        QFETCH(QRect, scanTab);
        MakeGameWithMods(language);
        MainWindow& window = fixture.Start();

        QCOMPARE(window.launchMod->text(), launch);
        QCOMPARE(window.scanTab->text(), scan);
        QCOMPARE(window.browse->text(), browse);
        // Geometries are compared exactly, since each caption's width moves the tabs that follow
        // it.
        QCOMPARE(window.aboutTab->geometry(), aboutTab);
        QCOMPARE(window.modlistTab->geometry(), modlistTab);
        QCOMPARE(window.scanTab->geometry(), scanTab);
        Click(window.aboutTab);
        QCOMPARE(window.aboutText->text(), AboutText(aboutLanguage));
        const bool french = aboutLanguage == QLatin1String("frt");
        QVERIFY(window.aboutText->text().startsWith(
            french ? QStringLiteral("Bienvenue dans Fragdeck !\r\n\r\nFragdeck lance ")
                   : QStringLiteral("Welcome to Fragdeck!\r\n\r\nFragdeck starts ")));
        QCOMPARE(window.bigTitle->text(),
                 french ? QStringLiteral("Informations") : QStringLiteral("Information"));
    }

    void frenchTabsKeepTheirPlaceAfterEnglish() {
        MakeGameWithMods("frt");
        MainWindow& window = fixture.Start();
        // The game is switched to English behind the running window; the rescan changes the scan
        // caption but leaves the French tab positions in place.
        fixture.MakeGame("int");
        Click(window.modlistTab);

        QCOMPARE(window.scanTab->text(), QStringLiteral("Scan"));
        QCOMPARE(window.aboutTab->geometry(), QRect(16, 27, 71, 17));
        QCOMPARE(window.modlistTab->geometry(), QRect(88, 27, 63, 17));
        QCOMPARE(window.scanTab->geometry(), QRect(152, 27, 60, 17));
    }

    void frenchWaitsForTheFolderToBeAccepted() {
        MakeGameWithMods("frt");
        MainWindow& window = fixture.Start(false);
        // Before a folder is accepted, the captions and positions are still English: "Scan" at x
        // 136.
        QCOMPARE(window.scanTab->text(), QStringLiteral("Scan"));
        QCOMPARE(window.scanTab->x(), 136);

        QTest::keyClicks(window.folderBox, fixture.game);
        // Key_Enter is accepted here as well as the Return used in folderPrompt.
        QTest::keyClick(window.folderBox, Qt::Key_Enter);
        QCOMPARE(window.scanTab->text(), QStringLiteral("Scanner"));
        QCOMPARE(window.scanTab->x(), 152);
    }

#ifdef Q_OS_LINUX // what the shortcut starts, read from its desktop entry
    void modShortcut_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("withArguments");
        // withArguments is stored as CreateShortcutWith before start and decides whether the
        // stored extra arguments go into the shortcut.
        QTest::newRow("caption, without launch arguments") << "Label13" << 0;
        QTest::newRow("button, with launch arguments") << "Image1" << 1;
    }

    void modShortcut() {
        QFETCH(QString, control);
        QFETCH(int, withArguments);
        MakeGameWithMods();
        // The settings are stored before Start so the window reads them when it starts.
        fixture.Store("Resolution", QStringLiteral("2"));
        fixture.Store("CreateShortcutWith", QString::number(withArguments));
        fixture.Store("Arguments", QStringLiteral(" -opengl"));
        MainWindow& window = fixture.Start();

        Click(Control(window, control));
        // The button takes the pressed picture straight away, then switches back to the
        // launchOptionsButton picture within 3 s.
        QCOMPARE(window.modShortcutButton->PictureName(), window.pressedButton->PictureName());
        // The option was read from the settings file; the launch options window stays closed.
        QVERIFY(!fixture.windows->Loaded<LaunchOptionsWindow>());
        const QString command = ShortcutCommand(QStringLiteral("Alpha Assault"));
        // Each argument is quoted separately in the desktop entry.
        QVERIFY2(command.contains(QLatin1String("\"-mod=Alpha\" \"-log\"")), qPrintable(command));
        // The stored " -opengl" appears only when CreateShortcutWith is 1.
        QCOMPARE(command.contains(QLatin1String("-opengl")), withArguments == 1);
        QTRY_COMPARE_WITH_TIMEOUT(window.modShortcutButton->PictureName(),
                                  window.launchOptionsButton->PictureName(), 3000);
    }

    void modShortcutLooksPressedEvenWhenItFails() {
        MakeGameWithMods();
        MainWindow& window = fixture.Start();
        // With the desktop folder gone, the shortcut cannot be written and creation fails.
        QDir(fixture.desktop).removeRecursively();

        Click(window.createModShortcut);
        QCOMPARE(window.modShortcutButton->PictureName(), window.pressedButton->PictureName());
        // The failure produces exactly one message, and the button still showed its pressed
        // picture first.
        QCOMPARE(fixture.messages.size(), 1);
        QVERIFY(
            fixture.messages.first().startsWith(QLatin1String("Could not create the shortcut")));
    }

    void programShortcut_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("caption") << "Label19";
        QTest::newRow("button") << "Image6";
    }

    void programShortcut() {
        QFETCH(QString, control);
        MakeGameWithMods();
        MainWindow& window = fixture.Start();
        Click(window.aboutTab);
        Click(Control(window, control));
        // The program shortcut starts the running executable's path, which here is the test
        // binary.
        QVERIFY(ShortcutCommand(QStringLiteral("Fragdeck"))
                    .contains(QCoreApplication::applicationFilePath()));
    }

#endif

    void links_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("onAboutPage");
        QTest::addColumn<QString>("address");
        // The contact address is opened as a mailto: address.
        const QString contact = QStringLiteral("mailto:") + Author::ContactAddress;
        QTest::newRow("contact caption") << "Label15" << true << contact;
        QTest::newRow("contact button") << "Image7" << true << contact;
        QTest::newRow("website caption") << "Label21" << true << Author::Website;
        QTest::newRow("website button") << "Image8" << true << Author::Website;
        QTest::newRow("the mod's website") << "Label3" << false << "http://www.alpha.example";
    }

    void links() {
        QFETCH(QString, control);
        QFETCH(bool, onAboutPage);
        QFETCH(QString, address);
        MakeGameWithMods();
        MainWindow& window = fixture.Start();
        if (onAboutPage)
            Click(window.aboutTab);
        Click(Control(window, control));
        // Retried because the opener script runs in its own process; either channel, Qt or the
        // script, may deliver the address.
        QTRY_COMPARE(OpenedAddresses(), QStringList{address});
    }

    // A folder name holds any character but "/": one that breaks or moves the line shows by its
    // code in the list and the title, so that it stays on its own row.
    void controlCharactersInAFolderNameShowAsCodes_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("shown");
#ifndef Q_OS_WIN // Windows' names hold no control character
        // These characters cannot occur in Windows names, so only other systems test them.
        QTest::newRow("line feed") << "Two\nLines"
                                   << "Two<U+000A>Lines";
        QTest::newRow("carriage return") << "Back\rOver"
                                         << "Back<U+000D>Over";
        QTest::newRow("tab and escape") << "Tab\tEsc\x1b[31m"
                                        << "Tab<U+0009>Esc<U+001B>[31m";
#endif
        // U+2028 is legal in file names everywhere, so this row runs on every platform.
        QTest::newRow("line separator") << "Line\u2028Break"
                                        << "Line<U+2028>Break";
    }

    void controlCharactersInAFolderNameShowAsCodes() {
        QFETCH(QString, folder);
        QFETCH(QString, shown);
        fixture.MakeGame();
        fixture.AddMod(QStringLiteral("Alpha"), {"ModDesc=First."});
        // With no ModTitle, the folder name becomes the title and has to show in its code form.
        fixture.AddMod(folder, {"ModDesc=Untitled."}); // titled with its folder's name
        fixture.AddMod(QStringLiteral("Zulu"), {"ModDesc=Last."});
        MainWindow& window = fixture.Start();
        QCOMPARE(Entries(window), (QStringList{QStringLiteral("Alpha"), shown, "Zulu"}));
        window.modListBox->setCurrentRow(1);
        // The title as drawn, or where it is cut to fit, the whole title as its tip.
        const QString tip =
            QTextDocumentFragment::fromHtml(window.bigTitle->toolTip()).toPlainText();
        // The tip is used when the title was cut to fit; otherwise the label's own text is
        // compared.
        QCOMPARE(tip.isEmpty() ? window.bigTitle->text() : tip, shown);
        // Drawn on one line: the row is no higher than its neighbours'.
        QCOMPARE(window.modListBox->visualItemRect(window.modListBox->item(1)).height(),
                 window.modListBox->visualItemRect(window.modListBox->item(0)).height());
    }

    // Characters that reorder text show as their codes wherever a mod's text is shown, and
    // become "_" in a shortcut's name: "Invoice" U+202E "txt.exe" must not read "Invoiceexe.txt".
    void textThatReordersShowsItsCodes() {
        fixture.MakeGame();
        // The title, the description and the command line each carry a character that reorders
        // text.
        fixture.AddMod(QStringLiteral("Trick"),
                       {"ModTitle=Doc\u202Etxt", "ModDesc=Read \u2067me\u2069 \u200Fnow",
                        "ModCmdLine=-x=\u202Eabc"});
        MainWindow& window = fixture.Start();
        QCOMPARE(window.bigTitle->text(), QStringLiteral("Doc<U+202E>txt"));
        QCOMPARE(window.excerpt->text(), QStringLiteral("Read <U+2067>me<U+2069> <U+200F>now"));

        // Clicking the description box opens the full description in a DescriptionWindow.
        Click(window.descriptionBox);
        DescriptionWindow* popup = fixture.windows->Loaded<DescriptionWindow>();
        QVERIFY(popup);
        QCOMPARE(popup->modTitle->text(), QStringLiteral("Doc<U+202E>txt"));
        QCOMPARE(popup->fullDescription->text(),
                 QStringLiteral("Read <U+2067>me<U+2069> <U+200F>now"));

        // The launch message shows the command line in the same code form.
        Click(window.launchMod);
        QCOMPARE(fixture.messages.size(), 1);
        QVERIFY2(fixture.messages.first().contains(QLatin1String("-x=<U+202E>abc")),
                 qPrintable(fixture.messages.first()));
        // In file names these characters become "_" rather than codes.
        QCOMPARE(platform::SafeFileName(QStringLiteral("Invoice\u202Etxt.exe"), QString()),
                 QStringLiteral("Invoice_txt.exe"));
    }

    void launchModStartsTheGameAndShowsTheCommand() {
        MakeGameWithMods();
        MainWindow& window = fixture.Start();
        Click(window.launchMod);
        QCOMPARE(fixture.messages.size(), 1);
        // The shown command ends with a space after its last argument.
        QVERIFY(fixture.messages.first().endsWith(QLatin1String("UT2004.exe -mod=Alpha -log ")));
        // Retried because the launch is recorded after the click returns.
        QTRY_COMPARE(fixture.LastLaunch(), QStringList({"UT2004.exe", "-mod=Alpha", "-log"}));
    }

#ifdef Q_OS_LINUX
    // A game that ends at once while its command line is on screen is told in that message: one
    // event, one message, not a second one over the first.
    void aGameThatEndsAtOnceIsToldWithItsCommandLine() {
        MakeGameWithMods();
        // The game executable is replaced by a script that exits with status 3 straight away.
        WriteFixtureFile(fixture.game, QStringLiteral("System/UT2004.exe"), "#!/bin/sh\nexit 3\n");
        QFile::setPermissions(fixture.game + QStringLiteral("System/UT2004.exe"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        MainWindow& window = fixture.Start();
        // This timer bounds how long the condition below can hold the message open: 10 s at most.
        QElapsedTimer reading;
        reading.start();
        // The message is held until its text has gained the exit status, so the report of the
        // early end has to land in that same message.
        fixture.answerWhen = [&] {
            const auto* box = qobject_cast<MessageWindow*>(QApplication::activeModalWidget());
            return (box && box->Text().contains(QLatin1String("exit status"))) ||
                   reading.hasExpired(10000);
        };
        Click(window.launchMod);
        // Cleared because the lambda captures locals by reference that end with this function.
        fixture.answerWhen = nullptr;
        // A single message: the report of the failure was added to the launch message instead of
        // opening a second one.
        QCOMPARE(fixture.messages.size(), 1);
        QVERIFY2(fixture.messages.first().endsWith(
                     QLatin1String("UT2004.exe -mod=Alpha -log \n\nCould not start UT2004.exe: it "
                                   "ended at once with exit status 3.")),
                 qPrintable(fixture.messages.first()));
    }
#endif

    // A message that comes while another is open opens below and right of it, so that both show.
    void aMessageOverAnotherIsSetOff() {
        MakeGameWithMods();
        MainWindow& window = fixture.Start();
        QPoint under, over;
        bool bothOpen = false;
        // Queued with no delay, this runs from the first message's modal event loop, once that box
        // is the active modal widget.
        QTimer::singleShot(0, &window, [&] {
            under = QApplication::activeModalWidget()->pos();
            // Also queued, so it runs once the second message has opened over the first.
            QTimer::singleShot(0, &window, [&] {
                over = QApplication::activeModalWidget()->pos();
                bothOpen = true;
            });
            window.ShowMessage(QStringLiteral("second"));
        });
        // The first message is held until the second one has been seen open.
        fixture.answerWhen = [&] { return bothOpen; };
        window.ShowMessage(QStringLiteral("first"));
        fixture.answerWhen = nullptr;
        // The second message is recorded first, because it closes before the first.
        QCOMPARE(fixture.messages, QStringList({"second", "first"}));
        // The message on top is offset from the one below by 24 pixels in each direction.
        QCOMPARE(over - under, QPoint(24, 24));
    }
};

// QTEST_MAIN builds the application object and runs every private slot of the test object; the moc
// include is needed because Q_OBJECT classes are declared in this file.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
