; The Windows installer of Tamsel, made by makensis from the windows build:
;     makensis -INPUTCHARSET UTF8 -DVERSION=1.2.3.4 -DPROGRAM_DIR=FOLDER_OF_THE_EXE_FILES
;              -DFORM=diplome.pdf -DICON=tamsel.ico -DPDFTK_PAGE=https://... -DGUIDE=guide.html
;              -DEXAMPLE_LIST=exemple-classe.csv -DOUTPUT=INSTALLER.exe tamsel.nsi
; It installs for the user who runs it, without elevation: run as an
; administrator, the shortcuts and the user's form would land in the
; administrator's profile. Tamsel reads and writes only its working folder,
; so every shortcut starts in Documents\Tamsel, which gets the form on the
; first install; a form already there is the user's and is never replaced.
; The program folder is never that work folder, and the uninstaller removes
; the program folder's form only as it was installed.
; /S installs or uninstalls silently; a silent install refused ends with
; status 2 and says why on its standard error.

Unicode true
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include nsDialogs.nsh
!include FileFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tamsel"
!define WORK_FOLDER "$DOCUMENTS\Tamsel"
!define MENU_FOLDER "$SMPROGRAMS\Tamsel"
!define UNINSTALLER "desinstaller.exe"
!define NEW_FORM "diplome (nouveau).pdf"
!define PUBLISHER "Les développeurs de Tamsel"
!define DEFAULT_FOLDER "$LOCALAPPDATA\Programs\Tamsel"
; The registry value that holds the size and CRC-32 of the form installed.
!define FORM_PRINT "FormPrint"
!define WORK_FOLDER_REFUSED "Le dossier du programme ne peut pas être le dossier de travail de Tamsel, \
  ${WORK_FOLDER}, qui garde votre modèle diplome.pdf et vos diplômes : l’installation y remplacerait votre \
  modèle et la désinstallation l’effacerait. Choisissez un autre dossier, par exemple ${DEFAULT_FOLDER}."

Name "Tamsel"
Caption "Installation de Tamsel ${VERSION}"
UninstallCaption "Désinstallation de Tamsel"
BrandingText "Tamsel ${VERSION}"
OutFile "${OUTPUT}"
InstallDir "${DEFAULT_FOLDER}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

Var FinishText

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE LeaveProgramFolderPage
!insertmacro MUI_PAGE_DIRECTORY
Page custom FormFillerPage
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "$FinishText"
; Room for the paragraphs added to it: the kept form, pdftk still missing.
!define MUI_FINISHPAGE_TEXT_LARGE
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Lancer Tamsel"
!define MUI_FINISHPAGE_RUN_FUNCTION StartTamsel
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_FRENCH} "ProductName" "Tamsel"
VIAddVersionKey /LANG=${LANG_FRENCH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_FRENCH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_FRENCH} "FileDescription" "Installation de Tamsel"
VIAddVersionKey /LANG=${LANG_FRENCH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_FRENCH} "LegalCopyright" "© 2026 ${PUBLISHER}, licence MIT"

; What the program folder receives, and the uninstaller removes: the
; programs, the form as shipped, the guide and the example list.
!macro ForEachProgramFile action
  !insertmacro ${action} "${PROGRAM_DIR}/Tamsel.exe" "Tamsel.exe"
  !insertmacro ${action} "${PROGRAM_DIR}/TamselListe.exe" "TamselListe.exe"
  !insertmacro ${action} "${PROGRAM_DIR}/tamsel-liste.exe" "tamsel-liste.exe"
  !insertmacro ${action} "${PROGRAM_DIR}/tamsel-modele.exe" "tamsel-modele.exe"
  !insertmacro ${action} "${FORM}" "diplome.pdf"
  !insertmacro ${action} "${GUIDE}" "guide.html"
  !insertmacro ${action} "${EXAMPLE_LIST}" "exemple-classe.csv"
!macroend
!macro InstallFile source name
  File "/oname=${name}" "${source}"
!macroend
!macro RemoveFile source name
  !if "${name}" == "diplome.pdf"
    Call un.RemoveFormAsInstalled
  !else
    Delete "$INSTDIR\${name}"
  !endif
