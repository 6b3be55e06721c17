; The Windows installer: for the current user, without administrator rights; Start menu entries for
; both programs, .ktp files opened by TEGELZET with its icon, RASTRUM offered under "Open with" for
; icons, ktpico on the user's PATH if chosen, and an entry in the list of installed apps whose
; uninstaller removes everything this added and nothing else.
; makensis -DVERSION=0.1.0 -DSTAGE=<folder of the zip's files> -DOUTFILE=<setup.exe> installer.nsi
; A 64-bit installer, as the programs are: it runs where they run.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
!include MUI2.nsh
!include FileFunc.nsh
!include Sections.nsh
!include WordFunc.nsh
!include WinMessages.nsh

!define APP "KTP Icons"
!define KEY "KTPIcons"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${KEY}"
!define IMAGE_CLASS "KTPIcons.ImageFile"
!define ICON_CLASS "KTPIcons.Icon"

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show

!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "TEGELZET, RASTRUM and ktpico" Programs
  SectionIn RO
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${STAGE}/tegelzet.exe"
  File "${STAGE}/rastrum.exe"
  File "${STAGE}/ktpico.exe"
  File "${STAGE}/SDL2.dll"
  File "${STAGE}/README.txt"
  File "${STAGE}/LICENSE.txt"
  SetOutPath "$INSTDIR\samples"
  File "${STAGE}/samples\*.KTP"
  File "${STAGE}/samples\*.ICO"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\TEGELZET.lnk" "$INSTDIR\tegelzet.exe" "" "$INSTDIR\tegelzet.exe" 0
  CreateShortcut "$SMPROGRAMS\RASTRUM.lnk" "$INSTDIR\rastrum.exe" "" "$INSTDIR\rastrum.exe" 0

  ; .ktp files are TEGELZET's: opened by it, in their folder, shown with its icon.
  WriteRegStr HKCU "Software\Classes\.ktp" "" "${IMAGE_CLASS}"
  WriteRegStr HKCU "Software\Classes\${IMAGE_CLASS}" "" "KTP image file"
  WriteRegStr HKCU "Software\Classes\${IMAGE_CLASS}\DefaultIcon" "" '"$INSTDIR\tegelzet.exe",0'
  WriteRegStr HKCU "Software\Classes\${IMAGE_CLASS}\shell\open\command" "" '"$INSTDIR\tegelzet.exe" "%1"'
  ; Icons stay whose they were; RASTRUM is offered under "Open with".
  WriteRegStr HKCU "Software\Classes\.ico\OpenWithProgids" "${ICON_CLASS}" ""
  WriteRegStr HKCU "Software\Classes\${ICON_CLASS}" "" "Icon (RASTRUM)"
  WriteRegStr HKCU "Software\Classes\${ICON_CLASS}\DefaultIcon" "" '"$INSTDIR\rastrum.exe",0'
  WriteRegStr HKCU "Software\Classes\${ICON_CLASS}\shell\open\command" "" '"$INSTDIR\rastrum.exe" "%1"'

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP} (TEGELZET, RASTRUM, ktpico)"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\tegelzet.exe",0'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "KTP icons maintainers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; The shell reads file types anew when told.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section /o "ktpico on the PATH (for a console)" OnPath
  ReadRegStr $0 HKCU "Environment" "Path"
  StrCmp $0 "" 0 +3
    WriteRegExpandStr HKCU "Environment" "Path" "$INSTDIR"
    Goto +2
  WriteRegExpandStr HKCU "Environment" "Path" "$0;$INSTDIR"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "OnPath" 1
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=500
SectionEnd

; A silent install (/S) shows no components page: /PATH on its command line ticks the PATH option.
Function .onInit
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/PATH" $R1
  IfErrors +2
    SectionSetFlags ${OnPath} ${SF_SELECTED}
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$INSTDIR\tegelzet.exe"
  Delete "$INSTDIR\rastrum.exe"
  Delete "$INSTDIR\ktpico.exe"
  Delete "$INSTDIR\SDL2.dll"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\samples\*.KTP"
  Delete "$INSTDIR\samples\*.ICO"
  RMDir "$INSTDIR\samples"
  Delete "$SMPROGRAMS\TEGELZET.lnk"
  Delete "$SMPROGRAMS\RASTRUM.lnk"

  ; Only what still names this install is taken back: another program may have claimed .ktp since.
  ReadRegStr $0 HKCU "Software\Classes\.ktp" ""
  StrCmp $0 "${IMAGE_CLASS}" 0 +2
    DeleteRegKey HKCU "Software\Classes\.ktp"
  DeleteRegKey HKCU "Software\Classes\${IMAGE_CLASS}"
  DeleteRegValue HKCU "Software\Classes\.ico\OpenWithProgids" "${ICON_CLASS}"
  DeleteRegKey /ifempty HKCU "Software\Classes\.ico\OpenWithProgids"
  DeleteRegKey /ifempty HKCU "Software\Classes\.ico"
  DeleteRegKey HKCU "Software\Classes\${ICON_CLASS}"

  ReadRegDWORD $1 HKCU "${UNINSTALL_KEY}" "OnPath"
  StrCmp $1 1 0 path_done
    ; Whole entries only: a folder whose name begins with this one's stays as it is.
    ReadRegStr $0 HKCU "Environment" "Path"
    StrCpy $0 ";$0;"
  path_again:
    ${WordReplace} "$0" ";$INSTDIR;" ";" "+" $2
    StrCmp $2 $0 path_trim
    StrCpy $0 $2
    Goto path_again
  path_trim:
    StrCpy $0 $0 "" 1
    StrCpy $0 $0 -1
    StrCmp $0 "" 0 +3
      DeleteRegValue HKCU "Environment" "Path"
      Goto +2
    WriteRegExpandStr HKCU "Environment" "Path" "$0"
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=500
  path_done:
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; Parents this install may have made, where nothing else is in them.
  DeleteRegKey /ifempty HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
  DeleteRegKey /ifempty HKCU "Software\Classes"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  RMDir "$LOCALAPPDATA\Programs"
SectionEnd
