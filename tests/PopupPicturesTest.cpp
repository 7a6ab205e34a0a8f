#include "support/WindowsFixture.h"
#include "ui/ClickableLabel.h"
#include "ui/DescriptionWindow.h"
#include "ui/ErrorPopup.h"
#include "ui/LaunchOptionsWindow.h"
#include "ui/QuitQuestion.h"
#include "ui/SkinCheckBox.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>

// Each popup as it is on the screen while it is up, the message window in its own event loop
// too, against the pictures the Linux build draws (tests/pictures). The picture is what the
// window painted (the screen's copy of it), not a fresh rendering: a window that never paints
// shows black there.
//
// To make the reference pictures again after a change of look, on Linux:
//   FRAGDECK_REMAKE_PICTURES=tests/pictures build/default/tests/PopupPicturesTest
// (with QT_QPA_PLATFORM=offscreen, as ctest runs it).
class PopupPicturesTest : public QObject {
    Q_OBJECT

  private:
    WindowsFixture fixture;

    static constexpr const char* Message = "The full-screen setting of Alpha was not written.";

    // The two systems rasterise the same fonts a little differently: a pixel may differ by up to
    // PixelTolerance in a channel, PixelShare of them may differ more (under Wine up to 4%), and
    // each 16 x 16 tile's mean colour, which a glyph's shift hardly moves, by up to TileTolerance
    // (under Wine up to 17). A black, blank or recoloured window, or a part of one left unpainted,
    // is far off: 25 to 100% of the pixels, tiles by 55 to 250.
    static constexpr int PixelTolerance = 48;
    static constexpr double PixelShare = 0.06;
    static constexpr int TileTolerance = 24;
    static constexpr int Tile = 16;

    // What differs between picture and reference; empty when they match.
    static QString Difference(const QImage& picture, const QImage& reference) {
        if (picture.size() != reference.size())
            return QStringLiteral("size %1 x %2 instead of %3 x %4")
                .arg(picture.width())
                .arg(picture.height())
                .arg(reference.width())
                .arg(reference.height());
        const QImage a = picture.convertToFormat(QImage::Format_RGB32);
        const QImage b = reference.convertToFormat(QImage::Format_RGB32);
        const auto channels = [](QRgb c) { return std::array{qRed(c), qGreen(c), qBlue(c)}; };
        qsizetype pixelsOff = 0;
        int worstTile = 0;
        QPoint worstAt;
        for (int ty = 0; ty < a.height(); ty += Tile) {
            for (int tx = 0; tx < a.width(); tx += Tile) {
                std::array<qint64, 3> sumA{}, sumB{};
                int count = 0;
                for (int y = ty; y < qMin(ty + Tile, a.height()); ++y) {
                    for (int x = tx; x < qMin(tx + Tile, a.width()); ++x) {
                        const auto ca = channels(a.pixel(x, y));
                        const auto cb = channels(b.pixel(x, y));
                        int off = 0;
                        for (int i = 0; i < 3; ++i) {
                            sumA[i] += ca[i];
                            sumB[i] += cb[i];
                            off = qMax(off, qAbs(ca[i] - cb[i]));
                        }
                        pixelsOff += off > PixelTolerance;
                        ++count;
                    }
                }
                for (int i = 0; i < 3; ++i) {
                    const int tileOff = int(qAbs(sumA[i] - sumB[i]) / count);
                    if (tileOff > worstTile) {
                        worstTile = tileOff;
                        worstAt = QPoint(tx, ty);
                    }
                }
            }
        }
        const double share = double(pixelsOff) / (qsizetype(a.width()) * a.height());
        if (share <= PixelShare && worstTile <= TileTolerance)
            return {};
        return QStringLiteral("%1% of the pixels differ; the tile at (%2, %3) by %4 in its mean")
            .arg(share * 100, 0, 'f', 1)
            .arg(worstAt.x())
            .arg(worstAt.y())
            .arg(worstTile);
    }

