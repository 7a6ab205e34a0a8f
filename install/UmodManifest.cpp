/*
 * Turns an installer's manifest into a UmodManifest: product and version, the files to copy with
 * each file's group choices, ini edits, requirements, and in notDone every line it cannot carry
 * out, written back as "[Section] Key=Value". ManifestReader starts at [Setup] and follows Group=
 * lines into their sections, reading each group once, to a bounded depth. ParseUmodManifest then
 * fills the localized text from the optional second file. UnmetRequirements checks a parsed
 * manifest's requirements against the game's own manifest.
 */
#include "install/UmodManifest.h"

#include "core/ProfileFile.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// Groups nest through Group= lines; deeper is no real installer.
constexpr int MaxGroupDepth = 16;

// The section that both manifests and the game's own manifest start from.
const QString Setup = QStringLiteral("Setup");

bool IsKey(const QString& key, QLatin1StringView name) {
    return key.compare(name, Qt::CaseInsensitive) == 0;
}

// Only "true", "yes" (any case) or "1" count; an empty or other value is false.
bool IsTrue(const QString& value) {
    return value.compare(u"true", Qt::CaseInsensitive) == 0 || value == u"1" ||
           value.compare(u"yes", Qt::CaseInsensitive) == 0;
}

// One pair of outer quotes goes after trimming; the inside is kept as written, so ` "A B" ` gives
// `A B`, and a lone `"` stays.
QString Unquoted(QStringView text) {
    text = text.trimmed();
    if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"')
        text = text.sliced(1, text.size() - 2);
    return text.toString();
}

// The fields of a struct written as the engine writes one: "(Src=System\A.u,Size=12)", values
// possibly in double quotes; keys in lower case. nullopt when it is no such struct.
std::optional<QHash<QString, QString>> StructFields(QStringView text) {
    text = text.trimmed();
    if (text.size() < 2 || text.front() != u'(' || text.back() != u')')
        return std::nullopt;
    text = text.sliced(1, text.size() - 2);
    QHash<QString, QString> fields;
    bool quoted = false;
    qsizetype start = 0;
    // Running to i == size closes the last field, which has no comma after it. Commas inside
    // quotes do not split, so `(Src="A,B.u",Size=12)` gives src=A,B.u and size=12. An empty field,
    // as in "()" or a doubled comma, has no "=" and rejects the whole struct.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] == u'"')
            quoted = !quoted;
        if (i < text.size() && (quoted || text[i] != u','))
            continue;
        const QStringView field = text.sliced(start, i - start);
        start = i + 1;
        const qsizetype equals = field.indexOf(u'=');
        if (equals < 0)
            return std::nullopt;
        // Lower-cased keys let "SRC" and "Src" both be found as "src"; a repeated key keeps its
        // last value.
        fields.insert(field.first(equals).trimmed().toString().toLower(),
                      Unquoted(field.sliced(equals + 1)));
    }
    return fields;
}

// A name that stays inside the game folder: relative, without a drive, and no ".." part.
bool StaysInGame(const QString& name) {
    // Any ":" is refused, which covers drive letters such as "C:".
    if (name.isEmpty() || name.startsWith(u'\\') || name.startsWith(u'/') || name.contains(u':'))
        return false;
    // Both separators split alike, so "System/../x" and "System\..\x" are both refused; "." parts
    // pass.
    const QStringList parts = QString(name).replace(u'/', u'\\').split(u'\\');
    return !parts.contains(QStringLiteral(".."));
}

// "UT2004.ini,Engine.GameEngine.ServerPackages=MyMod": the file is one of the game's System
// folder, the key follows the section's last ".", the value everything after the first "=".
std::optional<IniEdit> ParseAddIni(const QString& value) {
    // Example: "UT2004.ini,Engine.GameEngine.ServerPackages=MyMod" gives the file
    // "System/UT2004.ini", the section "Engine.GameEngine", the key "ServerPackages" and the value
    // "MyMod". The value is not trimmed and may hold further "=".
    const qsizetype comma = value.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    const QString file = value.first(comma).trimmed();
    const QString setting = value.sliced(comma + 1);
    const qsizetype equals = setting.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    const QString name = setting.first(equals).trimmed();
    // dot <= 0 refuses a setting with no section; a dot at the end refuses an empty key.
    const qsizetype dot = name.lastIndexOf(u'.');
    // A file in another folder could be anywhere; a bare name is the System folder's.
    if (file.isEmpty() || file.contains(u'\\') || file.contains(u'/') || file.contains(u':') ||
        file == u"." || file == u".." || dot <= 0 || dot == name.size() - 1)
        return std::nullopt;
    return IniEdit{u"System/"_s + file, name.first(dot), name.sliced(dot + 1),
                   setting.sliced(equals + 1), false};
}

