#pragma once

#include "platform/Result.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

class MainLogic;
class Settings;
struct LaunchOptionValues;
struct SharedState;

// The entries of the resolution list, in the order of their indexes: the fixed sizes, 4:3 and
// 5:4 first, then the wide ones; after them the player's own screen, as RestoreLaunchOptions last
// stored it in settings, when its size is none of them. Its index stands for the screen's own
// size: a screen later found to have one of the fixed sizes restores as that entry.
QStringList ResolutionEntries(const Settings& settings);
// The entries of the renderer list, in the order of their indexes.
const QStringList& RenderEntries();

// The list index the resolution list starts on before the stored options are restored.
constexpr int DefaultResolution = 2;
// The renderer list's entries.
constexpr int Direct3DRender = 0;
constexpr int OpenGLRender = 1;

// The options stored in settings, writing the first-use defaults when no resolution is stored. A
// stored value that is no number, or one the control cannot take, restores as that option's
// default. For a native game (nativeGame) the renderer is always OpenGL, as Direct3D exists only on
// Windows. The size of the screen (nullopt: none seen, as on the command line; the size stored
// stands) is stored for the resolution list's entry of the player's own screen.
LaunchOptionValues RestoreLaunchOptions(Settings& settings, bool nativeGame,
                                        std::optional<QSize> screen);

// The options of this run: those the launch options window shows, restored from the settings file
// when no window has needed them yet.
LaunchOptionValues& CurrentLaunchOptions(MainLogic& logic);

// Rebuilds LaunchArguments from options and stores every option (in settings, which write only
// what changed). With Windowed cleared, the
// selected mod (if any) is told to start full screen through its own configuration, which is
// written only when it is a regular file inside the game folder (or a new one in its existing
// System folder) that the player may write. When such a file is left alone (a link out, a
// read-only file, a failed write) the result fails with why, naming the configuration, though
// every option is stored; a mod without a System folder is left alone in silence.
Result<> SaveLaunchOptions(const LaunchOptionValues& options, SharedState& state,
                           Settings& settings, const QString& gameFolder, const QString& mod);

// What the player is told, in language, when SaveLaunchOptions could not set full screen.
QString FullScreenRefusalText(const Failure& failure, const QString& language);
