/*
 * Holds fixed tables of candidate game and editor executables, chosen by processor, plus the path
 * of a native build's per-user configuration file.
 */
#include "platform/GameExecutable.h"

#include <QDir>

namespace platform {

namespace {

// Only the .exe entry is marked as the Windows build; the others are native.
constexpr GameExecutableName X86Names[] = {
    {u"System\\UT2004.exe", false},
    {u"System\\UT2004", true},
    {u"System\\ut2004-bin-linux-amd64", true},
    {u"System\\ut2004-bin", true},
};

constexpr GameExecutableName Arm64Names[] = {
    {u"System\\UT2004.exe", false},
    {u"SystemARM64\\UT2004", true},
};

constexpr QStringView Editors[] = {u"System\\UnrealEd-launch-linux.sh", u"System\\UnrealEd.exe"};

} // namespace

// Callers may pass the other architecture to get its table.
std::span<const GameExecutableName> GameExecutableNames(bool arm64) {
    if (arm64)
        return Arm64Names;
    return X86Names;
}

std::span<const QStringView> EditorNames() {
    return Editors;
}

QString NativeGameConfiguration() {
    // Built from the home folder on each call.
    return QDir::homePath() + QStringLiteral("/.ut2004/System/UT2004.ini");
}

} // namespace platform
