; The Windows installer: Zelvorin for every user of the computer, in Program Files, with an entry
; in the Start menu and an uninstaller in Windows' list of apps. /S installs and uninstalls
; without a question, as schools deploy programs. The build makes it (target windows_installer,
; through make-installer.cmake) and defines VERSION, PUBLISHER, FILES (the lists of the installed
; tree's files, made by cmake/installer-files.cmake), ICON, OUTFILE and RUNNING_MARK (the name of
; the mark that a running copy of the program holds). The file is read as UTF-8.
;
; An installed copy is upgraded where it is: its own uninstaller removes it first, so no file of
; an older version stays behind. Neither the installer nor the uninstaller changes anything while
; a copy of the program runs, whose files Windows keeps locked; the uninstaller keeps its entry in
; the list of apps while any of its files is left. With /S each refusal ends with an exit code of
; its own, one of Windows' error codes, so that deployment tools can tell the reason.

; A 64-bit installer for the 64-bit program: it writes the 64-bit Program Files and registry.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "WordFunc.nsh"

!define APP_NAME "Zelvorin"
!define APP_EXE "zelvorin.exe"
!define UNINSTALL_EXE "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP_NAME}"

; Exit codes besides NSIS's own (0 done, 1 cancelled, 2 stopped).
!define EXIT_RUNNING 32     ; ERROR_SHARING_VIOLATION: a copy runs; nothing was changed
!define EXIT_NEWER 1638     ; ERROR_PRODUCT_VERSION: a newer version is installed; nothing was changed
!define EXIT_FILE_HELD 1603 ; ERROR_INSTALL_FAILURE: a file that another program holds stays as it was

Name "${APP_NAME}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${APP_NAME}"
; Where a copy is installed, the folder offered is its own.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
BrandingText "${APP_NAME} ${VERSION}"
; A file that cannot be written stops the installation: /S would otherwise leave the old file in
; place, in silence.
AllowSkipFiles off

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${APP_NAME}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${APP_NAME} ${VERSION} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (c) ${PUBLISHER}, MIT licence"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${APP_EXE}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The pages speak the language of Windows where it is one of these; English otherwise.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

LangString running ${LANG_ENGLISH} "Zelvorin is running. Close every copy of Zelvorin, \
    also those of the other users of this computer, then choose Retry."
LangString running ${LANG_JAPANESE} "Zelvorin が実行中です。このコンピューターの他のユーザーが\
    開いているものも含めて Zelvorin をすべて終了してから、［再試行］を押してください。"
LangString newer ${LANG_ENGLISH} "A newer version of Zelvorin, $installedVersion, is installed. \
    Replace it with version ${VERSION}?"
LangString newer ${LANG_JAPANESE} "新しいバージョンの Zelvorin（$installedVersion）がインストール\
    されています。バージョン ${VERSION} に置き換えますか？"
LangString oldLeft ${LANG_ENGLISH} "The installed Zelvorin could not be removed completely from \
    $installedFolder, so the new version was not installed. Close the programs that use its \
    files, then run this installer again."
LangString oldLeft ${LANG_JAPANESE} "$installedFolder にある Zelvorin を完全には削除できなかった\
    ため、新しいバージョンはインストールしていません。そのファイルを使っているプログラムを\
    終了してから、もう一度このインストーラーを実行してください。"
LangString filesLeft ${LANG_ENGLISH} "Some files of Zelvorin could not be removed from $INSTDIR \
    because another program uses them. Zelvorin stays in the list of apps: close that program, \
    then uninstall Zelvorin again."
LangString filesLeft ${LANG_JAPANESE} "ほかのプログラムが使用しているため、$INSTDIR から Zelvorin \
    のファイルの一部を削除できませんでした。Zelvorin はアプリの一覧に残っています。そのプログラムを\
    終了してから、もう一度アンインストールしてください。"

Var installedVersion ; of the copy listed in the list of apps, if any
Var installedFolder

; Goes to `label` when a program runs from `folder`'s zelvorin.exe: opening it for writing, shared
; with everyone, fails with ERROR_SHARING_VIOLATION. Uses $1 and $2.
!macro GOTO_IF_LOCKED folder label
    ${If} "${folder}" != ""
        StrCpy $2 "${folder}\${APP_EXE}"
        System::Call 'kernel32::CreateFileW(w r2, i 0x40000000, i 7, p 0, i 3, i 0, p 0) p .r1 ?e'
        Pop $2
        ${If} $1 P<> -1
            System::Call 'kernel32::CloseHandle(p r1)'
        ${ElseIf} $2 = 32
            Goto ${label}
        ${EndIf}
    ${EndIf}
!macroend

