; SPDX-License-Identifier: MIT
; The Windows installer, one per architecture (cmake/WindowsPackage.cmake runs
; makensis with VERSION, ARCH (x64 or x86), STAGE, the folder of the programs as
; the zip holds them, ICON and OUTFILE defined).
;
; Per user by default, without administrator rights, into
; %LOCALAPPDATA%\Programs\Shodovač; per machine into Program Files when run by
; an administrator who picks it (or with /AllUsers). Silent with /S, the folder
; with /D=...; /CLI=0 leaves the command-line programs out, /PATH=1 adds their
; folder to the user's PATH.
;
; The 64-bit installer is itself a 64-bit program (the amd64 stub): a 32-bit
; Windows refuses to start it, and it sees the 64-bit registry and Program Files
; without redirection.
Unicode true
!if "${ARCH}" == "x64"
  Target amd64-unicode
  !define MULTIUSER_USE_PROGRAMFILES64
!else
  Target x86-unicode
!endif
SetCompressor /SOLID lzma
ManifestDPIAware true
ManifestSupportedOS all

!define PRODUCT "Shodovač"
!define PUBLISHER "Shodovač developers"
!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Shodovac"
; The assignment files (*.shodovac) open in the window: their extension and type
; under the mode's Software\Classes (HKCU per user, HKLM per machine).
!define ASSIGNMENT_EXT "Software\Classes\.shodovac"
!define ASSIGNMENT_TYPE "Software\Classes\Shodovac.Assignment"
!define SHCNE_ASSOCCHANGED 0x08000000

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
; A second run installs where the first did.
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINST_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh
!include WinMessages.nsh

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION} (${ARCH})"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_SMALLDESC
!if /FileExists "${STAGE}\shodovac.exe"
  !define HAVE_WINDOW
  !define MUI_FINISHPAGE_RUN "$INSTDIR\shodovac.exe"
!endif

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first is the default; Windows' display language picks Czech where it is Czech.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Czech"

LangString SecProgramName ${LANG_ENGLISH} "${PRODUCT}"
LangString SecProgramName ${LANG_CZECH} "${PRODUCT}"
LangString SecProgramText ${LANG_ENGLISH} "The window, with a Start menu entry."
LangString SecProgramText ${LANG_CZECH} "Okno programu a jeho položka v nabídce Start."
LangString AssignmentName ${LANG_ENGLISH} "Shodovač assignment"
LangString AssignmentName ${LANG_CZECH} "Úloha pro Shodovač"
LangString SecCliName ${LANG_ENGLISH} "Command-line programs"
LangString SecCliName ${LANG_CZECH} "Programy pro příkazový řádek"
LangString SecCliText ${LANG_ENGLISH} "shodovac-cli and shodovac-judge, in the bin folder."
LangString SecCliText ${LANG_CZECH} "shodovac-cli a shodovac-judge ve složce bin."
LangString SecPathName ${LANG_ENGLISH} "Add them to PATH"
LangString SecPathName ${LANG_CZECH} "Přidat je do proměnné PATH"
LangString SecPathText ${LANG_ENGLISH} "Adds the bin folder to your PATH, so that a command prompt finds them."
LangString SecPathText ${LANG_CZECH} "Přidá složku bin do vaší proměnné PATH, aby je příkazový řádek našel."
LangString PathTooLong ${LANG_ENGLISH} "Your PATH is too long for the installer to change safely; it is left as it is. Add $INSTDIR\bin to it yourself."
LangString PathTooLong ${LANG_CZECH} "Vaše proměnná PATH je na bezpečnou úpravu instalátorem příliš dlouhá, zůstává beze změny. Přidejte do ní $INSTDIR\bin sami."

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} ${VERSION} setup (${ARCH})"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "MIT License"

