; Sheetpal's Windows installer, for one user and without an administrator: the zip's folder into
; %LOCALAPPDATA%\Programs\Sheetpal, a Start-menu entry, sheetpal.exe offered in "Open with" for
; BMP files (never made their default), optionally the folder on the user's PATH, and an entry in
; "Apps & features" whose uninstaller takes all of it away again. scripts/build-windows-installer
; builds it with makensis and defines:
;   SHEETPAL_VERSION        the version it installs, as 1.2.3
;   SHEETPAL_INSTALL_FILES  the File lines for every file of the zip's folder
;   SHEETPAL_REMOVE_FILES   the Delete and RMDir lines that take the same files away
;   SHEETPAL_ICON           the program icon
;   SHEETPAL_OUTFILE        the setup program to write
;   SHEETPAL_COMPRESSOR     optional, the compressor when not solid LZMA
; Silent use: setup.exe /S [/CLIPATH=yes|no] [/D=FOLDER], uninstall.exe /S [/REMOVESETTINGS]
; _?=FOLDER. Both end with RUNNING_EXIT_CODE, having changed nothing, while a program of the
; install runs.
;
; Every registry write is under HKEY_CURRENT_USER. The uninstaller always runs in place, with
; _?= naming the install folder: started without it, NSIS would copy it to the temporary folder
; and mark the copy for deletion at the next reboot, which writes to HKEY_LOCAL_MACHINE. Its own
; file goes a moment after it ends, with a hidden command prompt.

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
!ifndef SHEETPAL_COMPRESSOR
  !define SHEETPAL_COMPRESSOR "/SOLID lzma"
!endif
SetCompressor ${SHEETPAL_COMPRESSOR}

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh
!include WinMessages.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Sheetpal"
!define SETTINGS_KEY "Software\Sheetpal"
!define CLASSES "Software\Classes"
!define APPLICATION_KEY "${CLASSES}\Applications\sheetpal.exe"
!define PROGID "Sheetpal.bmp"
!define ENVIRONMENT_KEY "Environment"
; The exit code of the installer and the uninstaller when sheetpal.exe or sheetpal-cli.exe runs
; from the install folder and nothing was changed.
!define RUNNING_EXIT_CODE 3
; CreateFileW's arguments and the error of a file that a running program holds.
!define GENERIC_WRITE 0x40000000
!define OPEN_EXISTING 3
!define ERROR_SHARING_VIOLATION 32
; The longest string NSIS holds, less the terminator: a longer PATH is left as it is.
!define PATH_LIMIT 1023

Name "Sheetpal"
OutFile "${SHEETPAL_OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Sheetpal"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Sheetpal ${SHEETPAL_VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${SHEETPAL_VERSION}.0"
VIFileVersion "${SHEETPAL_VERSION}.0"
VIAddVersionKey "ProductName" "Sheetpal"
VIAddVersionKey "ProductVersion" "${SHEETPAL_VERSION}"
VIAddVersionKey "FileVersion" "${SHEETPAL_VERSION}"
VIAddVersionKey "FileDescription" "Sheetpal ${SHEETPAL_VERSION} setup"
VIAddVersionKey "CompanyName" "Sheetpal developers"
VIAddVersionKey "LegalCopyright" "2026 Sheetpal developers"

!define MUI_ICON "${SHEETPAL_ICON}"
!define MUI_UNICON "${SHEETPAL_ICON}"
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\sheetpal.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Sheetpal"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!define MUI_COMPONENTSPAGE_TEXT_TOP "Sheetpal's settings stay unless you tick the box below."
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var cliPathChoice
Var madeParentFolder
Var upgrading

; PATH editing, the same in the installer and the uninstaller.
!macro PathFunctions UN
; Reads the user's PATH (HKCU\Environment, unexpanded): $R0 its text, $R1 its type (1 REG_SZ,
; 2 REG_EXPAND_SZ), $R2 "ok", or "long" when it is longer than NSIS can hold with room for
; MARGIN more characters (pushed before the call), or some other type.
Function ${UN}ReadUserPath
  Exch $R3
  StrCpy $R0 ""
  StrCpy $R1 2
  StrCpy $R2 "ok"
  ; RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND: the size and type, no data.
  System::Call 'advapi32::RegGetValueW(p 0x80000001, w "${ENVIRONMENT_KEY}", w "Path", \
                i 0x10000006, *i .R1, p 0, *i .R4) i .R5'
  ${If} $R5 = 2
    StrCpy $R1 2
  ${ElseIf} $R5 <> 0
    StrCpy $R2 "long"
  ${Else}
    IntOp $R4 $R4 / 2
    IntOp $R4 $R4 + $R3
    ${If} $R4 > ${PATH_LIMIT}
      StrCpy $R2 "long"
    ${Else}
      ReadRegStr $R0 HKCU "${ENVIRONMENT_KEY}" "Path"
    ${EndIf}
  ${EndIf}
  Pop $R3
