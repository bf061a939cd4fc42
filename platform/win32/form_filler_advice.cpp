#include "platform/platform.h"

namespace tamsel::platform {

std::string FormFillerAdvice() {
    return "Pour l’obtenir : PDFtk Server, gratuit, sur " TAMSEL_PDFTK_PAGE
           " ; son installateur met pdftk.exe dans le chemin de recherche (PATH). Vous pouvez aussi copier pdftk.exe "
           "dans le dossier du programme, à côté de Tamsel.exe.";
}

}  // namespace tamsel::platform
