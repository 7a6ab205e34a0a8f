#include "platform/WineRegistry.h"

#include "platform/Files.h"
#include "platform/ReadFile.h"

#include <QDir>
#include <QFileInfo>
#include <array>
#include <string_view>

namespace platform {

namespace {

// In the order they are tried: a 32-bit program like the game sees the Wow6432Node key in a
// 64-bit prefix, and 32-bit prefixes have only the plain one.
const std::array<QString, 2> GameKeys = {
    QStringLiteral("Software\\Wow6432Node\\Unreal Technology\\Installed Apps\\UT2004"),
    QStringLiteral("Software\\Unreal Technology\\Installed Apps\\UT2004"),
};

// Far above any real registry file (a prefix's system.reg is a few megabytes).
constexpr qint64 MaxRegistrySize = 256 * 1024 * 1024;

int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// A string as Wine escapes it in its registry files (key names and string values), read from pos
// up to the first unescaped terminator; pos ends past the terminator. nullopt when there is none.
std::optional<QString> ReadEscaped(QStringView line, qsizetype& pos, QChar terminator) {
    static constexpr std::u16string_view Letters = u"abefnrtv";
    static constexpr std::u16string_view Controls = u"\a\b\x1b\f\n\r\t\v";
    QString text;
    while (pos < line.size()) {
        const QChar c = line[pos++];
        if (c == terminator)
            return text;
        if (c != u'\\' || pos == line.size()) {
            text += c;
            continue;
        }
        const QChar escaped = line[pos++];
        if (escaped == u'x') { // up to four hex digits, a UTF-16 unit
            char16_t unit = 0;
            for (int i = 0; i < 4 && pos < line.size() && HexDigit(line[pos]) >= 0; ++i)
                unit = unit * 16 + HexDigit(line[pos++]);
            text += QChar(unit);
        } else if (escaped >= u'0' && escaped <= u'7') { // up to three octal digits
            char16_t unit = escaped.unicode() - u'0';
            for (int i = 1; i < 3 && pos < line.size() && line[pos] >= u'0' && line[pos] <= u'7';
                 ++i)
                unit = unit * 8 + (line[pos++].unicode() - u'0');
            text += QChar(unit);
        } else if (const size_t letter = Letters.find(escaped.unicode()); letter != Letters.npos) {
            text += QChar(Controls[letter]);
        } else {
            text += escaped;
        }
    }
    return std::nullopt;
}

// The index in GameKeys of the key a section line such as "[Software\\...\\UT2004] 1234" opens,
// or -1 for any other key. Key names match whatever their letter case.
int GameKeyIndex(QStringView line) {
    qsizetype pos = 1;
    const std::optional<QString> key = ReadEscaped(line, pos, u']');
    if (!key)
        return -1;
    for (size_t i = 0; i < GameKeys.size(); ++i) {
        if (key->compare(GameKeys[i], Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// When a value line such as "Folder"="C:\\UT2004" is the Folder value, sets folder to its text if
// it is a string (REG_SZ, or REG_EXPAND_SZ written as str(2):"..."), to nullopt if not.
void ReadFolderLine(QStringView line, std::optional<QString>& folder) {
    qsizetype pos = 1;
    const std::optional<QString> name = ReadEscaped(line, pos, u'"');
    if (!name || name->compare(u"Folder", Qt::CaseInsensitive) != 0)
        return;
    folder.reset();
    QStringView data = line.sliced(pos);
    if (!data.startsWith(u'='))
        return;
    data = data.sliced(1);
    if (data.startsWith(u"str(2):"))
        data = data.sliced(7);
    if (!data.startsWith(u'"'))
        return;
    pos = 1;
    folder = ReadEscaped(data, pos, u'"');
}

// The Folder string of the game's key in a system.reg file; nullopt when there is none.
std::optional<QString> ReadFolderValue(const QString& registryFile) {
    // One read, then a scan that decodes only the lines it needs.
    const std::optional<QByteArray> bytes = ReadRegularFile(registryFile, MaxRegistrySize);
    if (!bytes)
        return std::nullopt;
    const QByteArray& content = *bytes;
    if (!content.startsWith("WINE REGISTRY Version 2"))
        return std::nullopt;

    std::array<std::optional<QString>, GameKeys.size()> folders;
    int key = -1;
    for (qsizetype begin = 0; begin < content.size();) {
        qsizetype end = content.indexOf('\n', begin);
        if (end < 0)
            end = content.size();
        const QByteArrayView line(content.constData() + begin, end - begin);
        begin = end + 1;
        if (line.startsWith('['))
            key = GameKeyIndex(QString::fromUtf8(line));
        else if (key >= 0 && line.startsWith('"'))
            ReadFolderLine(QString::fromUtf8(line), folders[key]);
    }
    for (const std::optional<QString>& folder : folders) {
        if (folder)
            return folder;
    }
    return std::nullopt;
}

// A Windows path ("C:\UT2004") as the native path the prefix's dosdevices link for its drive
// leads to; nullopt when it does not start with a drive or the drive has no link.
std::optional<QString> ToNativePath(const QString& windowsPath, const QString& prefix) {
    if (windowsPath.size() < 2 || windowsPath[1] != u':')
        return std::nullopt;
    const char16_t drive = windowsPath[0].unicode() | 0x20; // ASCII lower case
    if (drive < u'a' || drive > u'z')
        return std::nullopt;
    QString rest = windowsPath.sliced(2).replace(u'\\', u'/');
    if (!rest.isEmpty() && !rest.startsWith(u'/')) // "C:UT2004" is relative to an unknown folder
        return std::nullopt;
    const QString device =
        ResolvePath(prefix + QStringLiteral("/dosdevices/") + QChar(drive) + u':');
    QString root = QFileInfo(device).canonicalFilePath();
    if (root.isEmpty())
        return std::nullopt;
    if (rest.isEmpty())
        return root;
    if (root.endsWith(u'/')) // the drive Wine maps to "/"
        root.chop(1);
    return root + rest;
}

} // namespace

QString DefaultWinePrefix() {
    const QString prefix = qEnvironmentVariable("WINEPREFIX");
    return prefix.isEmpty() ? QDir::homePath() + QStringLiteral("/.wine") : prefix;
}

std::optional<QString> ReadGameRegistryFolder(const QString& prefix) {
    const std::optional<QString> folder = ReadFolderValue(prefix + QStringLiteral("/system.reg"));
    if (!folder || folder->isEmpty())
        return folder;
    return ToNativePath(*folder, prefix);
}

} // namespace platform
