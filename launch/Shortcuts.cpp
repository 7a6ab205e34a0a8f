#include "launch/Shortcuts.h"

#include "core/MainLogic.h"
#include "core/MainView.h"
#include "core/Messages.h"
#include "launch/Launcher.h"
#include "mods/ModDetails.h"
#include "mods/ModList.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Shortcut.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <optional>

namespace {

// More same-named shortcuts than anyone keeps on a desktop.
constexpr int MaxNameTries = 100;

QString ProgramName() {
    return QCoreApplication::applicationName();
}

// Where the shortcut named after baseName goes on the desktop: the first of "Name", "Name (2)",
// ... that is free or holds Fragdeck's own shortcut for the same thing, so that a user's file or
// another mod's shortcut is never replaced; the name cut so that the path fits the system. A
// failure when none is free or the desktop's own path leaves no room for a name.
Result<QString> ShortcutPath(const QString& baseName, const QString& id) {
    const QString folder = platform::DesktopFolder();
    for (int number = 1; number <= MaxNameTries; ++number) {
        const QString tag = number == 1 ? QString() : QStringLiteral(" (%1)").arg(number);
        const std::optional<QString> name =
            platform::FitFileName(folder, baseName, tag, platform::ShortcutSuffix());
        if (!name)
            return Failure{Reason::DesktopFolderTooLong, QDir::toNativeSeparators(folder)};
        const QString path = folder + QLatin1Char('/') + *name;
        if (!platform::AnythingAt(path) || platform::ShortcutId(path) == id)
            return path;
    }
    return Failure{Reason::ShortcutNamesTaken, {}};
}

void Save(const QString& baseName, const platform::Shortcut& shortcut, MainView& view,
          const QString& language) {
    const Result<QString> path = ShortcutPath(baseName, shortcut.id);
    const Result<> written =
        path.Succeeded() ? platform::WriteShortcut(path.Value(), shortcut) : path.Why();
    if (!written.Succeeded())
        view.ShowMessage(MessageText(Message::CouldNotCreateShortcut, language)
                             .arg(ReasonText(written.Why(), language)));
}

} // namespace

void CreateModShortcut(MainLogic& logic, MainView& view, const Mod& mod, int createShortcutWith) {
    if (!GameFolderKnown(logic, view))
        return;
    const QString name = ModTitle(mod);
    const QString fileName = platform::SafeFileName(name, mod.name);
    if (mod.name.isEmpty() || fileName.isEmpty()) {
        view.ShowMessage(MessageText(Message::SelectModForShortcut, logic.state.GameLanguage));
        return;
    }
    const platform::CommandLine command =
        ModCommand(logic, mod, createShortcutWith == 1 ? logic.state.LaunchArguments : QString());
    // The mod's folder is what the shortcut is for: another mod of the same title gets its own.
    Save(fileName,
         {name.trimmed().isEmpty() ? mod.name : name, mod.name, command,
          QGuiApplication::desktopFileName(),
          QStringLiteral("mod:") + platform::JoinedPath(logic.GameFolder(), mod.name)},
         view, logic.state.GameLanguage);
}

void CreateProgramShortcut(MainView& view, const QString& language) {
    const QString program = QCoreApplication::applicationFilePath();
    Save(ProgramName(),
         {ProgramName(),
          ProgramName(),
          {program, QString(), {}, {}},
          QGuiApplication::desktopFileName(),
          QStringLiteral("program:") + program},
         view, language);
}