    static QImage PictureOnScreen(QWidget* window) {
        return window->screen()->grabWindow(window->winId()).toImage();
    }

    static QImage Reference(const QString& name) {
        return QImage(QStringLiteral(":/pictures/%1.png").arg(name));
    }

    // Compares picture with the reference name.
    static void Verify(const QImage& picture, const QString& name) {
        const QImage reference = Reference(name);
        QVERIFY2(!reference.isNull(), qPrintable(name));
        const QString difference = Difference(picture, reference);
        if (!difference.isEmpty())
            picture.save(QDir::temp().filePath(name + QStringLiteral("-shown.png")));
        QVERIFY2(difference.isEmpty(),
                 qPrintable(difference + QStringLiteral("; the picture shown is saved in the "
                                                        "temporary folder")));
    }

    // Verifies picture, or writes it as the reference name when asked to.
    static void Compare(const QImage& picture, const QString& name) {
        const QString remakeIn = qEnvironmentVariable("FRAGDECK_REMAKE_PICTURES");
        if (remakeIn.isEmpty())
            Verify(picture, name);
        else
            QVERIFY(picture.save(QDir(remakeIn).filePath(name + QStringLiteral(".png"))));
    }

    // The picture of the message window shown by show, taken while it is up in its own event
    // loop, once it has had time to paint; then it is answered. Null when none came up.
    QImage MessagePicture(const std::function<void()>& show) {
        QImage picture;
        QTimer taker;
        QObject::connect(&taker, &QTimer::timeout, [&] {
            auto* box = qobject_cast<MessageWindow*>(QApplication::activeModalWidget());
            if (!box || !picture.isNull())
                return;
            QTest::qWait(300);
            picture = PictureOnScreen(box);
        });
        taker.start(20);
        fixture.answerWhen = [&] { return !picture.isNull(); };
        show();
        const bool answered = QTest::qWaitFor([&] { return !fixture.messages.isEmpty(); });
        fixture.answerWhen = nullptr;
        return answered ? picture : QImage();
    }

    MainWindow& Start() {
        fixture.MakeGame();
        fixture.AddMod(QStringLiteral("Alpha"),
                       {"ModTitle=Alpha Assault", "ModDesc=Capture the core."});
        return fixture.Start();
    }

  private Q_SLOTS:
    void initTestCase() {
        // The same font files on both systems (Wine here has only the Liberation fonts, and
        // none named as the windows ask): only their rasterisation may differ.
        for (const char* family : {"Arial", "Verdana", "MS Sans Serif"})
            QFont::insertSubstitution(QLatin1String(family), QStringLiteral("Liberation Sans"));
        QVERIFY(fixture.temp.isValid());
        fixture.IsolateEnvironment();
    }

    void init() { fixture.Reset(); }
    void cleanup() { fixture.windows.reset(); }

    void eachPopupLooksAsOnLinux_data() {
        QTest::addColumn<QString>("popup");
        for (const char* popup : {"error", "quit", "description", "launch-options"})
            QTest::newRow(popup) << popup;
    }

    void eachPopupLooksAsOnLinux() {
        QFETCH(QString, popup);
        MainWindow& main = Start();
        Windows& windows = *fixture.windows;
        QWidget* shown = nullptr;
        if (popup == QLatin1String("error")) {
            main.ShowFolderError();
            shown = windows.Loaded<ErrorPopup>();
        } else if (popup == QLatin1String("quit")) {
            QTest::keyClick(main.quit, Qt::Key_Space);
            shown = windows.Loaded<QuitQuestion>();
        } else if (popup == QLatin1String("description")) {
            QTest::keyClick(main.descriptionBox, Qt::Key_Return);
            shown = windows.Loaded<DescriptionWindow>();
        } else {
            QTest::keyClick(main.launchOptions, Qt::Key_Return);
            shown = windows.Loaded<LaunchOptionsWindow>();
        }
        QVERIFY(shown && QTest::qWaitForWindowExposed(shown));
        QTest::qWait(100);
        Compare(PictureOnScreen(shown), popup);
    }

