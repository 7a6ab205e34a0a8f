/*
 * Checks the install preview and the removal question (ConfirmWindow) by pressing keys on them,
 * comparing pixels and reading their captions, then runs whole installs of a UMOD dropped on the
 * MainWindow that WindowsFixture starts. The fixture is reset before each test and its windows are
 * dropped after it, so every test starts from a fresh game folder and fresh windows. A question
 * that opens modally blocks the call that opens it, so AnswerNextQuestion has to be armed before
 * the drop or click that raises the question. It reads the question's readme text into readmeSeen
 * just before it answers.
 */
#include "support/UmodWriter.h"
#include "support/WindowsFixture.h"
#include "ui/Captions.h"
#include "ui/ClickableLabel.h"
#include "ui/ConfirmWindow.h"
#include "ui/Controls.h"
#include "ui/DescriptionWindow.h"
#include "ui/SkinCheckBox.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QUrl>

// The install preview and the removal question, and installing a mod dropped on the main window.
class InstallWindowsTest : public QObject {
    Q_OBJECT

  private:
    // Shared by every test: init resets it and cleanup destroys the windows it built.
    WindowsFixture fixture;
    // Set by AnswerNextQuestion just before it answers, and compared after an install to check how
    // the readme was shown.
    QString readmeSeen; // in the last question answered

    // Answers the next install or removal question with a click on its command once it is up.
    void AnswerNextQuestion(bool yes) {
        // Polling is needed because the question runs its own event loop, and the drop or click
        // that opens it does not return until it is answered. A timer started beforehand keeps
        // firing inside that loop. With this test object as its parent, the timer is freed along
        // with it even if no question ever appears.
        auto* poll = new QTimer(this);
        poll->setInterval(20);
        connect(poll, &QTimer::timeout, this, [this, poll, yes] {
            // There is no question yet, or the modal widget is something else: wait for the next
            // 20 ms tick.
            auto* question = qobject_cast<ConfirmWindow*>(QApplication::activeModalWidget());
            if (!question)
                return;
            // The timer is stopped and deleted once control returns to the event loop, so it
            // cannot fire again and answer a second question by mistake.
            poll->deleteLater();
            poll->stop();
            // Read before the click, because the click closes the question.
            readmeSeen = question->readmeText->toPlainText();
            // When files would be replaced, Install is passed over until this box is ticked (see
            // previewKeys), so a yes has to tick it first.
            if (yes && question->replaceBox->isVisible())
                question->replaceBox->setChecked(true);
            Click(yes ? question->confirm : question->cancel);
        });
        poll->start();
    }

    // Writes a small UMOD into the fixture's temporary folder and returns its path. It uses the
    // same name on each call, so a second call overwrites the first. The test checks rely on its
    // descriptor's title "Fresh Mod" and description "All fresh.", on the readme path named in
    // Manifest.int, and on System\Fresh.u landing in the game's System folder.
    QString WriteUmod() {
        const QString path = fixture.temp.filePath(QStringLiteral("FreshMod.ut4mod"));
        QFile file(path);
        // Nothing here can be tested without the package, so the whole run stops.
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the UMOD");
        file.write(umodwriter::Umod({
            {QStringLiteral("System\\Manifest.ini"), "[Setup]\r\nProduct=FreshMod\r\n", 0x03},
            {QStringLiteral("System\\Manifest.int"), "[Setup]\r\nReadMe=Help\\Fresh.txt\r\n", 0x03},
            {QStringLiteral("FreshMod\\UT2K4Mod.ini"),
             "[Mod]\r\nModTitle=Fresh Mod\r\nModDesc=All fresh.\r\n"},
            // A readme whose direction mark would turn "txt.exe" around.
            {QStringLiteral("Help\\Fresh.txt"), "Run Fresh\xe2\x80\xaetxt.exe"},
            {QStringLiteral("System\\Fresh.u"), "package"},
        }));
        return path;
    }

    // Each key of keys pressed on the control that has the focus.
    static void PressKeys(const QStringList& keys) {
        // Each key goes to whatever has the focus at that moment, so focus moves made by earlier
        // keys decide where later keys land.
        for (const QString& key : keys) {
            QWidget* target = QApplication::focusWidget();
            // On failure QVERIFY only returns from this helper. The test is already marked failed,
            // but the caller goes on running.
            QVERIFY(target);
            // Any name not listed here, "Escape" included, gives Qt::Key_Escape.
            const int code = key == QLatin1String("Return")    ? Qt::Key_Return
                             : key == QLatin1String("Tab")     ? Qt::Key_Tab
                             : key == QLatin1String("Backtab") ? Qt::Key_Backtab
                             : key == QLatin1String("Space")   ? Qt::Key_Space
                             : key == QLatin1String("Down")    ? Qt::Key_Down
                             : key == QLatin1String("Up")      ? Qt::Key_Up
                             : key == QLatin1String("Left")    ? Qt::Key_Left
                             : key == QLatin1String("Right")   ? Qt::Key_Right
                                                               : Qt::Key_Escape;
            QTest::keyClick(target, Qt::Key(code));
        }
    }

