/*
 * Drives the launcher's windows with simulated keys and mouse drags, and checks each window's
 * title. Each data slot lists rows, and its twin fetches them. The twin builds a fresh game with
 * three mods through the fixture, opens the window under test with Open and presses keys with
 * Press. It then checks what is loaded, visible, focused or stored. init resets the fixture before
 * every row, and cleanup drops the loaded windows, calls InstallSteam(false) and puts back the
 * system-move and folder-chooser hooks that some rows replace.
 */
#include "platform/Shortcut.h"
#include "support/WindowsFixture.h"
#include "ui/ClickableLabel.h"
#include "ui/Controls.h"
#include "ui/DescriptionWindow.h"
#include "ui/ErrorPopup.h"
#include "ui/LaunchOptionsWindow.h"
#include "ui/QuitQuestion.h"
#include "ui/SkinCheckBox.h"
#include "ui/WindowMover.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWindow>

// Every window without a mouse (Tab, Shift+Tab, Enter, Space, Escape), and moving windows with
// one: a quick tap moves nothing, a held drag moves the window, from its background or from a
// text that only shows text. And the name every window goes by.
class KeyboardTest : public QObject {
    Q_OBJECT

  public:
    // The outcome a row expects after its keys. Q_ENUM registers it with the meta-object system,
    // so a QTest data column can hold it and print it by name.
    enum class After {
        Unloaded,     // the window is gone
        Hidden,       // hidden, still loaded
        Shown,        // still there
        Ended,        // the program ends
        AboutPage,    // the main window shows its about page
        ModList,      // the main window lists the mods of a confirmed folder
        Described,    // the description popup is up
        QuitAsked,    // the quit question is up
        OptionsShown, // the launch options are up
        // A new file on the desktop, named after the first mod's title.
        ShortcutMade,
        AllListed,    // folders without a descriptor listed too
        ModFileAsked, // the file chooser of "Install a mod…" opened
    };
    Q_ENUM(After)

  private:
    // Holds the temporary game folder, the settings and the loaded windows. Every row shares it,
    // and init resets it.
    WindowsFixture fixture;
    // Copies of the static hooks, taken when the test object is built, so cleanup can restore them
    // after a row replaces them.
    const std::function<bool(QWindow&)> systemMove_ = WindowMover::SystemMove;
    const decltype(MainWindow::ChooseFolder) chooseFolder_ = MainWindow::ChooseFolder;

    // Three mods: two with a descriptor (titled "Alpha Assault" and "Beta Blitz") and one without.
    // With folderKnown false the main window starts on the folder prompt instead of the mod list.
    MainWindow& StartWithMods(bool folderKnown = true) {
        fixture.MakeGame();
        fixture.AddMod(QStringLiteral("Alpha"),
                       {"ModTitle=Alpha Assault", "ModDesc=Capture the core."});
        fixture.AddMod(QStringLiteral("Beta"), {"ModTitle=Beta Blitz", "ModDesc=Fast."});
        // Listed only when every folder is shown, so the mod list holds 2 entries normally and 3
        // with all folders.
        fixture.AddMod(QStringLiteral("Gamma")); // no descriptor
        return fixture.Start(folderKnown);
    }

    // window shown and in focus, as its own command opens it; the message window as any message
    // shows it, but not modal.
    QWidget* Open(MainWindow& main, const QString& name) {
        // Any name not matched below is taken as the quit question ("Form5").
        QWidget* window = nullptr;
        if (name == QLatin1String("Form1")) {
            window = &main;
        } else if (name == QLatin1String("MessageWindow")) {
            // Parented to the main window, so Qt deletes it along with that window. show() keeps
            // it non-modal.
            window = new MessageWindow(QStringLiteral("A message."), &main);
            window->show();
        } else if (name == QLatin1String("Form2")) {
            // Enter on the description box is the window's own command. The window it opens is
            // then looked up among the fixture's loaded windows.
            QTest::keyClick(main.descriptionBox, Qt::Key_Return);
            window = fixture.windows->Loaded<DescriptionWindow>();
        } else if (name == QLatin1String("Form3")) {
            QTest::keyClick(main.launchOptions, Qt::Key_Return);
            window = fixture.windows->Loaded<LaunchOptionsWindow>();
        } else if (name == QLatin1String("Form4")) {
            // Called directly, as the folder error has no key that opens it.
            main.ShowFolderError();
            window = fixture.windows->Loaded<ErrorPopup>();
        } else {
            QTest::keyClick(main.quit, Qt::Key_Space);
            window = fixture.windows->Loaded<QuitQuestion>();
        }
        // Only a warning: the window is still returned, and callers fail on a null pointer with
        // QVERIFY.
        if (!window || !WindowsFixture::WaitForFocus(window))
            qWarning("%s did not take the focus", qPrintable(name));
        return window;
    }

