#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <span>

namespace platform {

#if defined(Q_PROCESSOR_ARM_64)
inline constexpr bool RunsOnArm64 = true;
#else
inline constexpr bool RunsOnArm64 = false;
#endif

// A program that can be the game's executable.
struct GameExecutableName {
    QStringView path; // relative to the game folder, with backslashes, as GamePath takes it
    bool native;      // a build for this system rather than the Windows build
};

// The game's executables this system runs, in order of preference: on Linux the native builds
// first, on x86-64 "System\UT2004" (the community patch), "System\ut2004-bin-linux-amd64" and
// "System\ut2004-bin" (the older port), on 64-bit ARM the community patch's "SystemARM64\UT2004";
// then the Windows build's "System\UT2004.exe", for folders without a native one.
std::span<const GameExecutableName> GameExecutableNames(bool arm64 = RunsOnArm64);

// A program that starts the level editor.
struct EditorName {
    QStringView path;    // relative to the game folder, with backslashes, as GamePath takes it
    bool takesArguments; // the editor's own (-nogamma); a starter script accepts only its own
};

// The level editor's starters, in order of preference: on Linux the community installer's script
// that runs it in its own prefix, "System\UnrealEd-launch-linux.sh"; then "System\UnrealEd.exe".
std::span<const EditorName> EditorNames();

// The configuration file a native build keeps for the player, whichever folder it runs from
// (~/.ut2004/System/UT2004.ini on Linux).
QString NativeGameConfiguration();

} // namespace platform
