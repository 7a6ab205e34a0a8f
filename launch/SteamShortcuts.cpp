#include "launch/SteamShortcuts.h"

#include "core/MainLogic.h"
#include "core/Messages.h"
#include "launch/BinaryKeyValues.h"
#include "launch/Log.h"
#include "launch/SteamArtwork.h"
#include "mods/ModDetails.h"
#include "mods/ModList.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/ReadFile.h"
#include "platform/ReplaceFile.h"
#include "platform/Steam.h"
#include "platform/SteamRunning.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <array>
#include <string_view>

namespace {

const QByteArray RootKey = "shortcuts";
const QString BackupSuffix = QStringLiteral(".fragdeck.bak");
// The mark in the PNG pictures Fragdeck writes, which it may then replace.
const QString ArtworkMarkKey = QStringLiteral("Software");
const QString ArtworkMark = QStringLiteral("Fragdeck");
// A mod's logo is a picture; far larger files are none.
constexpr qint64 MaxLogoSize = 16 * 1024 * 1024;
// Steam's text files of users: a few kilobytes.
constexpr qint64 MaxLoginUsersSize = 1024 * 1024;
// Where a Steam account's 64-bit id starts; the account id is what follows.
constexpr quint64 SteamIdBase = 76561197960265728ULL;

// Characters a shell or Steam's own "%command%" would act on within double quotes.
bool FitsSteamCommand(const QString& text) {
    if (platform::HoldsRawBytes(text))
        return false;
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c == u'\x7f' || c == u'"' || c == u'$' || c == u'`' ||
            c == u'\\' || c == u'%')
            return false;
    return true;
}

bool IsBareWord(const QString& text) {
    for (const QChar c : text)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'.' && c != u'_' && c != u'-')
            return false;
    return !text.isEmpty();
}

QString Quoted(const QString& text) {
    return u'"' + text + u'"';
}

// The mod a shortcut's launch options launch: the word after "--launch", quotes taken off.
QString LaunchedMod(const QByteArray& options) {
    const QString text = QString::fromUtf8(options);
    const QString switchText = QStringLiteral("--launch ");
    const qsizetype at = text.indexOf(switchText);
    if (at < 0)
        return {};
    const QString rest = text.sliced(at + switchText.size());
    if (rest.startsWith(u'"')) {
        const qsizetype end = rest.indexOf(u'"', 1);
        return end < 0 ? QString() : rest.sliced(1, end - 1);
    }
    return rest.section(u' ', 0, 0);
}

KeyValue StringField(const char* key, const QString& text) {
    KeyValue field;
    field.type = KeyValue::Type::String;
    field.key = key;
    field.text = text.toUtf8();
    return field;
}

KeyValue NumberField(const char* key, qint32 number) {
    KeyValue field;
    field.type = KeyValue::Type::Int32;
    field.key = key;
    field.number = number;
    return field;
}

// Sets the field of that key (whatever its letter case, kept) to value, or adds it last.
void SetField(std::vector<KeyValue>& fields, KeyValue value) {
    if (KeyValue* field = FindField(fields, value.key)) {
        value.key = field->key;
        *field = std::move(value);
    } else {
        fields.push_back(std::move(value));
    }
}

// A new entry, with the fields Steam itself writes for a non-Steam game.
std::vector<KeyValue> NewEntry() {
    KeyValue tags;
    tags.type = KeyValue::Type::Map;
    tags.key = "tags";
    return {NumberField("appid", 0),
            StringField("AppName", {}),
            StringField("Exe", {}),
            StringField("StartDir", {}),
            StringField("icon", {}),
            StringField("ShortcutPath", {}),
            StringField("LaunchOptions", {}),
            NumberField("IsHidden", 0),
            NumberField("AllowDesktopConfig", 1),
            NumberField("AllowOverlay", 1),
            NumberField("OpenVR", 0),
            NumberField("Devkit", 0),
            StringField("DevkitGameID", {}),
            NumberField("DevkitOverrideAppID", 0),
            NumberField("LastPlayTime", 0),
            StringField("FlatpakAppID", {}),
            tags};
}

// The file name of the program a shortcut's Exe names, quotes taken off.
QString ProgramFileName(const QByteArray& exe) {
    QString path = QString::fromUtf8(exe);
    if (path.size() >= 2 && path.startsWith(u'"') && path.endsWith(u'"'))
        path = path.sliced(1, path.size() - 2);
    return path.section(u'/', -1).section(u'\\', -1);
}