; $0 the PATH, $1 an entry: $2 the PATH without that entry (every other one
; kept as it was, empty ones too), $3 how many times it was there.
!macro PATH_WITHOUT_FUNCTION PREFIX
Function ${PREFIX}PathWithout
  StrCpy $2 ""
  StrCpy $3 0
  StrCpy $4 0 ; where the current entry starts
  StrCpy $5 0
  StrCpy $9 0 ; whether $2 holds an entry yet
  StrLen $6 $0
  ${Do}
    StrCpy $7 $0 1 $5
    ${If} $5 >= $6
    ${OrIf} $7 == ";"
      IntOp $8 $5 - $4
      StrCpy $7 $0 $8 $4
      ${If} $7 == $1
        IntOp $3 $3 + 1
      ${Else}
        ${If} $9 == 1
          StrCpy $2 "$2;"
        ${EndIf}
        StrCpy $2 "$2$7"
        StrCpy $9 1
      ${EndIf}
      ${IfThen} $5 >= $6 ${|} ${ExitDo} ${|}
      IntOp $4 $5 + 1
    ${EndIf}
    IntOp $5 $5 + 1
  ${Loop}
FunctionEnd
!macroend
!insertmacro PATH_WITHOUT_FUNCTION ""
!insertmacro PATH_WITHOUT_FUNCTION "un."

Section "!$(SecProgramName)" SecProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  !ifdef HAVE_WINDOW
    File "${STAGE}\shodovac.exe"
  !endif
  File "${STAGE}\readme.txt"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\THIRD-PARTY.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  !ifdef HAVE_WINDOW
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\shodovac.exe"
    WriteRegStr SHCTX "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\shodovac.exe,0"
    ; A double-click opens the assignment in the window; the files show its icon.
    WriteRegStr SHCTX "${ASSIGNMENT_EXT}" "" "Shodovac.Assignment"
    WriteRegStr SHCTX "${ASSIGNMENT_EXT}" "Content Type" "application/x-shodovac"
    WriteRegStr SHCTX "${ASSIGNMENT_TYPE}" "" "$(AssignmentName)"
    WriteRegStr SHCTX "${ASSIGNMENT_TYPE}\DefaultIcon" "" "$INSTDIR\shodovac.exe,0"
    WriteRegStr SHCTX "${ASSIGNMENT_TYPE}\shell" "" "open"
    WriteRegStr SHCTX "${ASSIGNMENT_TYPE}\shell\open" "" "Otevřít v Shodovači"
    WriteRegStr SHCTX "${ASSIGNMENT_TYPE}\shell\open\command" "" \
      '"$INSTDIR\shodovac.exe" --assignment "%1"'
    System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
  !else
    WriteRegStr SHCTX "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\uninstall.exe,0"
  !endif
  WriteRegStr SHCTX "${UNINST_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINST_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINST_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINST_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINST_KEY}" "NoRepair" 1
SectionEnd

Section "$(SecCliName)" SecCli
  SetOutPath "$INSTDIR\bin"
  File "${STAGE}\bin\*.exe"
SectionEnd

