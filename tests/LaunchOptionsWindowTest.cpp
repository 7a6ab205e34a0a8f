/*
 * Tests the launch options window by driving it the way a player would, through a WindowsFixture
 * that writes a game with one mod and starts the main window. Each test opens the window by
 * clicking the main window's control, then clicks rows, check boxes and named labels. It then
 * reads back the stored settings, the mod's StartupFullscreen key, the main logic's launch
 * arguments or the last recorded launch. init resets the fixture before every test. cleanup drops
 * the windows and puts back the fusion style, so a test that installed SharedActivationStyle
 * leaves nothing behind.
 */
#include "ui/LaunchOptionsWindow.h"

#include "support/WindowsFixture.h"
#include "ui/ClickableLabel.h"
#include "ui/DescriptionWindow.h"
#include "ui/PictureBox.h"
#include "ui/SkinCheckBox.h"
#include "ui/SkinScrollBar.h"

#include <QListWidget>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

// A style that shares a window's activation with the windows it owns, as some desktop styles do.
class SharedActivationStyle : public QProxyStyle {
  public:
    // Built on fusion, so the share-activation hint is the only difference from the style cleanup
    // restores.
    SharedActivationStyle() : QProxyStyle(QStringLiteral("fusion")) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        // Answering 1 for this one hint is what makes cleanup's check true; every other hint is
        // fusion's own answer.
        return hint == SH_Widget_ShareActivation
                   ? 1
                   : QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// The launch options window, opened from the main window and driven through its controls: what it
// shows, what it saves whenever it goes away, and what it starts.
class LaunchOptionsWindowTest : public QObject {
    Q_OBJECT

  private:
    // One fixture for all tests; init resets it and cleanup drops its windows, so no window
    // outlives the test that opened it.
    WindowsFixture fixture;

    // One mod, "Alpha", with a System folder for its own configuration.
    MainWindow& StartWithMod(const QByteArray& language = "int") {
        // The language code goes to the written game; captions passes "int", "frt" and an unknown
        // "100".
        fixture.MakeGame(language);
        fixture.AddMod(QStringLiteral("Alpha"), {"ModTitle=Alpha Assault", "ModDesc=Capture."});
        // The folder must exist before the window saves, because FullScreenKey reads
        // Alpha/System/Alpha.ini.
        QDir().mkpath(fixture.game + QStringLiteral("Alpha/System"));
        return fixture.Start();
    }

    LaunchOptionsWindow& Open(MainWindow& window) {
        // Opening goes through a real click on the main window's control, not a direct call, so
        // the main window's own opening path is tested.
        Click(window.launchOptions);
        LaunchOptionsWindow* options = fixture.windows->Loaded<LaunchOptionsWindow>();
        // qFatal ends the whole run rather than one test, so callers can use the returned
        // reference without a null check.
        if (!options)
            qFatal("the launch options window did not open");
        return *options;
    }