// How closely entry is Fragdeck's own for shortcut's mod: it launches that mod through this
// Fragdeck (Exact), or through a Fragdeck at another path, one moved or another copy (SameMod);
// None for any other entry, such as another program's that takes the same switches.
enum class Match { None, SameMod, Exact };
Match MatchOf(const KeyValue& entry, const SteamShortcut& shortcut) {
    if (entry.type != KeyValue::Type::Map)
        return Match::None;
    const KeyValue* exe = FindField(entry.fields, "Exe");
    const KeyValue* options = FindField(entry.fields, "LaunchOptions");
    if (!exe || !options || exe->type != KeyValue::Type::String ||
        options->type != KeyValue::Type::String || LaunchedMod(options->text) != shortcut.mod)
        return Match::None;
    const QByteArray program = shortcut.exe.toUtf8();
    if (exe->text == program)
        return Match::Exact;
    return ProgramFileName(exe->text).compare(ProgramFileName(program), Qt::CaseInsensitive) == 0
               ? Match::SameMod
               : Match::None;
}

QString GridPicture(const QString& gridFolder, quint32 id, const QString& suffix) {
    return gridFolder + u'/' + QString::number(id) + suffix;
}

// Whether the picture at path is one Fragdeck wrote.
bool IsFragdeckArtwork(const QString& path) {
    QImageReader reader(path, "png");
    return reader.canRead() && reader.text(ArtworkMarkKey) == ArtworkMark;
}

// Whether artwork of that name (without its extension) may be written: none is there, or only
// Fragdeck's own.
bool ArtworkFree(const QString& base) {
    for (const char* extension : {".png", ".jpg", ".jpeg", ".webp", ".gif"}) {
        const QString path = base + QLatin1String(extension);
        if (platform::AnythingAt(path) && !(extension == std::string_view(".png") &&
                                            QFileInfo(path).isFile() && IsFragdeckArtwork(path)))
            return false;
    }
    return true;
}

void WriteArtwork(const QString& base, QImage image) {
    if (!ArtworkFree(base))
        return;
    image.setText(ArtworkMarkKey, ArtworkMark);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QString path = base + QStringLiteral(".png");
    if (!image.save(&buffer, "PNG")) {
        qCWarning(LaunchLog) << "Steam artwork not written:" << path;
        return;
    }
    // The same picture again: the file stays as it is.
    if (platform::ReadRegularFile(path, bytes.size()) == bytes)
        return;
    if (!platform::ReplaceFile(path, bytes).Succeeded())
        qCWarning(LaunchLog) << "Steam artwork not written:" << path;
}

// The names the users of steamFolder show, by account id, from Steam's list of those who signed
// in.
QHash<QString, QString> PersonaNames(const QString& steamFolder) {
    QHash<QString, QString> names;
    const std::optional<QByteArray> text = platform::ReadRegularFile(
        steamFolder + QStringLiteral("/config/loginusers.vdf"), MaxLoginUsersSize);
    if (!text)
        return names;
    QString account;
    for (const QByteArray& line : text->split('\n')) {
        QStringList strings;
        for (const QByteArray& part : line.split('"'))
            strings << QString::fromUtf8(part);
        // "KEY" "VALUE" splits into five parts, a lone "KEY" into three.
        bool number = false;
        if (strings.size() == 3) {
            const quint64 id = strings[1].toULongLong(&number);
            if (number && id > SteamIdBase)
                account = QString::number(id - SteamIdBase);
        } else if (strings.size() == 5 && !account.isEmpty() &&
                   strings[1].compare(u"PersonaName", Qt::CaseInsensitive) == 0 &&
                   !strings[3].trimmed().isEmpty()) {
            names.insert(account, strings[3]);
        }
    }
    return names;
}

// Adds shortcut for the user whose config folder this is, with its artwork.
Result<> AddForUser(const QString& configFolder, const SteamShortcut& shortcut,
                    const QImage& picture) {
    const QString path = configFolder + QStringLiteral("/shortcuts.vdf");
    const QString shown = QDir::toNativeSeparators(path);
    std::optional<QByteArray> old;
    if (platform::AnythingAt(path)) {
        const QFileInfo info(path);
        if (info.isFile() && info.size() > MaxKeyValueFileSize)
            return Failure{Reason::ShortcutsFileTooLarge, shown};
        old = platform::ReadRegularFile(path, MaxKeyValueFileSize);
        if (!old)
            return Failure{Reason::FileNotWritten, shown};
    }
    const QString grid = configFolder + QStringLiteral("/grid");
    const Result<ShortcutsChange> change = PutShortcut(old, shortcut, grid, shown);
    if (!change.Succeeded())
        return change.Why();
    PutSteamArtwork(grid, change.Value().appId, picture, change.Value().appName);
    // Nothing new: the file, and the backup of the file from before Fragdeck, stay as they are.
    if (old && change.Value().bytes == *old)
        return Result<>::Done();
    // The first backup is kept: it is the file from before Fragdeck changed anything.
    if (old && !platform::AnythingAt(path + BackupSuffix)) {
        const Result<> kept = platform::ReplaceFile(path + BackupSuffix, *old);
        if (!kept.Succeeded())
            return kept;
    }
    return platform::ReplaceFile(path, change.Value().bytes);
}

