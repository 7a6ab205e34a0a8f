#include "ui/MessageWindow.h"

#include "ui/ClickableLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

// Fragdeck's message window: plain text whatever it holds, lines that end only at blanks, the text
// copied as it was given, and the keys and button that close it.
class MessageWindowTest : public QObject {
    Q_OBJECT

    static constexpr char16_t WordJoiner = u'\u2060';

    // The text of each line the message is laid out in, as shown, but for the last line of each
    // paragraph: the lines that go on in the next one.
    static QStringList WrappedLines(QPlainTextEdit* text) {
        QStringList lines;
        for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            for (int i = 0; i + 1 < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                lines << block.text()
                             .mid(line.textStart(), line.textLength())
                             .remove(QChar(WordJoiner));
            }
        }
        return lines;
    }

  private Q_SLOTS:
    void plainTextWrappedOnlyAtBlanks_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("a long command line") << QStringLiteral(
            "WINEPREFIX=/home/player/.wine wine /home/player/Games/UT2004/System/UT2004.exe "
            "-mod=Red-Orchestra-Ostfront -ini=\"My Settings.ini\" -windowed -d3d "
            "-userini=Player-Two.ini -log=launch-log.txt");
        QTest::newRow("markup") << QStringLiteral(
            "<b>Bold</b> &amp; <a href=\"http://example.org\">a link</a> <img src=x> "
            "<script>alert(1)</script>");
        QTest::newRow("hyphens and slashes everywhere")
            << QStringLiteral("Red-Orchestra/System/Red-Orchestra.ini x-y x/y -a -b "
                              "-userini=Player-Two.ini Red-Orchestra/System/Red-Orchestra.ini "
                              "x-y x/y -a -b -userini=Player-Two.ini x-y x/y x-y x/y x-y x/y");
        QTest::newRow("accents and lines") << QStringLiteral(
            "Impossible de créer le raccourci : le dossier du bureau « /home/joueur/Bureau » "
            "n'existe pas.\r\nSecond line");
    }

    void plainTextWrappedOnlyAtBlanks() {
        QFETCH(QString, text);
        MessageWindow window(text, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPlainTextEdit* shown = window.MessageText;

        // Shown as it is: no markup taken, no character lost.
        QCOMPARE(shown->toPlainText().remove(QChar(WordJoiner)),
                 QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QCOMPARE(window.Text(), shown->toPlainText().remove(QChar(WordJoiner)));

        const QStringList lines = WrappedLines(shown);
        QVERIFY(!lines.isEmpty()); // long enough to wrap
        // A word longer than a whole line (with a system's larger font) is the only one cut.
        for (const QString& line : lines)
            QVERIFY2(line.endsWith(QLatin1Char(' ')) || !line.contains(QLatin1Char(' ')),
                     qPrintable(line));
    }

    void copyingGivesTheTextAsGiven() {
        const QString text = QStringLiteral("/games/UT2004/System/UT2004.exe -mod=Red-Orchestra");
        MessageWindow window(text, nullptr);
        window.show();
        window.MessageText->selectAll();
        window.MessageText->copy();
        QCOMPARE(QApplication::clipboard()->text(), text);
    }

    void closes_data() {
        QTest::addColumn<int>("key"); // 0: a click on OK
        QTest::addColumn<bool>("onText");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Enter") << int(Qt::Key_Return) << false << true;
        QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter) << false << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false << true;
        QTest::newRow("Space on OK") << int(Qt::Key_Space) << false << true;
        QTest::newRow("Enter in the text") << int(Qt::Key_Return) << true << true;
        QTest::newRow("Escape in the text") << int(Qt::Key_Escape) << true << true;
        QTest::newRow("a letter in the text") << int(Qt::Key_A) << true << false;
        QTest::newRow("a click on OK") << 0 << false << true;
    }

    void closes() {
        QFETCH(int, key);
        QFETCH(bool, onText);
        QFETCH(bool, closes);
        MessageWindow window(QStringLiteral("A message."), nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(QApplication::focusWidget(), window.OkButton);
        if (onText)
            window.MessageText->setFocus();
        if (key == 0)
            QTest::mouseClick(window.OkButton, Qt::LeftButton);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(!window.isVisible(), closes);
        QCOMPARE(window.Text(), QStringLiteral("A message."));
    }
};

QTEST_MAIN(MessageWindowTest)
#include "MessageWindowTest.moc"
