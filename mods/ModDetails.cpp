#include "mods/ModDetails.h"

#include "core/Addresses.h"
#include "core/MainView.h"
#include "core/ModDescriptor.h"
#include "core/Module1.h"
#include "core/ProfileFile.h"
#include "platform/Paths.h"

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

QString ModTitle(const QString& gameFolder, const QString& mod) {
    const QString title = ReadProfileValue(ModDescriptor::Section, ModDescriptor::Title,
                                           DescriptorPath(gameFolder, mod), MissingValue);
    return title == MissingValue ? mod : title;
}

ModDetails::ModDetails(MainView& view, Module1& module) : view_(view), module_(module) {}

QString ModDetails::Read(const QString& key) const {
    return ReadProfileValue(ModDescriptor::Section, key,
                            DescriptorPath(module_.GameFolder(), view_.SelectedMod()),
                            MissingValue);
}

void ModDetails::ShowModDetails() {
    SharedState& state = module_.state;
    const QString title = Read(ModDescriptor::Title);
    if (title == MissingValue) {
        view_.SetBigTitle(view_.SelectedMod());
        view_.SetExcerpt(NoDescription);
        state.ModArguments.clear();
        ModUrl.clear();
        return;
    }
    view_.SetBigTitle(title);

    const QString commandLine = Read(ModDescriptor::CommandLine);
    // Only the mod's own: the launch options are added when the game starts, as they are then.
    state.ModArguments = commandLine == MissingValue ? QString() : QLatin1Char(' ') + commandLine;

    const QString description = Read(ModDescriptor::Description);
    if (description == MissingValue)
        view_.SetExcerpt(NoDescription);
    else if (description.size() <= ExcerptLength)
        view_.SetExcerpt(description);
    else
        view_.SetExcerpt(description.left(ExcerptLength) + QStringLiteral(" [...]"));

    const QString address = Read(ModDescriptor::Address);
    ModUrl = address == MissingValue ? QString() : WebAddress(address);
}

ModDetails::PopupContent ModDetails::DescriptionPopupContent() const {
    return {ModTitle(module_.GameFolder(), view_.SelectedMod()), Read(ModDescriptor::Description)};
}

bool ModDetails::HasDescription() const {
    return Read(ModDescriptor::Description) != MissingValue;
}

void ModDetails::OpenModWebsite() const {
    if (!ModUrl.isEmpty())
        OpenAddressForPlayer(ModUrl, view_, module_.state.GameLanguage);
}
