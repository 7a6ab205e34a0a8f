#include "launch/Shortcuts.h"

#include "core/GameFolder.h"
#include "core/MainView.h"
#include "core/Module1.h"
#include "core/ProfileFile.h"
#include "mods/ModDetails.h"
#include "platform/DesktopEntry.h"
#include "platform/WindowsCommandLine.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace {

QString ProgramName() {
    return QCoreApplication::applicationName();
}

void Save(const QString& fileName, const platform::DesktopEntry& entry, MainView& view) {
    const QString failure = platform::WriteDesktopEntry(
        platform::DesktopFolder() + QLatin1Char('/') + fileName + QStringLiteral(".desktop"),
        entry);
    if (!failure.isEmpty())
        view.ShowMessage(QStringLiteral("Could not create the shortcut: %1.").arg(failure));
}

} // namespace

void CreateModShortcut(Module1& module, MainView& view, int createShortcutWith) {
    const QString mod = view.SelectedMod();
    const QString title = ReadProfileValue(QStringLiteral("Mod"), QStringLiteral("ModTitle"),
                                           DescriptorPath(module.GameFolder(), mod), MissingValue);
    const QString name = title == MissingValue ? mod : title;
    const QString fileName = platform::SafeFileName(name, mod);
    if (mod.isEmpty() || fileName.isEmpty()) {
        view.ShowMessage(QStringLiteral("Select a mod in the list to make its shortcut."));
        return;
    }

    const SharedState& state = module.state;
    QStringList arguments =
        QStringList{QStringLiteral("-mod=") + mod} + platform::SplitCommandLine(state.ModArguments);
    if (createShortcutWith == 1)
        arguments += platform::SplitCommandLine(state.LaunchArguments);
    Save(fileName,
         {name.trimmed().isEmpty() ? mod : name, mod, GameExecutable(module.GameFolder()),
          arguments, QGuiApplication::desktopFileName()},
         view);
}

void CreateProgramShortcut(MainView& view) {
    Save(ProgramName(),
         {ProgramName(),
          ProgramName(),
          QCoreApplication::applicationFilePath(),
          {},
          QGuiApplication::desktopFileName()},
         view);
}
