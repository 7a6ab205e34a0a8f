#include "support/WindowsFixture.h"
#include "ui/ClickableLabel.h"
#include "ui/Form2.h"
#include "ui/Form3.h"
#include "ui/Form4.h"
#include "ui/Form5.h"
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
    WindowsFixture fixture;

    // Four mods, listed in this order: described, described without a title, with a long
    // description, and without a description.
    Form1& StartWithMods(const QByteArray& language = "int") {
        fixture.MakeGame(language);
        fixture.AddMod(QStringLiteral("Alpha"),
                       {"ModTitle=Alpha Assault", "ModDesc=Capture the core."});
        fixture.AddMod(QStringLiteral("Bare"), {"ModDesc=Only a description."});
        fixture.AddMod(QStringLiteral("Long"), {"ModTitle=Long Read", "ModDesc=" + LongText()});
        fixture.AddMod(QStringLiteral("Quiet"), {"ModTitle=Quiet One"});
        return fixture.Start();
    }

    static QByteArray LongText() {
        QByteArray text;
        while (text.size() < 240)
            text += "A campaign across twelve maps. ";
        return text.left(240);
    }

    Form2* OpenDescription(Form1& window) {
        Click(window.Label18);
        return fixture.windows->Loaded<Form2>();
    }

    // Every other window loaded: the description, shown and no longer in focus; the launch
    // options, loaded hidden and edited, not saved yet; the folder error and the quit
    // confirmation, shown.
    void OpenEveryPopup(Form1& window) {
        Click(window.Label18);
        QVERIFY(WindowsFixture::WaitForFocus(fixture.windows->Loaded<Form2>()));
        // Losing the focus now closes nothing: the launch options are not loaded yet.
        window.activateWindow();
        QVERIFY(WindowsFixture::WaitForFocus(&window));
        Click(window.Label13);
        fixture.windows->Load<Form3>().List1->setCurrentRow(5);
        window.ShowFolderError();
        Click(window.Label2);
        QVERIFY(WindowsFixture::WaitForFocus(fixture.windows->Loaded<Form5>()));
        QVERIFY(fixture.windows->Loaded<Form2>() && fixture.windows->Loaded<Form3>() &&
                fixture.windows->Loaded<Form4>());
    }

    void VerifyOnlyTheMainWindowIsLoaded(Form1& window) {
        QVERIFY(!fixture.windows->Loaded<Form2>());
        QVERIFY(!fixture.windows->Loaded<Form3>());
        QVERIFY(!fixture.windows->Loaded<Form4>());
        QVERIFY(!fixture.windows->Loaded<Form5>());
        QCOMPARE(fixture.windows->Loaded<Form1>(), &window);
        QCOMPARE(fixture.Setting("Resolution"), QStringLiteral("5")); // the options were saved
    }

    void FailFolder(Form1& window) {
        window.Text3->setText(fixture.temp.path());
        QTest::keyClick(window.Text3, Qt::Key_Return);
    }

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(fixture.temp.isValid());
        fixture.IsolateEnvironment();
    }

    void init() { fixture.Reset(); }
    void cleanup() { fixture.windows.reset(); }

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
        QTest::newRow("no description: loaded, not shown") << 3 << false << "Quiet One"
                                                           << "";
    }

    void description() {
        QFETCH(int, row);
        QFETCH(bool, shown);
        QFETCH(QString, title);
        QFETCH(QString, description);
        Form1& window = StartWithMods();
        window.List1->setCurrentRow(row);
        // The excerpt lies under the description box: a click on it reaches the box.
        QCOMPARE(window.childAt(window.Label5->geometry().center()), window.Label18);

        Form2* popup = OpenDescription(window);
        QVERIFY(popup);
        QCOMPARE(popup->isVisible(), shown);
        QCOMPARE(popup->Label1->text(), title);
        if (shown) {
            QCOMPARE(popup->Label2->text(), description);
            QCOMPARE(popup->size(), QSize(353, 282));
        }
    }

    void reopeningLoadsAFreshPopupForTheNewSelection() {
        Form1& window = StartWithMods();
        QPointer<Form2> first = OpenDescription(window);
        window.List1->setCurrentRow(1);
        Form2* second = OpenDescription(window);
        QVERIFY(second && second != first);
        QCOMPARE(second->Label1->text(), QStringLiteral("Bare"));
        QTRY_VERIFY(!first);
    }

    void gainingTheFocusRereadsTheSelection() {
        Form1& window = StartWithMods();
        Form2* popup = OpenDescription(window);
        QVERIFY(WindowsFixture::WaitForFocus(popup));
        window.activateWindow();
        QVERIFY(WindowsFixture::WaitForFocus(&window));
        window.List1->setCurrentRow(2);
        QCOMPARE(popup->Label1->text(), QStringLiteral("Alpha Assault"));

        popup->activateWindow();
        QTRY_COMPARE(popup->Label1->text(), QStringLiteral("Long Read"));
    }

    void closeTargetUnloadsTheDescription() {
        Form1& window = StartWithMods();
        QPointer<Form2> popup = OpenDescription(window);
        Click(popup->Label3);
        QVERIFY(!fixture.windows->Loaded<Form2>());
        QTRY_VERIFY(!popup);
    }

    void descriptionStoredPlaceOffTheScreenMovesJustOnIt() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect stored(940, 623, 353, 282);
        if (screen.contains(stored))
            QSKIP("the screen holds the stored place");
        Form2* popup = OpenDescription(StartWithMods());
        QVERIFY(screen.contains(popup->geometry()));
        QCOMPARE(popup->pos(), QPoint(std::min(stored.x(), screen.right() + 1 - stored.width()),
                                      std::min(stored.y(), screen.bottom() + 1 - stored.height())));
    }

    void folderErrorClosesItselfAfterItsTime() {
        Form1& window = fixture.Start(false);
        QElapsedTimer sinceLoad;
        sinceLoad.start();
        FailFolder(window);
        QPointer<Form4> popup = fixture.windows->Loaded<Form4>();
        QVERIFY(popup && popup->isVisible());
        QCOMPARE(popup->Label1->text(), QStringLiteral("Error"));
        QCOMPARE(
            popup->Label2->text(),
            QStringLiteral("No UT2004 installation in this folder ! Please select a correct one."));
        QCOMPARE(popup->Label3->text(), QStringLiteral("CLOSE"));
        QCOMPARE(popup->geometry().center(), window.geometry().center());

        QTRY_VERIFY_WITH_TIMEOUT(!fixture.windows->Loaded<Form4>(), Form4::DisplayTime + 2000);
        // Timers may fire a little early, never much.
        QVERIFY(sinceLoad.elapsed() >= Form4::DisplayTime * 95 / 100);
        QTRY_VERIFY(!popup);
    }

    void folderErrorCloseLabelClosesAtOnce() {
        Form1& window = fixture.Start(false);
        FailFolder(window);
        Click(fixture.windows->Loaded<Form4>()->Label3);
        QVERIFY(!fixture.windows->Loaded<Form4>());
    }

    void aSecondFailureOnlyBringsTheErrorForward() {
        Form1& window = fixture.Start(false);
        FailFolder(window);
        QPointer<Form4> popup = fixture.windows->Loaded<Form4>();
        QTest::qWait(1000);
        FailFolder(window);
        QCOMPARE(fixture.windows->Loaded<Form4>(), popup.data());
        QVERIFY(popup->isVisible());
        QVERIFY(popup->Timer1->remainingTime() <= Form4::DisplayTime - 900);

        // Once it has closed, the next failure gets a fresh popup with its full time.
        QTRY_VERIFY_WITH_TIMEOUT(!popup, Form4::DisplayTime + 2000);
        FailFolder(window);
        Form4* fresh = fixture.windows->Loaded<Form4>();
        QVERIFY(fresh && fresh->isVisible());
        QVERIFY(fresh->Timer1->remainingTime() > Form4::DisplayTime - 500);
    }

    void quitConfirmationOpens_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("QUIT") << "Label2";
        QTest::newRow("close target") << "Label12";
    }

    void quitConfirmationOpens() {
        QFETCH(QString, control);
        Form1& window = StartWithMods();
        Click(window.findChild<QWidget*>(control, Qt::FindDirectChildrenOnly));
        Form5* confirmation = fixture.windows->Loaded<Form5>();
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
        QTest::newRow("unknown language: no text") << QByteArray("est") << QStringList{"", "", ""};
    }

    void quitCaptions() {
        QFETCH(QByteArray, language);
        QFETCH(QStringList, captions);
        Form1& window = StartWithMods(language);
        Click(window.Label2);
        const Form5* confirmation = fixture.windows->Loaded<Form5>();
        QCOMPARE((QStringList{confirmation->Label1->text(), confirmation->Label2->text(),
                              confirmation->Label3->text()}),
                 captions);
    }

    void endingTheProgramUnloadsEveryWindowFirst_data() {
        QTest::addColumn<bool>("bySystem");
        QTest::newRow("YES !") << false;
        QTest::newRow("the system closes the main window") << true;
    }

    void endingTheProgramUnloadsEveryWindowFirst() {
        QFETCH(bool, bySystem);
        Form1& window = StartWithMods();
        OpenEveryPopup(window);
        if (QTest::currentTestFailed())
            return;
        const QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);

        QVERIFY(WindowsFixture::EndsProgram([&] {
            if (bySystem)
                window.close();
            else
                Click(fixture.windows->Loaded<Form5>()->Label2);
        }));
        QCOMPARE(quitting.count(), 1);
        VerifyOnlyTheMainWindowIsLoaded(window);
    }

    void refusingToQuitClosesOnlyTheLaunchOptions() {
        Form1& window = StartWithMods();
        OpenEveryPopup(window);
        if (QTest::currentTestFailed())
            return;
        Form5* confirmation = fixture.windows->Loaded<Form5>();

        QVERIFY(!WindowsFixture::EndsProgram([&] { Click(confirmation->Label3); }));
        QVERIFY(!fixture.windows->Loaded<Form3>());
        QCOMPARE(fixture.Setting("Resolution"), QStringLiteral("5"));
        QCOMPARE(fixture.windows->Loaded<Form5>(), confirmation);
        QVERIFY(!confirmation->isVisible());
        QVERIFY(fixture.windows->Loaded<Form2>()->isVisible());
        QVERIFY(fixture.windows->Loaded<Form4>()->isVisible());

        Click(window.Label2);
        QCOMPARE(fixture.windows->Loaded<Form5>(), confirmation);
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
        Form1& window = StartWithMods();
        OpenEveryPopup(window);
        if (QTest::currentTestFailed())
            return;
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
        Form1& window = StartWithMods();
        OpenEveryPopup(window);
        if (QTest::currentTestFailed())
            return;
        auto* target = window.findChild<QWidget*>(control, Qt::FindDirectChildrenOnly);
        if (auto* list = qobject_cast<QListWidget*>(target))
            target = list->viewport();
        QTest::mouseClick(target, Qt::RightButton);
        QVERIFY(fixture.windows->Loaded<Form2>() && fixture.windows->Loaded<Form3>() &&
                fixture.windows->Loaded<Form4>() && fixture.windows->Loaded<Form5>());
    }
};

QTEST_MAIN(PopupsTest)
#include "PopupsTest.moc"
