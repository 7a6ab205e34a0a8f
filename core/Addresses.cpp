/*
 * Opens an address and tells the player through the view when it fails, either at once or later
 * through the watched opener.
 */
#include "core/Addresses.h"

#include "core/MainView.h"
#include "core/Messages.h"
#include "platform/OpenAddress.h"

void OpenAddressForPlayer(const QString& address, MainView& view, const QString& language,
                          QObject& watcher) {
    // The language is copied because tell may run after this call returns, when the opener ends.
    const auto tell = [&view, language](const Failure& failure) {
        view.ShowMessage(MessageText(Message::CouldNotOpenAddress, language).arg(failure.detail));
    };
    if (const Result<> opened = platform::OpenAddress(address, {&watcher, tell});
        !opened.Succeeded())
        tell(opened.Why());
}