    static void ClickEntry(QListWidget* list, int row) {
        // Clicks the centre of the row's rectangle in viewport coordinates, so selection goes
        // through the list's mouse handling as a player's click would, not through setCurrentRow.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }

    static QWidget* Control(const QWidget& window, const QString& name) {
        // Only direct children are searched, so a name such as "Image3" finds the control of the
        // window passed, even though both windows use that name.
        return window.findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    }

    // 800 x 600 and OpenGL, which are not the first-use options.
    static void Edit(LaunchOptionsWindow& options) {
        // Row 1 is 800 x 600: closingSaves expects "-800x600", and showsTheStoredOptions finds
        // 1024 x 768 at row 2.
        ClickEntry(options.resolutionList, 1);
        ClickEntry(options.rendererList, 1);
    }

    // Focus tests run with the activation a window has alone, and shared with its owner.
    static void FocusRows() {
        // Each focus test runs twice; the true row installs SharedActivationStyle before the
        // windows are made.
        QTest::addColumn<bool>("sharedActivation");
        QTest::newRow("own activation") << false;
        QTest::newRow("activation shared with the owner") << true;
    }

    std::optional<QString> FullScreenKey() const {
        // Returns no value when the key is absent; closingSaves expects that when windowed and
        // "True" when full screen.
        return ReadProfileValue(QStringLiteral("WinDrv.WindowsClient"),
                                QStringLiteral("StartupFullscreen"),
                                fixture.game + QStringLiteral("Alpha/System/Alpha.ini"));
    }

  private Q_SLOTS:
    void initTestCase() {
        // Every test writes into this temporary folder, so nothing can run if it could not be
        // made.
        QVERIFY(fixture.temp.isValid());
        fixture.IsolateEnvironment();
    }

    void init() { fixture.Reset(); }
    void cleanup() {
        fixture.windows.reset();
        // Only SharedActivationStyle answers this hint, so the style is replaced only after a test
        // that installed it, before the next test starts its windows.
        if (QApplication::style()->styleHint(QStyle::SH_Widget_ShareActivation))
            QApplication::setStyle(QStringLiteral("fusion"));
    }

    void opensOnceFromItsCaptionOrButton_data() {
        QTest::addColumn<QString>("control");
        // Both rows click the main window's control twice; the first click opens the window and
        // the second must not open another.
        QTest::newRow("caption") << "Label17";
        QTest::newRow("button") << "Image3";
    }

    void opensOnceFromItsCaptionOrButton() {
        QFETCH(QString, control);
        MainWindow& window = StartWithMod();
        QTest::mouseClick(Control(window, control), Qt::LeftButton);
        LaunchOptionsWindow* options = fixture.windows->Loaded<LaunchOptionsWindow>();
        QVERIFY(options && options->isVisible());
        // 351 x 402 is also the size aStoredPlaceOffTheScreenMovesJustOnIt uses for the stored
        // place.
        QCOMPARE(options->size(), QSize(351, 402));
        // A changed row marks this instance; finding row 4 after the second click proves the
        // window was neither rebuilt nor reloaded.
        options->resolutionList->setCurrentRow(4);

        QTest::mouseClick(Control(window, control), Qt::LeftButton);
        QCOMPARE(fixture.windows->Loaded<LaunchOptionsWindow>(), options);
        QCOMPARE(options->resolutionList->currentRow(), 4); // not loaded again
    }

    void showsTheStoredOptions_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QList<int>>("shown"); // resolution, render and the three check boxes
        // First use shows 1024 x 768 (row 2), the first renderer and all three boxes clear.
        QTest::newRow("first use") << false << QList<int>{2, 0, 0, 0, 0};
        // A stored Windowed of 2 is shown as the box's third, greyed value rather than being
        // turned into ticked or clear.
        QTest::newRow("stored, Windowed greyed") << true << QList<int>{4, 1, 2, 1, 0};
    }

    void showsTheStoredOptions() {
        QFETCH(bool, stored);
        QFETCH(QList<int>, shown);
        if (stored) {
            // Stored before the main window starts, so the options window loads them when it
            // opens.
            fixture.Store("Resolution", QStringLiteral("4"));
            fixture.Store("Render", QStringLiteral("1"));
            fixture.Store("Windowed", QStringLiteral("2"));
            fixture.Store("LaunchModWith", QStringLiteral("1"));
            fixture.Store("CreateShortcutWith", QStringLiteral("0"));
        }
        LaunchOptionsWindow& options = Open(StartWithMod());

        // The listed sizes, then the test's screen when its size is none of them.
        const QSize screen = QGuiApplication::primaryScreen()->size() *
                             QGuiApplication::primaryScreen()->devicePixelRatio();
        const QString screenEntry =
            QStringLiteral("%1 x %2").arg(screen.width()).arg(screen.height());
        const int count = options.resolutionList->count();
        // Either the 15 listed sizes, or a 16th entry that must be last and name the screen.
        QVERIFY2(count == 15 ||
                     (count == 16 && options.resolutionList->item(15)->text() == screenEntry),
                 qPrintable(screenEntry));
        QCOMPARE(options.resolutionList->item(2)->text(), QStringLiteral("1024 x 768"));
        QCOMPARE(options.resolutionList->item(14)->text(), QStringLiteral("3840 x 2160"));
        QCOMPARE(options.rendererList->count(), 2);
        QCOMPARE(options.rendererList->item(1)->text(), QStringLiteral("OpenGL"));
        QCOMPARE(
            (QList<int>{options.resolutionList->currentRow(), options.rendererList->currentRow(),
                        options.windowed->Value(), options.launchModsWithArguments->Value(),
                        options.shortcutsWithArguments->Value()}),
            shown);
        // Even on first use, with nothing stored, the shown resolution row is in the settings once
        // the window is open.
        QCOMPARE(fixture.Setting("Resolution"), QString::number(shown.first()));
    }

