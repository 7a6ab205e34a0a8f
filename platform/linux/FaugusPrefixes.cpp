#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/ReadFile.h"
#include "platform/linux/LauncherPrefixes.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace platform {

namespace {

// Far above any real games list.
constexpr qint64 MaxGamesFileSize = 16 * 1024 * 1024;

// Where Faugus keeps games.json: its data folder since it follows the XDG layout, its
// configuration folder before (Faugus moves the file over when it starts), and the same two in
// its Flatpak's own folders; each real file once.
QStringList GamesFiles() {
    const QString flatpak =
        QDir::homePath() + QStringLiteral("/.var/app/io.github.Faugus.faugus-launcher");
    const QString name = QStringLiteral("/faugus-launcher/games.json");
    QStringList files;
    QStringList seen;
    for (const QString& file :
         {QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + name,
          QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + name,
          flatpak + QStringLiteral("/data") + name, flatpak + QStringLiteral("/config") + name}) {
        const QString real = QFileInfo(file).canonicalFilePath();
        if (real.isEmpty() || seen.contains(real))
            continue;
        seen << real;
        files << file;
    }
    return files;
}

void AddPrefixes(const QString& file, std::vector<LauncherPrefix>& prefixes) {
    const std::optional<QByteArray> text = ReadRegularFile(file, MaxGamesFileSize);
    if (!text)
        return;
    qCDebug(PlatformLog) << "Faugus games in" << file;
    // Faugus runs every game through Proton (umu-run), in the game's own prefix.
    for (const QJsonValue& game : QJsonDocument::fromJson(*text).array()) {
        const QJsonObject object = game.toObject();
        const QString prefix = ExpandHome(object.value(u"prefix").toString());
        if (prefix.isEmpty())
            continue;
        const QString program = ExpandHome(object.value(u"path").toString());
        qCDebug(PlatformLog) << "Faugus game" << object.value(u"title").toString() << "prefix"
                             << prefix << "program" << program;
        prefixes.push_back(
            {prefix, {}, true, program.isEmpty() ? QStringList{} : QStringList{program}});
    }
}

} // namespace

std::vector<LauncherPrefix> FaugusPrefixes() {
    std::vector<LauncherPrefix> prefixes;
    for (const QString& file : GamesFiles())
        AddPrefixes(file, prefixes);
    return prefixes;
}

} // namespace platform
