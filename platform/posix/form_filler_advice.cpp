/*
 * Supplies the French advice on installing pdftk, naming the Debian package and the places its
 * launcher may be put.
 */
#include "platform/platform.h"

namespace tamsel::platform {

std::string FormFillerAdvice() {
    return "Pour l’installer : le paquet Debian pdftk-java (sudo apt install pdftk-java). Tamsel le lance par "
           "pdftk.exe, le lanceur livré avec lui : mettez-le à côté du programme ou dans un dossier du chemin de "
           "recherche (PATH).";
}

}  // namespace tamsel::platform