    // Sends a drag of one local file to the centre of the window, then the drop itself. Both
    // events are sent synchronously.
    void Drop(MainWindow& window, const QString& file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        const QPoint centre = window.rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        // A drop only counts if the window accepted the enter event first. A failure here returns
        // from Drop alone.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The install that the drop starts can open the modal question inside this call, which is
        // why AnswerNextQuestion comes first.
        QApplication::sendEvent(&window, &drop);
    }

  private Q_SLOTS:
    // Runs once before all tests.
    void initTestCase() { fixture.IsolateEnvironment(); }
    // Runs before each test and gives it a fresh game.
    void init() { fixture.Reset(); }
    // Destroys the windows, so the next Start builds new ones.
    void cleanup() { fixture.windows.reset(); }

    // Every row starts from the window just shown. With files to replace, the focus starts on the
    // box, and pressing Return there ticks it rather than answering. An answer of -1 means the
    // keys left the window open.
    void previewKeys_data() {
        QTest::addColumn<bool>("replaces");
        QTest::addColumn<bool>("readme"); // the package offers one
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("answer");       // -1: still asking
        QTest::addColumn<bool>("readmeShown"); // in the details' place, when still asking
        QTest::newRow("Enter installs")
            << false << false << QStringList{"Return"} << int(QDialog::Accepted) << false;
        QTest::newRow("Escape cancels")
            << false << false << QStringList{"Escape"} << int(QDialog::Rejected) << false;
        // Return ticks the box, which lets Tab reach Install.
        QTest::newRow("replacing: Enter ticks the box, Tab and Enter install")
            << true << false << QStringList{"Return", "Tab", "Return"} << int(QDialog::Accepted)
            << false;
        // With the box clear, Tab skips Install and reaches Cancel, so Return cancels.
        QTest::newRow("replacing: Install passed over until the box is ticked")
            << true << false << QStringList{"Tab", "Return"} << int(QDialog::Rejected) << false;
        // Space ticks the box and Space clears it. The last Return lands on the box and ticks it,
        // so nothing is answered.
        QTest::newRow("replacing: the box ticked and cleared again, Enter asks on")
            << true << false << QStringList{"Space", "Space", "Return"} << -1 << false;
        QTest::newRow("a readme: Enter still installs")
            << false << true << QStringList{"Return"} << int(QDialog::Accepted) << false;
        // Shift+Tab from Install reaches Read me, and Space shows the text where the details were.
        QTest::newRow("a readme: Shift+Tab and Space show it")
            << false << true << QStringList{"Backtab", "Space"} << -1 << true;
        // After Read me is pressed, the focus is on the details command, and Return brings the
        // details back.
        QTest::newRow("a readme: shown, then the details again")
            << false << true << QStringList{"Backtab", "Space", "Return"} << -1 << false;
        QTest::newRow("a readme: Enter while reading it installs")
            << false << true << QStringList{"Backtab", "Space", "Backtab", "Down", "Return"}
            << int(QDialog::Accepted) << true;
        QTest::newRow("a readme: Escape while reading it cancels")
            << false << true << QStringList{"Backtab", "Space", "Escape"} << int(QDialog::Rejected)
            << true;
        // Tab from the unticked box passes over Install and lands on Read me.
        QTest::newRow("a readme and files to replace: the box first, then Read me")
            << true << true << QStringList{"Tab", "Space"} << -1 << true;
        QTest::newRow("Right moves to Cancel")
            << false << false << QStringList{"Right", "Return"} << int(QDialog::Rejected) << false;
        QTest::newRow("Right and Left move back to Install")
            << false << false << QStringList{"Right", "Left", "Return"} << int(QDialog::Accepted)
            << false;
        // Cancel is the last command in the row, so a second Down leaves the focus where it is.
        QTest::newRow("Down past Cancel stays on it")
            << false << false << QStringList{"Down", "Down", "Return"} << int(QDialog::Rejected)
            << false;
        // Left from Cancel skips Install as Tab does, so Return still cancels.
        QTest::newRow("replacing: Left from Cancel passes over Install until the box is ticked")
            << true << false << QStringList{"Tab", "Left", "Return"} << int(QDialog::Rejected)
            << false;
    }

