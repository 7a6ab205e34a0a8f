/*
 * Exercises MainWindow and its popups through WindowsFixture: each test starts a main window from
 * the fixture, clicks or types into it, then asks fixture.windows which window types are Loaded
 * and inspects their widgets. init resets the fixture before every test and cleanup resets
 * fixture.windows after it, so no window carries over from one test to the next. Several tests
 * first call OpenEveryPopup to reach a state with all four other windows loaded. They then check
 * that a background click or the end of the program unloads those windows, while clicks on
 * controls and a refused quit leave them loaded.
 */
#include "support/WindowsFixture.h"
#include "ui/ClickableLabel.h"
#include "ui/DescriptionWindow.h"
#include "ui/ErrorPopup.h"
#include "ui/LaunchOptionsWindow.h"
#include "ui/QuitQuestion.h"
#include "ui/SkinCheckBox.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

// The description popup, the folder error popup and the quit confirmation, and how the main
// window's background and the end of the program close every window.
class PopupsTest : public QObject {
    Q_OBJECT

  private:
    // One fixture serves every test: initTestCase checks its temporary folder and isolates the
    // environment once, while Reset in init rebuilds the per-test state.
    WindowsFixture fixture;

    // Four mods, listed in this order: described, described without a title, with a long
    // description, and without a description.
    MainWindow& StartWithMods(const QByteArray& language = "int") {
        // The game is made in the requested language before any mod is added; quitCaptions passes
        // its language through here, and the default "int" is the row that expects the English
        // captions.
        fixture.MakeGame(language);
        fixture.AddMod(QStringLiteral("Alpha"),
                       {"ModTitle=Alpha Assault", "ModDesc=Capture the core."});
        fixture.AddMod(QStringLiteral("Bare"), {"ModDesc=Only a description."});
        // The 240-byte text from LongText is the description that the description test expects to
        // get back whole in the popup.
        fixture.AddMod(QStringLiteral("Long"), {"ModTitle=Long Read", "ModDesc=" + LongText()});
        // With no ModDesc line, this mod is row 3, whose popup is loaded but stays hidden.
        fixture.AddMod(QStringLiteral("Quiet"), {"ModTitle=Quiet One"});
        return fixture.Start();
    }

    // Repeats a 31-character sentence until there are at least 240 bytes, then cuts to exactly
    // 240: seven copies make 217, the eighth makes 248, and left(240) drops the last 8 bytes, so
    // the text ends mid-sentence.
    static QByteArray LongText() {
        QByteArray text;
        while (text.size() < 240)
            text += "A campaign across twelve maps. ";
        return text.left(240);
    }

    // Returns whatever DescriptionWindow the fixture reports loaded after the click, or null when
    // the click loaded none, which callers check.
    DescriptionWindow* OpenDescription(MainWindow& window) {
        Click(window.descriptionBox);
        return fixture.windows->Loaded<DescriptionWindow>();
    }

    // Every other window loaded: the description, shown and no longer in focus; the launch
    // options, loaded hidden and edited, not saved yet; the folder error and the quit
    // confirmation, shown.
    void OpenEveryPopup(MainWindow& window) {
        // A failing QVERIFY inside this void helper returns only from the helper, so each caller
        // checks QTest::currentTestFailed before going on.
        Click(window.descriptionBox);
        QVERIFY(WindowsFixture::WaitForFocus(fixture.windows->Loaded<DescriptionWindow>()));
        // Losing the focus now closes nothing: the launch options are not loaded yet.
        window.activateWindow();
        QVERIFY(WindowsFixture::WaitForFocus(&window));
        Click(window.createModShortcut);
        // Row 5 is the unsaved edit that VerifyOnlyTheMainWindowIsLoaded later expects to find
        // saved as the Resolution setting.
        fixture.windows->Load<LaunchOptionsWindow>().resolutionList->setCurrentRow(5);
        window.ShowFolderError();
        Click(window.quit);
        // Waiting until the confirmation holds the focus makes it the last window activated before
        // checking that the other three are still loaded.
        QVERIFY(WindowsFixture::WaitForFocus(fixture.windows->Loaded<QuitQuestion>()));
        QVERIFY(fixture.windows->Loaded<DescriptionWindow>() &&
                fixture.windows->Loaded<LaunchOptionsWindow>() &&
                fixture.windows->Loaded<ErrorPopup>());
    }

