#include "core/ProfileFile.h"
#include "support/Fixture.h"

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

// A process killed while it writes the settings file or a shortcut leaves the old file or the new
// one, never a cut one or none, and nothing that stops later reads and writes.
class SettingsKillTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void killedShortcutWriterLeavesAWholeShortcut();
    void killedWriterLeavesAWholeFile() {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QString settings = temp.filePath(QStringLiteral("Fragdeck.ini"));
        // Long enough that a write takes a while: a kill lands in it often.
        QByteArray initial = "[Fragdeck]\r\nUTFolder=/games/UT2004/\r\nArguments=start\r\n";
        for (int i = 0; i < 1000; ++i)
            initial +=
                "; a player's comment, kept by every write " + QByteArray::number(i) + "\r\n";
        initial += "[Other]\r\nKey=value\r\n";

        // Every file the writer may leave: the first one, and whatever its writes make of each
        // (a write keeps the blank a former value brought, so the files depend on the order).
        const QString values[] = {QStringLiteral(" -d3d"), QString(4000, u'x')};
        QList<QByteArray> whole = {initial};
        for (qsizetype known = 0; known < whole.size(); ++known) {
            for (const QString& value : values) {
                WriteFixtureFile(temp.path(), QStringLiteral("Fragdeck.ini"), whole[known]);
                QVERIFY(WriteProfileValue(QStringLiteral("Fragdeck"), QStringLiteral("Arguments"),
                                          value, settings)
                            .Succeeded());
                const QByteArray written = ReadFixtureFile(settings);
                if (!whole.contains(written))
                    whole << written;
            }
        }
        WriteFixtureFile(temp.path(), QStringLiteral("Fragdeck.ini"), initial);

        for (int kill = 0; kill < 120; ++kill) {
            QProcess writer;
            writer.start(QStringLiteral(SETTINGS_WRITER), {settings});
            QVERIFY(writer.waitForReadyRead(10000));
            // Spread over a few writes, so that kills fall at every stage of one.
            QThread::usleep((kill * 97) % 3000);
            writer.kill();
            QVERIFY(writer.waitForFinished(10000));
            const QByteArray left = ReadFixtureFile(settings);
            QVERIFY2(
                whole.contains(left),
                qPrintable(
                    QStringLiteral("a file of %1 bytes after kill %2").arg(left.size()).arg(kill)));
        }

        // Left-over temporary files (the writer had no time to remove them) stay beside the file
        // and change nothing for the next run.
        const QStringList names = QDir(temp.path()).entryList(QDir::Files);
        for (const QString& name : names)
            QVERIFY2(name.startsWith(QStringLiteral("Fragdeck.ini")), qPrintable(name));
        QCOMPARE(ReadProfileValue(QStringLiteral("Other"), QStringLiteral("Key"), settings),
                 QStringLiteral("value"));
        QVERIFY(WriteProfileValue(QStringLiteral("Fragdeck"), QStringLiteral("Arguments"),
                                  QStringLiteral(" -opengl"), settings)
                    .Succeeded());
        QCOMPARE(
            ReadProfileValue(QStringLiteral("Fragdeck"), QStringLiteral("Arguments"), settings),
            QStringLiteral("-opengl"));
    }
};

void SettingsKillTest::killedShortcutWriterLeavesAWholeShortcut() {
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString path = temp.filePath(QStringLiteral("My Mod.desktop"));
    QSet<QByteArray> whole;
    for (int kill = 0; kill < 120; ++kill) {
        QProcess writer;
        writer.start(QStringLiteral(SHORTCUT_WRITER), {path});
        QVERIFY(writer.waitForReadyRead(10000));
        QThread::usleep((kill * 97) % 3000);
        writer.kill();
        QVERIFY(writer.waitForFinished(10000));
        const QByteArray left = ReadFixtureFile(path);
        QVERIFY2(
            left.startsWith("[Desktop Entry]\n") && left.endsWith("X-Fragdeck-Id=\n"),
            qPrintable(
                QStringLiteral("a file of %1 bytes after kill %2").arg(left.size()).arg(kill)));
        whole << left;
        // A temporary file left aside is executable, as desktops trust, only once complete.
        for (const QFileInfo& aside :
             QDir(temp.path())
                 .entryInfoList({QStringLiteral(".fragdeck-*.tmp")}, QDir::Files | QDir::Hidden)) {
            const QByteArray bytes = ReadFixtureFile(aside.filePath());
            QVERIFY2(!(aside.permissions() & QFile::ExeOwner) || bytes.endsWith("X-Fragdeck-Id=\n"),
                     qPrintable(QStringLiteral("an executable part of %1 bytes after kill %2")
                                    .arg(bytes.size())
                                    .arg(kill)));
        }
    }
    QVERIFY(whole.size() <= 2);
}

QTEST_GUILESS_MAIN(SettingsKillTest)
#include "SettingsKillTest.moc"
