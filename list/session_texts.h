#pragma once

// The texts both list windows show, written once.

#include <cstddef>

namespace tamsel {

inline constexpr const char* kListWindowTitle = "Tamsel — liste";

// The kinds of the rows' columns, from the left: the list's own columns
// (Classe, Mention …) come between the names and the file name, under their
// titles; the number and the code once a run gave some.
enum class RowColumn { Line, FamilyName, FirstName, ListColumn, FileName, Number, Code, Status };
inline constexpr const char* kLineTitle = "Ligne";
inline constexpr const char* kFileNameTitle = "Fichier";
inline constexpr const char* kNumberTitle = "Numéro";
inline constexpr const char* kCodeTitle = "Code";
inline constexpr const char* kStatusTitle = "État";

// The labels of the controls, from the top. "&" marks the letter that leads
// to the control with Alt: one letter per control of the window.
inline constexpr const char* kOpenListLabel = "Ouvrir une &liste…";
inline constexpr const char* kRecentListsLabel = "Listes récen&tes";
inline constexpr const char* kRecentListsTip = "Les dernières listes ouvertes ; la dernière se rouvre au démarrage";
inline constexpr const char* kAddRowLabel = "A&jouter une ligne";
inline constexpr const char* kRemoveRowsLabel = "&Supprimer";
// Of the edits of the rows, with the keys that do the same in the table.
inline constexpr const char* kUndoLabel = "Défaire (Ctrl+&Z)";
inline constexpr const char* kUndoTip =
    "Défait la dernière modification des lignes (suppression, saisie, collage, ajout)";
inline constexpr const char* kRedoLabel = "Rétablir (Ctrl+&Y)";
inline constexpr const char* kRedoTip = "Refait la modification défaite ; Ctrl+Maj+Z aussi";
// It leads to the rows, and tells the keys that edit them.
inline constexpr const char* kRowsLabel =
    "&Noms (F2 ou double-clic : modifier un nom, Espace : cocher, Inser : ajouter, Suppr : enlever, Ctrl+V : "
    "coller) :";
inline constexpr const char* kFormLabel = "&Formulaire :";
inline constexpr const char* kBrowseFormLabel = "Pa&rcourir…";
inline constexpr const char* kFromDesignLabel = "&Créer d’après un dessin…";
inline constexpr const char* kFromDesignTip =
    "Le diplôme de l’école (PDF, JPEG, PNG) fait formulaire : placez-y le nom et la date";
inline constexpr const char* kSignFormLabel = "Signer le for&mulaire…";
inline constexpr const char* kSignFormTip =
    "La signature du chef d’établissement ou le tampon de l’école sur chaque diplôme : un nouveau formulaire "
    "d’après celui-ci";
inline constexpr const char* kOutputFolderLabel = "&Dossier des diplômes :";
inline constexpr const char* kBrowseFolderLabel = "Parc&ourir…";
inline constexpr const char* kDateLabel = "Dat&e :";
inline constexpr const char* kFileNamesLabel = "Nom de cha&que diplôme :";
inline constexpr const char* kPrintNameLabel = "Fichier à &imprimer :";
inline constexpr const char* kMergedLabel = "Un seul &PDF pour l’impression";
// Its "m" went to "Signer le formulaire…", whose letters were all taken.
inline constexpr const char* kEditableLabel = "Modifia&bles";
// The plain letters were all taken: these two are reached by « à » and « è »,
// keys of their own on a French keyboard.
inline constexpr const char* kNumberPatternLabel = "Numéros &à la suite :";
inline constexpr const char* kCodesLabel = "Code de vérification par él&ève";
inline constexpr const char* kGenerateLabel = "&Générer les diplômes";
inline constexpr const char* kPreviewLabel = "&Aperçu";
inline constexpr const char* kCancelRunLabel = "Ann&uler";
inline constexpr const char* kOpenFolderLabel = "Ou&vrir le dossier";
inline constexpr const char* kOpenPrintFileLabel = "Ouvrir le fic&hier à imprimer";
// Reached by their keys, Ctrl+P and F1, as every program's « Imprimer » and
// « Aide » are.
inline constexpr const char* kPrintLabel = "Imprimer";
inline constexpr const char* kPrintTip = "Ctrl+P : envoie le fichier à imprimer à l’imprimante par défaut";
inline constexpr const char* kGuideLabel = "Aide";
inline constexpr const char* kGuideTip = "F1 : le guide de Tamsel";
// Offered while the window has no rows.
inline constexpr const char* kExampleLabel = "Essayer l’e&xemple";
inline constexpr const char* kExampleTip = "Une petite liste de deux classes, pour voir Tamsel à l’œuvre";
// Every letter of it leads elsewhere already: reached by Ctrl+R.
inline constexpr const char* kOpenRegisterLabel = "Ouvrir le registre";
inline constexpr const char* kOpenRegisterTip = "Ctrl+R : le registre des diplômes numérotés ou codés, dans le tableur";
inline constexpr const char* kVerifyLabel = "V&érifier un diplôme…";

// Shown greyed in the empty date field: two of the texts it takes, the one
// a narrow field shows whole first, and the stamp of the making that the
// certificates bear when it is left empty.
inline constexpr const char* kDateHint =
    "le {jour} {mois} {année}, {jj}/{mm}/{année} ; vide : date et heure de la génération";
// The tip on the date field: what each placeholder becomes.
inline constexpr const char* kDateTip =
    "{jour} : le jour (« 1er » le premier du mois), {jj} : le jour en deux chiffres, {mois} : le mois en "
    "lettres, {mm} : le mois en deux chiffres, {année}, {heure}, {minute}. Vide : la date et l’heure de la "
    "génération.";

// Shown greyed in the empty fields of the names: what they give unless
// told, and what a column does there. The tips say what they take.
inline constexpr const char* kFileNamesHint = "{Nom} {Prénom}, ou {Classe}/{Nom} {Prénom}";
inline constexpr const char* kFileNamesTip =
    "Chaque {Colonne} de la liste y met la case de la ligne ; une « / » fait un dossier dans le dossier des "
    "diplômes : {Classe}/{Nom} {Prénom}, un dossier par classe. Vide : {Nom} {Prénom}.";
inline constexpr const char* kPrintNameHint = "Diplômes à imprimer.pdf, ou {Classe}.pdf";
inline constexpr const char* kPrintNameTip =
    "Le fichier qui réunit les diplômes à imprimer, dans le dossier des diplômes. Une {Colonne} y fait un fichier "
    "par valeur de la colonne, les pages dans l’ordre de la liste. Vide : Diplômes à imprimer.pdf.";

// The numbers' pattern, and what a code is for.
inline constexpr const char* kNumberPatternHint = "{année}-{n:4} ; vide : sans numéro";
inline constexpr const char* kNumberPatternTip =
    "Chaque diplôme reçoit le numéro suivant, après le plus grand du même modèle dans le registre du dossier des "
    "diplômes : {n} est le rang, {n:4} le rang sur quatre chiffres ; {année}, {mois}… y vont aussi. Vide : sans "
    "numéro.";
inline constexpr const char* kCodesTip =
    "Un code tiré au hasard sur chaque diplôme, inscrit au registre : on vérifie plus tard qu’un diplôme est "
    "authentique (Vérifier un diplôme…).";

// What « Modifiables » does, as the tip on it says: over a scanned design,
// each page of the print file keeps its own copy of the picture.
inline constexpr const char* kEditableTip =
    "Les diplômes gardent leurs champs : pdftk et d’autres outils peuvent les relire et les remplir à nouveau. "
    "Les lecteurs de PDF les montrent en lecture seule. Sur un dessin scanné, le fichier à imprimer est alors "
    "beaucoup plus gros (environ sept fois).";

// The colour of a failed run's summary: a dark red, readable on the light
// backgrounds of both systems.
struct SummaryColour {
    int red, green, blue;
};
inline constexpr SummaryColour kFailureColour = {0xB0, 0x00, 0x20};

// Asked before a run is stopped: by Escape, and by closing the window.
inline constexpr const char* kCancelQuestion = "Annuler la génération en cours ?";
inline constexpr const char* kCloseQuestion = "Une génération est en cours. L’annuler et fermer la fenêtre ?";

// The files chosen: a list of names, or the form. A chooser of either has a
// title, and offers the kind of file by its patterns ("*.csv;*.txt") besides
// every file.
enum class FileKind { List, Form, Design, Picture, Certificate };
struct FileChoice {
    const char* title;
    const char* kindName;
    const char* patterns;
};
inline constexpr FileChoice FileChoiceOf(FileKind kind) {
    switch (kind) {
        case FileKind::List: return {"Ouvrir une liste", "Listes", "*.csv;*.txt;*.tsv;*.xlsx;*.ods"};
        case FileKind::Form: return {"Choisir le formulaire", "Formulaires PDF", "*.pdf"};
        case FileKind::Design: return {"Choisir le dessin du diplôme", "Dessins", "*.pdf;*.jpg;*.jpeg;*.png"};
        case FileKind::Picture: return {"Ajouter une image", "Images JPEG ou PNG", "*.png;*.jpg;*.jpeg"};
        case FileKind::Certificate: return {"Vérifier un diplôme", "Diplômes PDF", "*.pdf"};
    }
    return {"", "", ""};
}
inline constexpr const char* kAllFilesName = "Tous les fichiers";
// The chooser of where a form made from a design goes.
inline constexpr const char* kSaveFormTitle = "Enregistrer le formulaire";
inline constexpr const char* kChooseOutputFolderTitle = "Choisir le dossier des diplômes";
// The chooser of a workbook's sheet.
inline constexpr const char* kChooseSheetTitle = "Choisir la feuille";
inline constexpr const char* kChooseSheetQuestion = "Le classeur a plusieurs feuilles : laquelle est la liste ?";

}  // namespace tamsel
