; Fragdeck's setup for Windows, built by makensis -INPUTCHARSET UTF8 with
;   /DVERSION=1.2.3 /DFILES=<the installed files> /DOUTFILE=<the setup> /DICON=<fragdeck.ico>
; It installs for the current user alone, without administrator rights, into
; %LOCALAPPDATA%\Programs\Fragdeck, and opens the game's mod installers in Fragdeck. The player's
; settings (%APPDATA%\Fragdeck) and mods are theirs: the uninstaller leaves them.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Fragdeck"
!define CLASSES "Software\Classes"
; The game's mod installers open in Fragdeck; the archives mods come in only offer it.
!define UMOD_CLASS "Fragdeck.Umod"
!define ARCHIVE_CLASS "Fragdeck.Archive"

Name "Fragdeck"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Fragdeck"
; An upgrade goes where the version before it went.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Fragdeck ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Fragdeck"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "Fragdeck setup"
VIAddVersionKey /LANG=1033 "LegalCopyright" "GNU General Public License, version 3 or later"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; The GPL asks nothing of whoever only runs the program: the page informs, it does not bind.
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "$(LicenceNote)"
!define MUI_FINISHPAGE_RUN "$INSTDIR\fragdeck.exe"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${FILES}\licences\GPL-3.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The system's language picks the pages' language: French for French, English otherwise.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "French"

LangString LicenceNote ${LANG_ENGLISH} "You need not accept this licence to use Fragdeck: it sets the terms on which you may share and change it."
LangString LicenceNote ${LANG_FRENCH} "Vous n'avez pas à accepter cette licence pour utiliser Fragdeck : elle fixe les conditions auxquelles vous pouvez le partager et le modifier."
LangString UmodType ${LANG_ENGLISH} "Unreal mod installer"
LangString UmodType ${LANG_FRENCH} "Installeur de mod Unreal"
LangString ArchiveType ${LANG_ENGLISH} "Mod archive"
LangString ArchiveType ${LANG_FRENCH} "Archive de mod"

; Opens files of the class: the file to install after the preview.
!macro OpenCommand class
    WriteRegStr HKCU "${CLASSES}\${class}\DefaultIcon" "" '"$INSTDIR\fragdeck.exe",0'
    WriteRegStr HKCU "${CLASSES}\${class}\shell\open\command" "" '"$INSTDIR\fragdeck.exe" --install "%1"'
!macroend

; Offers Fragdeck for files of the extension; only a mod installer's is taken over.
!macro Associate extension class default
    WriteRegStr HKCU "${CLASSES}\${extension}\OpenWithProgids" "${class}" ""
    WriteRegStr HKCU "${CLASSES}\Applications\fragdeck.exe\SupportedTypes" "${extension}" ""
    !if ${default} == yes
        WriteRegStr HKCU "${CLASSES}\${extension}" "" "${class}"
    !endif
!macroend

; Takes back what Associate wrote, and nothing another program wrote since.
!macro Dissociate extension class
    ReadRegStr $0 HKCU "${CLASSES}\${extension}" ""
    ${If} $0 == "${class}"
        DeleteRegValue HKCU "${CLASSES}\${extension}" ""
    ${EndIf}
    DeleteRegValue HKCU "${CLASSES}\${extension}\OpenWithProgids" "${class}"
    DeleteRegKey /ifempty HKCU "${CLASSES}\${extension}\OpenWithProgids"
    DeleteRegKey /ifempty HKCU "${CLASSES}\${extension}"
!macroend

Section
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    ; An upgrade: licences an older version had and this one has not go.
    RMDir /r "$INSTDIR\licences"
    File "${FILES}\fragdeck.exe"
    File "${FILES}\README.txt"
    File /r "${FILES}\licences"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Fragdeck.lnk" "$INSTDIR\fragdeck.exe"

    WriteRegStr HKCU "${CLASSES}\${UMOD_CLASS}" "" "$(UmodType)"
    !insertmacro OpenCommand "${UMOD_CLASS}"
    WriteRegStr HKCU "${CLASSES}\${ARCHIVE_CLASS}" "" "$(ArchiveType)"
    !insertmacro OpenCommand "${ARCHIVE_CLASS}"
    WriteRegStr HKCU "${CLASSES}\Applications\fragdeck.exe" "FriendlyAppName" "Fragdeck"
    !insertmacro OpenCommand "Applications\fragdeck.exe"
    !insertmacro Associate ".ut4mod" "${UMOD_CLASS}" yes
    !insertmacro Associate ".ut2mod" "${UMOD_CLASS}" yes
    !insertmacro Associate ".umod" "${UMOD_CLASS}" yes
    !insertmacro Associate ".zip" "${ARCHIVE_CLASS}" no
    !insertmacro Associate ".7z" "${ARCHIVE_CLASS}" no
    !insertmacro Associate ".rar" "${ARCHIVE_CLASS}" no

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Fragdeck"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Fragdeck developers"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\fragdeck.exe",0'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0

    ; Explorer shows the new icons and choices at once.
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0x1000, p 0, p 0)'
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\Fragdeck.lnk"
    Delete "$INSTDIR\fragdeck.exe"
    Delete "$INSTDIR\README.txt"
    RMDir /r "$INSTDIR\licences"
    Delete "$INSTDIR\uninstall.exe"
    ; Left when the player keeps files of their own there.
    RMDir "$INSTDIR"

    !insertmacro Dissociate ".ut4mod" "${UMOD_CLASS}"
    !insertmacro Dissociate ".ut2mod" "${UMOD_CLASS}"
    !insertmacro Dissociate ".umod" "${UMOD_CLASS}"
    !insertmacro Dissociate ".zip" "${ARCHIVE_CLASS}"
    !insertmacro Dissociate ".7z" "${ARCHIVE_CLASS}"
    !insertmacro Dissociate ".rar" "${ARCHIVE_CLASS}"
    DeleteRegKey HKCU "${CLASSES}\${UMOD_CLASS}"
    DeleteRegKey HKCU "${CLASSES}\${ARCHIVE_CLASS}"
    DeleteRegKey HKCU "${CLASSES}\Applications\fragdeck.exe"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"

    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0x1000, p 0, p 0)'
SectionEnd