; The user's own PATH (HKCU\Environment), kept REG_EXPAND_SZ. NSIS strings hold
; NSIS_MAX_STRLEN characters (1024 in Debian's build): a PATH that would not fit
; is left alone rather than cut.
Section /o "$(SecPathName)" SecPath
  ${IfNot} ${SectionIsSelected} ${SecCli}
    Return
  ${EndIf}
  ClearErrors
  ReadRegStr $0 HKCU "Environment" "Path"
  ${If} ${Errors}
    ; Missing, or too long to read: only the first may be written.
    StrCpy $1 0
    ${Do}
      EnumRegValue $2 HKCU "Environment" $1
      ${IfThen} $2 == "" ${|} ${ExitDo} ${|}
      ${If} $2 == "Path"
        DetailPrint "$(PathTooLong)"
        MessageBox MB_OK|MB_ICONINFORMATION "$(PathTooLong)" /SD IDOK
        Return
      ${EndIf}
      IntOp $1 $1 + 1
    ${Loop}
  ${EndIf}
  StrCpy $1 "$INSTDIR\bin"
  Call PathWithout
  ${If} $3 > 0
    Return ; there already, put by someone else: not ours to remove later
  ${EndIf}
  StrLen $2 $0
  StrLen $3 $1
  IntOp $2 $2 + $3
  IntOp $2 $2 + 1
  ${If} $2 >= ${NSIS_MAX_STRLEN}
    DetailPrint "$(PathTooLong)"
    MessageBox MB_OK|MB_ICONINFORMATION "$(PathTooLong)" /SD IDOK
    Return
  ${EndIf}
  StrCpy $2 $0 1 -1
  ${If} $0 == ""
  ${OrIf} $2 == ";"
    StrCpy $0 "$0$1"
  ${Else}
    StrCpy $0 "$0;$1"
  ${EndIf}
  WriteRegExpandStr HKCU "Environment" "Path" $0
  WriteRegDWORD SHCTX "${UNINST_KEY}" "AddedToPath" 1
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
SectionEnd

Section "-EstimatedSize"
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINST_KEY}" "EstimatedSize" $0
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} "$(SecProgramText)"
  !insertmacro MUI_DESCRIPTION_TEXT ${SecCli} "$(SecCliText)"
  !insertmacro MUI_DESCRIPTION_TEXT ${SecPath} "$(SecPathText)"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function .onInit
  !insertmacro MULTIUSER_INIT
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/PATH=" $R1
  ${IfNot} ${Errors}
  ${AndIf} $R1 == "1"
    !insertmacro SelectSection ${SecPath}
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/CLI=" $R1
  ${IfNot} ${Errors}
  ${AndIf} $R1 == "0"
    !insertmacro UnselectSection ${SecCli}
    !insertmacro UnselectSection ${SecPath}
  ${EndIf}
FunctionEnd

; PATH without the command-line programs would name a folder that is not there.
Function .onSelChange
  ${IfNot} ${SectionIsSelected} ${SecCli}
    !insertmacro UnselectSection ${SecPath}
  ${EndIf}
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
  ; The mode of the installation that this uninstaller belongs to.
  ReadRegStr $0 HKLM "${UNINST_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    Call un.MultiUser.InstallMode.AllUsers
  ${Else}
    Call un.MultiUser.InstallMode.CurrentUser
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ReadRegDWORD $0 SHCTX "${UNINST_KEY}" "AddedToPath"
  ${If} $0 == 1
    ClearErrors
    ReadRegStr $0 HKCU "Environment" "Path"
    ${IfNot} ${Errors}
      StrCpy $1 "$INSTDIR\bin"
      Call un.PathWithout
      ${If} $3 > 0
        ${If} $2 == ""
          DeleteRegValue HKCU "Environment" "Path"
        ${Else}
          WriteRegExpandStr HKCU "Environment" "Path" $2
        ${EndIf}
        SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
      ${EndIf}
    ${EndIf}
  ${EndIf}
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  ; The extension only while it is still ours: another program may have taken it.
  ReadRegStr $0 SHCTX "${ASSIGNMENT_EXT}" ""
  ${If} $0 == "Shodovac.Assignment"
    DeleteRegKey SHCTX "${ASSIGNMENT_EXT}"
  ${EndIf}
  DeleteRegKey SHCTX "${ASSIGNMENT_TYPE}"
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
  Delete "$INSTDIR\shodovac.exe"
  Delete "$INSTDIR\bin\shodovac-cli.exe"
  Delete "$INSTDIR\bin\shodovac-judge.exe"
  Delete "$INSTDIR\readme.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\THIRD-PARTY.txt"
  Delete "$INSTDIR\uninstall.exe"
  ; Not /r: whatever the user put there stays.
  RMDir "$INSTDIR\bin"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINST_KEY}"
SectionEnd
