#include <cerrno>
#include <system_error>

#include "platform/platform.h"

namespace tamsel::platform {

std::string DescribeSystemError(int errorNumber) {
    switch (errorNumber) {
        case EACCES:
        case EPERM: return "accès refusé (fichier en lecture seule ou droits insuffisants)";
        case ENOSPC: return "le disque est plein";
        case EROFS: return "le support est en lecture seule";
        case EISDIR: return "un dossier porte ce nom";
        case ENOENT:
        case ENOTDIR: return "le dossier n’existe pas";
        case ENAMETOOLONG: return "le nom est trop long";
        case EMFILE:
        case ENFILE: return "trop de fichiers sont ouverts";
        case EIO: return "erreur d’entrée-sortie du disque";
        case EBUSY:
        case ETXTBSY: return "le fichier est utilisé par un autre programme";
        case EEXIST: return "un autre programme vient de créer un fichier de ce nom";
        case ELOOP: return "le nom désigne un lien symbolique";
        case 0: return "raison inconnue";
        default: return std::generic_category().message(errorNumber);
    }
}

}  // namespace tamsel::platform
