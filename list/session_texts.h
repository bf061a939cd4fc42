#pragma once

// The texts both list windows show, written once; the labels of the
// Windows window's controls are in its template (res/tamsel_liste.rc).

#include <cstddef>

namespace tamsel {

inline constexpr const char* kListWindowTitle = "Tamsel — liste";

// The columns of the rows, from the left, and their titles.
enum class RowColumn { Line, FamilyName, FirstName, FileName, Status };
inline constexpr std::size_t kRowColumnCount = 5;
inline constexpr const char* kRowColumnTitles[kRowColumnCount] = {"Ligne", "Nom", "Prénom", "Fichier", "État"};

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
enum class FileKind { List, Form, Design };
struct FileChoice {
    const char* title;
    const char* kindName;
    const char* patterns;
};
inline constexpr FileChoice FileChoiceOf(FileKind kind) {
    switch (kind) {
        case FileKind::List: return {"Ouvrir une liste", "Listes", "*.csv;*.txt;*.tsv"};
        case FileKind::Form: return {"Choisir le formulaire", "Formulaires PDF", "*.pdf"};
        case FileKind::Design: return {"Choisir le dessin du diplôme", "Dessins", "*.pdf;*.jpg;*.jpeg;*.png"};
    }
    return {"", "", ""};
}
inline constexpr const char* kAllFilesName = "Tous les fichiers";
// The chooser of where a form made from a design goes.
inline constexpr const char* kSaveFormTitle = "Enregistrer le formulaire";
inline constexpr const char* kChooseOutputFolderTitle = "Choisir le dossier des diplômes";

}  // namespace tamsel
