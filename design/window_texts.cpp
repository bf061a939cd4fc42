/*
 * Builds the French sentences the placement windows show, joining fixed wording with file names,
 * measures and reasons; no state is kept between calls.
 */
#include "design/window_texts.h"

#include "base/french_text.h"
#include "design/design_form.h"
#include "folders/paths.h"

namespace tamsel::design {

std::string DesignWindowTitle(const std::string& designFile) {
    return "Tamsel — formulaire d’après " + Quoted(FileNameOf(designFile));
}

std::string PageSizeText(PageSize page) {
    return "Page de " + MillimetresText(page.width) + " × " + MillimetresText(page.height) + " mm.";
}

std::string PreviewShownText(const ListSample* list) {
    if (list != nullptr) return "Aperçu : le diplôme d’essai de la première ligne de la liste, " + list->person;
    return std::string("Aperçu : le diplôme d’essai de ") + kSampleFirstName + " " + kSampleFamilyName;
}

std::string StepProblem(WindowStep step, const std::string& reason) {
    // Any step other than Opening and Preview takes the saving text, so a new WindowStep needs a
    // branch of its own here.
    const char* what = step == WindowStep::Opening   ? "Le dessin n’a pas pu être lu"
                       : step == WindowStep::Preview ? "L’aperçu n’a pas pu être fait"
                                                     : "Le formulaire n’a pas pu être enregistré";
    // `what` becomes a std::string first because + cannot join two character pointers. The full
    // stop is added here, so `reason` must come without one.
    return std::string(what) + " : " + reason + ".";
}

std::string WorkFolderProblem(const std::string& reason) {
    return "Impossible de créer un dossier temporaire pour le dessin : " + reason + ".";
}

std::string SavedText(const std::string& savedTo, const std::string& keptAs) {
    std::string text = "Formulaire enregistré : " + Quoted(savedTo) + ".";
    // The old form is named without its folder, while the new one is shown as `savedTo` gives it.
    if (!keptAs.empty()) text += " L’ancien est gardé sous le nom " + Quoted(FileNameOf(keptAs)) + ".";
    return text;
}

}  // namespace tamsel::design