FunctionEnd

; $R0 without its entries that name $INSTDIR (with or without a final backslash), the others in
; their order with their separators; $R6 1 when there was one, else 0.
Function ${UN}PathWithoutInstallFolder
  StrCpy $R6 0
  StrCpy $R7 $R0
  StrCpy $R0 ""
  StrCpy $R8 0
  ${Do}
    ; $R9: the entry up to the next ";", taken off the front of $R7.
    StrCpy $R5 0
    StrLen $R4 $R7
    ${Do}
      ${IfThen} $R5 >= $R4 ${|} ${ExitDo} ${|}
      StrCpy $R3 $R7 1 $R5
      ${IfThen} $R3 == ";" ${|} ${ExitDo} ${|}
      IntOp $R5 $R5 + 1
    ${Loop}
    StrCpy $R9 $R7 $R5
    IntOp $R3 $R5 + 1
    StrCpy $R7 $R7 "" $R3
    ${If} $R9 == "$INSTDIR"
    ${OrIf} $R9 == "$INSTDIR\"
      StrCpy $R6 1
    ${ElseIf} $R8 = 0
      StrCpy $R0 $R9
      StrCpy $R8 1
    ${Else}
      StrCpy $R0 "$R0;$R9"
    ${EndIf}
    ${IfThen} $R5 >= $R4 ${|} ${ExitDo} ${|}
  ${Loop}
FunctionEnd

Function ${UN}WriteUserPath
  ${If} $R0 == ""
    DeleteRegValue HKCU "${ENVIRONMENT_KEY}" "Path"
  ${ElseIf} $R1 = 1
    WriteRegStr HKCU "${ENVIRONMENT_KEY}" "Path" $R0
  ${Else}
    WriteRegExpandStr HKCU "${ENVIRONMENT_KEY}" "Path" $R0
  ${EndIf}
  ; Explorer and the programs it starts from now on see the new PATH.
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=2000
FunctionEnd
!macroend
!insertmacro PathFunctions ""
!insertmacro PathFunctions "un."

; Whether the program $R2 runs: Windows lets no one open a running program's file for writing.
; $R3 is 1 when it does, else 0.
!macro RunningFunctions UN
Function ${UN}ProgramRuns
  StrCpy $R3 0
  ${If} ${FileExists} $R2
    System::Call 'kernel32::CreateFileW(w R2, i ${GENERIC_WRITE}, i 0, p 0, \
                  i ${OPEN_EXISTING}, i 0, p 0) p .R4 ?e'
    Pop $R5
    ${If} $R4 = -1
      ${IfThen} $R5 = ${ERROR_SHARING_VIOLATION} ${|} StrCpy $R3 1 ${|}
    ${Else}
      System::Call 'kernel32::CloseHandle(p R4)'
    ${EndIf}
  ${EndIf}
FunctionEnd

; $R1: the program of the install in $R0 that runs, or "".
Function ${UN}RunningProgram
  StrCpy $R1 ""
  StrCpy $R2 "$R0\sheetpal.exe"
  Call ${UN}ProgramRuns
  ${If} $R3 = 0
    StrCpy $R2 "$R0\sheetpal-cli.exe"
    Call ${UN}ProgramRuns
  ${EndIf}
  ${IfThen} $R3 = 1 ${|} StrCpy $R1 $R2 ${|}
FunctionEnd

; Asks, while a program of the install in $R0 runs, to close it and retry; ends the installer or
; the uninstaller with RUNNING_EXIT_CODE, before anything changed, on Cancel or when silent.
Function ${UN}WaitUntilClosed
  ${Do}
    Call ${UN}RunningProgram
    ${IfThen} $R1 == "" ${|} ${ExitDo} ${|}
    DetailPrint "$R1 is running."
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "Sheetpal is running ($R1).$\r$\n$\r$\nClose every Sheetpal window and command first \
(each edit is written to its sheet as it is made), then press Retry. Cancel changes nothing." \
      /SD IDCANCEL IDRETRY retry
    DetailPrint "Nothing was changed: close Sheetpal and run this again."
    SetErrorLevel ${RUNNING_EXIT_CODE}
    Quit
    retry:
  ${Loop}