    void messageLooksAsOnLinux() {
        MainWindow& main = Start();
        const QImage picture = MessagePicture([&] { main.ShowMessage(QLatin1String(Message)); });
        QVERIFY(!picture.isNull());
        Compare(picture, QStringLiteral("message"));
    }

    // Closing the launch options with the full-screen write refused tells it from within the
    // close: that message window paints as any other. Its text names the game's temporary
    // folder, so it is compared with the same text shown from the main window.
    void messageFromAClosingWindowPaints() {
        MainWindow& main = Start();
        fixture.AddMod(QStringLiteral("Alpha/System"));
        const QString configuration = fixture.game + QStringLiteral("Alpha/System/Alpha.ini");
        WriteFixtureFile(fixture.game, QStringLiteral("Alpha/System/Alpha.ini"),
                         "[WinDrv.WindowsClient]\r\nStartupFullscreen=False\r\n");
        QVERIFY(QFile::setPermissions(configuration, QFile::ReadOwner | QFile::ReadUser));
        QTest::keyClick(main.launchOptions, Qt::Key_Return);
        auto* options = fixture.windows->Loaded<LaunchOptionsWindow>();
        QVERIFY(options && QTest::qWaitForWindowExposed(options));
        options->windowed->setChecked(false); // full screen

        const QImage fromClose = MessagePicture([&] { options->close(); });
        QVERIFY(!fromClose.isNull());
        const QString told = fixture.messages.value(0);
        QVERIFY2(told.contains(QStringLiteral("Alpha.ini")), qPrintable(told));
        QTRY_VERIFY(!fixture.windows->Loaded<LaunchOptionsWindow>());
        fixture.messages.clear();
        const QImage plain = MessagePicture([&] { main.ShowMessage(told); });
        QVERIFY(!plain.isNull());
        QFile::setPermissions(configuration, QFile::ReadOwner | QFile::WriteOwner);

        const QString difference = Difference(fromClose, plain);
        if (!difference.isEmpty())
            fromClose.save(QDir::temp().filePath(QStringLiteral("message-from-close.png")));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // And all but its text as on Linux.
        const QRect text = MessageWindow(QString(), nullptr).MessageText->geometry();
        QImage frame = fromClose.convertToFormat(QImage::Format_RGB32);
        QPainter(&frame).drawImage(text, Reference(QStringLiteral("message")).copy(text));
        Verify(frame, QStringLiteral("message"));
    }

    // The comparison itself tells the faults it is for from the reference.
    void comparisonTellsWrongPictures_data() {
        QTest::addColumn<QString>("fault");
        for (const char* fault : {"black", "blank", "colours swapped", "half unpainted"})
            QTest::newRow(fault) << fault;
    }

    void comparisonTellsWrongPictures() {
        QFETCH(QString, fault);
        const QImage reference = Reference(QStringLiteral("message"));
        QVERIFY(!reference.isNull());
        QImage wrong = reference.convertToFormat(QImage::Format_RGB32);
        if (fault == QLatin1String("black")) {
            wrong.fill(Qt::black);
        } else if (fault == QLatin1String("blank")) {
            wrong.fill(Qt::white);
        } else if (fault == QLatin1String("colours swapped")) {
            wrong = wrong.rgbSwapped();
        } else {
            for (int y = wrong.height() / 2; y < wrong.height(); ++y)
                for (int x = 0; x < wrong.width(); ++x)
                    wrong.setPixel(x, y, qRgb(0, 0, 0));
        }
        QVERIFY(Difference(reference, reference).isEmpty());
        QVERIFY(!Difference(wrong, reference).isEmpty());
    }
};

QTEST_MAIN(PopupPicturesTest)
#include "PopupPicturesTest.moc"