!macroend

; The Start-menu entries: name, target, arguments, description.
!macro ForEachShortcut action
  !insertmacro ${action} "Tamsel" "$INSTDIR\Tamsel.exe" "" \
    "Remplir un diplôme PDF avec un nom et un prénom"
  !insertmacro ${action} "Tamsel — liste" "$INSTDIR\TamselListe.exe" "" \
    "Faire un diplôme PDF par nom d’une liste, et un seul fichier pour tous les imprimer"
  ; A command prompt that finds tamsel-liste.exe, and says how to use it.
  !insertmacro ${action} "Invite de commandes Tamsel" "$SYSDIR\cmd.exe" \
    '/k set "PATH=$INSTDIR;%PATH%" && echo Pour faire les diplômes d’une liste : tamsel-liste.exe classe.csv (toutes les options : tamsel-liste.exe --help)' \
    "Une invite de commandes où tamsel-liste.exe fait les diplômes d’une liste"
  !insertmacro ${action} "Guide de Tamsel" "$INSTDIR\guide.html" "" "Le guide de l’utilisateur de Tamsel"
  !insertmacro ${action} "Désinstaller" "$INSTDIR\${UNINSTALLER}" "" "Désinstaller Tamsel"
!macroend
!macro CreateShortcut name target arguments description
  CreateShortcut "${MENU_FOLDER}\${name}.lnk" "${target}" `${arguments}` "$INSTDIR\Tamsel.exe" 0 SW_SHOWNORMAL "" \
    "${description}"
!macroend
!macro RemoveShortcut name target arguments description
  Delete "${MENU_FOLDER}\${name}.lnk"
!macroend

Function .onInit
  StrCpy $FinishText "Tamsel est installé. Les raccourcis « Tamsel » et « Tamsel — liste » du menu Démarrer \
    travaillent dans le dossier Documents\Tamsel, où se trouve le modèle diplome.pdf."
  ; Silent, the folder page is not shown: /D (or an earlier install) is checked here.
  ${If} ${Silent}
    Call IsWorkFolder
    ${If} $0 == "yes"
      StrCpy $0 "${WORK_FOLDER_REFUSED}"
      Call SayOnStandardError
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

Function LeaveProgramFolderPage
  Call IsWorkFolder
  ${If} $0 == "yes"
    MessageBox MB_OK|MB_ICONEXCLAMATION "${WORK_FOLDER_REFUSED}"
    Abort
  ${EndIf}
FunctionEnd

; The folder on the top of the stack as the system spells it: whole, in
; long names, without a closing backslash; in its place.
Function FolderSpelling
  Exch $0
  Push $1
  Push $2
  System::Call 'kernel32::GetFullPathNameW(w r0, i ${NSIS_MAX_STRLEN}, w .r1, p 0) i .r2'
  ${If} $2 <> 0
    StrCpy $0 $1
  ${EndIf}
  System::Call 'kernel32::GetLongPathNameW(w r0, w .r1, i ${NSIS_MAX_STRLEN}) i .r2'
  ${If} $2 <> 0
    StrCpy $0 $1
  ${EndIf}
  ${Do}
    StrCpy $1 $0 1 -1
    StrLen $2 $0
    ${If} $1 != "\"
    ${OrIf} $2 <= 3
      ${Break}
    ${EndIf}
    StrCpy $0 $0 -1
  ${Loop}
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; $0 is "yes" when $INSTDIR is the work folder, told apart by spelling
; (letter case, short names, "..", a closing backslash aside).
Function IsWorkFolder
  Push $1
  Push "$INSTDIR"
  Call FolderSpelling
  Pop $1
  Push "${WORK_FOLDER}"
  Call FolderSpelling
  Pop $0
  ${If} $0 == $1
    StrCpy $0 "yes"
  ${Else}
    StrCpy $0 "no"
  ${EndIf}
  Pop $1
FunctionEnd

