#include "core/Module1.h"

#include "core/GameFolder.h"
#include "core/MainView.h"
#include "core/Messages.h"
#include "core/ModDescriptor.h"
#include "core/ProfileFile.h"
#include "core/SettingsFile.h"
#include "core/StandardFolders.h"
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

Module1::Module1(MainView& view, QString settingsFile)
    : view_(view), settingsFile_(std::move(settingsFile)) {}

void Module1::SetGameFolder(const QString& folder) {
    gameFolder_ = folder;
    view_.SetFolderText(folder);
}

void Module1::Start() {
    // What writes killed midway left where Fragdeck writes its own files.
    if (!settingsFile_.isEmpty())
        platform::RemoveStaleTemporaries(QFileInfo(settingsFile_).path());
    platform::RemoveStaleTemporaries(platform::DesktopFolder());
    state.GameLanguage = QStringLiteral("int");
    state.ShowAllFolders = false;
    state.FolderConfirmed = false;
    view_.ApplyCaptions(QStringLiteral("int"));

    if (const std::optional<platform::GameLocation> found = FindGameFolder(settingsFile_)) {
        SetGameFolder(found->folder);
        state.WinePrefix = found->winePrefix;
        state.FolderConfirmed = true;
        LoadModList();
    }
    if (!state.FolderConfirmed)
        ShowFolderPrompt();
}

void Module1::LoadModList() {
    view_.DisableScanTab();
    state.GameLanguage = ReadGameLanguage(GameFolder());
    state.LaunchArguments =
        QLatin1Char(' ') +
        ReadProfileValue(SettingsSection, SettingsKey::Arguments, settingsFile_, QString());
    if (!WriteSetting(SettingsKey::GameFolder, GameFolder(), settingsFile_).Succeeded() &&
        !toldSettingsFailure_) {
        // Once a run: every rescan writes the folder again.
        toldSettingsFailure_ = true;
        view_.ShowMessage(settingsFile_.isEmpty()
                              ? MessageText(Message::SettingsNoHome, state.GameLanguage)
                              : MessageText(Message::SettingsNotSaved, state.GameLanguage)
                                    .arg(QDir::toNativeSeparators(settingsFile_)));
    }
    // Kept beside the folder, so that the game runs in its prefix whatever WINEPREFIX says later.
    // A file that never had a prefix is left as it is.
    if (!state.WinePrefix.isEmpty() ||
        ReadProfileValue(SettingsSection, SettingsKey::WinePrefix, settingsFile_, MissingValue) !=
            MissingValue)
        static_cast<void>(WriteSetting(SettingsKey::WinePrefix, state.WinePrefix, settingsFile_));
    view_.ApplyCaptions(state.GameLanguage);
    view_.ShowListPanel();
    view_.HideFolderPanel();
    view_.HideAboutPanel();
    view_.SetVersionLine(QStringLiteral("Version") + ReadGameVersion(GameFolder()));

    if (!ScanModFolders(GameFolder())) {
        // A folder that is gone or unreadable must not leave the player without a way to type
        // another one.
        ShowFolderPrompt();
        return;
    }
    if (view_.EntryCount() > 14)
        view_.HideArrows();
}

bool Module1::ScanModFolders(const QString& folder) {
    view_.ClearList();
    const std::optional<QStringList> subfolders = platform::ListSubfolders(folder);
    if (!subfolders)
        return false;

    for (const QString& name : *subfolders) {
        if (IsStandardFolder(name))
            continue;
        const bool described = platform::FileExists(DescriptorPath(folder, name),
                                                    platform::FileFilter::HiddenIncluded);
        if (described || state.ShowAllFolders)
            view_.AppendEntry(name);
    }
    if (view_.EntryCount() > 0)
        view_.SetCurrentIndex(0);
    return true;
}

void Module1::ShowFolderPrompt() {
    view_.ShowFolderPanel();
    view_.SetBigTitle(QStringLiteral("Scan"));
    view_.HideListPanel();
    view_.HideAboutPanel();
    view_.SetFolderPromptText(
        QStringLiteral("Fragdeck doesn't find your UT2004's Installation\r\n\r\n"
                       "Just inform below where you installed UT2004 !\r\n\r\n"
                       "UT2004 Folder :"));
}

void Module1::ConfirmFolder() {
    QString folder = platform::ExpandHome(view_.FolderText());
    // Windows takes "/" as well as its own separator.
    if (!folder.endsWith(u'/') && !folder.endsWith(platform::PathSeparator()))
        folder += platform::PathSeparator();
    // As the disk spells it, whatever letter case was typed.
    folder = platform::ResolvePath(folder);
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

void Module1::ToggleShowAll() {
    state.ShowAllFolders = !state.ShowAllFolders;
    LoadModList();
}
