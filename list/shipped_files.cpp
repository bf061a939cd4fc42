/*
 * Finds a file shipped with the programs by trying its possible places in order and giving the
 * first that exists. Nothing is kept between calls, so a file put back later is found by the next
 * one.
 */
#include "list/shipped_files.h"

#include <vector>

#include "folders/paths.h"
#include "platform/platform.h"

namespace tamsel {
namespace {

// Beside the programs first, then the Debian package's folder for it.
std::vector<std::string> Places(const std::string& name, const std::string& packageFolder) {
    // From /usr/lib/tamsel, the second place for the example list comes out as
    // /usr/lib/tamsel/../../share/tamsel/exemple-classe.csv, which is
    // /usr/share/tamsel/exemple-classe.csv.
    const std::string programs = platform::ProgramFolder();
    return {InFolder(programs, name), InFolder(programs, "../../" + packageFolder + "/" + name)};
}

std::optional<std::string> FirstThere(const std::vector<std::string>& places) {
    for (const std::string& place : places) {
        if (!platform::FileIsMissing(place)) return place;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> GuideFile() { return FirstThere(Places(kGuideName, "share/doc/tamsel")); }

std::optional<std::string> ExampleListFile() { return FirstThere(Places(kExampleListName, "share/tamsel")); }

std::string GuideMissingMessage() {
    return "Le guide de Tamsel (" + std::string(kGuideName) +
           ") est introuvable : il n’est ni à côté du programme, "
           "dans « " +
           platform::ProgramFolder() +
           " », ni là où le paquet Debian l’installe. Réinstallez Tamsel "
           "pour le retrouver.";
}

}  // namespace tamsel
