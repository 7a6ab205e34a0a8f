// One Fragdeck window per user: a later start of the real program hands its request to the one
// listening, and what is not a request from Fragdeck is dropped.
#include "ui/InstanceChannel.h"

#include "platform/InstanceAddress.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QScopedPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <iterator>
#include <optional>
#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

class InstanceChannelTest : public QObject {
    Q_OBJECT

    QTemporaryDir runtime_; // the user's runtime folder, where the address is on Linux

    // Starts Fragdeck with arguments while channel listens; what it handed over, and its status.
    std::pair<std::optional<HandedRequest>, int> Hand(InstanceChannel& channel,
                                                      const QStringList& arguments) {
        std::optional<HandedRequest> taken;
        channel.Listen([&taken](const HandedRequest& request) { taken = request; });
        return {taken, StartLater(arguments)};
    }

    // Starts Fragdeck with arguments beside a listening channel: its exit status once it ended,
    // or -1 when it was still running after timeout (it is then killed).
    int StartLater(const QStringList& arguments, int timeout = 30000) {
        QProcess later;
#ifdef Q_OS_WIN
        // The Windows program holds only the platform that draws on the screen: under Wine without
        // one, it starts all the same.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        later.setProcessEnvironment(environment);
#endif
        later.start(QStringLiteral(FRAGDECK_PROGRAM), arguments);
        // The test's own event loop answers while the later start waits.
        if (!QTest::qWaitFor([&later] { return later.state() == QProcess::NotRunning; }, timeout)) {
            later.kill();
            later.waitForFinished();
            return -1;
        }
        return later.exitCode();
    }

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(runtime_.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    }

    void handedOver_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("installFile");
        QTest::addColumn<QString>("removeMod");
        const QString mod = QDir::current().absoluteFilePath(QStringLiteral("Some Mod.ut4mod"));
        QTest::newRow("window") << QStringList{} << QString() << QString();
        QTest::newRow("file named alone") << QStringList{"Some Mod.ut4mod"} << mod << QString();
        QTest::newRow("install") << QStringList{"--install", "Some Mod.ut4mod"} << mod << QString();
        QTest::newRow("remove") << QStringList{"--remove", "Bonus"} << QString()
                                << QStringLiteral("Bonus");
    }

    void handedOver() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, installFile);
        QFETCH(QString, removeMod);
        InstanceChannel channel;
        const auto [taken, status] = Hand(channel, arguments);
        QVERIFY(taken);
        QCOMPARE(taken->installFile, installFile);
        QCOMPARE(taken->removeMod, removeMod);
        QCOMPARE(status, 0);
    }

    // Removals handed over one after the other, as a player does, to a Fragdeck that asks each
    // time (a question with an event loop of its own, answered after a while) and then works on
    // for a moment; the next start comes at once or a while after the question closed. Every later
    // start ends by itself, each request taken once.
    void handedOverAgainAndAgain() {
        constexpr int Starts = 30;
        constexpr int GapsMilliseconds[] = {0, 100, 1000};
        InstanceChannel channel;
        int taken = 0;
        bool asking = false;
        channel.Listen([&taken, &asking](const HandedRequest& request) {
            if (request.removeMod == u"Bonus")
                ++taken;
            asking = true;
            QEventLoop question;
            QTimer::singleShot(200, &question, &QEventLoop::quit);
            question.exec();
            QThread::msleep(100);
            asking = false;
        });
        for (int round = 0; round < Starts; ++round) {
            const int status =
                StartLater({QStringLiteral("--remove"), QStringLiteral("Bonus")}, 15000);
            QVERIFY2(status == 0, qPrintable(QStringLiteral("start %1 of %2: status %3")
                                                 .arg(round + 1)
                                                 .arg(Starts)
                                                 .arg(status)));
            QTRY_COMPARE(taken, round + 1);
            QTRY_VERIFY(!asking);
            QTest::qWait(GapsMilliseconds[round % std::size(GapsMilliseconds)]);
        }
    }

    // What a later start makes of a listener that does not answer in time: one that keeps the
    // connection (a Fragdeck busy for a while) has the request; one that closes it refused it.
    void unansweredHandOver_data() {
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("handed");
        QTest::newRow("busy") << false << true;
        QTest::newRow("refused") << true << false;
    }

    void unansweredHandOver() {
        QFETCH(bool, closes);
        QFETCH(bool, handed);
        const QString address = platform::InstanceAddress();
        QLocalServer::removeServer(address);
        // Its own thread: the hand-over waits without an event loop.
        QByteArray received;
        std::atomic<bool> listening = false;
        QScopedPointer<QThread> listener(QThread::create([address, closes, &received, &listening] {
            QLocalServer server;
            if (!server.listen(address))
                return;
            listening = true;
            if (!server.waitForNewConnection(10000))
                return;
            QLocalSocket* socket = server.nextPendingConnection();
            socket->waitForReadyRead(10000);
            received = socket->readAll();
            if (closes)
                socket->abort();
            else
                socket->waitForDisconnected(10000);
        }));
        listener->start();
        QTRY_VERIFY(listening);
        const bool taken = InstanceChannel::HandOver({QString(), QStringLiteral("Bonus")});
        QVERIFY(listener->wait(15000));
        QCOMPARE(taken, handed);
        QVERIFY(received.contains(QByteArray("\0B\0o\0n\0u\0s", 10)));
    }

    // A Fragdeck that ended without closing leaves its address behind: the next one listens there
    // all the same.
    void addressLeftBehind() {
        const QString address = platform::InstanceAddress();
        QFile stale(address);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        InstanceChannel channel;
        QVERIFY(Hand(channel, {QStringLiteral("--remove"), QStringLiteral("Bonus")}).first);
    }

