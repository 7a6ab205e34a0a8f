#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/ReadFile.h"
#include "platform/linux/LauncherPrefixes.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace platform {

namespace {

// Far above any real games list.
constexpr qint64 MaxGamesFileSize = 16 * 1024 * 1024;

} // namespace

std::vector<LauncherPrefix> FaugusPrefixes() {
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/faugus-launcher/games.json");
    const std::optional<QByteArray> text = ReadRegularFile(file, MaxGamesFileSize);
    if (!text)
        return {};
    qCDebug(PlatformLog) << "Faugus games in" << file;
    std::vector<LauncherPrefix> prefixes;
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
    return prefixes;
}

} // namespace platform