; Writes $0, in UTF-8 and a line end, to the standard error that whoever
; started the installer gave it (a deployment script's log), if any.
Function SayOnStandardError
  Push $1
  Push $2
  Push $3
  System::Call 'kernel32::GetStdHandle(i -12) p .r1'
  ${If} $1 P<> 0
  ${AndIf} $1 P<> -1
    StrCpy $0 "$0$\r$\n"
    System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w r0, i -1, p 0, i 0, p 0, p 0) i .r2'
    System::Alloc $2
    Pop $3
    System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w r0, i -1, p r3, i r2, p 0, p 0)'
    IntOp $2 $2 - 1  ; without the closing NUL
    System::Call 'kernel32::WriteFile(p r1, p r3, i r2, *i 0, p 0)'
    System::Free $3
  ${EndIf}
  Pop $3
  Pop $2
  Pop $1
FunctionEnd

; The size and CRC-32 of the file named on the top of the stack, as
; "size:crc", in its place; empty when it cannot be read.
!macro FilePrintFunction prefix
  Function ${prefix}FilePrint
    Exch $0
    Push $1
    Push $2
    Push $3
    Push $4
    System::Call 'kernel32::CreateFileW(w r0, i 0x80000000, i 1, p 0, i 3, i 0, p 0) p .r1'
    StrCpy $0 ""
    ${If} $1 P<> -1
      System::Call 'kernel32::GetFileSize(p r1, p 0) i .r2'
      IntOp $3 $2 + 1  ; room for an empty file too
      System::Alloc $3
      Pop $3
      System::Call 'kernel32::ReadFile(p r1, p r3, i r2, *i .r4, p 0) i .r0'
      ${If} $0 <> 0
      ${AndIf} $4 = $2
        System::Call 'ntdll::RtlComputeCrc32(i 0, p r3, i r2) i .r4'
        StrCpy $0 "$2:$4"
      ${Else}
        StrCpy $0 ""
      ${EndIf}
      System::Free $3
      System::Call 'kernel32::CloseHandle(p r1)'
    ${EndIf}
    Pop $4
    Pop $3
    Pop $2
    Pop $1
    Exch $0
  FunctionEnd
!macroend
!insertmacro FilePrintFunction ""
!insertmacro FilePrintFunction "un."

