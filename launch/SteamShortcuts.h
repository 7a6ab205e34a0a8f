#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class MainLogic;
class MainView;
struct Mod;

// Mods in Steam's library as non-Steam games, which Steam starts through Fragdeck
// ("--launch MOD --wait"), so that Steam sees the game run until it ends.

// A non-Steam game as Fragdeck writes it for a mod.
struct SteamShortcut {
    QString mod;           // the mod's folder name: the entry is Fragdeck's for this mod
    QString appName;       // the mod's title
    QString exe;           // Fragdeck's path, quoted
    QString startDir;      // Fragdeck's folder, quoted
    QString launchOptions; // "--launch MOD --wait", MOD quoted when it holds more than a word
};

// The shortcut that starts mod, titled title, through the Fragdeck at program. Steam hands the
// command to a shell on Linux: a mod's name or a path holding ", $, `, \ or % (or bytes that are
// no UTF-8, or a control character) is refused (NotForSteamCommand) rather than escaped.
Result<SteamShortcut> ModSteamShortcut(const QString& program, const QString& mod,
                                       const QString& title);

// The id of a non-Steam game Fragdeck adds. Steam keeps the "appid" a shortcuts.vdf gives (a
// signed 32-bit value) and names the game's artwork in config/grid after it, as an unsigned
// decimal; a game added in Steam itself gets one Steam picks. Fragdeck takes Steam's older way of
// deriving a shortcut's id, which Big Picture still goes by: the CRC-32 (the IEEE polynomial, as
// zip's) of the Exe value followed by the AppName value, both UTF-8, with the top bit set.
quint32 SteamShortcutId(const QString& exe, const QString& appName);

// A shortcuts.vdf with shortcut in it, and the id and name of its entry.
struct ShortcutsChange {
    QByteArray bytes;
    quint32 appId = 0;
    QString appName;
};

// Puts shortcut into the bytes of a shortcuts.vdf (nullopt or empty: none yet). Fragdeck's entry
// for the same mod (LaunchOptions that launch that mod, and an Exe that is this Fragdeck, else one
// of the same file name at another path) has the fields Fragdeck writes replaced in place and keeps
// the rest: its id, to which Steam ties its artwork and play time, and its name, which the player
// may have changed in Steam. Else a new entry goes last, numbered one past the highest. Every other
// byte stays as it was. Its icon is iconFolder's picture named after the id. A file ReadKeyValues
// refuses, or whose top is not the one "shortcuts" map, is refused naming fileName.
Result<ShortcutsChange> PutShortcut(const std::optional<QByteArray>& old,
                                    const SteamShortcut& shortcut, const QString& iconFolder,
                                    const QString& fileName);

// A Steam user, by the account id that names their folder in userdata, and how to call them.
struct SteamUser {
    QString configFolder; // STEAM/userdata/ID/config
    QString name;         // the name they show in Steam; the id when Steam keeps none
};

// The users of the Steam installed in steamFolder: each userdata/ID/config folder whose ID is a
// decimal account id (not 0, the anonymous one).
std::vector<SteamUser> SteamUsers(const QString& steamFolder);

// Whether and for whom adding to Steam worked.
struct SteamUserFailure {
    QString user;
    Failure why;
};
struct SteamAddition {
    QStringList users; // added for
    std::vector<SteamUserFailure> failures;
};

// Writes the artwork Steam shows for the game id in gridFolder from picture: a portrait capsule
// (IDp.png), a wide one (ID.png) and a logo (ID_logo.png), each titled with title
// (launch/SteamArtwork.h), and an icon (ID_icon.png). A picture of that name the player put there
// (any file not Fragdeck's own PNG) is kept, and one that holds what would be written is not
// written again. Best effort: what cannot be written is passed over.
void PutSteamArtwork(const QString& gridFolder, quint32 id, const QImage& picture,
                     const QString& title);

// Adds shortcut to the library of every user of each Steam in steamFolders, with picture as its
// artwork. The shortcuts.vdf from before Fragdeck's first change is kept beside it as
// shortcuts.vdf.fragdeck.bak (a backup already there stays), and the new one takes its place
// whole; a file that the addition leaves as it was is not written at all, nor is a picture. Fails
// with SteamNotFound for no folder, SteamRunning while Steam runs (nothing is written),
// SteamNoUsers when no Steam has a user; each user's own failure (a damaged file, one that cannot
// be written) leaves that user's file as it was.
Result<SteamAddition> AddToSteam(const QStringList& steamFolders, const SteamShortcut& shortcut,
                                 const QImage& picture);

// Whether Steam is installed for this user, so that adding to it is offered.
bool SteamInstalled();

// Adds mod to Steam, started through this Fragdeck, with the picture its descriptor names
// (ModLogo, a picture file in the mod's folder) as its artwork, else programPicture.
Result<SteamAddition> AddModToSteam(const MainLogic& logic, const Mod& mod,
                                    const QImage& programPicture);

// What the player is told of an addition for mod, in language.
QString SteamAdditionText(const Mod& mod, const Result<SteamAddition>& addition,
                          const QString& language);
