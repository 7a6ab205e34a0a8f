#include "core/MainLogic.h"

#include "core/GameFolder.h"
#include "core/Log.h"
#include "core/MainView.h"
#include "core/Messages.h"
#include "core/StandardFolders.h"
#include "mods/ModDetails.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/ReplaceFile.h"
#include "platform/Shortcut.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace {

bool IsStandardFolder(const QString& name) {
    return std::find(StandardFolders.begin(), StandardFolders.end(), name) != StandardFolders.end();
}

} // namespace

MainLogic::MainLogic(MainView& view, QString settingsFile)
    : settings(std::move(settingsFile)), view_(view) {
    // Whichever setting it was: every rescan writes the folder again, and the launch options
    // are written whenever they change.
    settings.OnFirstFailure([this] {
        view_.ShowLastingMessage(SettingsFilePath().isEmpty()
                                     ? MessageText(Message::SettingsNoHome, state.GameLanguage)
                                     : MessageText(Message::SettingsNotSaved, state.GameLanguage)
                                           .arg(QDir::toNativeSeparators(SettingsFilePath())));
    });
}

void MainLogic::SetGameFolder(const QString& folder) {
    gameFolder_ = folder;
    view_.SetFolderText(folder);
}

void MainLogic::Start() {
    // What writes killed midway left where Fragdeck writes its own files.
    if (!SettingsFilePath().isEmpty())
        platform::RemoveStaleTemporaries(QFileInfo(SettingsFilePath()).path());
    platform::RemoveStaleTemporaries(platform::DesktopFolder());
    state.GameLanguage = QStringLiteral("int");
    state.ShowAllFolders = false;
    state.FolderConfirmed = false;
    view_.ApplyCaptions(QStringLiteral("int"));

    if (!folderForThisRun_.isEmpty()) {
        SetGameFolder(folderForThisRun_);
        state.WinePrefix = platform::WinePrefixOf(folderForThisRun_);
        state.FolderConfirmed = true;
        ShowModsOfGameFolder();
    } else if (const std::optional<platform::GameLocation> found = FindGameFolder(settings)) {
        SetGameFolder(found->folder);
        state.WinePrefix = found->winePrefix;
        state.FolderConfirmed = true;
        ShowModsOfGameFolder(); // the settings were just read
    }
    if (!state.FolderConfirmed)
        ShowFolderPrompt();
}

void MainLogic::LoadModList() {
    settings.Reload();
    ShowModsOfGameFolder();
}

void MainLogic::ShowModsOfGameFolder() {
    view_.DisableScanTab();
    state.GameLanguage = ReadGameLanguage(GameFolder());
    state.LaunchArguments =
        QLatin1Char(' ') + settings.Value(SettingsKey::Arguments).value_or(QString());
    // A folder named for one run is not kept, nor its prefix; another one the player confirms
    // then is.
    const bool keepsFolder = GameFolder() != folderForThisRun_;
    if (keepsFolder) // a failure is told once a run (settings.OnFirstFailure)
        static_cast<void>(settings.Store(SettingsKey::GameFolder, GameFolder()));
    // Kept beside the folder, so that the game runs in its prefix whatever WINEPREFIX says later.
    // A file that never had a prefix is left as it is.
    if (keepsFolder && (!state.WinePrefix.isEmpty() || settings.Value(SettingsKey::WinePrefix)))
        static_cast<void>(settings.Store(SettingsKey::WinePrefix, state.WinePrefix));
    view_.ApplyCaptions(state.GameLanguage);
    view_.ShowListPanel();
    view_.HideFolderPanel();
    view_.HideAboutPanel();
    view_.SetVersionLine(QStringLiteral("Version") + ReadGameVersion(GameFolder()));

    if (const Result<> scanned = ScanModFolders(GameFolder()); !scanned.Succeeded()) {
        qCWarning(CoreLog) << ReasonText(scanned.Why(), QStringLiteral("int"));
        // A folder that is gone or unreadable must not leave the player without a way to type
        // another one.
        ShowFolderPrompt();
        return;
    }
    if (mods_.Names().size() > 14)
        view_.HideArrows();
}

Result<> MainLogic::ScanModFolders(const QString& folder) {
    const std::optional<std::vector<platform::Subfolder>> subfolders =
        platform::ListSubfolders(folder, ModDescriptor::FileName);
    QStringList names;
    if (subfolders) {
        names.reserve(qsizetype(subfolders->size()));
        for (const platform::Subfolder& subfolder : *subfolders) {
            if ((subfolder.holdsFile || state.ShowAllFolders) && !IsStandardFolder(subfolder.name))
                names << subfolder.name;
        }
    }
    mods_.Assign(std::move(names));
    if (!mods_.Names().isEmpty())
        mods_.Select(0, ReadModDescriptor(folder, mods_.Names().first()));
    view_.ShowModList(mods_.Names(), mods_.SelectedIndex());
    if (mods_.SelectedIndex() >= 0)
        ShowModDetails(mods_.Selected(), view_);
    if (!subfolders)
        return Failure{Reason::FolderNotReadable, folder};
    return Result<>::Done();
}

void MainLogic::SelectMod(int index) {
    if (index < 0 || index >= mods_.Names().size())
        return;
    mods_.Select(index, ReadModDescriptor(gameFolder_, mods_.Names().at(index)));
    ShowModDetails(mods_.Selected(), view_);
}

void MainLogic::ShowMod(const QString& name) {
    const int index = int(mods_.Names().indexOf(name));
    if (index < 0)
        return;
    SelectMod(index);
    view_.ShowModList(mods_.Names(), index);
}

void MainLogic::ShowFolderPrompt() {
    view_.ShowFolderPanel();
    view_.SetBigTitle(QStringLiteral("Scan"));
    view_.HideListPanel();
    view_.HideAboutPanel();
    view_.SetFolderPromptText(
        QStringLiteral("Fragdeck cannot find your UT2004 installation.\r\n\r\n"
                       "Enter the folder where you installed UT2004 below.\r\n\r\n"
                       "UT2004 folder:"));
}

void MainLogic::ConfirmFolder() {
    const QString folder = TypedFolder(view_.FolderText());
    view_.SetFolderText(folder);

    // A relative folder would name another place for every folder Fragdeck is started from.
    if (QDir::isAbsolutePath(folder) && IsGameFolder(folder)) {
        gameFolder_ = folder;
        state.FolderConfirmed = true;
        state.WinePrefix = platform::WinePrefixOf(folder);
        LoadModList();
    } else {
        view_.ShowFolderError();
    }
}

void MainLogic::ToggleShowAll() {
    state.ShowAllFolders = !state.ShowAllFolders;
    LoadModList();
}