    // Besides checking that all four popup types are unloaded and that the original main window
    // remains, the Resolution value 5 written by OpenEveryPopup proves the launch options were
    // saved on the way out rather than dropped.
    void VerifyOnlyTheMainWindowIsLoaded(MainWindow& window) {
        QVERIFY(!fixture.windows->Loaded<DescriptionWindow>());
        QVERIFY(!fixture.windows->Loaded<LaunchOptionsWindow>());
        QVERIFY(!fixture.windows->Loaded<ErrorPopup>());
        QVERIFY(!fixture.windows->Loaded<QuitQuestion>());
        QCOMPARE(fixture.windows->Loaded<MainWindow>(), &window);
        QCOMPARE(fixture.Setting("Resolution"), QStringLiteral("5")); // the options were saved
    }

    // Enters the fixture's temporary folder as the game folder and confirms it with Return; every
    // test that calls this expects the folder error popup to be loaded or brought forward
    // afterwards.
    void FailFolder(MainWindow& window) {
        window.folderBox->setText(fixture.temp.path());
        QTest::keyClick(window.folderBox, Qt::Key_Return);
    }

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(fixture.temp.isValid());
        fixture.IsolateEnvironment();
    }

    void init() { fixture.Reset(); }
    void cleanup() { fixture.windows.reset(); }

    // Rows index the mod list in the order StartWithMods adds the mods, 0 to 3.
    void description_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::newRow("title and description") << 0 << true << "Alpha Assault"
                                               << "Capture the core.";
        QTest::newRow("no title: the folder name") << 1 << true << "Bare"
                                                   << "Only a description.";
        QTest::newRow("long description, whole")
            << 2 << true << "Long Read" << QString::fromLatin1(LongText());
        // For the hidden popup only the title is compared, because the shown branch that checks
        // the description and size is skipped.
        QTest::newRow("no description: loaded, not shown") << 3 << false << "Quiet One"
                                                           << "";
    }

    void description() {
        QFETCH(int, row);
        QFETCH(bool, shown);
        QFETCH(QString, title);
        QFETCH(QString, description);
        MainWindow& window = StartWithMods();
        window.modListBox->setCurrentRow(row);
        // The excerpt lies under the description box: a click on it reaches the box.
        QCOMPARE(window.childAt(window.excerpt->geometry().center()), window.descriptionBox);

        DescriptionWindow* popup = OpenDescription(window);
        QVERIFY(popup);
        QCOMPARE(popup->isVisible(), shown);
        QCOMPARE(popup->modTitle->text(), title);
        if (shown) {
            QCOMPARE(popup->fullDescription->text(), description);
            // Only a shown popup is measured; it must come out at 353 by 282 whatever the length
            // of its text, including the 240-byte description.
            QCOMPARE(popup->size(), QSize(353, 282));
        }
    }

    void reopeningLoadsAFreshPopupForTheNewSelection() {
        MainWindow& window = StartWithMods();
        // A QPointer turns null once the first popup is deleted, which is what the last check
        // waits for.
        QPointer<DescriptionWindow> first = OpenDescription(window);
        window.modListBox->setCurrentRow(1);
        DescriptionWindow* second = OpenDescription(window);
        QVERIFY(second && second != first);
        QCOMPARE(second->modTitle->text(), QStringLiteral("Bare"));
        // QTRY lets the event loop run, so the check passes whether the old popup is deleted at
        // once or later.
        QTRY_VERIFY(!first);
    }

    void gainingTheFocusRereadsTheSelection() {
        MainWindow& window = StartWithMods();
        DescriptionWindow* popup = OpenDescription(window);
        QVERIFY(WindowsFixture::WaitForFocus(popup));
        window.activateWindow();
        QVERIFY(WindowsFixture::WaitForFocus(&window));
        // Changing the selection while the popup lacks the focus leaves its title on the old row.
        window.modListBox->setCurrentRow(2);
        QCOMPARE(popup->modTitle->text(), QStringLiteral("Alpha Assault"));

        popup->activateWindow();
        // Activation arrives through the event loop, so the test polls until the popup has reread
        // the selection on gaining the focus.
        QTRY_COMPARE(popup->modTitle->text(), QStringLiteral("Long Read"));
    }

    void closeTargetUnloadsTheDescription() {
        MainWindow& window = StartWithMods();
        QPointer<DescriptionWindow> popup = OpenDescription(window);
        // Unloading happens within the click and is checked at once, while the deletion of the
        // object is awaited separately.
        Click(popup->closeMark);
        QVERIFY(!fixture.windows->Loaded<DescriptionWindow>());
        QTRY_VERIFY(!popup);
    }

    void descriptionStoredPlaceOffTheScreenMovesJustOnIt() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect stored(940, 623, 353, 282);
        // When the screen already holds the stored rectangle, nothing has to move, so there is
        // nothing to check.
        if (screen.contains(stored))
            QSKIP("the screen holds the stored place");
        DescriptionWindow* popup = OpenDescription(StartWithMods());
        QVERIFY(screen.contains(popup->geometry()));
        // QRect::right() is left plus width minus one, hence the +1. On a 1280 by 800 screen at
        // the origin, x becomes min(940, 1280 - 353) = 927 and y becomes min(623, 800 - 282) =
        // 518, so the popup slides left and up just enough to fit.
        QCOMPARE(popup->pos(), QPoint(std::min(stored.x(), screen.right() + 1 - stored.width()),
                                      std::min(stored.y(), screen.bottom() + 1 - stored.height())));
    }

    void folderErrorClosesItselfAfterItsTime() {
        MainWindow& window = fixture.Start(false);
        // The clock starts before the failure, so the elapsed time covers the loading of the popup
        // as well as its display.
        QElapsedTimer sinceLoad;
        sinceLoad.start();
        FailFolder(window);
        QPointer<ErrorPopup> popup = fixture.windows->Loaded<ErrorPopup>();
        QVERIFY(popup && popup->isVisible());
        QCOMPARE(popup->heading->text(), QStringLiteral("Error"));
        QCOMPARE(
            popup->message->text(),
            QStringLiteral("No UT2004 installation in this folder ! Please select a correct one."));
        QCOMPARE(popup->closeCommand->text(), QStringLiteral("CLOSE"));
        // The error popup is centred on the main window, unlike the quit confirmation, which is
        // centred on the screen.
        QCOMPARE(popup->geometry().center(), window.geometry().center());

        QTRY_VERIFY_WITH_TIMEOUT(!fixture.windows->Loaded<ErrorPopup>(),
                                 ErrorPopup::DisplayTime + 2000);
        // Timers may fire a little early, never much.
        QVERIFY(sinceLoad.elapsed() >= ErrorPopup::DisplayTime * 95 / 100);
        QTRY_VERIFY(!popup);
    }

    void folderErrorCloseLabelClosesAtOnce() {
        MainWindow& window = fixture.Start(false);
        FailFolder(window);
        Click(fixture.windows->Loaded<ErrorPopup>()->closeCommand);
        QVERIFY(!fixture.windows->Loaded<ErrorPopup>());
    }

    void aSecondFailureOnlyBringsTheErrorForward() {
        MainWindow& window = fixture.Start(false);
        FailFolder(window);
        QPointer<ErrorPopup> popup = fixture.windows->Loaded<ErrorPopup>();
        // One second passes before the second failure, so a timer that kept running must show at
        // most DisplayTime minus 900 remaining, which leaves 100 ms of slack; a restarted timer
        // would show nearly the full DisplayTime.
        QTest::qWait(1000);
        FailFolder(window);
        QCOMPARE(fixture.windows->Loaded<ErrorPopup>(), popup.data());
        QVERIFY(popup->isVisible());
        QVERIFY(popup->closeTimer->remainingTime() <= ErrorPopup::DisplayTime - 900);

        // Once it has closed, the next failure gets a fresh popup with its full time.
        QTRY_VERIFY_WITH_TIMEOUT(!popup, ErrorPopup::DisplayTime + 2000);
        FailFolder(window);
        ErrorPopup* fresh = fixture.windows->Loaded<ErrorPopup>();
        QVERIFY(fresh && fresh->isVisible());
        // A fresh popup gets its whole time: more than DisplayTime minus 500 remains just after
        // loading.
        QVERIFY(fresh->closeTimer->remainingTime() > ErrorPopup::DisplayTime - 500);
    }

    void quitConfirmationOpens_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("QUIT") << "Label2";
        QTest::newRow("close target") << "Label12";
    }

    void quitConfirmationOpens() {
        QFETCH(QString, control);
        MainWindow& window = StartWithMods();
        // FindDirectChildrenOnly limits the search to the main window's own children, so a widget
        // with the same name inside a popup cannot match.
        Click(window.findChild<QWidget*>(control, Qt::FindDirectChildrenOnly));
        QuitQuestion* confirmation = fixture.windows->Loaded<QuitQuestion>();
        QVERIFY(confirmation && confirmation->isVisible());
        QCOMPARE(confirmation->size(), QSize(171, 115));
        QCOMPARE(confirmation->geometry().center(),
                 QGuiApplication::primaryScreen()->availableGeometry().center());
    }

    void quitCaptions_data() {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("English") << QByteArray("int") << QStringList{"QUIT ?", "YES !", "NO !"};
        QTest::newRow("French") << QByteArray("frt") << QStringList{"QUITTER ?", "OUI !", "NON !"};
        // A language code with no captions leaves all three labels empty rather than falling back
        // to English.
        QTest::newRow("unknown language: no text") << QByteArray("est") << QStringList{"", "", ""};
    }

    void quitCaptions() {
        QFETCH(QByteArray, language);
        QFETCH(QStringList, captions);
        MainWindow& window = StartWithMods(language);
        Click(window.quit);
        const QuitQuestion* confirmation = fixture.windows->Loaded<QuitQuestion>();
        QCOMPARE((QStringList{confirmation->question->text(), confirmation->yes->text(),
                              confirmation->no->text()}),
                 captions);
    }

    void endingTheProgramUnloadsEveryWindowFirst_data() {
        QTest::addColumn<bool>("bySystem");
        QTest::newRow("YES !") << false;
        QTest::newRow("the system closes the main window") << true;
    }

    void endingTheProgramUnloadsEveryWindowFirst() {
        QFETCH(bool, bySystem);
        MainWindow& window = StartWithMods();
        OpenEveryPopup(window);
        if (QTest::currentTestFailed())
            return;
        // The spy counts aboutToQuit, so the test proves that the program ended exactly once.
        const QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);

        // EndsProgram reports whether the action ended the program; both the YES ! button and
        // closing the main window from outside must end it.
        QVERIFY(WindowsFixture::EndsProgram([&] {
            if (bySystem)
                window.close();
            else
                Click(fixture.windows->Loaded<QuitQuestion>()->yes);
        }));
        QCOMPARE(quitting.count(), 1);
        VerifyOnlyTheMainWindowIsLoaded(window);
    }

    void refusingToQuitClosesOnlyTheLaunchOptions() {
        MainWindow& window = StartWithMods();
        OpenEveryPopup(window);
        if (QTest::currentTestFailed())
            return;
        QuitQuestion* confirmation = fixture.windows->Loaded<QuitQuestion>();

        // Refusing must not end the program; of the other windows, it unloads and saves only the
        // launch options.
        QVERIFY(!WindowsFixture::EndsProgram([&] { Click(confirmation->no); }));
        QVERIFY(!fixture.windows->Loaded<LaunchOptionsWindow>());
        QCOMPARE(fixture.Setting("Resolution"), QStringLiteral("5"));
        // The confirmation stays loaded but hidden, so the next QUIT shows this same object again.
        QCOMPARE(fixture.windows->Loaded<QuitQuestion>(), confirmation);
        QVERIFY(!confirmation->isVisible());
        QVERIFY(fixture.windows->Loaded<DescriptionWindow>()->isVisible());
        QVERIFY(fixture.windows->Loaded<ErrorPopup>()->isVisible());

        Click(window.quit);
        QCOMPARE(fixture.windows->Loaded<QuitQuestion>(), confirmation);
        QVERIFY(confirmation->isVisible());
    }

    void aBackgroundClickUnloadsEveryOtherWindow_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }

    void aBackgroundClickUnloadsEveryOtherWindow() {
        QFETCH(Qt::MouseButton, button);
        MainWindow& window = StartWithMods();
        OpenEveryPopup(window);
        if (QTest::currentTestFailed())
            return;
        // Each of the three mouse buttons on the bare background at this point must unload every
        // other window, while the main window stays shown.
        QTest::mouseClick(&window, button, {}, QPoint(300, 440));
        VerifyOnlyTheMainWindowIsLoaded(window);
        QVERIFY(window.isVisible());
    }

    void aClickOnAControlIsNoBackgroundClick_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("program title") << "Label16";
        QTest::newRow("version line") << "Label11";
        QTest::newRow("big title") << "Label6";
        QTest::newRow("check box caption") << "Label14";
        QTest::newRow("check box") << "Check1";
        QTest::newRow("mod list") << "List1";
    }

    void aClickOnAControlIsNoBackgroundClick() {
        QFETCH(QString, control);
        MainWindow& window = StartWithMods();
        OpenEveryPopup(window);
        if (QTest::currentTestFailed())
            return;
        auto* target = window.findChild<QWidget*>(control, Qt::FindDirectChildrenOnly);
        // A QListWidget receives its mouse events on its viewport, so the click goes there to
        // reach the list itself.
        if (auto* list = qobject_cast<QListWidget*>(target))
            target = list->viewport();
        // The right button also unloads windows in the background test; on a control it must
        // unload none.
        QTest::mouseClick(target, Qt::RightButton);
        QVERIFY(fixture.windows->Loaded<DescriptionWindow>() &&
                fixture.windows->Loaded<LaunchOptionsWindow>() &&
                fixture.windows->Loaded<ErrorPopup>() && fixture.windows->Loaded<QuitQuestion>());
    }
};

QTEST_MAIN(PopupsTest)
#include "PopupsTest.moc"