    // The box's well is drawn only when the box asks something: otherwise its place is plain
    // metal, like the rest of its row.
    void theBoxShowsOnlyWhenItAsks_data() {
        QTest::addColumn<QByteArray>("question");
        QTest::addColumn<bool>("asks");
        QTest::newRow("an install that replaces nothing") << QByteArray("InstallPreview") << false;
        QTest::newRow("a removal") << QByteArray("RemoveQuestion") << false;
        QTest::newRow("an install that replaces files") << QByteArray("InstallPreview") << true;
    }

    // The fourth constructor argument says whether files are replaced. Only an install preview
    // with it set should draw the box's well.
    void theBoxShowsOnlyWhenItAsks() {
        QFETCH(QByteArray, question);
        QFETCH(bool, asks);
        ConfirmWindow window(question.constData(), QStringLiteral("Fresh Mod"), QString(), asks,
                             nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Scaling back to the window's size keeps the coordinates below in logical pixels on
        // screens where grab() returns device pixels.
        const QImage shot = window.grab().toImage().scaled(window.size());
        // The mean difference, per colour channel, between the square around the box and the
        // same square further along its row.
        const QRect well(20, 316, 21, 21);
        const QRect beside = well.translated(60, 0);
        qint64 difference = 0;
        for (int y = 0; y < well.height(); ++y) {
            for (int x = 0; x < well.width(); ++x) {
                const QColor a = shot.pixelColor(well.topLeft() + QPoint(x, y));
                const QColor b = shot.pixelColor(beside.topLeft() + QPoint(x, y));
                difference += qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) +
                              qAbs(a.blue() - b.blue());
            }
        }
        // This is the sum over 3 channels and 21×21 = 441 pixels. For example, a difference of 10
        // on every channel of every pixel gives a mean of exactly 10. A mean between 3 and 8 fails
        // both checks.
        const double mean = double(difference) / (3.0 * well.width() * well.height());
        if (asks)
            QVERIFY2(mean > 8, qPrintable(QString::number(mean)));
        else
            QVERIFY2(mean < 3, qPrintable(QString::number(mean)));
    }