// The picture named by the mod's descriptor (ModLogo), when it is a picture file in the mod's
// folder; a null picture else. The game's own mods name a texture of a package there, which
// Fragdeck does not read.
QImage ModLogo(const QString& gameFolder, const Mod& mod) {
    const QString logo = mod.descriptor.logo.value_or(QString()).trimmed();
    if (logo.isEmpty() || logo.startsWith(u'/') || logo.startsWith(u'\\') || logo.contains(u':'))
        return {};
    for (const QString& part : QString(logo).replace(u'\\', u'/').split(u'/'))
        if (part == u"..")
            return {};
    const std::optional<QByteArray> bytes = platform::ReadRegularFile(
        platform::ResolvePath(platform::GamePath(gameFolder, mod.name, logo)), MaxLogoSize);
    return bytes ? QImage::fromData(*bytes) : QImage();
}

} // namespace

Result<SteamShortcut> ModSteamShortcut(const QString& program, const QString& mod,
                                       const QString& title) {
    const QString folder = QFileInfo(program).absolutePath();
    for (const QString& text : {mod, program})
        if (text.isEmpty() || !FitsSteamCommand(text))
            return Failure{Reason::NotForSteamCommand, text};
    QString name;
    for (const QChar c : title)
        if (c.unicode() >= 0x20 && c != u'\x7f')
            name += c;
    name = name.trimmed();
    return SteamShortcut{
        mod, name.isEmpty() ? mod : name, Quoted(QDir::toNativeSeparators(program)),
        Quoted(QDir::toNativeSeparators(folder)),
        QStringLiteral("--launch %1 --wait").arg(IsBareWord(mod) ? mod : Quoted(mod))};
}

quint32 SteamShortcutId(const QString& exe, const QString& appName) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> entries{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : exe.toUtf8() + appName.toUtf8())
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return ~crc | 0x80000000u;
}

Result<ShortcutsChange> PutShortcut(const std::optional<QByteArray>& old,
                                    const SteamShortcut& shortcut, const QString& iconFolder,
                                    const QString& fileName) {
    std::vector<KeyValue> top;
    if (old && !old->isEmpty()) {
        Result<std::vector<KeyValue>> read = ReadKeyValues(*old, fileName);
        if (!read.Succeeded())
            return read.Why();
        top = std::move(read.Value());
        if (top.size() != 1 || top[0].type != KeyValue::Type::Map ||
            top[0].key.compare(RootKey, Qt::CaseInsensitive) != 0)
            return Failure{Reason::ShortcutsFileUnknown, fileName};
    } else {
        KeyValue root;
        root.type = KeyValue::Type::Map;
        root.key = RootKey;
        top.push_back(std::move(root));
    }
    std::vector<KeyValue>& entries = top[0].fields;

    KeyValue* entry = nullptr;
    Match best = Match::None;
    qint64 next = 0;
    for (KeyValue& candidate : entries) {
        bool number = false;
        const qint64 index = candidate.key.toLongLong(&number);
        if (number && index >= next)
            next = index + 1;
        if (const Match match = MatchOf(candidate, shortcut); match > best) {
            best = match;
            entry = &candidate;
        }
    }
    // An entry already there keeps the name it shows: the player may have changed it in Steam.
    QString appName = shortcut.appName;
    bool named = false;
    if (entry) {
        const KeyValue* name = FindField(entry->fields, "AppName");
        named = name && name->type == KeyValue::Type::String && !name->text.trimmed().isEmpty();
        if (named)
            appName = QString::fromUtf8(name->text);
    } else {
        KeyValue added;
        added.type = KeyValue::Type::Map;
        added.key = QByteArray::number(next);
        added.fields = NewEntry();
        entries.push_back(std::move(added));
        entry = &entries.back();
    }
    if (!named)
        SetField(entry->fields, StringField("AppName", appName));

    const KeyValue* kept = FindField(entry->fields, "appid");
    const quint32 id = kept && kept->type == KeyValue::Type::Int32 && kept->number != 0
                           ? quint32(kept->number)
                           : SteamShortcutId(shortcut.exe, shortcut.appName);
    SetField(entry->fields, NumberField("appid", qint32(id)));
    SetField(entry->fields, StringField("Exe", shortcut.exe));
    SetField(entry->fields, StringField("StartDir", shortcut.startDir));
    SetField(entry->fields, StringField("icon", QDir::toNativeSeparators(GridPicture(
                                                    iconFolder, id, QStringLiteral("_icon.png")))));
    SetField(entry->fields, StringField("LaunchOptions", shortcut.launchOptions));
    return ShortcutsChange{WriteKeyValues(top), id, appName};
}

