#include "platform/linux/WineRegistry.h"

#include "platform/FileNames.h"
#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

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
// Far above any key line of the game's or any Folder value a path can be.
constexpr qsizetype MaxLineBytes = 4096;
// Few enough reads that their calls cost little, small enough for the processor's second-level
// cache, where the bytes read are scanned again.
constexpr qsizetype ChunkBytes = 512 * 1024;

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
// it is a string (REG_SZ, or REG_EXPAND_SZ written as str(2):"..."), to nullopt if not, or if the
// line was cut: longer than any path.
void ReadFolderLine(QStringView line, bool cut, std::optional<QString>& folder) {
    qsizetype pos = 1;
    const std::optional<QString> name = ReadEscaped(line, pos, u'"');
    if (!name || name->compare(u"Folder", Qt::CaseInsensitive) != 0)
        return;
    folder.reset();
    if (cut)
        return;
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

// Whether a key line can open one of GameKeys, told from its bytes alone: the key's name ends
// with "UT2004" before the first "]". Only such lines are decoded.
bool MayOpenGameKey(QByteArrayView line) {
    const qsizetype end = line.indexOf(']');
    return end >= 7 && line.sliced(end - 6, 6).compare("UT2004", Qt::CaseInsensitive) == 0;
}

// Where the processor has them, vector instructions twice as wide (AVX2) for the scan below, chosen
// when the program starts.
#if defined(__x86_64__)
#define FRAGDECK_WIDE_VECTORS [[gnu::target_clones("avx2", "default")]]
#else
#define FRAGDECK_WIDE_VECTORS
#endif

// The index of the "]" of the first "4]" in text whose "]" is at from or after (from > 0), or -1.
// Block by block with no branch inside a block, which the compiler makes vector instructions of:
// a call per key line (memchr for "]") costs as much as reading the file.
FRAGDECK_WIDE_VECTORS qsizetype FindFourBracket(QByteArrayView text, qsizetype from) {
    constexpr qsizetype Block = 256;
    const char* bytes = text.data();
    qsizetype pos = from;
    for (; pos + Block <= text.size(); pos += Block) {
        const char* block = bytes + pos;
        unsigned char found = 0;
        for (int i = 0; i < Block; ++i)
            found |= (block[i] == ']') & (block[i - 1] == '4');
        if (found != 0)
            break;
    }
    for (; pos < text.size(); ++pos) {
        if (bytes[pos] == ']' && bytes[pos - 1] == '4')
            return pos;
    }
    return -1;
}

// The Folder values of the game's keys in a system.reg handed over chunk by chunk. Outside the
// game's keys only the "4]" that may end a key name are looked for, and the lines they end are
// decoded only when the name ends with "UT2004": the file costs little more than its reading. A
// line longer than MaxLineBytes, of any length, is never decoded.
class FolderScanner {
  public:
    void Feed(QByteArrayView chunk) {
        if (!started_) {
            started_ = true;
            registry_ = chunk.startsWith("WINE REGISTRY Version 2");
        }
        if (!registry_)
            return;
        const qsizetype first = chunk.indexOf('\n');
        Carry(first < 0 ? chunk : chunk.first(first));
        if (first < 0)
            return;
        // The line begun in the chunks before ends here.
        Line(carry_, carryCut_);
        carry_.clear();
        carryCut_ = false;
        const qsizetype last = chunk.lastIndexOf('\n');
        Lines(chunk.sliced(first + 1, last - first));
        Carry(chunk.sliced(last + 1));
    }
    // The last line, which has no line break.
    void Finish() {
        if (registry_ && (!carry_.isEmpty() || carryCut_))
            Line(carry_, carryCut_);
    }
    // nullopt when there is none.
    std::optional<QString> Folder() const {
        for (const std::optional<QString>& folder : folders_) {
            if (folder)
                return folder;
        }
        return std::nullopt;
    }

  private:
    void Carry(QByteArrayView part) {
        const qsizetype room = MaxLineBytes - carry_.size();
        carry_ += part.first(qMin(part.size(), room));
        carryCut_ = carryCut_ || part.size() > room;
    }

    // A whole line, cut to MaxLineBytes when it was longer (cut).
    void Line(QByteArrayView line, bool cut) {
        if (line.startsWith('['))
            key_ = !cut && MayOpenGameKey(line) ? GameKeyIndex(QString::fromUtf8(line)) : -1;
        else if (key_ >= 0 && line.startsWith('"'))
            ReadFolderLine(QString::fromUtf8(line), cut, folders_[key_]);
    }

    // Whole lines, each ending with a line break.
    void Lines(QByteArrayView text) {
        qsizetype pos = 0;
        while (pos < text.size()) {
            qsizetype start = pos;
            if (key_ < 0) {
                // Elsewhere than in the game's key only a key line that may open it matters: one
                // whose name ends with "4]". The byte at pos starts a line or follows a "]": it
                // cannot be the "]" of a "4]".
                const qsizetype bracket = FindFourBracket(text, pos + 1);
                if (bracket < 0)
                    return;
                pos = bracket + 1;
                if (bracket < 6 ||
                    text.sliced(bracket - 6, 6).compare("UT2004", Qt::CaseInsensitive) != 0)
                    continue;
                start = text.lastIndexOf('\n', bracket) + 1;
            }
            const qsizetype end = text.indexOf('\n', pos);
            const QByteArrayView line = text.sliced(start, end - start);
            Line(line.first(qMin(line.size(), MaxLineBytes)), line.size() > MaxLineBytes);
            pos = end + 1;
        }
    }

    std::array<std::optional<QString>, GameKeys.size()> folders_;
    int key_ = -1; // the game's key the lines are in, or -1
    bool started_ = false;
    bool registry_ = false;
    QByteArray carry_; // the start of a line that goes on in the next chunk, cut
    bool carryCut_ = false;
};

// Reads the regular file at path chunk by chunk, up to MaxRegistrySize; false when it is not one
// or cannot be read whole. Never blocks: a FIFO put in a prefix opens at once and is refused.
bool ReadInChunks(const QString& path, const std::function<void(QByteArrayView)>& chunk) {
    const QByteArray name = EncodeFileName(path);
    struct stat info {};
    // Looked at before opening: opening some devices does something by itself.
    if (name.contains('\0') || ::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > MaxRegistrySize)
        return false;
    QByteArray buffer(ChunkBytes, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        total += got;
        if (total > MaxRegistrySize)
            return false;
        chunk(QByteArrayView(buffer.constData(), got));
    }
}

// The Folder string of the game's key in a system.reg file; nullopt when there is none.
std::optional<QString> ReadFolderValue(const QString& registryFile) {
    FolderScanner scanner;
    if (!ReadInChunks(registryFile, [&](QByteArrayView chunk) { scanner.Feed(chunk); }))
        return std::nullopt;
    scanner.Finish();
    return scanner.Folder();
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
