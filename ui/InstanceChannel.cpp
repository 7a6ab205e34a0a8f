#include "ui/InstanceChannel.h"

#include "platform/InstanceAddress.h"

#include <QDataStream>
#include <QLocalSocket>
#include <QTimer>

namespace {

// A request's bytes: this mark, then the file to install and the mod to remove.
constexpr quint32 Mark = 0x46726764; // "Frgd"
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_4;
// The most a request may take: two paths, and the longest time it may take to arrive.
constexpr qint64 MaxRequestBytes = 256 * 1024;
constexpr int WaitMilliseconds = 3000;
// What the running Fragdeck answers once it took the request.
constexpr char Taken = 'y';

} // namespace

bool InstanceChannel::HandOver(const HandedRequest& request) {
    const QString address = platform::InstanceAddress();
    if (address.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(address);
    if (!socket.waitForConnected(WaitMilliseconds))
        return false;
    platform::LetRunningInstanceComeForward();
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    out << Mark << request.installFile << request.removeMod;
    socket.write(bytes);
    if (!socket.waitForBytesWritten(WaitMilliseconds))
        return false;
    // The running Fragdeck answers at once; one busy for longer finds the request in the
    // connection when it is free again, and this start ends all the same, with no window of its
    // own. Only one that will not take it (another version) closes the connection unanswered:
    // this start then shows its own window.
    if (socket.waitForReadyRead(WaitMilliseconds)) {
        char answer = 0;
        return socket.getChar(&answer) && answer == Taken;
    }
    return socket.state() == QLocalSocket::ConnectedState;
}

void InstanceChannel::Listen(std::function<void(const HandedRequest&)> take) {
    const QString address = platform::InstanceAddress();
    if (address.isEmpty())
        return;
    take_ = std::move(take);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(address)) {
        // What a Fragdeck that ended without closing left behind: no one answered there.
        QLocalServer::removeServer(address);
        if (!server_.listen(address))
            return;
    }
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // The later start closes its end once answered; one that does not, in time, is cut.
            auto* patience = new QTimer(socket);
            patience->setObjectName(QStringLiteral("patience"));
            patience->setSingleShot(true);
            connect(patience, &QTimer::timeout, socket, &QLocalSocket::abort);
            patience->start(WaitMilliseconds);
        }
    });
}

void InstanceChannel::Read(QLocalSocket* socket) {
    // The whole request stays in the socket until it has arrived.
    if (socket->bytesAvailable() > MaxRequestBytes) {
        socket->abort();
        return;
    }
    QDataStream in(socket);
    in.setVersion(StreamVersion);
    in.startTransaction();
    quint32 mark = 0;
    HandedRequest request;
    in >> mark >> request.installFile >> request.removeMod;
    if (!in.commitTransaction()) {
        if (in.status() != QDataStream::ReadPastEnd)
            socket->abort();
        return;
    }
    if (mark != Mark) {
        socket->abort();
        return;
    }
    // The answer stays until the later start has read it and closed its end: on Windows,
    // disconnecting this end first throws away what the other has not read yet, and that start
    // would then take the request for refused.
    socket->putChar(Taken);
    socket->flush();
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr); // one request a connection
    if (auto* patience = socket->findChild<QTimer*>(QStringLiteral("patience")))
        patience->start(WaitMilliseconds);
    // Not from within the socket's own signal: taking the request may wait for the player.
    QTimer::singleShot(0, this, [this, request] { take_(request); });
}
