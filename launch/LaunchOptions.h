#pragma once

#include <QString>
#include <QStringList>

struct SharedState;

// How the game should start: resolution, renderer, windowed, and two flags.
enum class LaunchOption { Resolution, Render, Windowed, LaunchModWith, CreateShortcutWith };

// The option values as the launch options window holds them: list indexes (-1 for none) and
// check box states (0 cleared, 1 ticked, 2 grayed).
class LaunchOptionControls {
  public:
    virtual ~LaunchOptionControls() = default;
    virtual int Value(LaunchOption option) const = 0;
    virtual void SetValue(LaunchOption option, int value) = 0;
};

// The entries of the resolution and renderer lists, in the order of their indexes.
const QStringList& ResolutionEntries();
const QStringList& RenderEntries();

// The list index the resolution list starts on before the stored options are restored.
constexpr int DefaultResolution = 2;
// The renderer list's entries.
constexpr int Direct3DRender = 0;
constexpr int OpenGLRender = 1;

// Sets the controls from the settings file, writing the first-use defaults when no resolution is
// stored. A stored value that is no number, or one the control cannot take, restores as that
// option's default. For a native game (nativeGame) the renderer is always OpenGL, as Direct3D
// exists only on Windows.
void RestoreLaunchOptions(LaunchOptionControls& controls, const QString& settingsFile,
                          bool nativeGame);

// Rebuilds LaunchArguments from the controls and stores every option. With Windowed cleared, the
// selected mod (if any) is told to start full screen through its own configuration, which is
// written only when it is a regular file inside the game folder (or a new one there). Returns a
// message for the user, in the game's language, when that configuration was left alone, else an
// empty text.
[[nodiscard]] QString SaveLaunchOptions(const LaunchOptionControls& controls, SharedState& state,
                                        const QString& settingsFile, const QString& gameFolder,
                                        const QString& mod);
