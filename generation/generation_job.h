#pragma once

#include "generation/dialog_window.h"

namespace tamsel {

inline constexpr const char* kGenerationFailedMessage = "Erreur lors de la génération automatique du PDF";

// One press of "Générer le PDF": removes the previous certificate, writes the
// form data, runs the form filler, opens the certificate or reports the
// failure, removes the form data and ends the dialog with OK. A FormDataError
// leaves the job at once; the dialog then stays open.
void RunGenerationJob(DialogWindow& dialog);

}  // namespace tamsel
