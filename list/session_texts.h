#pragma once

// The texts both list windows show, written once.

#include <cstddef>

namespace tamsel {

inline constexpr const char* kListWindowTitle = "Tamsel — liste";

// The columns of the rows, from the left, and their titles.
enum class RowColumn { Line, FamilyName, FirstName, FileName, Status };
inline constexpr std::size_t kRowColumnCount = 5;
inline constexpr const char* kRowColumnTitles[kRowColumnCount] = {"Ligne", "Nom", "Prénom", "Fichier", "État"};

// The labels of the controls, from the top. "&" marks the letter that leads
// to the control with Alt: one letter per control of the window.
inline constexpr const char* kOpenListLabel = "Ouvrir une &liste…";
inline constexpr const char* kAddRowLabel = "A&jouter une ligne";
inline constexpr const char* kRemoveRowsLabel = "&Supprimer";
// It leads to the rows, and tells the keys that edit them.
inline constexpr const char* kRowsLabel =
    "&Noms (F2 ou double-clic : modifier un nom, Espace : cocher, Inser : ajouter, Suppr : enlever, Ctrl+V : "
    "coller) :";
inline constexpr const char* kFormLabel = "&Formulaire :";
inline constexpr const char* kBrowseFormLabel = "Pa&rcourir…";
inline constexpr const char* kOutputFolderLabel = "&Dossier des diplômes :";
inline constexpr const char* kBrowseFolderLabel = "Parc&ourir…";
inline constexpr const char* kDateLabel = "Dat&e :";
inline constexpr const char* kMergedLabel = "Un seul &PDF pour l’impression";
inline constexpr const char* kEditableLabel = "&Modifiables";
inline constexpr const char* kGenerateLabel = "&Générer les diplômes";
inline constexpr const char* kPreviewLabel = "&Aperçu";
inline constexpr const char* kCancelRunLabel = "Ann&uler";
inline constexpr const char* kOpenFolderLabel = "Ou&vrir le dossier";
inline constexpr const char* kOpenPrintFileLabel = "Ouvrir le fichier à &imprimer";

// Shown greyed in the empty date field: the certificates then bear the stamp
// of their making.
inline constexpr const char* kDateHint = "la date et l’heure de la génération";

// What « Modifiables » does, as the tip on it says.
inline constexpr const char* kEditableTip =
    "Les diplômes gardent leurs champs : pdftk et d’autres outils peuvent les relire et les remplir à nouveau. "
    "Les lecteurs de PDF les montrent en lecture seule.";

// Asked before a run is stopped: by Escape, and by closing the window.
inline constexpr const char* kCancelQuestion = "Annuler la génération en cours ?";
inline constexpr const char* kCloseQuestion = "Une génération est en cours. L’annuler et fermer la fenêtre ?";

// The files chosen: a list of names, or the form. A chooser of either has a
// title, and offers the kind of file by its patterns ("*.csv;*.txt") besides
// every file.
enum class FileKind { List, Form };
struct FileChoice {
    const char* title;
    const char* kindName;
    const char* patterns;
};
inline constexpr FileChoice FileChoiceOf(FileKind kind) {
    return kind == FileKind::List ? FileChoice{"Ouvrir une liste", "Listes", "*.csv;*.txt;*.tsv"}
                                  : FileChoice{"Choisir le formulaire", "Formulaires PDF", "*.pdf"};
}
inline constexpr const char* kAllFilesName = "Tous les fichiers";
inline constexpr const char* kChooseOutputFolderTitle = "Choisir le dossier des diplômes";

}  // namespace tamsel
