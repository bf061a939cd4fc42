// Numbers of TamselListe's resources and of its window's controls: the
// resource script and the code both include this file, so it holds nothing
// but #define lines. The icon is the dialog program's, IDR_MAINFRAME.
#pragma once

#define IDD_LIST_WINDOW 200        // the window's template
#define IDR_LIST_ACCELERATORS 201  // Ctrl+Enter, Ctrl+O, Ctrl+P and F1

#define IDC_LIST_ROWS 1100      // the rows' list view
#define IDC_OPEN_LIST 1101      // "Ouvrir une liste…"
#define IDC_ADD_ROW 1102        // "Ajouter une ligne"
#define IDC_REMOVE_ROW 1103     // "Supprimer"
#define IDC_FORM 1106           // the form's file
#define IDC_FORM_BROWSE 1107    // its "Parcourir…"
#define IDC_OUTPUT_FOLDER 1108  // the certificates' folder
#define IDC_OUTPUT_BROWSE 1109  // its "Parcourir…"
#define IDC_DATE_TEXT 1110      // the date written on the certificates
#define IDC_MERGED 1111         // "Un seul PDF pour l’impression"
#define IDC_EDITABLE 1112       // "Modifiables"
#define IDC_GENERATE 1113       // "Générer les diplômes"
#define IDC_PREVIEW 1114        // "Aperçu"
#define IDC_CANCEL_RUN 1115     // "Annuler"
#define IDC_PROGRESS 1116       // the progress bar
#define IDC_PROGRESS_TEXT 1117  // "12 / 30 — Dupont Marie — 20 s restantes"
#define IDC_SUMMARY 1118        // what the last run made
#define IDC_OPEN_FOLDER 1119    // "Ouvrir le dossier"
#define IDC_OPEN_PRINT 1120     // "Ouvrir le fichier à imprimer"
// The labels of the rows, the form, the certificates' folder and the date.
#define IDC_ROWS_LABEL 1121
#define IDC_FORM_LABEL 1122
#define IDC_OUTPUT_FOLDER_LABEL 1123
#define IDC_DATE_LABEL 1124
#define IDC_FORM_DESIGN 1125           // "Créer d’après un dessin…", beside the form
#define IDC_FIELD_USE 1126             // which column fills which field of the form
#define IDC_FILE_NAMES_LABEL 1127      // "Nom de chaque diplôme :"
#define IDC_FILE_NAMES 1128            // the pattern of the certificates' names
#define IDC_FILE_NAMES_PREVIEW 1129    // the first names it gives
#define IDC_PRINT_NAME_LABEL 1130      // "Fichier à imprimer :"
#define IDC_PRINT_NAME 1131            // the pattern of the print files' names
#define IDC_PRINT_NAME_PREVIEW 1132    // the print files it gives
#define IDC_FORM_SIGN 1151             // "Signer le formulaire…", beside the form
#define IDC_UNDO 1133                  // "Défaire", of the edits of the rows
#define IDC_REDO 1134                  // "Rétablir"
#define IDC_RECENT_LISTS 1135          // "Listes récentes", a menu of them
#define IDC_NUMBER_PATTERN_LABEL 1136  // "Numéros à la suite :"
#define IDC_NUMBER_PATTERN 1137        // the pattern of the certificates' numbers
#define IDC_CODES 1138                 // "Code de vérification par élève"
#define IDC_PRINT 1190                 // "Imprimer", beside "Ouvrir le fichier à imprimer"
#define IDC_GUIDE 1191                 // "Aide": the guide
#define IDC_EXAMPLE 1192               // "Essayer l’exemple", while there are no rows
#define IDC_OPEN_REGISTER 1180         // "Ouvrir le registre"
#define IDC_VERIFY 1181                // "Vérifier un diplôme…"
