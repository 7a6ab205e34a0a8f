#!/bin/sh
# The Windows setup and the portable zip under Wine, in a prefix made afresh for the run, on an X
# server of its own (xvfb-run): the portable copy keeps its settings beside itself; the setup
# installs silently, with its files, Start menu link, uninstall entry and associations; a
# double-clicked .ut4mod reaches "fragdeck.exe --install FILE"; the installed program finds the
# game and keeps its settings in %APPDATA%; an older version installed elsewhere is upgraded in
# place; and the silent uninstall leaves nothing but the settings and the game.
#
# WindowsSetupTest.sh SETUP ZIP STAND-IN SETUP-FILES NSIS-SCRIPT ICON SOURCE-DIR SCRATCH VERSION
set -eu
setup=$1 zip=$2 standIn=$3 files=$4 script=$5 icon=$6 source=$7 scratch=$8 version=$9

mkdir -p "$scratch"
work=$(mktemp -d "$scratch/setup-test.XXXXXX")
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d"
export HOME="$work/home" WINEQT_QPA_FONTDIR=Z:/usr/share/fonts/truetype/liberation
mkdir -p "$HOME"
cleanUp() {
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanUp EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# The value of a registry entry (the key's default without a name), or nothing.
registry() {
    if [ $# -eq 2 ]; then
        wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n 's/^ .*REG_[A-Z_]*    //p'
    else
        wine reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/^ .*REG_[A-Z_]*    //p'
    fi
}
hasKey() { wine reg query "$1" >/dev/null 2>&1; }
expectValue() { # key name expected
    actual=$(registry "$1" "$2")
    [ "$actual" = "$3" ] || fail "$1 $2: \"$actual\", expected \"$3\""
}
expectDefault() { # key expected
    actual=$(registry "$1")
    [ "$actual" = "$2" ] || fail "$1 (default): \"$actual\", expected \"$2\""
}
# Waits up to a minute for a command to succeed.
waitFor() {
    for _ in $(seq 600); do
        if "$@"; then return 0; fi
        sleep 0.1
    done
    return 1
}
unixPath() { winepath -u "$1" 2>/dev/null; }
windowsPath() { winepath -w "$1" 2>/dev/null; }
windowsVariable() { wine cmd /c "echo %$1%" | tr -d '\r'; }

"$source/tools/wine-prefix" "$WINEPREFIX"
# One server for the whole run, rather than one started for every command.
wineserver -p
appData=$(unixPath "$(windowsVariable APPDATA)")
localAppData=$(unixPath "$(windowsVariable LOCALAPPDATA)")
[ -d "$appData" ] && [ -d "$localAppData" ] || fail "no APPDATA or LOCALAPPDATA in the prefix"
classes='HKCU\Software\Classes'
uninstallKey='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Fragdeck'
startMenuLink="$appData/Microsoft/Windows/Start Menu/Programs/Fragdeck.lnk"
settings="$appData/Fragdeck/Fragdeck.ini"

# The game, where its installer records it, with a mod; the player's own program for .zip files.
game="$WINEPREFIX/drive_c/UT2004"
mkdir -p "$game/System" "$game/FragArena"
cp "$standIn" "$game/System/UT2004.exe"
printf '[Engine.Engine]\r\nLanguage=int\r\n' >"$game/System/UT2004.ini"
printf '[Mod]\r\nModTitle=Frag Arena\r\n' >"$game/FragArena/UT2K4Mod.ini"
wine reg add 'HKLM\Software\Unreal Technology\Installed Apps\UT2004' /v Folder /d 'C:\UT2004' /f \
    >/dev/null
wine reg add "$classes\\.zip" /ve /d Player.Zip /f >/dev/null
gameBefore=$(cd "$game" && find . -type f -exec md5sum {} + | sort)

# Starts fragdeck.exe and waits until its settings file names the game folder.
findsGame() { grep -q '^UTFolder=C:\\UT2004' "$1" 2>/dev/null; }
startUntilGameFound() { # program settings
    wine "$1" >/dev/null 2>&1 &
    waitFor findsGame "$2" || fail "$1 did not record the game in $2"
    wineserver -k
    wineserver -p
}

# The portable zip: its Fragdeck.ini keeps the settings beside the program.
mkdir "$work/portable"
bsdtar -xf "$zip" -C "$work/portable"
portable="$work/portable/fragdeck-windows-x64"
head -n 1 "$portable/Fragdeck.ini" | grep -q '^;' || fail "the zip's Fragdeck.ini is no comment"
startUntilGameFound "$portable/fragdeck.exe" "$portable/Fragdeck.ini"
head -n 1 "$portable/Fragdeck.ini" | grep -q '^;' || fail "the zip's comment line was lost"
[ ! -e "$appData/Fragdeck" ] || fail "the portable copy wrote to %APPDATA%"

# The silent install, for the current user alone.
wine "$setup" /S || fail "the setup failed"
folder="$localAppData/Programs/Fragdeck"
windowsFolder=$(windowsPath "$folder")
for file in fragdeck.exe uninstall.exe README.txt licences/Fragdeck.txt licences/GPL-3.txt \
    licences/LGPL-3.txt licences/Qt.txt; do
    [ -f "$folder/$file" ] || fail "not installed: $file"
done
[ ! -e "$folder/Fragdeck.ini" ] || fail "the setup made the installed copy portable"
[ -f "$startMenuLink" ] || fail "no Start menu link"
grep -aq 'Programs\\Fragdeck\\fragdeck.exe' "$startMenuLink" || fail "the link leads elsewhere"

expectValue "$uninstallKey" DisplayName Fragdeck
expectValue "$uninstallKey" DisplayVersion "$version"
expectValue "$uninstallKey" Publisher "Fragdeck developers"
expectValue "$uninstallKey" DisplayIcon "\"$windowsFolder\\fragdeck.exe\",0"
expectValue "$uninstallKey" UninstallString "\"$windowsFolder\\uninstall.exe\""
expectValue "$uninstallKey" QuietUninstallString "\"$windowsFolder\\uninstall.exe\" /S"
size=$(registry "$uninstallKey" EstimatedSize)
[ $((size)) -gt 1000 ] || fail "EstimatedSize $size KB"
command="\"$windowsFolder\\fragdeck.exe\" --install \"%1\""
for extension in .ut4mod .ut2mod .umod; do
    expectDefault "$classes\\$extension" Fragdeck.Umod
    hasKey "$classes\\$extension\\OpenWithProgids" || fail "$extension: no OpenWithProgids"
done
expectDefault "$classes\\Fragdeck.Umod\\shell\\open\\command" "$command"
expectDefault "$classes\\Fragdeck.Archive\\shell\\open\\command" "$command"
# The archives are offered Fragdeck, and stay the player's program's.
expectDefault "$classes\\.zip" Player.Zip
for extension in .zip .7z .rar; do
    wine reg query "$classes\\$extension\\OpenWithProgids" /v Fragdeck.Archive >/dev/null 2>&1 ||
        fail "$extension: Fragdeck not offered"
done

# A double-click on a mod installer: the shell starts fragdeck.exe --install with the file, as
# a stand-in for the installed program records.
cp "$folder/fragdeck.exe" "$work/fragdeck.exe"
cp "$standIn" "$folder/fragdeck.exe"
# Windows reads HKEY_CLASSES_ROOT as the user's classes over the machine's; Wine 8 reads the
# machine's alone, so the test lays the user's over them itself, as the setup wrote them.
machineClasses='HKLM\Software\Classes'
wine reg add "$machineClasses\\.ut4mod" /ve /d "$(registry "$classes\\.ut4mod")" /f >/dev/null
wine reg add "$machineClasses\\Fragdeck.Umod\\shell\\open\\command" /ve \
    /d "$(registry "$classes\\Fragdeck.Umod\\shell\\open\\command")" /f >/dev/null
printf 'UMOD' >"$work/Frag Arena.ut4mod"
# A file without a program would leave Wine's message box up for good.
timeout 60 wine start /wait /unix "$work/Frag Arena.ut4mod" >/dev/null 2>&1 || true
wine reg delete "$machineClasses\\.ut4mod" /f >/dev/null
wine reg delete "$machineClasses\\Fragdeck.Umod" /f >/dev/null
waitFor test -f "$folder/LastLaunch.txt" || fail "a .ut4mod did not start Fragdeck"
printf 'fragdeck.exe\n--install\n%s\n' "$(windowsPath "$work/Frag Arena.ut4mod")" >"$work/expected"
cmp -s "$work/expected" "$folder/LastLaunch.txt" ||
    fail "a .ut4mod started: $(cat "$folder/LastLaunch.txt")"
rm -f "$folder"/Last*.txt
cp "$work/fragdeck.exe" "$folder/fragdeck.exe"

# The installed program finds the game and keeps its settings in %APPDATA%.
startUntilGameFound "$folder/fragdeck.exe" "$settings"
[ ! -e "$folder/Fragdeck.ini" ] || fail "the installed copy wrote its settings beside itself"
settingsBefore=$(md5sum <"$settings")

# Uninstalls with the registered command, silently, and waits until it is done: what the setup
# made is gone, the settings, the game and the player's own association stay.
uninstall() {
    quiet=$(registry "$uninstallKey" QuietUninstallString)
    [ -n "$quiet" ] || fail "no QuietUninstallString"
    # "C:\...\uninstall.exe" /S
    program=${quiet#\"}
    program=${program%\" /S}
    [ "$quiet" = "\"$program\" /S" ] || fail "QuietUninstallString $quiet"
    wine "$program" /S || fail "the uninstaller failed"
    waitFor test ! -e "$1" || fail "the program's folder is still there: $(ls "$1")"
    [ ! -e "$startMenuLink" ] || fail "the Start menu link is still there"
    for key in "$uninstallKey" "$classes\\Fragdeck.Umod" "$classes\\Fragdeck.Archive" \
        "$classes\\Applications\\fragdeck.exe" "$classes\\.ut4mod" "$classes\\.ut2mod" \
        "$classes\\.umod"; do
        ! hasKey "$key" || fail "still in the registry: $key"
    done
    for extension in .zip .7z .rar; do
        ! wine reg query "$classes\\$extension\\OpenWithProgids" /v Fragdeck.Archive \
            >/dev/null 2>&1 || fail "$extension: still offers Fragdeck"
    done
    expectDefault "$classes\\.zip" Player.Zip
    [ "$(md5sum <"$settings")" = "$settingsBefore" ] || fail "the settings changed"
    [ "$(cd "$game" && find . -type f -exec md5sum {} + | sort)" = "$gameBefore" ] ||
        fail "the game folder changed"
}
uninstall "$folder"

# An upgrade: an older version installed into a folder of the player's choice, then this one
# over it, in the same folder, with one entry.
cp -r "$files" "$work/old-files"
cp "$standIn" "$work/old-files/fragdeck.exe"
printf 'gone with the upgrade' >"$work/old-files/licences/Old.txt"
makensis -V1 -INPUTCHARSET UTF8 "-XSetCompressor /FINAL zlib" -DVERSION=0.9.0 "-DFILES=$work/old-files" \
    "-DOUTFILE=$work/old-setup.exe" "-DICON=$icon" "$script" >/dev/null
wine "$work/old-setup.exe" /S '/D=C:\Games\Fragdeck' || fail "the older setup failed"
chosen="$WINEPREFIX/drive_c/Games/Fragdeck"
expectValue "$uninstallKey" DisplayVersion 0.9.0
wine "$setup" /S || fail "the upgrade failed"
expectValue "$uninstallKey" DisplayVersion "$version"
expectValue "$uninstallKey" InstallLocation 'C:\Games\Fragdeck'
cmp -s "$chosen/fragdeck.exe" "$files/fragdeck.exe" || fail "the upgrade left the old program"
[ ! -e "$chosen/licences/Old.txt" ] || fail "the upgrade left the old version's licences"
[ ! -e "$folder" ] || fail "the upgrade installed into the default folder too"
grep -aq 'Games\\Fragdeck\\fragdeck.exe' "$startMenuLink" || fail "the link leads elsewhere"
uninstall "$chosen"
echo "the setup installs, opens mod installers, upgrades and uninstalls"
