#include "install/InstallSequence.h"

#include "core/MainLogic.h"
#include "core/MainView.h"
#include "core/Messages.h"
#include "install/Installation.h"
#include "install/ModPackage.h"
#include "platform/VisibleText.h"

namespace {

// Shows the mod name in the list, selected; the list as it was when it is not there.
void ShowInstalled(MainLogic& logic, const QString& name) {
    logic.LoadModList();
    logic.ShowMod(name);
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

void RemoveMod(MainLogic& logic, MainView& view, const QString& name) {
    const QString& language = logic.state.GameLanguage;
    if (!logic.state.FolderConfirmed) {
        view.ShowMessage(MessageText(Message::ChooseGameFolder, language));
        return;
    }
    if (!InstalledByFragdeck(logic.GameFolder(), name)) {
        view.ShowMessage(
            MessageText(Message::CouldNotRemove, language)
                .arg(ReasonText({Reason::NotInstalledByFragdeck, platform::VisibleText(name)},
                                language)));
        return;
    }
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

void RemoveSelectedMod(MainLogic& logic, MainView& view) {
    if (const QString name = logic.Mods().Selected().name; !name.isEmpty())
        RemoveMod(logic, view, name);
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