std::vector<SteamUser> SteamUsers(const QString& steamFolder) {
    std::vector<SteamUser> users;
    const QHash<QString, QString> names = PersonaNames(steamFolder);
    const QString userdata = steamFolder + QStringLiteral("/userdata");
    QStringList ids = QDir(userdata).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& id : ids) {
        bool number = false;
        const quint32 account = id.toUInt(&number);
        const QString config = userdata + u'/' + id + QStringLiteral("/config");
        if (!number || account == 0 || id != QString::number(account) || !QFileInfo(config).isDir())
            continue;
        users.push_back({config, names.value(id, id)});
    }
    return users;
}

void PutSteamArtwork(const QString& gridFolder, quint32 id, const QImage& picture,
                     const QString& title) {
    if (picture.isNull() || !QDir().mkpath(gridFolder))
        return;
    // Pixels as they are: a picture read from a "@2x" file would be drawn at half its size.
    QImage source = picture;
    source.setDevicePixelRatio(1);
    const QString base = gridFolder + u'/' + QString::number(id);
    WriteArtwork(base + u'p', SteamCapsule(QSize(600, 900), source, title));
    WriteArtwork(base, SteamCapsule(QSize(920, 430), source, title));
    WriteArtwork(base + QStringLiteral("_logo"), SteamLogo(source, title));
    WriteArtwork(base + QStringLiteral("_icon"),
                 source.scaled(256, 256, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

Result<SteamAddition> AddToSteam(const QStringList& steamFolders, const SteamShortcut& shortcut,
                                 const QImage& picture) {
    if (steamFolders.isEmpty())
        return Failure{Reason::SteamNotFound, {}};
    if (platform::SteamRunning())
        return Failure{Reason::SteamRunning, {}};
    SteamAddition addition;
    bool anyUser = false;
    for (const QString& folder : steamFolders) {
        for (const SteamUser& user : SteamUsers(folder)) {
            anyUser = true;
            const Result<> added = AddForUser(user.configFolder, shortcut, picture);
            if (added.Succeeded()) {
                if (!addition.users.contains(user.name))
                    addition.users << user.name;
            } else {
                addition.failures.push_back({user.name, added.Why()});
            }
        }
    }
    if (!anyUser)
        return Failure{Reason::SteamNoUsers, QDir::toNativeSeparators(steamFolders.first())};
    return addition;
}

bool SteamInstalled() {
    return !platform::SteamFolders().isEmpty();
}

Result<SteamAddition> AddModToSteam(const MainLogic& logic, const Mod& mod,
                                    const QImage& programPicture) {
    const Result<SteamShortcut> shortcut =
        ModSteamShortcut(QCoreApplication::applicationFilePath(), mod.name, ModTitle(mod));
    if (!shortcut.Succeeded())
        return shortcut.Why();
    const QImage logo = ModLogo(logic.GameFolder(), mod);
    return AddToSteam(platform::SteamFolders(), shortcut.Value(),
                      logo.isNull() ? programPicture : logo);
}

QString SteamAdditionText(const Mod& mod, const Result<SteamAddition>& addition,
                          const QString& language) {
    const QString title = ModTitle(mod);
    if (!addition.Succeeded())
        return MessageText(Message::CouldNotAddToSteam, language)
            .arg(title, ReasonText(addition.Why(), language));
    const std::vector<SteamUserFailure>& failures = addition.Value().failures;
    if (addition.Value().users.isEmpty() && failures.size() == 1)
        return MessageText(Message::CouldNotAddToSteam, language)
            .arg(title, ReasonText(failures.front().why, language));
    QStringList lines;
    if (!addition.Value().users.isEmpty())
        lines << MessageText(Message::AddedToSteam, language)
                     .arg(title, addition.Value().users.join(QStringLiteral(", ")));
    for (const SteamUserFailure& failure : failures)
        lines << MessageText(Message::NotAddedForSteamUser, language)
                     .arg(failure.user, ReasonText(failure.why, language));
    return lines.join(u'\n');
}
