#pragma once

#include "install/IniEdit.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// What a UMOD installer's manifests ask: Manifest.ini (what goes where, configuration lines,
// requirements) and Manifest.int (the words shown for it). Everything here comes from the
// installer and is plain, untrusted text.

// A file a group of the manifest installs (File= and Copy= alike).
struct UmodManifestFile {
    QString source; // Src=: the member's name and where it goes in the game folder, as written
    QString master; // Master=: where the author's build took it from; empty when not given
    QString group;  // the section of the group that names it
    bool optional = false; // the player may leave its group out
    bool selected = true;  // its group is chosen unless the player leaves it out

    bool operator==(const UmodManifestFile&) const = default;
};

// A product the installer needs in the game folder (a Requires= of [Setup]).
struct UmodRequirement {
    QString section;      // the requirement's own section
    QString product;      // Product= in it
    QString version;      // Version= in it; empty for any
    QString localProduct; // the name Manifest.int gives it, for the player

    bool operator==(const UmodRequirement&) const = default;
};

struct UmodManifest {
    QString product;      // [Setup] Product=
    QString version;      // [Setup] Version=
    QString localProduct; // Manifest.int's name for it
    QString readme;       // Manifest.int's ReadMe=, a member's name
    QString productUrl;
    QString developer;
    std::vector<UmodManifestFile> files; // in the order of the groups and their lines
    std::vector<IniEdit> iniEdits;       // from AddIni=, files named game-relative with "/"
    std::vector<UmodRequirement> requirements;
    // The manifest's own lines that ask for what Fragdeck does not do (registry entries,
    // shortcuts, deletions, files or configuration outside the game folder, anything unknown),
    // as "[Section] Key=Value".
    QStringList notDone;

    bool operator==(const UmodManifest&) const = default;
};

UmodManifest ParseUmodManifest(const QByteArray& manifestIni,
                               const std::optional<QByteArray>& manifestInt);

// The requirements that the game's own System/Manifest.ini does not meet: the product it names
// is neither the game's ([Setup] Product=) nor a section of its own, or is of a lower version.
std::vector<UmodRequirement> UnmetRequirements(const UmodManifest& manifest,
                                               const QByteArray& gameManifestIni);
