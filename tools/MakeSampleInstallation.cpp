// Writes a small Unreal Tournament 2004 folder to explore Fragdeck with: the game's configuration,
// stand-ins for its executables that record how they were started, its standard folders, and a
// handful of mods covering the interesting descriptors. By default the folder looks like the
// Windows build; with --native like the community patch's native Linux build, which has no .exe
// files and keeps its configuration in UTF-8.

#include "core/StandardFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTextStream>
#include <sys/xattr.h>

namespace {

bool Write(const QString& path, const QByteArray& bytes, bool executable = false) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeGroup |
                            QFile::ExeOther);
    return true;
}

// The game's descriptors are Windows-1252 text with CRLF line ends.
QByteArray Descriptor(const QStringList& lines) {
    QStringEncoder toWindows1252("windows-1252");
    return toWindows1252(QStringLiteral("[Mod]\r\n") + lines.join(QStringLiteral("\r\n")) +
                         QStringLiteral("\r\n"));
}

// Records the program and each argument on a line of its own in LastLaunch.txt beside it, and
// says on the terminal how it was started.
const QByteArray StandIn = R"(#!/bin/sh
# Stand-in for a game executable: records how it was started.
log="$(dirname "$0")/LastLaunch.txt"
printf '%s\n' "$0" > "$log"
for argument in "$@"; do printf '%s\n' "$argument" >> "$log"; done
echo "$(basename "$0") started with: $*" >&2
)";

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    QTextStream err(stderr);
    const bool native = arguments.size() == 3 && arguments.at(1) == QLatin1String("--native");
    if (arguments.size() != 2 + native || arguments.last().startsWith(QLatin1Char('-'))) {
        err << "usage: make-sample-installation [--native] FOLDER\n";
        return 2;
    }
    const QString game = QDir(arguments.last()).absolutePath() + QLatin1Char('/');

    bool ok;
    if (native) {
        // The community patch writes its configuration in UTF-8, with LF line ends.
        ok = Write(game + "System/UT2004", StandIn, true) &&
             Write(game + "System/UT2004.ini", "[Engine.Engine]\n"
                                               "RenderDevice=OpenGLDrv.OpenGLRenderDevice\n"
                                               "Language=int\n"
                                               "\n"
                                               "[Engine.GameReplicationInfo]\n"
                                               "ServerName=Serveur de Zoé\n"
                                               "\n"
                                               "[FirstRun]\n"
                                               "FirstRun=3374\n");
    } else {
        ok = Write(game + "System/UT2004.exe", StandIn, true) &&
             Write(game + "System/UnrealEd.exe", StandIn, true) &&
             Write(game + "System/UT2004.ini", "[Engine.Engine]\r\n"
                                               "RenderDevice=D3DDrv.D3DRenderDevice\r\n"
                                               "Language=int\r\n"
                                               "\r\n"
                                               "[FirstRun]\r\n"
                                               "FirstRun=3369\r\n");
    }
    for (const QStringView folder : StandardFolders)
        ok = QDir().mkpath(game + folder.toString()) && ok;

    const QList<std::pair<QString, QStringList>> mods = {
        {"FragArena",
         {"ModTitle=Frag Arena", "ModDesc=Fast arena deathmatch with instagib rifles.",
          "ModURL=http://www.example.org/fragarena"}},
        {"Chronicles",
         {"ModTitle=Chronicles of the Rift",
          "ModDesc=A long single-player campaign across twelve hand-built maps, with new weapons, "
          "new vehicles, a branching story told through in-game cinematics, and a soundtrack "
          "recorded for the mod. Play it on the hardest skill for the true ending, and look for "
          "the secret rooms on every map: each one holds a part of the final weapon.",
          "ModURL=https://chronicles.example.org"}},
        {"LaCitadelle",
         {"ModTitle=La Citadelle", "ModDesc=Défendez la citadelle : élan, bravoure et "
                                   "stratégie en équipe. Créé à Montréal."}},
        {"Mod With Blank",
         {"ModTitle=Mod With Blank", "ModDesc=Its folder name holds a blank.",
          "ModCmdLine=-log -ini=\"My Settings.ini\""}},
        {"BareAddress",
         {"ModTitle=Bare Address", "ModDesc=Its web address has no http:// in front.",
          "ModURL=www.example.org/bare"}},
        {"HiddenDescriptor",
         {"ModTitle=Hidden Descriptor", "ModDesc=Its descriptor is a hidden file."}},
        {"maps", {"ModTitle=Lower-case maps", "ModDesc=Not the game's own Maps folder."}},
    };
    for (const auto& [folder, lines] : mods) {
        ok = Write(game + folder + "/UT2K4Mod.ini", Descriptor(lines)) && ok;
        ok = QDir().mkpath(game + folder + "/System") && ok;
    }
    ok = QDir().mkpath(game + "NoDescriptor/Maps") && ok;
    // Windows' hidden attribute, as Wine keeps it; file systems without extended attributes
    // simply leave the descriptor visible.
    setxattr(QFile::encodeName(game + "HiddenDescriptor/UT2K4Mod.ini").constData(),
             "user.DOSATTRIB", "0x2", 3, 0);

    if (!ok) {
        err << "could not write the sample installation in " << game << "\n";
        return 1;
    }
    QTextStream(stdout) << "sample installation written to " << game << "\n";
    return 0;
}
