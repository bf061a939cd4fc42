/*
 * Judges by three environment variables alone and opens no connection, so a variable that names a
 * dead display still passes; one set but empty counts as unset.
 */
#include "ui/qt/display_needed.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

bool HasDisplayOrSays(const char* program) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    std::fprintf(stderr,
                 "Tamsel a besoin d’un affichage graphique : lancez-le depuis une session de bureau, "
                 "ou sous Xvfb avec « xvfb-run %s ».\n",
                 program);
    return false;
}
