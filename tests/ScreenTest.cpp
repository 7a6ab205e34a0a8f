#include "support/WindowsFixture.h"
#include "ui/ClickableLabel.h"
#include "ui/DescriptionWindow.h"
#include "ui/ErrorPopup.h"
#include "ui/LaunchOptionsWindow.h"
#include "ui/QuitQuestion.h"

#include <QScreen>
#include <QTest>

// Every window as the screen shows it, on a real X server without a compositor (run under
// xvfb-run): what is read back from the screen itself is what the window drew. Grabbing a window
// alone proves nothing about the screen; some capture tools (xwd) also read the screen window by
// window and show a window that lies wholly over another as black, so this reads the root window.
class ScreenTest : public QObject {
    Q_OBJECT

  private:
    WindowsFixture fixture;

    // window shown as its own command shows it; the message window not modal, so that the test
    // goes on while it is up.
    QWidget* Open(MainWindow& main, const QString& name) {
        if (name == QLatin1String("Form1"))
            return &main;
        if (name == QLatin1String("MessageWindow")) {
            auto* message = new MessageWindow(QStringLiteral("A message."), &main);
            message->setAttribute(Qt::WA_DeleteOnClose);
            message->show();
            return message;
        }
        Windows& windows = *fixture.windows;
        if (name == QLatin1String("Form2")) {
            QTest::keyClick(main.descriptionBox, Qt::Key_Return);
            return windows.Loaded<DescriptionWindow>();
        }
        if (name == QLatin1String("Form3")) {
            QTest::keyClick(main.launchOptions, Qt::Key_Return);
            return windows.Loaded<LaunchOptionsWindow>();
        }
        if (name == QLatin1String("Form4")) {
            main.ShowFolderError();
            return windows.Loaded<ErrorPopup>();
        }
        QTest::keyClick(main.quit, Qt::Key_Space);
        return windows.Loaded<QuitQuestion>();
    }

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(fixture.temp.isValid());
        fixture.IsolateEnvironment();
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server: run under xvfb-run with QT_QPA_PLATFORM=xcb");
    }

    void init() { fixture.Reset(); }
    void cleanup() { fixture.windows.reset(); }

    void eachWindowIsOnTheScreenAsItDrawsItself_data() {
        QTest::addColumn<QString>("window");
        for (const char* window : {"Form1", "Form2", "Form3", "Form4", "Form5", "MessageWindow"})
            QTest::newRow(window) << window;
    }

    void eachWindowIsOnTheScreenAsItDrawsItself() {
        QFETCH(QString, window);
        fixture.MakeGame();
        fixture.AddMod(QStringLiteral("Alpha"),
                       {"ModTitle=Alpha Assault", "ModDesc=Capture the core."});
        MainWindow& main = fixture.Start();
        QWidget* shown = Open(main, window);
        QVERIFY(shown);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        const QImage drawn = shown->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // What the screen holds may lag behind the window's own picture by a flush.
        QImage onScreen;
        const bool same = QTest::qWaitFor([&] {
            const QRect area(shown->mapToGlobal(QPoint(0, 0)), shown->size());
            onScreen = shown->screen()
                           ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
            return onScreen == drawn;
        });
        if (!same) {
            drawn.save(QDir::temp().filePath(window + QStringLiteral("-drawn.png")));
            onScreen.save(QDir::temp().filePath(window + QStringLiteral("-screen.png")));
        }
        QVERIFY2(same, "the screen differs from the window's own picture; both saved in the "
                       "temporary folder");
        if (window == QLatin1String("MessageWindow"))
            shown->close();
    }
};

QTEST_MAIN(ScreenTest)
#include "ScreenTest.moc"
