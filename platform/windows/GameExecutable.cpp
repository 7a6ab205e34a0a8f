#include "platform/GameExecutable.h"

namespace platform {

namespace {

constexpr GameExecutableName Names[] = {{u"System\\UT2004.exe", false}};
constexpr EditorName Editors[] = {{u"System\\UnrealEd.exe", true}};

} // namespace

// The game's own platform has its one build, on every processor.
std::span<const GameExecutableName> GameExecutableNames(bool) {
    return Names;
}

std::span<const EditorName> EditorNames() {
    return Editors;
}

// The Windows build reads the configuration in its own folder.
QString NativeGameConfiguration() {
    return {};
}

} // namespace platform