    void theResolutionsScrollWithTheSkinsScrollBar() {
        // Row 14, 3840 x 2160, is the last listed size, so it starts below the part of the list in
        // view.
        fixture.Store("Resolution", QStringLiteral("14"));
        LaunchOptionsWindow& options = Open(StartWithMod());
        QListWidget* list = options.resolutionList;
        QScrollBar* bar = list->verticalScrollBar();
        // The list's own vertical bar is replaced by the skin's bar, not laid over it.
        QVERIFY(qobject_cast<SkinScrollBar*>(bar));
        // QTRY waits for the show and layout events that make the bar visible and give it a range.
        QTRY_VERIFY(bar->isVisible());
        QVERIFY(bar->maximum() > 0);
        // The stored entry, far down the list, is in view; the bar scrolls back to the first.
        QTRY_VERIFY(
            list->viewport()->rect().contains(list->visualItemRect(list->item(14)).center()));
        // Moving the skin's bar must scroll the list itself, bringing row 0's centre back into the
        // viewport.
        bar->setValue(bar->minimum());
        QTRY_VERIFY(
            list->viewport()->rect().contains(list->visualItemRect(list->item(0)).center()));
    }

    void aClickTicksAGreyedBox() {
        fixture.Store("Resolution", QStringLiteral("2"));
        fixture.Store("Windowed", QStringLiteral("2"));
        LaunchOptionsWindow& options = Open(StartWithMod());
        // From greyed (2), the first click ticks (1) and the second clears (0), so grey is never
        // reached again by clicking.
        Click(options.windowed);
        QCOMPARE(options.windowed->Value(), 1);
        Click(options.windowed);
        QCOMPARE(options.windowed->Value(), 0);
    }

    void closingSaves_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("windowed");
        QTest::addColumn<QString>("arguments");
        // Each row closes in a different way; the expected arguments keep the leading blank the
        // main logic stores.
        QTest::newRow("close target, windowed")
            << "Label11" << true << " -800x600 -opengl -windowed";
        QTest::newRow("Close, full screen") << "Label4" << false << " -800x600 -opengl";
        // An empty control means close() is called directly, as when the system closes the window.
        QTest::newRow("closed by the system") << "" << true << " -800x600 -opengl -windowed";
    }

    void closingSaves() {
        QFETCH(QString, control);
        QFETCH(bool, windowed);
        QFETCH(QString, arguments);
        MainWindow& window = StartWithMod();
        LaunchOptionsWindow& options = Open(window);
        Edit(options);
        // Windowed starts clear on first use, so one click ticks it and adds "-windowed".
        if (windowed)
            Click(options.windowed);

        if (control.isEmpty())
            options.close();
        else
            QTest::mouseClick(Control(options, control), Qt::LeftButton);
        // All three ways of closing unload the window, not just hide it.
        QVERIFY(!fixture.windows->Loaded<LaunchOptionsWindow>());
        // The reader drops the blank in front, as the game's profile functions do.
        QCOMPARE(fixture.Setting("Arguments"), arguments.trimmed());
        QCOMPARE(fixture.Setting("Resolution"), QStringLiteral("1"));
        QCOMPARE(fixture.Setting("Render"), QStringLiteral("1"));
        QCOMPARE(fixture.Setting("Windowed"), windowed ? QStringLiteral("1") : QStringLiteral("0"));
        // Full screen writes StartupFullscreen=True into the mod's Alpha.ini; windowed leaves the
        // key absent.
        QCOMPARE(FullScreenKey(), windowed ? std::optional<QString>() : QStringLiteral("True"));
        // The main logic's copy keeps the leading blank, e.g. " -800x600 -opengl -windowed".
        QCOMPARE(window.logic.state.LaunchArguments, arguments);

        // Loaded afresh from what was saved.
        QCOMPARE(Open(window).resolutionList->currentRow(), 1);
    }