class ManifestReader {
  public:
    ManifestReader(const QByteArray& ini, UmodManifest& manifest)
        : ini_(ProfileContents::FromBytes(ini)), manifest_(manifest) {}

    // The first Product and Version win, and later ones are passed over without a note. A
    // Requires= value names a section whose Product and Version are read here; its localized name
    // comes later from the second file.
    void ReadSetup() {
        for (const ProfileEntry& entry : ini_.Entries(Setup)) {
            if (IsKey(entry.key, "Product"_L1)) {
                if (manifest_.product.isEmpty())
                    manifest_.product = entry.value;
            } else if (IsKey(entry.key, "Version"_L1)) {
                if (manifest_.version.isEmpty())
                    manifest_.version = entry.value;
            } else if (IsKey(entry.key, "Group"_L1)) {
                // Top-level groups start as not optional and selected.
                ReadGroup(entry.value, false, true, 0);
            } else if (IsKey(entry.key, "Requires"_L1)) {
                manifest_.requirements.push_back(
                    {entry.value, ini_.Value(entry.value, u"Product"_s).value_or(QString()),
                     ini_.Value(entry.value, u"Version"_s).value_or(QString()), QString()});
            } else if (!IsInformational(entry.key)) {
                NotDone(Setup, entry);
            }
        }
    }

  private:
    // What [Setup] may hold that only describes the installer or its build.
    static bool IsInformational(const QString& key) {
        static const QStringList keys = {u"Archive"_s,    u"SrcPath"_s,  u"MasterPath"_s,
                                         u"Visible"_s,    u"Language"_s, u"IsMasterProduct"_s,
                                         u"Patch"_s,      u"Exists"_s,   u"Tree"_s,
                                         u"CdAutoPlay"_s, u"Caption"_s,  u"Description"_s};
        return keys.contains(key, Qt::CaseInsensitive);
    }

    void NotDone(const QString& section, const ProfileEntry& entry) {
        manifest_.notDone.append(u"[%1] %2=%3"_s.arg(section, entry.key, entry.value));
    }

    void ReadGroup(const QString& group, bool optional, bool selected, int depth) {
        // Keyed by the lower-cased name, so a group reached twice or through a cycle is read once,
        // with the optional and selected state of its first reader. Depths 0 to 16 are read and
        // deeper groups are dropped without a note.
        if (depth > MaxGroupDepth || visited_.contains(group.toLower()))
            return;
        visited_.insert(group.toLower());
        // The group's own choices come first, wherever its lines put them.
        for (const ProfileEntry& entry : ini_.Entries(group)) {
            // Optional spreads down by OR and selected by AND: a child of an optional group stays
            // optional, and a child of an unselected group stays unselected, whatever its own
            // lines say.
            if (IsKey(entry.key, "Optional"_L1))
                optional = optional || IsTrue(entry.value);
            else if (IsKey(entry.key, "Selected"_L1))
                selected = selected && IsTrue(entry.value);
        }
        // The second pass runs after every choice is known, so a File= line above Optional= still
        // gets it.
        for (const ProfileEntry& entry : ini_.Entries(group)) {
            if (IsKey(entry.key, "File"_L1) || IsKey(entry.key, "Copy"_L1))
                ReadFile(group, entry, optional, selected);
            else if (IsKey(entry.key, "AddIni"_L1))
                ReadAddIni(group, entry);
            else if (IsKey(entry.key, "Group"_L1))
                ReadGroup(entry.value, optional, selected, depth + 1);
            else if (!IsKey(entry.key, "Optional"_L1) && !IsKey(entry.key, "Selected"_L1) &&
                     !IsKey(entry.key, "Visible"_L1) && !IsKey(entry.key, "Caption"_L1) &&
                     !IsKey(entry.key, "Description"_L1))
                NotDone(group, entry);
        }
    }

