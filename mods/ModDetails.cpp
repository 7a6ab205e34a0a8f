/*
 * Turns a mod's descriptor into what the window shows (title, excerpt, popup text) and what
 * launching adds (arguments, web address). Descriptor values other than the title count only when
 * a title is present, so ModArguments, ModWebAddress and ShowModDetails each check
 * descriptor.title first; DescriptionPopupContent does not, and shows the description whatever the
 * title.
 */
#include "mods/ModDetails.h"

#include "core/Addresses.h"
#include "core/MainView.h"
#include "mods/ModList.h"

namespace {

const QString NoDescription = QStringLiteral("No description for this selection, sorry.");
constexpr int ExcerptLength = 100;

// A mod's address as the browser needs it: kept when it already names http or https, in any
// letter case, otherwise taken as a web address.
QString WebAddress(const QString& stored) {
    if (stored.isEmpty())
        return {};
    if (stored.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        stored.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return stored;
    return QStringLiteral("http://") + stored;
}

} // namespace

QString ModTitle(const Mod& mod) {
    return mod.descriptor.title.value_or(mod.name);
}

QString ModArguments(const Mod& mod) {
    const ModDescriptor& descriptor = mod.descriptor;
    if (!descriptor.title || !descriptor.commandLine)
        return {};
    // The leading blank lets the caller append this straight after the game's own arguments.
    return QLatin1Char(' ') + *descriptor.commandLine;
}

QString ModWebAddress(const Mod& mod) {
    const ModDescriptor& descriptor = mod.descriptor;
    if (!descriptor.title || !descriptor.address)
        return {};
    return WebAddress(*descriptor.address);
}

void ShowModDetails(const Mod& mod, MainView& view) {
    const ModDescriptor& descriptor = mod.descriptor;
    view.SetBigTitle(ModTitle(mod));
    // A description of more than 100 characters is cut to its first 100 and marked " [...]"; for
    // example, one of 150 characters shows 100 characters plus the marker.
    if (!descriptor.title || !descriptor.description)
        view.SetExcerpt(NoDescription);
    else if (descriptor.description->size() <= ExcerptLength)
        view.SetExcerpt(*descriptor.description);
    else
        view.SetExcerpt(descriptor.description->left(ExcerptLength) + QStringLiteral(" [...]"));
}

PopupContent DescriptionPopupContent(const Mod& mod) {
    return {ModTitle(mod), mod.descriptor.description.value_or(QString())};
}

void OpenModWebsite(const Mod& mod, MainView& view, const QString& language, QObject& watcher) {
    const QString address = ModWebAddress(mod);
    if (!address.isEmpty())
        OpenAddressForPlayer(address, view, language, watcher);
}