    void aClickOnTheMainWindowBackgroundUnloadsAndSaves() {
        MainWindow& window = StartWithMod();
        Edit(Open(window));
        // A right click at (8, 300) lands on the main window's background rather than on one of
        // its controls.
        QTest::mouseClick(&window, Qt::RightButton, {}, QPoint(8, 300));
        QVERIFY(!fixture.windows->Loaded<LaunchOptionsWindow>());
        QCOMPARE(fixture.Setting("Arguments"), QStringLiteral("-800x600 -opengl"));
    }

    void theDescriptionPopupLosingFocusUnloadsAndSaves_data() { FocusRows(); }

    void theDescriptionPopupLosingFocusUnloadsAndSaves() {
        QFETCH(bool, sharedActivation);
        // Set before StartWithMod so every window of the test is created under the
        // shared-activation style.
        if (sharedActivation)
            QApplication::setStyle(new SharedActivationStyle);
        MainWindow& window = StartWithMod();
        LaunchOptionsWindow& options = Open(window);
        Click(window.descriptionBox);
        DescriptionWindow* popup = fixture.windows->Loaded<DescriptionWindow>();
        QVERIFY(popup && popup->isVisible());
        // The popup must hold focus first; otherwise activating the main window would not be a
        // focus loss of the popup.
        QVERIFY(WindowsFixture::WaitForFocus(popup));
        Edit(options);
        QVERIFY(fixture.windows->Loaded<LaunchOptionsWindow>());

        // Moving activation back to the main window takes focus from the popup; that unloads and
        // saves the options window but keeps the popup.
        window.activateWindow();
        // Activation changes arrive through the event loop, so the unload is waited for.
        QTRY_VERIFY(!fixture.windows->Loaded<LaunchOptionsWindow>());
        QCOMPARE(fixture.Setting("Arguments"), QStringLiteral("-800x600 -opengl"));
        QCOMPARE(fixture.windows->Loaded<DescriptionWindow>(), popup); // the popup itself stays
    }

    void openingAfterTheDescriptionLostFocusKeepsIt_data() { FocusRows(); }

    void openingAfterTheDescriptionLostFocusKeepsIt() {
        QFETCH(bool, sharedActivation);
        if (sharedActivation)
            QApplication::setStyle(new SharedActivationStyle);
        MainWindow& window = StartWithMod();
        Click(window.descriptionBox);
        QVERIFY(WindowsFixture::WaitForFocus(fixture.windows->Loaded<DescriptionWindow>()));
        // The popup loses focus here, before the options window exists, so that earlier loss must
        // not unload the window opened afterwards.
        window.activateWindow();
        QVERIFY(WindowsFixture::WaitForFocus(&window));

        LaunchOptionsWindow& options = Open(window);
        // The window must take focus and stay loaded, not be closed by the focus change its own
        // opening causes.
        QVERIFY(WindowsFixture::WaitForFocus(&options));
        QCOMPARE(fixture.windows->Loaded<LaunchOptionsWindow>(), &options);
        QVERIFY(options.isVisible());
    }

    void launchGameSavesAndStaysOpen_data() {
        QTest::addColumn<QString>("control");
        // "Image3" here is the options window's launch button, found among the options window's
        // own children.
        QTest::newRow("caption") << "Label5";
        QTest::newRow("button") << "Image3";
    }

    void launchGameSavesAndStaysOpen() {
        QFETCH(QString, control);
        LaunchOptionsWindow& options = Open(StartWithMod());
        Edit(options);
        QTest::mouseClick(Control(options, control), Qt::LeftButton);

        // The recorded launch has no leading blank and no "-windowed", since Edit does not tick
        // that box.
        QTRY_COMPARE(fixture.LastLaunch(), QStringList({"UT2004.exe", "-800x600", "-opengl"}));
        QCOMPARE(fixture.Setting("Arguments"), QStringLiteral("-800x600 -opengl"));
        QCOMPARE(fixture.windows->Loaded<LaunchOptionsWindow>(), &options);
        QVERIFY(options.isVisible());
        // No message is shown when the game starts without error.
        QVERIFY(fixture.messages.isEmpty());
    }