    // A removal deletes files: what Enter gives, wherever it is pressed, is to keep them.
    void removeQuestionKeys_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("answer");
        // The focus starts on the keep command (see removeQuestionKeys), so Return on it keeps the
        // mod. Left, Up and Shift+Tab move to the remove command.
        QTest::newRow("Enter keeps the mod") << QStringList{"Return"} << int(QDialog::Rejected);
        QTest::newRow("Left, then Enter removes")
            << QStringList{"Left", "Return"} << int(QDialog::Accepted);
        QTest::newRow("Up, then Space removes")
            << QStringList{"Up", "Space"} << int(QDialog::Accepted);
        QTest::newRow("Left and Right, then Enter keeps")
            << QStringList{"Left", "Right", "Return"} << int(QDialog::Rejected);
        QTest::newRow("Shift+Tab, then Enter removes")
            << QStringList{"Backtab", "Return"} << int(QDialog::Accepted);
        // Tab goes into the details, and Return there still keeps the mod.
        QTest::newRow("Enter in the details keeps the mod")
            << QStringList{"Tab", "Return"} << int(QDialog::Rejected);
        QTest::newRow("Escape keeps the mod") << QStringList{"Escape"} << int(QDialog::Rejected);
    }

    void removeQuestionKeys() {
        QFETCH(QStringList, keys);
        QFETCH(int, answer);
        ConfirmWindow question("RemoveQuestion", QStringLiteral("Fresh Mod"),
                               QStringLiteral("The folder \"FreshMod\" and 2 files."), false,
                               nullptr);
        // A result of -1 tells "never answered" apart from Rejected, which is 0. show() rather
        // than exec() keeps the test running while keys are pressed.
        question.setResult(-1);
        question.show();
        // The dialog has to be active, or focusWidget and the key presses would miss it.
        QVERIFY(QTest::qWaitForWindowActive(&question));
        QCOMPARE(QApplication::focusWidget(), question.cancel);
        PressKeys(keys);
        QCOMPARE(question.result(), answer);
        // Any answer closes the question.
        QVERIFY(!question.isVisible());
    }

    void previewKeys() {
        QFETCH(bool, replaces);
        QFETCH(bool, readme);
        QFETCH(QStringList, keys);
        QFETCH(int, answer);
        QFETCH(bool, readmeShown);
        ConfirmWindow preview("InstallPreview", QStringLiteral("Fresh Mod"),
                              QStringLiteral("Into the folder \"FreshMod\" of the game."), replaces,
                              nullptr);
        if (readme)
            preview.OfferReadmes(
                {{QStringLiteral("ReadMe.txt"), QStringLiteral("Line\n").repeated(80)}});
        // -1 marks the preview as not yet answered, so keys that leave it open can be checked.
        preview.setResult(-1);
        preview.show();
        QVERIFY(QTest::qWaitForWindowActive(&preview));
        PressKeys(keys);
        QCOMPARE(preview.result(), answer);
        // The preview is closed exactly when it was answered.
        QCOMPARE(preview.isVisible(), answer == -1);
        // Read me is offered only while the preview is asking, a readme exists and it is not
        // already being read.
        QCOMPARE(preview.readmeCommand->isVisible(), answer == -1 && readme && !readmeShown);
        // While the preview is open, the readme text and the details take the same place, and the
        // details command stands in for Read me.
        if (answer == -1) {
            QCOMPARE(preview.readmeText->isVisible(), readmeShown);
            QCOMPARE(preview.details->isVisible(), !readmeShown);
            QCOMPARE(preview.detailsCommand->isVisible(), readmeShown);
        }
    }

    // Each readme with text under its name, as written: markup is text, not formatting. A readme
    // without text (a PDF) is no reason to offer reading, and none is not offered.
    void readmesAreShownAsWritten_data() {
        QTest::addColumn<std::vector<Readme>>("readmes");
        // Each readme that has text gives its name line, then its text and a line end, with an
        // empty line between readmes. The empty Manual.pdf is left out completely.
        QTest::addColumn<QString>("shown"); // empty: nothing to read
        QTest::newRow("markup and two readmes")
            << std::vector<Readme>{{"ReadMe.html", "<b>Fresh</b> &amp; <a href=x>new</a>"},
                                   {"Manual.pdf", ""},
                                   {"Changes.txt", "v2\tfaster"}}
            << "ReadMe.html\n<b>Fresh</b> &amp; <a href=x>new</a>\n\nChanges.txt\nv2\tfaster\n";
        QTest::newRow("no text") << std::vector<Readme>{{"Manual.pdf", ""}} << "";
        QTest::newRow("none") << std::vector<Readme>{} << "";
    }

    void readmesAreShownAsWritten() {
        QFETCH(std::vector<Readme>, readmes);
        QFETCH(QString, shown);
        ConfirmWindow preview("InstallPreview", QStringLiteral("Fresh Mod"), QString(), false,
                              nullptr);
        preview.OfferReadmes(readmes);
        preview.show();
        QCOMPARE(preview.readmeCommand->isVisible(), !shown.isEmpty());
        // The text is filled by OfferReadmes before any click. When no readme has text, it stays
        // empty.
        QCOMPARE(preview.readmeText->toPlainText(), shown);
        if (shown.isEmpty())
            return;
        Click(preview.readmeCommand);
        QVERIFY(preview.readmeText->isVisible() && !preview.details->isVisible());
        // The first fragment of the first block is the readme's name.
        QCOMPARE(preview.readmeText->document()
                     ->firstBlock()
                     .begin()
                     .fragment()
                     .charFormat()
                     .foreground()
                     .color(),
                 Colours::Yellow); // the name stands out from the text
        Click(preview.detailsCommand);
        QVERIFY(!preview.readmeText->isVisible() && preview.details->isVisible());
    }

    void captionsFollowTheGame() {
        // Start builds the main window with the captions for this game's key. Questions made
        // directly in the test are given theirs by ApplyCaptions with the same key.
        fixture.MakeGame("frt");
        MainWindow& window = fixture.Start();
        QCOMPARE(window.installCommand->text(), QStringLiteral("Installer un mod…"));
        ConfirmWindow question("RemoveQuestion", QStringLiteral("Fresh"), QString(), false,
                               nullptr);
        ApplyCaptions(QStringLiteral("frt"), &question);
        QCOMPARE(question.confirm->text(), QStringLiteral("Supprimer"));
        QCOMPARE(question.cancel->text(), QStringLiteral("Annuler"));
        ConfirmWindow preview("InstallPreview", QStringLiteral("Fresh"), QString(), false, nullptr);
        ApplyCaptions(QStringLiteral("frt"), &preview);
        QCOMPARE(preview.readmeCommand->text(), QStringLiteral("Lisez-moi"));
        QCOMPARE(preview.detailsCommand->text(), QStringLiteral("Détails"));
        QCOMPARE(preview.confirm->text(), QStringLiteral("Installer"));
    }

    // Dropped, previewed, installed and selected; then removed with "Remove this mod".
    void aDroppedModIsInstalledSelectedAndRemovable() {
        fixture.MakeGame();
        // Alpha has no install record, so it cannot be removed here.
        fixture.AddMod(QStringLiteral("Alpha"), {"ModTitle=Alpha Assault"});
        MainWindow& window = fixture.Start();
        QVERIFY(!window.removeMod->isVisible()); // Fragdeck did not install Alpha

        AnswerNextQuestion(true);
        Drop(window, WriteUmod());
        // QTRY_COMPARE because the install may finish after Drop returns. It polls until the new
        // mod's title shows.
        QTRY_COMPARE(window.bigTitle->text(), QStringLiteral("Fresh Mod"));
        // The name line comes first, then the readme's text, with its direction mark written out
        // as "<U+202E>" so it cannot turn the shown text around.
        QCOMPARE(readmeSeen, QStringLiteral("Help\\Fresh.txt\nRun Fresh<U+202E>txt.exe\n"));
        // The new mod is selected and listed by its folder name.
        QCOMPARE(window.modListBox->currentItem()->text(), QStringLiteral("FreshMod"));
        QVERIFY(window.removeMod->isVisible());
        QVERIFY(QFileInfo::exists(fixture.game + QStringLiteral("System/Fresh.u")));

        AnswerNextQuestion(true);
        // The removal happens within this click: the checks below follow it directly, with no
        // waiting.
        Click(window.removeMod);
        QVERIFY(!QFileInfo::exists(fixture.game + QStringLiteral("System/Fresh.u")));
        // Only Alpha is left.
        QCOMPARE(window.modListBox->count(), 1);
        QVERIFY(!window.removeMod->isVisible());
        // No message was reported during either step.
        QCOMPARE(fixture.messages, QStringList());
    }

    // The description popup, open on a mod as it is removed, shows the mod selected after it;
    // it goes when that one has no description.
    void theDescriptionOfARemovedModGoesWithIt_data() {
        QTest::addColumn<QByteArrayList>("otherMod"); // descriptor lines
        // A null QString, not merely an empty one, marks the row in which the popup is gone.
        QTest::addColumn<QString>("shown");           // null: the popup is gone
        QTest::newRow("described") << QByteArrayList{"ModTitle=Alpha", "ModDesc=Alpha's own."}
                                   << QStringLiteral("Alpha's own.");
        QTest::newRow("no description") << QByteArrayList{"ModTitle=Alpha"} << QString();
    }
    void theDescriptionOfARemovedModGoesWithIt() {
        QFETCH(QByteArrayList, otherMod);
        QFETCH(QString, shown);
        fixture.MakeGame();
        fixture.AddMod(QStringLiteral("Alpha"), otherMod);
        MainWindow& window = fixture.Start();
        AnswerNextQuestion(true);
        Drop(window, WriteUmod());
        QTRY_COMPARE(window.bigTitle->text(), QStringLiteral("Fresh Mod"));
        Click(window.descriptionBox);
        // Loaded gives null when no such window is loaded, hence the check for null before reading
        // it.
        const DescriptionWindow* popup = fixture.windows->Loaded<DescriptionWindow>();
        QVERIFY(popup && popup->isVisible());
        QCOMPARE(popup->fullDescription->text(), QStringLiteral("All fresh."));

        AnswerNextQuestion(true);
        Click(window.removeMod);
        QVERIFY(!QFileInfo::exists(fixture.game + QStringLiteral("FreshMod")));
        // Fetched again because the removal may have destroyed the popup, which would leave the
        // earlier pointer dangling.
        popup = fixture.windows->Loaded<DescriptionWindow>();
        if (shown.isNull()) {
            QVERIFY(!popup);
        } else {
            QVERIFY(popup);
            QCOMPARE(popup->fullDescription->text(), shown);
        }
    }

    void aDeclinedPreviewInstallsNothing() {
        fixture.MakeGame();
        MainWindow& window = fixture.Start();
        AnswerNextQuestion(false);
        Drop(window, WriteUmod());
        // Gives the 20 ms poll time to find the question and cancel it, before waiting for the
        // modal widget to go.
        QTest::qWait(300);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // A cancelled preview leaves no mod folder behind.
        QVERIFY(!QFileInfo::exists(fixture.game + QStringLiteral("FreshMod")));
    }
};

// QTEST_MAIN makes the QApplication that these widget tests need.
QTEST_MAIN(InstallWindowsTest)
#include "InstallWindowsTest.moc"
