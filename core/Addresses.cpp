#include "core/Addresses.h"

#include "core/MainView.h"
#include "core/Messages.h"
#include "platform/OpenAddress.h"

void OpenAddressForPlayer(const QString& address, MainView& view, const QString& language) {
    if (!platform::OpenAddress(address).Succeeded())
        view.ShowMessage(MessageText(Message::CouldNotOpenAddress, language).arg(address));
}