    void launchEditor_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("caption") << "Label6";
        QTest::newRow("button") << "Image1";
    }

    void launchEditor() {
        QFETCH(QString, control);
        LaunchOptionsWindow& options = Open(StartWithMod());
        QTest::mouseClick(Control(options, control), Qt::LeftButton);
        // The editor gets only "-nogamma"; the chosen launch options are not passed to it.
        QTRY_COMPARE(fixture.LastLaunch(), QStringList({"UnrealEd.exe", "-nogamma"}));
        QVERIFY(options.isVisible());
    }

    void captions_data() {
        QTest::addColumn<QByteArray>("language");
        // The order matches the labels list in captions: Windowed, the two argument boxes, Close,
        // the two launches, the two list captions, then the title.
        QTest::addColumn<QStringList>("captions"); // Label1 to Label9
        QTest::newRow("English") << QByteArray("int")
                                 << QStringList{"Windowed",
                                                "Launch Mods with these arguments",
                                                "Create shortcuts with these arguments",
                                                "Close",
                                                "Launch UT2004",
                                                "Launch UnrealEd",
                                                "Resolution :",
                                                "Render :",
                                                "Launch options"};
        QTest::newRow("French") << QByteArray("frt")
                                << QStringList{"Fenêtré",
                                               "Lancer les mods avec ces arguments",
                                               "Créer les raccourcis avec ces arguments",
                                               "Fermer",
                                               "Lancer UT2004",
                                               "Lancer UnrealEd",
                                               "Résolution :",
                                               "Rendu :",
                                               "Options de lancement"};
        // For an unknown language the labels keep their design text, which is empty for all but
        // the title.
        QTest::newRow("unknown language: design captions")
            << QByteArray("100") << QStringList{"", "", "", "", "", "", "", "", "Launch Options"};
    }

    void captions() {
        QFETCH(QByteArray, language);
        QFETCH(QStringList, captions);
        LaunchOptionsWindow& options = Open(StartWithMod(language));
        const QList<ClickableLabel*> labels = {options.windowedCaption,
                                               options.launchModsWithArgumentsCaption,
                                               options.shortcutsWithArgumentsCaption,
                                               options.closeCommand,
                                               options.launchGame,
                                               options.launchEditor,
                                               options.resolutionCaption,
                                               options.rendererCaption,
                                               options.titleCaption};
        for (int i = 0; i < labels.size(); ++i)
            QCOMPARE(labels.at(i)->text(), captions.at(i));
        // The main window's tabs move for French; these labels share their names, not their place.
        QCOMPARE(options.closeCommand->geometry(), QRect(248, 378, 65, 17));
        QCOMPARE(options.rendererCaption->geometry(), QRect(24, 176, 89, 17));
        QCOMPARE(options.titleCaption->geometry(), QRect(75, 8, 200, 17));
    }

    void aStoredPlaceOffTheScreenMovesJustOnIt() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Sized like the window, 351 x 402. On a 1280 x 800 screen at the origin, x stays min(251,
        // 1280 - 351 = 929) = 251 and y becomes min(512, 800 - 402 = 398) = 398.
        const QRect stored(251, 512, 351, 402);
        // The move can only be tested on a screen too small to hold the place.
        if (screen.contains(stored))
            QSKIP("the screen holds the stored place");
        LaunchOptionsWindow& options = Open(StartWithMod());
        QVERIFY(screen.contains(options.geometry()));
        QCOMPARE(options.pos(),
                 QPoint(std::min(stored.x(), screen.right() + 1 - stored.width()),
                        std::min(stored.y(), screen.bottom() + 1 - stored.height())));
    }
};

// QTEST_MAIN makes the QApplication the widgets need and runs every private slot as a test.
QTEST_MAIN(LaunchOptionsWindowTest)
#include "LaunchOptionsWindowTest.moc"
