#include "platform/OpenAddress.h"

#include "platform/AddressOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

Result<> OpenAddress(const QString& address, const StartWatch& watch) {
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
                           scheme != QLatin1String("mailto")))
        return Failure{Reason::AddressNotAllowed, address};
    const Failure notOpened{Reason::AddressNotOpened, address};
    // Qt hands the address to the same opener without looking back: with no browser set up it
    // fails where nobody sees it.
    if (const QString opener = AddressOpener(); !opener.isEmpty()) {
        // Percent-encoded, as Qt gives it: one argument of plain characters.
        const QString encoded = QString::fromLatin1(url.toEncoded());
        StartWatch told;
        if (watch.context && watch.tellFailure)
            told = {watch.context,
                    [tell = watch.tellFailure, notOpened](const Failure&) { tell(notOpened); }};
        if (!StartProgram({opener, u' ' + encoded, {encoded}, {}}, told).Succeeded())
            return notOpened;
        return Result<>::Done();
    }
    if (!QDesktopServices::openUrl(url))
        return notOpened;
    return Result<>::Done();
}

} // namespace platform