; The same for the installer and the uninstaller ("un.", whose functions are apart).
!macro DEFINE_IS_RUNNING un
; Sets $0 to 1 while a copy of Zelvorin runs, else to 0. A copy holds the program's mark, in
; whatever user's session it runs. A copy of a version from before the mark is found by its
; program file in $INSTDIR or in $installedFolder, which Windows lets nobody write while it runs.
Function ${un}isRunning
    Push $1
    Push $2
    StrCpy $0 1
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "Global\${RUNNING_MARK}") p .r1 ?e'
    Pop $2
    ${If} $1 P<> 0
        System::Call 'kernel32::CloseHandle(p r1)'
        Goto done
    ${EndIf}
    ; ERROR_FILE_NOT_FOUND: no mark. Any other error finds one that this account may not open.
    ${If} $2 <> 2
        Goto done
    ${EndIf}
    !insertmacro GOTO_IF_LOCKED "$INSTDIR" done
    !insertmacro GOTO_IF_LOCKED "$installedFolder" done
    StrCpy $0 0
done:
    Pop $2
    Pop $1
FunctionEnd

; Returns once no copy of Zelvorin runs. While one runs it asks to close them all; when the user
; cancels, or with /S, the installer or uninstaller stops here with EXIT_RUNNING.
Function ${un}waitUntilClosed
check:
    Call ${un}isRunning
    ${If} $0 = 1
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(running)" /SD IDCANCEL IDRETRY check
        SetErrorLevel ${EXIT_RUNNING}
        Abort
    ${EndIf}
FunctionEnd
!macroend
!insertmacro DEFINE_IS_RUNNING ""
!insertmacro DEFINE_IS_RUNNING "un."

; For every user of the computer: the Start menu of all users.
Function .onInit
    SetShellVarContext all
    ReadRegStr $installedVersion HKLM "${UNINSTALL_KEY}" "DisplayVersion"
    ReadRegStr $installedFolder HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $installedVersion != ""
        ${VersionCompare} "$installedVersion" "${VERSION}" $0
        ${If} $0 = 1
            MessageBox MB_YESNO|MB_ICONEXCLAMATION|MB_DEFBUTTON2 "$(newer)" /SD IDNO IDYES replace
            SetErrorLevel ${EXIT_NEWER}
            Abort
        replace:
        ${EndIf}
    ${EndIf}
    Call waitUntilClosed
FunctionEnd

Function un.onInit
    SetShellVarContext all
    Call un.waitUntilClosed
FunctionEnd

Section "Install"
    Call waitUntilClosed ; one may have been started since the installer did
    ; The installed copy goes first, by its own uninstaller, which knows its files. Run in its
    ; folder (_?=), it waits there until it is done and leaves itself and the folder to us.
    ${If} $installedFolder != ""
    ${AndIf} ${FileExists} "$installedFolder\${UNINSTALL_EXE}"
        DetailPrint "Removing Zelvorin $installedVersion from $installedFolder"
        ClearErrors
        ExecWait '"$installedFolder\${UNINSTALL_EXE}" /S _?=$installedFolder' $0
        ${If} ${Errors}
        ${OrIf} $0 <> 0
        ${OrIf} ${FileExists} "$installedFolder\${APP_EXE}"
            MessageBox MB_OK|MB_ICONSTOP "$(oldLeft)" /SD IDOK
            SetErrorLevel ${EXIT_FILE_HELD}
            Abort
        ${EndIf}
        Delete "$installedFolder\${UNINSTALL_EXE}"
        RMDir "$installedFolder"
    ${EndIf}

    ; The uninstaller and its entry come before the files, so that whatever of them gets
    ; installed is listed and can be removed, even when the installation stops halfway.
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\${UNINSTALL_EXE}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${APP_EXE},0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALL_EXE}"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALL_EXE}" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    !include "${FILES}\size.nsh"
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${INSTALLED_KB}

    ; A file that cannot be written (another program holds it) stops the installation here.
    SetErrorLevel ${EXIT_FILE_HELD}
    !include "${FILES}\install.nsh"
    CreateShortcut "$SMPROGRAMS\${APP_NAME}.lnk" "$INSTDIR\${APP_EXE}" "" "$INSTDIR\${APP_EXE}" 0
    SetErrorLevel 0
SectionEnd

; Removes exactly what the installer put there, and the folder once it is empty.
Section "Uninstall"
    ; The program first: Windows refuses to delete a program file while it runs, so a copy
    ; started since the check stops the uninstaller here, before it has changed anything.
deleteProgram:
    ClearErrors
    Delete "$INSTDIR\${APP_EXE}"
    ${If} ${Errors}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(running)" /SD IDCANCEL IDRETRY deleteProgram
        SetErrorLevel ${EXIT_RUNNING}
        Abort
    ${EndIf}
    Delete "$SMPROGRAMS\${APP_NAME}.lnk"
    ClearErrors
    !include "${FILES}\uninstall.nsh"
    ${If} ${Errors}
        ; The entry and the uninstaller stay, so that the uninstall can be run again.
        MessageBox MB_OK|MB_ICONSTOP "$(filesLeft)" /SD IDOK
        SetErrorLevel ${EXIT_FILE_HELD}
        Abort
    ${EndIf}
    !include "${FILES}\folders.nsh"
    Delete "$INSTDIR\${UNINSTALL_EXE}"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
