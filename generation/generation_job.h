#pragma once

#include <functional>

#include "generation/dialog_window.h"

namespace tamsel {

inline constexpr const char* kGenerationFailedMessage = "Erreur lors de la génération automatique du PDF";
inline constexpr const char* kOutOfMemoryMessage = "La génération a échoué : la mémoire est insuffisante.";

// One press of "Générer le PDF": removes the previous certificate, writes the
// form data, runs the form filler, opens the certificate or reports the
// failure, removes the form data and ends the dialog with OK. A FormDataError
// leaves the job at once; the dialog then stays open.
void RunGenerationJob(DialogWindow& dialog);

// What the button runs: `job` (the generation job, or a stand-in in tests).
// A FormDataError or a lack of memory stops it; its French message is shown
// over the dialog, which stays open for another try. Nothing else is caught.
void RunReportingFailures(DialogWindow& dialog, const std::function<void(DialogWindow&)>& job);

}  // namespace tamsel
