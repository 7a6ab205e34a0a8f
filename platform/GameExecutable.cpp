#include "platform/GameExecutable.h"

#include <QDir>

namespace platform {

namespace {

constexpr GameExecutableName Names[] = {
    {u"System\\UT2004.exe", false},
    {u"System\\UT2004", true},
    {u"System\\ut2004-bin-linux-amd64", true},
    {u"System\\ut2004-bin", true},
};

} // namespace

std::span<const GameExecutableName> GameExecutableNames() {
    return Names;
}

QString NativeGameConfiguration() {
    return QDir::homePath() + QStringLiteral("/.ut2004/System/UT2004.ini");
}

} // namespace platform