FunctionEnd
!macroend
!insertmacro RunningFunctions ""
!insertmacro RunningFunctions "un."

; A Sheetpal installed before, anywhere, is uninstalled first by its own uninstaller, which keeps
; the settings: the new files then never sit beside an older version's.
; /UPGRADE tells it to leave its own file, which the installer deletes. A failure stops the install
; there, with the uninstaller's exit code.
Function RemovePrevious
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\uninstall.exe"
    DetailPrint "Removing the Sheetpal installed in $0"
    ExecWait '"$0\uninstall.exe" /S /UPGRADE _?=$0' $1
    ${If} $1 <> 0
      DetailPrint "The uninstaller of the Sheetpal in $0 ended with $1."
      SetErrorLevel $1
      Abort
    ${EndIf}
    Delete "$0\uninstall.exe"
    RMDir "$0"
  ${EndIf}
FunctionEnd

Section "Sheetpal" SecProgram
  SectionIn RO
  SetShellVarContext current
  ; Nothing is changed while Sheetpal runs from the installed folder or the chosen one.
  ReadRegStr $R0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R0 != ""
    Call WaitUntilClosed
  ${EndIf}
  StrCpy $R0 $INSTDIR
  Call WaitUntilClosed
  ; Whether the folder around the install folder (%LOCALAPPDATA%\Programs) is the installer's
  ; own, to be taken away with it when empty; an upgrade in place keeps what the first install
  ; found.
  StrCpy $2 0
  ReadRegStr $3 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $3 == $INSTDIR
    ReadRegDWORD $2 HKCU "${UNINSTALL_KEY}" "MadeParentFolder"
    IntOp $2 $2 + 0
  ${EndIf}
  ${GetParent} "$INSTDIR" $3
  ${IfNot} ${FileExists} "$3\*.*"
    StrCpy $2 1
  ${EndIf}
  Call RemovePrevious
  !include "${SHEETPAL_INSTALL_FILES}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Sheetpal.lnk" "$INSTDIR\sheetpal.exe" "" "$INSTDIR\sheetpal.exe" 0 \
    "" "" "Palette editor for 8-bit sprite sheets"
  CreateShortcut "$SMPROGRAMS\Sheetpal help.lnk" "$INSTDIR\README.html" "" "" 0 "" "" \
    "Sheetpal's manual"

  ; "Open with" for BMP files: the application, and a file type that lists it, never the
  ; extension's default.
  WriteRegStr HKCU "${APPLICATION_KEY}" "FriendlyAppName" "Sheetpal"
  WriteRegStr HKCU "${APPLICATION_KEY}\DefaultIcon" "" "$INSTDIR\sheetpal.exe,0"
  WriteRegStr HKCU "${APPLICATION_KEY}\shell\open\command" "" '"$INSTDIR\sheetpal.exe" "%1"'
  WriteRegStr HKCU "${APPLICATION_KEY}\SupportedTypes" ".bmp" ""
  WriteRegStr HKCU "${CLASSES}\${PROGID}" "" "Sprite sheet"
  WriteRegStr HKCU "${CLASSES}\${PROGID}\DefaultIcon" "" "$INSTDIR\sheetpal.exe,0"
  WriteRegStr HKCU "${CLASSES}\${PROGID}\shell\open\command" "" '"$INSTDIR\sheetpal.exe" "%1"'
  WriteRegStr HKCU "${CLASSES}\.bmp\OpenWithProgids" "${PROGID}" ""
  WriteRegStr HKCU "${CLASSES}\.bmp\OpenWithList\sheetpal.exe" "" ""
  ; SHCNE_ASSOCCHANGED: Explorer reads the file types again.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Sheetpal"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${SHEETPAL_VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Sheetpal developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\sheetpal.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" _?=$INSTDIR'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" \
    '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "CliOnPath" 0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "MadeParentFolder" $2
  SectionGetSize ${SecProgram} $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "Add sheetpal-cli to my PATH" SecCliPath
  StrLen $0 "$INSTDIR"
  IntOp $0 $0 + 1
  Push $0
  Call ReadUserPath
  ${If} $R2 != "ok"
    DetailPrint "Your PATH is too long to change here: add $INSTDIR to it yourself."
    Return
  ${EndIf}
  StrCpy $1 $R0
  Call PathWithoutInstallFolder
  ${If} $R6 = 1
    DetailPrint "$INSTDIR is on your PATH already."
    Return
  ${EndIf}
  ${If} $1 == ""
    StrCpy $R0 "$INSTDIR"
  ${Else}
    StrCpy $R0 "$1;$INSTDIR"
  ${EndIf}
  Call WriteUserPath
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "CliOnPath" 1
  DetailPrint "Added $INSTDIR to your PATH."