; The program folder's form goes only as it was installed: one changed
; since (the school's own, copied there) stays.
Function un.RemoveFormAsInstalled
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "${FORM_PRINT}"
  Push "$INSTDIR\diplome.pdf"
  Call un.FilePrint
  Pop $0
  ${If} $1 != ""
  ${AndIf} $0 == $1
    Delete "$INSTDIR\diplome.pdf"
  ${ElseIf} ${FileExists} "$INSTDIR\diplome.pdf"
    DetailPrint "Gardé, car changé depuis l’installation : $INSTDIR\diplome.pdf"
  ${EndIf}
FunctionEnd

; The pdftk.exe that Tamsel would start, beside the program or on the
; search path, in $0; empty when there is none.
Function FindFormFiller
  ${If} ${FileExists} "$INSTDIR\pdftk.exe"
    StrCpy $0 "$INSTDIR\pdftk.exe"
    Return
  ${EndIf}
  ReadEnvStr $1 PATH
  System::Call 'kernel32::SearchPathW(w r1, w "pdftk.exe", p 0, i ${NSIS_MAX_STRLEN}, w .r0, p 0) i .r2'
  ${If} $2 = 0
    StrCpy $0 ""
  ${EndIf}
FunctionEnd

; Shown only when Tamsel would not find its form filler.
Function FormFillerPage
  Call FindFormFiller
  ${If} $0 != ""
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "pdftk.exe est introuvable" "Tamsel en a besoin pour remplir les diplômes."
  nsDialogs::Create 1018
  Pop $1
  ${NSD_CreateLabel} 0 0 100% 72u "Tamsel fait remplir les diplômes par le programme pdftk.exe (PDFtk Server, \
    gratuit), qui n’est ni dans le dossier du programme ni dans le chemin de recherche (PATH).$\r$\n$\r$\n\
    Installez PDFtk Server depuis la page ci-dessous : son installateur l’ajoute au chemin de recherche. \
    Vous pouvez aussi copier pdftk.exe dans le dossier du programme :$\r$\n$INSTDIR$\r$\n$\r$\n\
    Sans lui, Tamsel s’installe mais ne peut pas remplir de diplôme."
  Pop $1
  ${NSD_CreateLink} 0 80u 100% 12u "${PDFTK_PAGE}"
  Pop $1
  ; The standard colour of links (COLOR_HOTLIGHT as Windows ships it).
  SetCtlColors $1 0x0066CC transparent
  ${NSD_OnClick} $1 OpenPdftkPage
  nsDialogs::Show
FunctionEnd

Function OpenPdftkPage
  Pop $1
  ExecShell "open" "${PDFTK_PAGE}"
FunctionEnd

; $0 is "same" when the two files hold the same bytes.
!macro CompareFiles first second
  Push "${second}"
  Push "${first}"
  Call CompareFiles
!macroend
Function CompareFiles
  Exch $1  ; the first file
  Exch
  Exch $2  ; the second file
  Push $3
  Push $4
  Push $5
  Push $6
  StrCpy $0 "different"
  FileOpen $3 "$1" r
  FileOpen $4 "$2" r
  FileSeek $3 0 END $5
  FileSeek $4 0 END $6
  ${If} $5 == $6
    FileSeek $3 0 SET
    FileSeek $4 0 SET
    ${Do}
      ClearErrors
      FileReadByte $3 $5
      ${If} ${Errors}
        StrCpy $0 "same"
        ${Break}
      ${EndIf}
      FileReadByte $4 $6
      ${If} $5 != $6
        ${Break}
      ${EndIf}
    ${Loop}
  ${EndIf}
  FileClose $3
  FileClose $4
  Pop $6
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  !insertmacro ForEachProgramFile InstallFile
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  ; The user's form is theirs: a different form of this version goes beside it.
  CreateDirectory "${WORK_FOLDER}"
  ${If} ${FileExists} "${WORK_FOLDER}\diplome.pdf"
    !insertmacro CompareFiles "$INSTDIR\diplome.pdf" "${WORK_FOLDER}\diplome.pdf"
    ${If} $0 != "same"
      CopyFiles /SILENT "$INSTDIR\diplome.pdf" "${WORK_FOLDER}\${NEW_FORM}"
      DetailPrint "Le nouveau modèle est installé à côté du vôtre : ${WORK_FOLDER}\${NEW_FORM}"
      StrCpy $FinishText "$FinishText$\r$\n$\r$\nVotre modèle diplome.pdf est gardé tel quel. Le modèle de cette \
        version est à côté, « ${NEW_FORM} » : pour l’utiliser, renommez-le en diplome.pdf."
    ${EndIf}
  ${Else}
    CopyFiles /SILENT "$INSTDIR\diplome.pdf" "${WORK_FOLDER}\diplome.pdf"
  ${EndIf}

  ; The form filler may have come since its page: the end page says if not.
  Call FindFormFiller
  ${If} $0 == ""
    StrCpy $FinishText "$FinishText$\r$\n$\r$\npdftk.exe est toujours introuvable : Tamsel ne remplira de diplôme \
      qu’une fois PDFtk Server installé, ou pdftk.exe copié dans le dossier du programme."
  ${EndIf}

  ; A shortcut starts in the output folder of the moment.
  CreateDirectory "${MENU_FOLDER}"
  SetOutPath "${WORK_FOLDER}"
  !insertmacro ForEachShortcut CreateShortcut

  ; The entry of the user's list of programs.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tamsel"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Tamsel.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  Push "$INSTDIR\diplome.pdf"
  Call FilePrint
  Pop $0
  WriteRegStr HKCU "${UNINSTALL_KEY}" "${FORM_PRINT}" "$0"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function StartTamsel
  SetOutPath "${WORK_FOLDER}"
  Exec '"$INSTDIR\Tamsel.exe"'
FunctionEnd

; Removes what the installer put in place; Documents\Tamsel, with the
; user's form and certificates, stays. A file the user added to the program
; folder (pdftk.exe) keeps it too.
Section "Uninstall"
  !insertmacro ForEachProgramFile RemoveFile
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  !insertmacro ForEachShortcut RemoveShortcut
  RMDir "${MENU_FOLDER}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
