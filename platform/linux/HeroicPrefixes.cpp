#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/ReadFile.h"
#include "platform/linux/LauncherPrefixes.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace platform {

namespace {

// Far above any real Heroic file.
constexpr qint64 MaxHeroicFileSize = 16 * 1024 * 1024;

QJsonObject ReadJsonObject(const QString& path) {
    return QJsonDocument::fromJson(ReadRegularFile(path, MaxHeroicFileSize).value_or(QByteArray()))
        .object();
}

// A prefix as Heroic's settings of one game (or its defaults) give it: the prefix and Wine of
// "winePrefix" and "wineVersion". A Proton "prefix" is the folder Proton keeps it in, under pfx.
LauncherPrefix PrefixOf(const QJsonObject& settings) {
    const QString folder = ExpandHome(settings.value(u"winePrefix").toString());
    const QJsonObject wine = settings.value(u"wineVersion").toObject();
    const QString type = wine.value(u"type").toString();
    if (type == u"proton")
        return {folder + QStringLiteral("/pfx"), {}, true, {}};
    // Heroic records the Wine's program itself, for its own Wine builds and the system's alike.
    return {folder, wine.value(u"bin").toString(), false, {}};
}

} // namespace

std::vector<LauncherPrefix> HeroicPrefixes() {
    std::vector<LauncherPrefix> prefixes;
    const QString home = QDir::homePath();
    for (const QString& root :
         {home + QStringLiteral("/.config/heroic"),
          home + QStringLiteral("/.var/app/com.heroicgameslauncher.hgl/config/heroic")}) {
        if (!QFileInfo(root).isDir())
            continue;
        qCDebug(PlatformLog) << "Heroic's settings in" << root;
        // The programs of games added by hand, by the app name their settings are kept under.
        QHash<QString, QString> programs;
        const QJsonArray sideloaded =
            ReadJsonObject(root + QStringLiteral("/sideload_apps/library.json"))
                .value(u"games")
                .toArray();
        for (const QJsonValue& game : sideloaded) {
            const QJsonObject object = game.toObject();
            const QString program =
                object.value(u"install").toObject().value(u"executable").toString();
            if (!program.isEmpty())
                programs.insert(object.value(u"app_name").toString(), ExpandHome(program));
        }
        const QString configs = root + QStringLiteral("/GamesConfig");
        QStringList named; // prefixes a game's settings name
        for (const QString& name :
             QDir(configs).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            const QJsonObject file = ReadJsonObject(configs + u'/' + name);
            for (auto game = file.begin(); game != file.end(); ++game) {
                if (!game->isObject() || !game->toObject().contains(u"winePrefix"))
                    continue;
                LauncherPrefix prefix = PrefixOf(game->toObject());
                if (programs.contains(game.key()))
                    prefix.programs << programs.value(game.key());
                qCDebug(PlatformLog) << "Heroic game" << game.key() << "prefix" << prefix.path
                                     << "Wine" << prefix.wine << "Proton" << prefix.proton;
                named << QDir::cleanPath(prefix.path);
                prefixes.push_back(prefix);
            }
        }
        // Prefixes left in Heroic's default folder, with its default Wine.
        const LauncherPrefix defaults =
            PrefixOf(ReadJsonObject(root + QStringLiteral("/config.json"))
                         .value(u"defaultSettings")
                         .toObject());
        const QString folder = home + QStringLiteral("/Games/Heroic/Prefixes/default");
        for (const QString& name :
             QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString path = folder + u'/' + name;
            const QString pfx = path + QStringLiteral("/pfx");
            const bool proton = QFileInfo(pfx).isDir();
            LauncherPrefix prefix{
                proton ? pfx : path, proton ? QString() : defaults.wine, proton, {}};
            if (named.contains(QDir::cleanPath(prefix.path)))
                continue;
            qCDebug(PlatformLog) << "Heroic default prefix" << prefix.path;
            prefixes.push_back(prefix);
        }
    }
    return prefixes;
}

} // namespace platform
