#include "support/UmodWriter.h"
#include "support/WindowsFixture.h"
#include "ui/Captions.h"
#include "ui/ClickableLabel.h"
#include "ui/ConfirmWindow.h"
#include "ui/SkinCheckBox.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

// The install preview and the removal question, and installing a mod dropped on the main window.
class InstallWindowsTest : public QObject {
    Q_OBJECT

  private:
    WindowsFixture fixture;

    // Answers the next install or removal question with a click on its command once it is up.
    void AnswerNextQuestion(bool yes) {
        auto* poll = new QTimer(this);
        poll->setInterval(20);
        connect(poll, &QTimer::timeout, this, [poll, yes] {
            auto* question = qobject_cast<ConfirmWindow*>(QApplication::activeModalWidget());
            if (!question)
                return;
            poll->deleteLater();
            poll->stop();
            if (yes && question->replaceBox->isVisible())
                question->replaceBox->setChecked(true);
            Click(yes ? question->confirm : question->cancel);
        });
        poll->start();
    }

    QString WriteUmod() {
        const QString path = fixture.temp.filePath(QStringLiteral("FreshMod.ut4mod"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the UMOD");
        file.write(umodwriter::Umod({
            {QStringLiteral("System\\Manifest.ini"), "[Setup]\r\nProduct=FreshMod\r\n", 0x03},
            {QStringLiteral("FreshMod\\UT2K4Mod.ini"), "[Mod]\r\nModTitle=Fresh Mod\r\n"},
            {QStringLiteral("System\\Fresh.u"), "package"},
        }));
        return path;
    }

    void Drop(MainWindow& window, const QString& file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        const QPoint centre = window.rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &drop);
    }

  private Q_SLOTS:
    void initTestCase() { fixture.IsolateEnvironment(); }
    void init() { fixture.Reset(); }
    void cleanup() { fixture.windows.reset(); }

    void previewKeys_data() {
        QTest::addColumn<bool>("replaces");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("answer"); // -1: still asking
        QTest::newRow("Enter installs") << false << QStringList{"Return"} << int(QDialog::Accepted);
        QTest::newRow("Escape cancels") << false << QStringList{"Escape"} << int(QDialog::Rejected);
        QTest::newRow("replacing: Enter ticks the box, Tab and Enter install")
            << true << QStringList{"Return", "Tab", "Return"} << int(QDialog::Accepted);
        QTest::newRow("replacing: Install passed over until the box is ticked")
            << true << QStringList{"Tab", "Return"} << int(QDialog::Rejected);
        QTest::newRow("replacing: the box ticked and cleared again, Enter asks on")
            << true << QStringList{"Space", "Space", "Return"} << -1;
    }

    void previewKeys() {
        QFETCH(bool, replaces);
        QFETCH(QStringList, keys);
        QFETCH(int, answer);
        ConfirmWindow preview("InstallPreview", QStringLiteral("Fresh Mod"),
                              QStringLiteral("Into the folder \"FreshMod\" of the game."), replaces,
                              nullptr);
        preview.setResult(-1);
        preview.show();
        QVERIFY(QTest::qWaitForWindowActive(&preview));
        for (const QString& key : keys) {
            QWidget* target = QApplication::focusWidget();
            QVERIFY(target);
            const int code = key == QLatin1String("Return")  ? Qt::Key_Return
                             : key == QLatin1String("Tab")   ? Qt::Key_Tab
                             : key == QLatin1String("Space") ? Qt::Key_Space
                                                             : Qt::Key_Escape;
            QTest::keyClick(target, Qt::Key(code));
        }
        QCOMPARE(preview.result(), answer);
        QCOMPARE(preview.isVisible(), answer == -1);
    }

    void captionsFollowTheGame() {
        fixture.MakeGame("frt");
        MainWindow& window = fixture.Start();
        QCOMPARE(window.installCommand->text(), QStringLiteral("Installer un mod…"));
        ConfirmWindow question("RemoveQuestion", QStringLiteral("Fresh"), QString(), false,
                               nullptr);
        ApplyCaptions(QStringLiteral("frt"), &question);
        QCOMPARE(question.confirm->text(), QStringLiteral("Supprimer"));
        QCOMPARE(question.cancel->text(), QStringLiteral("Annuler"));
    }

    // Dropped, previewed, installed and selected; then removed with "Remove this mod".
    void aDroppedModIsInstalledSelectedAndRemovable() {
        fixture.MakeGame();
        fixture.AddMod(QStringLiteral("Alpha"), {"ModTitle=Alpha Assault"});
        MainWindow& window = fixture.Start();
        QVERIFY(!window.removeMod->isVisible()); // Fragdeck did not install Alpha

        AnswerNextQuestion(true);
        Drop(window, WriteUmod());
        QTRY_COMPARE(window.bigTitle->text(), QStringLiteral("Fresh Mod"));
        QCOMPARE(window.modListBox->currentItem()->text(), QStringLiteral("FreshMod"));
        QVERIFY(window.removeMod->isVisible());
        QVERIFY(QFileInfo::exists(fixture.game + QStringLiteral("System/Fresh.u")));

        AnswerNextQuestion(true);
        Click(window.removeMod);
        QVERIFY(!QFileInfo::exists(fixture.game + QStringLiteral("System/Fresh.u")));
        QCOMPARE(window.modListBox->count(), 1);
        QVERIFY(!window.removeMod->isVisible());
        QCOMPARE(fixture.messages, QStringList());
    }

    void aDeclinedPreviewInstallsNothing() {
        fixture.MakeGame();
        MainWindow& window = fixture.Start();
        AnswerNextQuestion(false);
        Drop(window, WriteUmod());
        QTest::qWait(300);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(!QFileInfo::exists(fixture.game + QStringLiteral("FreshMod")));
    }
};

QTEST_MAIN(InstallWindowsTest)
#include "InstallWindowsTest.moc"