#ifndef Q_OS_WIN
    // A runtime folder that others may write to, or that is not the user's, is passed over for the
    // user's own folder in the temporary one, as after su or sudo -E, or in some containers.
    void runtimeFolderOfOthers_data() {
        QTest::addColumn<int>("permissions");
        QTest::addColumn<bool>("someoneElses");
        QTest::addColumn<bool>("used");
        QTest::newRow("the user's alone") << 0700 << false << true;
        QTest::newRow("writable by all") << 01777 << false << false;
        QTest::newRow("open to the group") << 0770 << false << false;
        QTest::newRow("readable by others") << 0705 << false << false;
        QTest::newRow("someone else's") << 0700 << true << false;
    }

    void runtimeFolderOfOthers() {
        QFETCH(int, permissions);
        QFETCH(bool, someoneElses);
        QFETCH(bool, used);
        QTemporaryDir shared;
        QVERIFY(shared.isValid());
        const QByteArray path = QFile::encodeName(shared.path());
        QCOMPARE(::chmod(path.constData(), mode_t(permissions)), 0);
        if (someoneElses) {
            if (::getuid() != 0)
                QSKIP("only root can give a folder to another user");
            QCOMPARE(::chown(path.constData(), 65534, 65534), 0); // nobody
        }
        qputenv("XDG_RUNTIME_DIR", path);
        const QString address = platform::InstanceAddress();
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
        QCOMPARE(address.startsWith(shared.path() + u'/'), used);
        if (!used)
            QCOMPARE(QFileInfo(address).path(), QDir::temp().filePath(QStringLiteral("fragdeck-") +
                                                                      QString::number(::getuid())));
    }
#endif

    // Bytes that are no request, or too many of them, are dropped with their connection.
    void notARequest_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("another mark")
            << QByteArray("\x00\x00\x00\x01\x00\x00\x00\x00", 8) + QByteArray(4, '\xff');
        QTest::newRow("odd text") << QByteArray("Frgd\x00\x00\x00\x03xyz", 11);
        QTest::newRow("endless") << QByteArray("Frgd\x7f\xff\xff\xfe", 8) +
                                        QByteArray(300 * 1024, 'a');
    }

    void notARequest() {
        QFETCH(QByteArray, bytes);
        InstanceChannel channel;
        bool taken = false;
        channel.Listen([&taken](const HandedRequest&) { taken = true; });
        QLocalSocket socket;
        socket.connectToServer(platform::InstanceAddress());
        QVERIFY(socket.waitForConnected(3000));
        socket.write(bytes);
        QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QLocalSocket::UnconnectedState, 10000);
        QVERIFY(!socket.bytesAvailable());
        QVERIFY(!taken);
    }
};

QTEST_GUILESS_MAIN(InstanceChannelTest)
#include "InstanceChannelTest.moc"