    void ReadFile(const QString& group, const ProfileEntry& entry, bool optional, bool selected) {
        const auto fields = StructFields(entry.value);
        const QString source = fields ? fields->value(u"src"_s) : QString();
        // A File= that is no struct, has no Src, or leaves the game folder goes to notDone, so the
        // player sees it rather than losing it.
        if (!fields || !StaysInGame(source)) {
            NotDone(group, entry);
            return;
        }
        // The manifests themselves: read, not copied.
        constexpr uint ManifestFlags = 0x03;
        // Both manifest bits must be set; a missing or non-numeric Flags reads as 0, and the file
        // is copied.
        if ((fields->value(u"flags"_s).toUInt() & ManifestFlags) == ManifestFlags)
            return;
        // Src, Master and the group's name and choices, as the inherited state left them.
        manifest_.files.push_back({source, fields->value(u"master"_s), group, optional, selected});
    }

    void ReadAddIni(const QString& group, const ProfileEntry& entry) {
        if (const std::optional<IniEdit> edit = ParseAddIni(entry.value))
            manifest_.iniEdits.push_back(*edit);
        else
            NotDone(group, entry);
    }

    ProfileContents ini_;
    UmodManifest& manifest_;
    QSet<QString> visited_;
};

// Whether installed, a version, meets wanted: by number when both are numbers, else only the
// same text does.
bool VersionMeets(const QString& installed, const QString& wanted) {
    // Example: installed "3369" meets wanted "3339" by number; "v2" meets only "V2"; "3369"
    // against "v2" compares as text and fails.
    if (wanted.isEmpty())
        return true;
    bool installedIsNumber = false;
    bool wantedIsNumber = false;
    const qlonglong installedNumber = installed.toLongLong(&installedIsNumber);
    const qlonglong wantedNumber = wanted.toLongLong(&wantedIsNumber);
    if (installedIsNumber && wantedIsNumber)
        return installedNumber >= wantedNumber;
    return installed.compare(wanted, Qt::CaseInsensitive) == 0;
}

} // namespace

UmodManifest ParseUmodManifest(const QByteArray& manifestIni,
                               const std::optional<QByteArray>& manifestInt) {
    UmodManifest manifest;
    // ReadSetup writes into manifest through the reader's reference.
    ManifestReader(manifestIni, manifest).ReadSetup();
    // Without the localized file, localProduct, readme, productUrl and developer stay empty.
    if (manifestInt) {
        const ProfileContents words = ProfileContents::FromBytes(*manifestInt);
        const auto text = [&](const QString& section, const QString& key) {
            return words.Value(section, key).value_or(QString());
        };
        manifest.localProduct = text(Setup, u"LocalProduct"_s);
        manifest.readme = text(Setup, u"ReadMe"_s);
        manifest.productUrl = text(Setup, u"ProductURL"_s);
        manifest.developer = text(Setup, u"Developer"_s);
        // Each requirement takes its localized name from the same section it was read from.
        for (UmodRequirement& requirement : manifest.requirements)
            requirement.localProduct = text(requirement.section, u"LocalProduct"_s);
    }
    return manifest;
}

std::vector<UmodRequirement> UnmetRequirements(const UmodManifest& manifest,
                                               const QByteArray& gameManifestIni) {
    const ProfileContents game = ProfileContents::FromBytes(gameManifestIni);
    std::vector<UmodRequirement> unmet;
    for (const UmodRequirement& requirement : manifest.requirements) {
        std::optional<QString> installed;
        // A requirement on the game's own product takes the version from the game's [Setup];
        // otherwise from a section named by the product, if the game's manifest has one. Found
        // nowhere, installed stays empty and the requirement is unmet.
        if (game.Value(Setup, u"Product"_s)
                .value_or(QString())
                .compare(requirement.product, Qt::CaseInsensitive) == 0)
            installed = game.Value(Setup, u"Version"_s).value_or(QString());
        else if (!requirement.product.isEmpty() && !game.Entries(requirement.product).empty())
            installed = game.Value(requirement.product, u"Version"_s).value_or(QString());
        if (!installed || !VersionMeets(*installed, requirement.version))
            unmet.push_back(requirement);
    }
    return unmet;
}
