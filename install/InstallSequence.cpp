#include "install/InstallSequence.h"

#include "core/MainLogic.h"
#include "core/MainView.h"
#include "core/Messages.h"
#include "install/Installation.h"
#include "install/ModPackage.h"
#include "mods/ModNames.h"
#include "platform/FileNames.h"
#include "platform/VisibleText.h"

#include <QDir>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Shows the mod name in the list, selected; the list as it was when it is not there.
void ShowInstalled(MainLogic& logic, const QString& name) {
    logic.LoadModList();
    logic.ShowMod(name);
}

// The name of the install record of the mod that asked names, as the command line names a mod:
// the record's name (a mod's folder, or a map or skin pack's product), or the title of the mod in
// the list that has that folder.
std::optional<QString> InstalledModNamed(const MainLogic& logic, const QString& asked) {
    const std::vector<NamedMod> listed = NamedMods(logic.GameFolder(), logic.Mods().Names());
    std::vector<NamedMod> installed;
    for (const InstalledMod& mod : InstalledMods(logic.GameFolder())) {
        // Titles only from the listed folders: a record names anything.
        const auto folder = std::find_if(listed.begin(), listed.end(), [&](const NamedMod& one) {
            return one.folder == mod.name;
        });
        installed.push_back({mod.name, folder != listed.end() ? folder->title : QString()});
    }
    if (const int index = FindNamedMod(installed, asked); index >= 0)
        return installed[size_t(index)].folder;
    return std::nullopt;
}

void TellNotInstalled(MainView& view, const QString& name, const QString& language) {
    view.ShowMessage(
        MessageText(Message::CouldNotRemove, language)
            .arg(ReasonText({Reason::NotInstalledByFragdeck, platform::VisibleText(name)},
                            language)));
}

// Asks, then removes the mod Fragdeck installed under name, and lists the mods again.
void RemoveInstalled(MainLogic& logic, MainView& view, const QString& name) {
    const QString& language = logic.state.GameLanguage;
    logic.ShowMod(name); // the player sees what goes
    if (!view.ConfirmRemoval(name, MessageText(Message::RemoveQuestion, language).arg(name)))
        return;
    Result<RemovalReport> removed = RemoveInstalledMod(logic.GameFolder(), name);
    if (!removed.Succeeded()) {
        view.ShowMessage(MessageText(Message::CouldNotRemove, language)
                             .arg(ReasonText(removed.Why(), language)));
        return;
    }
    logic.LoadModList();
    const RemovalReport& report = removed.Value();
    if (!report.kept.isEmpty() || !report.notUndone.isEmpty())
        view.ShowMessage(
            MessageText(Message::RemovedWithLeftovers, language)
                .arg(name, (report.kept + report.notUndone).join(QStringLiteral("\n"))));
}

} // namespace

void InstallModFile(MainLogic& logic, MainView& view, const QString& file) {
    const QString& language = logic.state.GameLanguage;
    if (!logic.state.FolderConfirmed) {
        view.ShowMessage(MessageText(Message::ChooseGameFolder, language));
        return;
    }
    Result<ModPackage> package = ModPackage::Open(file, logic.GameFolder());
    if (!package.Succeeded()) {
        view.ShowMessage(MessageText(Message::CouldNotInstall, language)
                             .arg(ReasonText(package.Why(), language)));
        return;
    }
    const InstallPreview& preview = package.Value().Preview();
    if (!view.ConfirmInstall(preview.title, DescribeInstall(preview, language), preview.readmes,
                             !preview.replaced.isEmpty()))
        return;

    Result<> installed = package.Value().Install(
        [&view](qint64 done, qint64 total) { return view.ShowInstallProgress(done, total); });
    view.EndInstallProgress();
    if (!installed.Succeeded()) {
        view.ShowMessage(installed.Why().reason == Reason::InstallCancelled
                             ? MessageText(Message::InstallCancelled, language)
                             : MessageText(Message::CouldNotInstall, language)
                                   .arg(ReasonText(installed.Why(), language)));
        return;
    }
    if (!preview.modFolder.isEmpty()) {
        ShowInstalled(logic, preview.modFolder);
        return;
    }
    // A map or skin pack has no entry of its own in the list: the player hears where it went.
    view.ShowMessage(MessageText(Message::InstalledIntoGameFolders, language)
                         .arg(preview.title, preview.targets.join(QStringLiteral("\n"))));
}

void RemoveMod(MainLogic& logic, MainView& view, const QString& asked) {
    const QString& language = logic.state.GameLanguage;
    if (!logic.state.FolderConfirmed) {
        view.ShowMessage(MessageText(Message::ChooseGameFolder, language));
        return;
    }
    if (const std::optional<QString> name = InstalledModNamed(logic, asked)) {
        RemoveInstalled(logic, view, *name);
        return;
    }
    // A mod of the list that Fragdeck did not install is left alone; any other name is no mod.
    const std::vector<NamedMod> listed = NamedMods(logic.GameFolder(), logic.Mods().Names());
    if (const int index = FindNamedMod(listed, asked); index >= 0)
        TellNotInstalled(view, listed[size_t(index)].folder, language);
    else
        view.ShowMessage(MessageText(Message::NoSuchMod, language)
                             .arg(platform::VisibleText(platform::EscapedFileName(asked)),
                                  QDir::toNativeSeparators(logic.GameFolder())));
}

void RemoveSelectedMod(MainLogic& logic, MainView& view) {
    const QString name = logic.Mods().Selected().name;
    if (name.isEmpty() || !logic.state.FolderConfirmed)
        return;
    // The selected folder itself, never a mod whose name only reads like it.
    if (InstalledByFragdeck(logic.GameFolder(), name))
        RemoveInstalled(logic, view, name);
    else
        TellNotInstalled(view, name, logic.state.GameLanguage);
}

void FinishInterruptedInstalls(MainLogic& logic) {
    if (logic.state.FolderConfirmed && RecoverInterruptedInstalls(logic.GameFolder()))
        logic.LoadModList();
}

bool InstalledByFragdeck(const QString& gameFolder, const QString& mod) {
    for (const InstalledMod& installed : InstalledMods(gameFolder))
        if (installed.name == mod)
            return true;
    return false;
}
