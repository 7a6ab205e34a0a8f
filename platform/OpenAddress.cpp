#include "platform/OpenAddress.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

Result<> OpenAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
                           scheme != QLatin1String("mailto")))
        return Failure{Reason::AddressNotAllowed, address};
    if (!QDesktopServices::openUrl(url))
        return Failure{Reason::AddressNotOpened, address};
    return Result<>::Done();
}

} // namespace platform