    // Each key of keys ("Tab", "Backtab", "Return", "Space", "Escape", "Left", "Right", or one
    // letter) pressed on the control that has the focus.
    static void Press(const QString& keys) {
        // SkipEmptyParts lets an empty string press nothing and lets a leading blank (as in "
        // Return") do no harm.
        for (const QString& key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // Read again for each key, because the previous key may have moved the focus or closed
            // the window.
            QWidget* target = QApplication::focusWidget();
            if (!target)
                target = QApplication::activeWindow();
            // With no focused control and no active window, the remaining keys are dropped without
            // a failure.
            if (!target)
                return;
            // A one-character key such as "x" is sent as that character.
            if (key.size() == 1)
                QTest::keyClick(target, key.at(0).toLatin1());
            else
                QTest::keyClick(target, Key(key));
        }
    }

    // Maps key names to Qt keys. "Enter" is accepted too, for rows of the error popup. An unknown
    // name aborts the whole test run through qFatal.
    static Qt::Key Key(const QString& name) {
        if (name == QLatin1String("Tab"))
            return Qt::Key_Tab;
        if (name == QLatin1String("Backtab"))
            return Qt::Key_Backtab;
        if (name == QLatin1String("Return"))
            return Qt::Key_Return;
        if (name == QLatin1String("Enter"))
            return Qt::Key_Enter;
        if (name == QLatin1String("Space"))
            return Qt::Key_Space;
        if (name == QLatin1String("Escape"))
            return Qt::Key_Escape;
        if (name == QLatin1String("Left"))
            return Qt::Key_Left;
        if (name == QLatin1String("Right"))
            return Qt::Key_Right;
        qFatal("no key %s", qPrintable(name));
    }

    // A point of window's background near its top, where no control lies.
    static QPoint BackgroundPoint(const QWidget* window) {
        // Scans rows every 4 pixels from y = 4, each from the horizontal middle to the right edge.
        // For a 400-pixel-wide window it tries (200,4), (204,4) and so on. The first point with no
        // child widget wins.
        for (int y = 4; y < window->height(); y += 4) {
            for (int x = window->width() / 2; x < window->width(); x += 4) {
                if (!window->childAt(x, y))
                    return {x, y};
            }
        }
        // The null point, which no hit can give since y starts at 4. moves() rejects it with
        // isNull.
        return {};
    }

