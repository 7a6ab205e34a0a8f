#!/bin/sh
# The winget manifests the build fills in: every field winget's schema (manifest version 1.6.0)
# requires of the version, installer and default locale files, the same package and version in
# all three, and the SHA-256 of the setup beside them.
#
# WingetManifestTest.sh MANIFEST-FOLDER SETUP VERSION
set -eu
folder=$1 setup=$2 version=$3
id=Fragdeck.Fragdeck
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# The value of a top-level key, or of a key of the first list item ("  - Key:" or "    Key:").
value() { # file key
    sed -n "s/^\(  - \|    \)\{0,1\}$2: *//p" "$folder/$1" | head -n 1
}

# file, then the keys its schema requires
while read -r file keys; do
    [ -f "$folder/$file" ] || fail "no $file"
    for key in $keys; do
        [ -n "$(value "$file" "$key")" ] || fail "$file: no $key"
    done
    [ "$(value "$file" PackageIdentifier)" = "$id" ] || fail "$file: another package"
    [ "$(value "$file" PackageVersion)" = "$version" ] || fail "$file: not version $version"
    [ "$(value "$file" ManifestVersion)" = 1.6.0 ] || fail "$file: another manifest version"
done <<EOF
$id.yaml PackageIdentifier PackageVersion DefaultLocale ManifestType ManifestVersion
$id.installer.yaml PackageIdentifier PackageVersion ManifestType ManifestVersion Architecture InstallerUrl InstallerSha256 InstallerType
$id.locale.en-US.yaml PackageIdentifier PackageVersion PackageLocale Publisher PackageName License ShortDescription ManifestType ManifestVersion
EOF
# Installers is a list: its key has no value of its own on its line.
grep -q '^Installers:$' "$folder/$id.installer.yaml" || fail "Installers is no list"

[ "$(value "$id.yaml" ManifestType)" = version ] || fail "version: ManifestType"
[ "$(value "$id.installer.yaml" ManifestType)" = installer ] || fail "installer: ManifestType"
[ "$(value "$id.locale.en-US.yaml" ManifestType)" = defaultLocale ] || fail "locale: ManifestType"
[ "$(value "$id.yaml" DefaultLocale)" = "$(value "$id.locale.en-US.yaml" PackageLocale)" ] ||
    fail "the default locale has no file"

[ "$(value "$id.installer.yaml" InstallerType)" = nullsoft ] || fail "not an NSIS setup"
[ "$(value "$id.installer.yaml" Scope)" = user ] || fail "not a per-user install"
[ "$(value "$id.installer.yaml" Architecture)" = x64 ] || fail "not x64"
value "$id.installer.yaml" InstallerUrl | grep -Eq '^https://.+/fragdeck-setup-x64\.exe$' ||
    fail "InstallerUrl $(value "$id.installer.yaml" InstallerUrl)"
sha=$(sha256sum "$setup" | cut -d ' ' -f 1 | tr a-f A-F)
[ "$(value "$id.installer.yaml" InstallerSha256)" = "$sha" ] ||
    fail "InstallerSha256 is not the setup's, $sha"
description=$(value "$id.locale.en-US.yaml" ShortDescription)
[ ${#description} -ge 3 ] && [ ${#description} -le 256 ] || fail "ShortDescription's length"
echo "the winget manifests hold what winget requires"
