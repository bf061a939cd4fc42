/*
 * Maps an errno value to a French phrase for the text of a FileError. The phrases assume a file
 * operation, so the same number from another kind of call could read wrongly.
 */
#include <cerrno>
#include <string>

#include "platform/platform.h"

namespace tamsel::platform {

std::string DescribeSystemError(int errorNumber) {
    switch (errorNumber) {
        case EACCES:
        case EPERM: return "accès refusé (fichier en lecture seule ou droits insuffisants)";
        case ENOSPC: return "le disque est plein";
        case EROFS: return "le support est en lecture seule";
        case EISDIR: return "un dossier porte ce nom";
        // Both are worded for a folder; ReadFileStart gives its own reason for ENOENT before it
        // would get here.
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
        case EFBIG: return "le fichier est trop grand";
        case EBADF: return "le fichier n’est pas ouvert (l’entrée standard est-elle fermée ?)";
        case EINTR: return "l’opération a été interrompue";
        case 0: return "raison inconnue";
        // The C library words the rest in English: the number is what a helper can look up.
        default: return "erreur du système n° " + std::to_string(errorNumber);
    }
}

}  // namespace tamsel::platform