    // The object names of the controls Tab visits from the one in focus, until it comes back.
    static QStringList TabRound(QWidget* window) {
        // The control in focus at the start is not recorded, so a full round lists every other
        // control.
        QStringList names;
        QWidget* first = window->focusWidget();
        // Capped at 40 presses, so a focus chain that never returns to the start still ends.
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
            if (window->focusWidget() == first)
                break;
            names << window->focusWidget()->objectName();
        }
        return names;
    }

  private Q_SLOTS:
    // Runs once before all rows: the temporary folder must exist, and the environment is isolated
    // for the whole run.
    void initTestCase() {
        QVERIFY(fixture.temp.isValid());
        fixture.IsolateEnvironment();
    }

    // A fresh fixture per row, so no window or setting carries over between rows.
    void init() { fixture.Reset(); }
    void cleanup() {
        fixture.windows.reset();
        fixture.InstallSteam(false);
        WindowMover::SystemMove = systemMove_;
        MainWindow::ChooseFolder = chooseFolder_;
    }

    // optionsSaved tells whether the settings end up holding Resolution=5, the row picked in
    // popupKeys without saving.
    void popupKeys_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<After>("after");
        QTest::addColumn<bool>("optionsSaved");

        QTest::newRow("description: Escape") << "Form2"
                                             << "Escape" << After::Unloaded << false;
        QTest::newRow("description: Enter on the close mark")
            << "Form2"
            << "Return" << After::Unloaded << false;
        QTest::newRow("description: a letter does nothing") << "Form2"
                                                            << "x" << After::Shown << false;
        QTest::newRow("error: Escape") << "Form4"
                                       << "Escape" << After::Unloaded << false;
        QTest::newRow("error: Enter on CLOSE") << "Form4"
                                               << "Enter" << After::Unloaded << false;
        QTest::newRow("error: Space on CLOSE") << "Form4"
                                               << "Space" << After::Unloaded << false;
        QTest::newRow("launch options: Escape saves") << "Form3"
                                                      << "Escape" << After::Unloaded << true;
        // Focus starts on the resolution list, so one Tab reaches the renderer list.
        QTest::newRow("launch options: Escape from the renderers saves")
            << "Form3"
            << "Tab Escape" << After::Unloaded << true;
        // From the resolution list, two Shift+Tabs wrap back to the Close command.
        QTest::newRow("launch options: Enter on Close saves")
            << "Form3"
            << "Backtab Backtab Return" << After::Unloaded << true;
        QTest::newRow("launch options: Space on the close mark saves")
            << "Form3"
            << "Backtab Space" << After::Unloaded << true;
        // The Windowed box is checked at the end of popupKeys for both "Tab Tab" rows.
        QTest::newRow("launch options: Tab and Space tick Windowed")
            << "Form3"
            << "Tab Tab Space" << After::Shown << false;
        QTest::newRow("launch options: Tab and Enter tick Windowed")
            << "Form3"
            << "Tab Tab Return" << After::Shown << false;
        // The launch options are also loaded for the quit question, and answering no closes them
        // with their edits saved.
        QTest::newRow("quit: Escape answers no, closing the launch options")
            << "Form5"
            << "Escape" << After::Hidden << true;
        QTest::newRow("quit: Enter answers no") << "Form5"
                                                << "Return" << After::Hidden << true;
        QTest::newRow("quit: Tab, then Enter answers yes") << "Form5"
                                                           << "Tab Return" << After::Ended << true;
        QTest::newRow("quit: Shift+Tab, then Space answers yes")
            << "Form5"
            << "Backtab Space" << After::Ended << true;
        QTest::newRow("quit: Left, then Enter answers yes")
            << "Form5"
            << "Left Return" << After::Ended << true;
        QTest::newRow("quit: Left and Right, then Enter answers no")
            << "Form5"
            << "Left Right Return" << After::Hidden << true;
    }

    void popupKeys() {
        QFETCH(QString, window);
        QFETCH(QString, keys);
        QFETCH(After, after);
        QFETCH(bool, optionsSaved);
        MainWindow& main = StartWithMods();
        // The launch options, edited and not saved yet, for the windows that close them.
        if (window == QLatin1String("Form3") || window == QLatin1String("Form5"))
            fixture.windows->Load<LaunchOptionsWindow>().resolutionList->setCurrentRow(5);
        // QPointer turns null once the widget is deleted, which is how an Unloaded outcome is
        // detected.
        QPointer<QWidget> shown = Open(main, window);
        QVERIFY(shown);
        // Where the focus starts: "no", the launch options' first list, "CLOSE".
        if (window == QLatin1String("Form5"))
            QCOMPARE(QApplication::focusWidget(), fixture.windows->Loaded<QuitQuestion>()->no);
        if (window == QLatin1String("Form3"))
            QCOMPARE(QApplication::focusWidget(),
                     fixture.windows->Loaded<LaunchOptionsWindow>()->resolutionList);
        if (window == QLatin1String("Form4"))
            QCOMPARE(QApplication::focusWidget(),
                     fixture.windows->Loaded<ErrorPopup>()->closeCommand);

        // EndsProgram runs the presses and reports whether they end the program.
        if (after == After::Ended) {
            QVERIFY(WindowsFixture::EndsProgram([&] { Press(keys); }));
        } else {
            Press(keys);
            // Windows closed with deleteLater are destroyed only when DeferredDelete events are
            // handled. Without this, the pointer would still hold the closing window.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            switch (after) {
            case After::Unloaded:
                QVERIFY(!shown);
                break;
            case After::Hidden:
                QVERIFY(shown && !shown->isVisible());
                break;
            // Covers Shown, the only other outcome these rows use.
            default:
                QVERIFY(shown && shown->isVisible());
            }
        }
        QCOMPARE(fixture.Setting("Resolution") == QStringLiteral("5"), optionsSaved);
        // Only the two "Tab Tab" rows end with the window shown. The Windowed box must read 1,
        // ticked.
        if (keys.startsWith(QLatin1String("Tab Tab ")) && after == After::Shown)
            QCOMPARE(fixture.windows->Loaded<LaunchOptionsWindow>()->windowed->Value(), 1);
    }

    void mainWindowKeys_data() {
        QTest::addColumn<bool>("folderKnown");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<After>("after");

        QTest::newRow("Shift+Tab and Enter: a mod's file asked for")
            << true << "Backtab Return" << After::ModFileAsked;
        QTest::newRow("Shift+Tab three times and Enter: the About tab")
            << true << "Backtab Backtab Backtab Return" << After::AboutPage;
        QTest::newRow("Shift+Tab three times and Space: the About tab")
            << true << "Backtab Backtab Backtab Space" << After::AboutPage;
        QTest::newRow("to the description box and Enter")
            << true << "Tab Tab Tab Tab Return" << After::Described;
        QTest::newRow("to QUIT and Enter")
            << true << "Backtab Backtab Backtab Backtab Backtab Return" << After::QuitAsked;
        QTest::newRow("to the launch options and Enter")
            << true << "Tab Tab Tab Tab Tab Return" << After::OptionsShown;
        QTest::newRow("to the mod shortcut and Space")
            << true << "Tab Tab Tab Tab Tab Tab Space" << After::ShortcutMade;
        QTest::newRow("Tab three times and Enter: every folder listed")
            << true << "Tab Tab Tab Return" << After::AllListed;
        // "GAME" is not a key: mainWindowKeys types the game folder's path in its place.
        QTest::newRow("the folder prompt takes the folder, Enter confirms")
            << false << "GAME Return" << After::ModList;
        QTest::newRow("the folder prompt: Tab to Browse, Enter, the game folder chosen")
            << false << "Tab Return" << After::ModList;
    }

    void mainWindowKeys() {
        QFETCH(bool, folderKnown);
        QFETCH(QString, keys);
        QFETCH(After, after);
        // The folder chooser returns the fixture's game folder without a dialog. cleanup puts the
        // real one back.
        MainWindow::ChooseFolder = [this](QWidget&, const QString&, const QString&) {
            return fixture.game;
        };
        bool modFileAsked = false;
        // Records that a mod file was asked for, and returns an empty path as a cancelled dialog
        // would.
        MainWindow::ChooseModFile = [&modFileAsked](QWidget&, const QString&, const QString&,
                                                    const QString&) {
            modFileAsked = true;
            return QString(); // cancelled
        };
        MainWindow& window = StartWithMods(folderKnown);
        window.activateWindow();
        QVERIFY(WindowsFixture::WaitForFocus(&window));
        // The list box holds the focus when the folder is known, and the folder box on the prompt.
        QCOMPARE(QApplication::focusWidget(),
                 folderKnown ? static_cast<QWidget*>(window.modListBox) : window.folderBox);
        // Types the game path into the folder box and drops the 4 letters of "GAME". "GAME Return"
        // leaves " Return", whose blank Press skips.
        if (keys.startsWith(QLatin1String("GAME"))) {
            QTest::keyClicks(QApplication::focusWidget(), fixture.game);
            keys = keys.mid(4);
        }
        // The system's desktop on Windows may hold shortcuts of earlier runs.
        const QStringList onDesktop = QDir(platform::DesktopFolder()).entryList(QDir::Files);
        Press(keys);

        switch (after) {
        case After::AboutPage:
            QVERIFY(window.aboutText->isVisible() && !window.modListBox->isVisible());
            break;
        case After::Described:
            QVERIFY(fixture.windows->Loaded<DescriptionWindow>() &&
                    fixture.windows->Loaded<DescriptionWindow>()->isVisible());
            break;
        case After::OptionsShown:
            QVERIFY(fixture.windows->Loaded<LaunchOptionsWindow>() &&
                    fixture.windows->Loaded<LaunchOptionsWindow>()->isVisible());
            break;
        case After::QuitAsked:
            QVERIFY(fixture.windows->Loaded<QuitQuestion>() &&
                    fixture.windows->Loaded<QuitQuestion>()->isVisible());
            break;
        case After::ShortcutMade: {
            // The desktop's files after the keys, minus those listed before. Exactly one must be
            // new, named after "Alpha Assault" with the platform's shortcut suffix.
            QStringList made = QDir(platform::DesktopFolder()).entryList(QDir::Files);
            made.removeIf([&](const QString& name) { return onDesktop.contains(name); });
            QCOMPARE(made.size(), 1);
            QVERIFY2(made.first().startsWith(QLatin1String("Alpha Assault")) &&
                         made.first().endsWith(platform::ShortcutSuffix()),
                     qPrintable(made.first()));
            // Removed so a later run does not find it on the desktop.
            QFile::remove(platform::DesktopFolder() + u'/' + made.first());
            break;
        }
        case After::ModFileAsked:
            QVERIFY(modFileAsked);
            break;
        case After::AllListed:
            QVERIFY(window.logic.state.ShowAllFolders);
            // Alpha, Beta and Gamma: the folder without a descriptor is listed too.
            QCOMPARE(window.modListBox->count(), 3);
            break;
        case After::ModList:
            QVERIFY(window.logic.state.FolderConfirmed);
            // Alpha and Beta only, as Gamma has no descriptor. The focus moves on to the list.
            QCOMPARE(window.modListBox->count(), 2);
            QCOMPARE(QApplication::focusWidget(), window.modListBox); // on to the mods
            break;
        // Reached only by an outcome these rows do not use.
        default:
            QFAIL("no such outcome here");
        }
    }

    // Each order lists object names as TabRound returns them, without the control where the focus
    // starts.
    void tabVisitsEveryClickableControlInReadingOrder_data() {
        QTest::addColumn<bool>("folderKnown");
        QTest::addColumn<bool>("about");
        QTest::addColumn<bool>("steam");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("mod list") << true << false << false
                                  << QStringList{"Image5",        "Image4",  "Check1", "Label18",
                                                 "Label17",       "Label13", "Label1", "Label3",
                                                 "Label2",        "Label12", "Label4", "Label8",
                                                 "InstallCommand"};
        // With Steam installed, SteamCommand joins the round after Label13.
        QTest::newRow("mod list, Steam installed")
            << true << false << true
            << QStringList{"Image5",  "Image4",       "Check1", "Label18",       "Label17",
                           "Label13", "SteamCommand", "Label1", "Label3",        "Label2",
                           "Label12", "Label4",       "Label8", "InstallCommand"};
        QTest::newRow("about page")
            << true << true << true
            << QStringList{"Label8", "InstallCommand", "Label21", "Label15", "Label19",
                           "Label1", "Label3",         "Label2",  "Label12"};
        QTest::newRow("folder prompt")
            << false << false << true
            << QStringList{"Label22", "Label10", "Label1", "Label3", "Label2",
                           "Label12", "Label4",  "Label8", "Label9", "InstallCommand"};
    }

    void tabVisitsEveryClickableControlInReadingOrder() {
        QFETCH(bool, folderKnown);
        QFETCH(bool, about);
        QFETCH(bool, steam);
        QFETCH(QStringList, order);
        // Set before the main window starts, so the window can decide from it whether to offer
        // SteamCommand.
        fixture.InstallSteam(steam);
        MainWindow& window = StartWithMods(folderKnown);
        window.activateWindow();
        QVERIFY(WindowsFixture::WaitForFocus(&window));
        if (about) {
            // Focuses the About tab as Tab would. Return then opens the About page, and the round
            // starts from the tab.
            window.aboutTab->setFocus(Qt::TabFocusReason);
            Press(QStringLiteral("Return")); // the focus stays on the tab
        }
        QCOMPARE(TabRound(&window), order);
    }

    void launchOptionsReadingOrder() {
        MainWindow& main = StartWithMods();
        QWidget* options = Open(main, QStringLiteral("Form3"));
        QVERIFY(options);
        // Starts from the resolution list, where the window puts the focus, so the list itself is
        // not in the round.
        QCOMPARE(TabRound(options), QStringList({"List2", "Check9", "Check10", "Check1", "Label6",
                                                 "Label5", "Label4", "Label11"}));
    }

    void aClickOnACheckBoxCaptionTicksIt_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("box");
        QTest::newRow("main window: show mods without a descriptor") << "Form1"
                                                                     << "Label14"
                                                                     << "Check1";
        QTest::newRow("launch options: windowed") << "Form3"
                                                  << "Label1"
                                                  << "Check9";
        QTest::newRow("launch options: launch mods with these arguments") << "Form3"
                                                                          << "Label2"
                                                                          << "Check10";
        QTest::newRow("launch options: create shortcuts with these arguments") << "Form3"
                                                                               << "Label3"
                                                                               << "Check1";
    }

    // As a click on the box: ticked, the focus on the box, and the option it stands for set.
    void aClickOnACheckBoxCaptionTicksIt() {
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QString, box);
        MainWindow& main = StartWithMods();
        QWidget* shown = Open(main, window);
        QVERIFY(shown);
        // Caption and box must be direct children of the window under test.
        auto* label = shown->findChild<ClickableLabel*>(caption, Qt::FindDirectChildrenOnly);
        auto* check = shown->findChild<SkinCheckBox*>(box, Qt::FindDirectChildrenOnly);
        QVERIFY(label && check);
        const int before = check->Value();
        // The option the box stands for, as the program holds it.
        const auto option = [&] {
            const std::optional<LaunchOptionValues>& options = main.logic.state.LaunchOptions;
            if (window == QLatin1String("Form1"))
                return int(main.logic.state.ShowAllFolders);
            if (box == QLatin1String("Check9"))
                return options->Windowed;
            return box == QLatin1String("Check10") ? options->LaunchModWith
                                                   : options->CreateShortcutWith;
        };
        QCOMPARE(option(), before);

        Click(label);
        // 1 - before flips a box between 0 and 1: from 0 it must read 1. The second click must
        // bring it back.
        QCOMPARE(check->Value(), 1 - before);
        QCOMPARE(option(), 1 - before);
        QCOMPARE(QApplication::focusWidget(), check);
        Click(label);
        QCOMPARE(check->Value(), before);
        QCOMPARE(option(), before);
    }

    void focusMarkShowsOnTheFocusedControl() {
        MainWindow& window = StartWithMods();
        window.activateWindow();
        QVERIFY(WindowsFixture::WaitForFocus(&window));
        // Renders the QUIT control before and after it takes the focus. The two images must
        // differ.
        const QImage before = window.quit->grab().toImage();
        window.quit->setFocus(Qt::TabFocusReason);
        const QImage focused = window.quit->grab().toImage();
        QVERIFY(before != focused);
        int yellow = 0;
        // Counts the top row's pixels in the focus yellow. At least a quarter of the width must be
        // yellow, so a dotted line passes: an 80-pixel control needs 20.
        for (int x = 0; x < focused.width(); ++x)
            yellow += focused.pixelColor(x, 0).rgb() == Colours::Yellow.rgb();
        QVERIFY(yellow >= focused.width() / 4); // dotted
    }

    void everyWindowIsNamedFragdeck_data() {
        QTest::addColumn<QString>("window");
        // The same six names Open accepts.
        for (const char* window : {"Form1", "Form2", "Form3", "Form4", "Form5", "MessageWindow"})
            QTest::newRow(window) << window;
    }

    // As the taskbar and the window switcher name them.
    void everyWindowIsNamedFragdeck() {
        QFETCH(QString, window);
        // The title of the native window handle, not the widget's.
        QWidget* shown = Open(StartWithMods(), window);
        QVERIFY(shown && shown->windowHandle());
        QCOMPARE(shown->windowHandle()->title(), QStringLiteral("Fragdeck"));
    }

    void moves_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("pressOn"); // a control's name; empty: the background
        QTest::addColumn<int>("distance");    // pixels the pointer goes with the button held
        QTest::addColumn<bool>("bySystem");   // the system offers a move of its own
        QTest::addColumn<bool>("moves");

        QTest::newRow("main window: a tap on the background") << "Form1"
                                                              << "" << 0 << false << false;
        // A 1-pixel move with the button held must still move nothing, while the 30-pixel rows
        // must move.
        QTest::newRow("main window: a jitter on the background") << "Form1"
                                                                 << "" << 1 << false << false;
        QTest::newRow("main window: a drag from the title") << "Form1"
                                                            << "Label16" << 30 << false << true;
        QTest::newRow("main window: a drag from the version line")
            << "Form1"
            << "Label11" << 30 << false << true;
        QTest::newRow("main window: a drag from a command moves nothing")
            << "Form1"
            << "Label1" << 30 << false << false;
        QTest::newRow("launch options: a drag from the title") << "Form3"
                                                               << "Label9" << 30 << false << true;
        QTest::newRow("launch options: a tap on the title") << "Form3"
                                                            << "Label9" << 0 << false << false;
        QTest::newRow("description: a drag from the description")
            << "Form2"
            << "Label2" << 30 << false << true;
        QTest::newRow("error popup: a drag from the message") << "Form4"
                                                              << "Label2" << 30 << false << true;
        QTest::newRow("error popup: a drag from CLOSE moves nothing")
            << "Form4"
            << "Label3" << 30 << false << false;
        QTest::newRow("quit question: a drag from the question") << "Form5"
                                                                 << "Label1" << 30 << false << true;
        QTest::newRow("quit question: a drag from NO moves nothing")
            << "Form5"
            << "Label3" << 30 << false << false;
        QTest::newRow("message window: a drag from the heading")
            << "MessageWindow"
            << "Heading" << 30 << false << true;
        QTest::newRow("message window: a drag from OK moves nothing")
            << "MessageWindow"
            << "OkButton" << 30 << false << false;
        // Every window by its background; the system's move, though offered, would leave the
        // point grabbed behind the pointer.
        for (const char* window : {"Form1", "Form2", "Form3", "Form4", "Form5", "MessageWindow"}) {
            QTest::addRow("%s: a drag from the background", window)
                << window << "" << 30 << false << true;
            QTest::addRow("%s: a drag from the background, the system offering its move", window)
                << window << "" << 30 << true << true;
        }
    }

    void moves() {
        QFETCH(QString, window);
        QFETCH(QString, pressOn);
        QFETCH(int, distance);
        QFETCH(bool, bySystem);
        QFETCH(bool, moves);
        QWidget* shown = Open(StartWithMods(), window);
        QVERIFY(shown);
        // An empty name presses on the window itself. Otherwise the control is searched among all
        // descendants.
        QWidget* target = pressOn.isEmpty() ? shown : shown->findChild<QWidget*>(pressOn);
        QVERIFY(target);
        // A free background point, or the control's centre. A null point means no free background
        // point was found.
        const QPoint at = pressOn.isEmpty() ? BackgroundPoint(shown) : target->rect().center();
        QVERIFY(!at.isNull());
        const QPoint start = shown->pos();
        bool handedOver = false;
        // Records a hand-over only when the system offers its move, so the check below fails if
        // the mover calls this hook on those rows.
        WindowMover::SystemMove = [&](QWindow&) {
            handedOver = bySystem;
            return bySystem;
        };

        // The pointer's path on the screen, wherever the window goes meanwhile.
        const QPoint pressed = target->mapToGlobal(at);
        const auto local = [&](QPoint step) { return target->mapFromGlobal(pressed + step); };
        // Press, go right by distance, then down by distance, and release there.
        QTest::mousePress(target, Qt::LeftButton, {}, at);
        QTest::mouseMove(target, local({distance, 0}));
        QTest::mouseMove(target, local({distance, distance}));
        QTest::mouseRelease(target, Qt::LeftButton, {}, local({distance, distance}));
        QVERIFY(!handedOver);
        // The point grabbed is under the pointer.
        QCOMPARE(shown->pos(), moves ? start + QPoint(distance, distance) : start);

        // Once the button is up, the window no longer follows the pointer.
        const QPoint released = shown->pos();
        // A further move of 40 pixels after the release must leave the window where it was.
        QTest::mouseMove(target, local({distance + 40, distance + 40}));
        QCOMPARE(shown->pos(), released);
    }
};

QTEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