SectionEnd

Function .onInit
  SetShellVarContext current
  ; An upgrade keeps the choice made before; /CLIPATH=yes or no overrides it.
  StrCpy $cliPathChoice ""
  ReadRegDWORD $0 HKCU "${UNINSTALL_KEY}" "CliOnPath"
  ${IfThen} $0 = 1 ${|} StrCpy $cliPathChoice "yes" ${|}
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/CLIPATH=" $2
  ${IfNot} ${Errors}
    StrCpy $cliPathChoice $2
  ${EndIf}
  ${If} $cliPathChoice == "yes"
    !insertmacro SelectSection ${SecCliPath}
  ${ElseIf} $cliPathChoice == "no"
  ${OrIf} $cliPathChoice == ""
    !insertmacro UnselectSection ${SecCliPath}
  ${Else}
    MessageBox MB_ICONSTOP "/CLIPATH takes yes or no, not $cliPathChoice." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd

Section "un.Sheetpal" UnSecProgram
  SectionIn RO
  SetShellVarContext current
  StrCpy $R0 $INSTDIR
  Call un.WaitUntilClosed
  ReadRegDWORD $0 HKCU "${UNINSTALL_KEY}" "CliOnPath"
  ${If} $0 = 1
    Push 0
    Call un.ReadUserPath
    ${If} $R2 == "ok"
      Call un.PathWithoutInstallFolder
      ${If} $R6 = 1
        Call un.WriteUserPath
      ${EndIf}
    ${Else}
      DetailPrint "Your PATH is too long to change here: take $INSTDIR off it yourself."
    ${EndIf}
  ${EndIf}

  !include "${SHEETPAL_REMOVE_FILES}"
  ; Run in place, the uninstaller's own file and the folders around it go once it has ended.
  ReadRegDWORD $madeParentFolder HKCU "${UNINSTALL_KEY}" "MadeParentFolder"
  Delete "$SMPROGRAMS\Sheetpal.lnk"
  Delete "$SMPROGRAMS\Sheetpal help.lnk"

  DeleteRegKey HKCU "${APPLICATION_KEY}"
  DeleteRegKey HKCU "${CLASSES}\${PROGID}"
  DeleteRegValue HKCU "${CLASSES}\.bmp\OpenWithProgids" "${PROGID}"
  DeleteRegKey HKCU "${CLASSES}\.bmp\OpenWithList\sheetpal.exe"
  DeleteRegKey /ifempty HKCU "${CLASSES}\.bmp\OpenWithProgids"
  DeleteRegKey /ifempty HKCU "${CLASSES}\.bmp\OpenWithList"
  DeleteRegKey /ifempty HKCU "${CLASSES}\.bmp"
  DeleteRegKey /ifempty HKCU "${CLASSES}\Applications"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

Section /o "un.Remove my Sheetpal settings too" UnSecSettings
  DeleteRegKey HKCU "${SETTINGS_KEY}"
SectionEnd

Function un.onInit
  SetShellVarContext current
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVESETTINGS" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${UnSecSettings}
  ${EndIf}
  ClearErrors
  ${GetOptions} $0 "/UPGRADE" $1
  ${If} ${Errors}
    StrCpy $upgrading 0
  ${Else}
    StrCpy $upgrading 1
  ${EndIf}
FunctionEnd

; The uninstaller cannot delete its own file while it runs: a hidden command prompt deletes it, then
; the install folder and the folder around it when the install made it (each only when empty),
; once it has ended. An upgrade's installer deletes the file itself and fills the folder again.
Function un.onUninstSuccess
  ${If} $upgrading = 0
    ${GetParent} "$INSTDIR" $1
    StrCpy $2 ""
    ${If} $madeParentFolder = 1
      StrCpy $2 ' & rmdir "$1"'
    ${EndIf}
    ; Started from the temporary folder, so that the install folder is no one's current folder.
    SetOutPath "$TEMP"
    ExecShell "" "$SYSDIR\cmd.exe" \
      '/c ping -n 3 127.0.0.1 >nul & del /f /q "$INSTDIR\uninstall.exe" & rmdir "$INSTDIR"$2' \
      SW_HIDE
  ${EndIf}
FunctionEnd
