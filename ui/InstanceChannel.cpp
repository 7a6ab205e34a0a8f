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
    // A Fragdeck that hangs, or one that is not ours, does not answer: this one then shows its
    // own window.
    char answer = 0;
    return socket.waitForReadyRead(WaitMilliseconds) && socket.getChar(&answer) && answer == Taken;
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
            QTimer::singleShot(WaitMilliseconds, socket, [socket] { socket->abort(); });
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
    socket->putChar(Taken);
    socket->flush();
    socket->disconnectFromServer();
    // Not from within the socket's own signal: taking the request may wait for the player.
    QTimer::singleShot(0, this, [this, request] { take_(request); });
}
