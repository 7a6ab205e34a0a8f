#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>

// What one start of Fragdeck hands to the one already running: a file to install or a mod to
// remove, or neither, to bring its window to the front.
struct HandedRequest {
    QString installFile; // absolute; empty: none
    QString removeMod;   // empty: none
};

// One Fragdeck window per user: the first start listens on the user's address
// (platform/InstanceAddress.h); a later one hands its request over and ends.
class InstanceChannel : public QObject {
  public:
    // Hands request to the Fragdeck running for this user: whether one took it, or has it waiting
    // while it is busy; false when none listens or it refused the request.
    static bool HandOver(const HandedRequest& request);

    // Listens for the later starts; take hears each request they hand over. Without an address of
    // the user's own, or when the address cannot be taken, nothing listens and every start shows
    // its own window.
    void Listen(std::function<void(const HandedRequest&)> take);

  private:
    void Read(class QLocalSocket* socket);

    QLocalServer server_;
    std::function<void(const HandedRequest&)> take_;
};
