#pragma once

// What both placement windows write, once: their title, the steps under
// way and what they came to.

#include <string>

#include "design/placement.h"
#include "design/design_form.h"

namespace tamsel::design {

inline constexpr const char* kAlignmentNames[] = {"À gauche", "Au centre", "À droite"};  // by Alignment's value
// By InkColour's value.
inline constexpr const char* kColourNames[] = {"Celle du formulaire", "Noir", "Bleu marine", "Bordeaux", "Gris foncé"};
inline constexpr const char* kHandlingHint =
    "Glissez une case pour la déplacer, ses bords pour la redimensionner ; flèches : 1 mm, Maj+flèches : 10 mm, "
    "Ctrl+flèches : la taille.";
// The choice of a form for certificates bought already printed.
inline constexpr const char* kPrintedPaperChoice = "Papier pré-imprimé : ne pas imprimer le dessin";
inline constexpr const char* kPrintedPaperHint =
    "Pour des diplômes déjà imprimés : le formulaire enregistré n’a que le texte des cases, à la taille de la page "
    "du dessin. L’aperçu montre les noms sur le dessin, là où ils tomberont sur le papier.";
inline constexpr const char* kReadingDesign = "Lecture du dessin…";
inline constexpr const char* kMakingPreview = "Aperçu en cours…";
inline constexpr const char* kSavingForm = "Enregistrement…";

// "Tamsel — formulaire d’après « dessin.png »".
std::string DesignWindowTitle(const std::string& designFile);

// "Page de 297 × 210 mm."
std::string PageSizeText(PageSize page);

// "Aperçu : le diplôme d’essai de <the sample name>", or of the first row
// of `list`, for the window to end.
std::string PreviewShownText(const ListSample* list = nullptr);

enum class WindowStep { Opening, Preview, Saving };

// The report of a step that could not go on -- no memory, no thread to run
// it on, a fault of the program: "L’aperçu n’a pas pu être fait : <reason>."
std::string StepProblem(WindowStep step, const std::string& reason);

// The report when the window cannot have the folder its steps work in,
// and so does not open: `reason` as a FileError gives it.
std::string WorkFolderProblem(const std::string& reason);

// "Formulaire enregistré : « … »." and, when an old form had its name, the
// name it keeps now.
std::string SavedText(const std::string& savedTo, const std::string& keptAs);

}  // namespace tamsel::design
