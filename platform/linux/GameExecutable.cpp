#include "platform/GameExecutable.h"

#include <QDir>

namespace platform {

namespace {

// The native builds first: players unpack the community patch over a Windows or Steam copy, and
// the native program it brings is what they mean to run.
constexpr GameExecutableName X86Names[] = {
    {u"System\\UT2004", true},
    {u"System\\ut2004-bin-linux-amd64", true},
    {u"System\\ut2004-bin", true},
    {u"System\\UT2004.exe", false},
};

constexpr GameExecutableName Arm64Names[] = {
    {u"SystemARM64\\UT2004", true},
    {u"System\\UT2004.exe", false},
};

// The script takes only its own options ("--mode", "--wine", ...) and fails on any other.
constexpr EditorName Editors[] = {{u"System\\UnrealEd-launch-linux.sh", false},
                                  {u"System\\UnrealEd.exe", true}};

} // namespace

std::span<const GameExecutableName> GameExecutableNames(bool arm64) {
    if (arm64)
        return Arm64Names;
    return X86Names;
}

std::span<const EditorName> EditorNames() {
    return Editors;
}

QString NativeGameConfiguration() {
    return QDir::homePath() + QStringLiteral("/.ut2004/System/UT2004.ini");
}

} // namespace platform
