#pragma once

#include <chrono>
#include <functional>

#include "generation/dialog_window.h"

namespace tamsel {

inline constexpr const char* kGenerationFailedMessage = "Erreur lors de la génération automatique du PDF";
inline constexpr const char* kOutOfMemoryMessage = "La génération a échoué : la mémoire est insuffisante.";
inline constexpr const char* kAnotherGenerationMessage =
    "Une autre génération est en cours dans ce dossier. Réessayez quand elle sera terminée.";

// The file whose lock keeps two generations in one working folder apart (it
// stays there, hidden, for the next press), and
// how long a press waits for the other one before it gives up.
inline constexpr const char* kGenerationLockName = ".tamsel.lock";
inline constexpr std::chrono::seconds kGenerationLockPatience{5};

// One press of "Générer le PDF": takes the working folder's generation lock,
// removes the previous certificate, writes the form data, runs the form
// filler, opens the certificate or reports the failure, removes the form data
// and ends the dialog with OK. A FormDataError (also for the lock file) leaves
// the job at once; the dialog then stays open. When another generation keeps
// the lock for kGenerationLockPatience, kAnotherGenerationMessage is shown
// and the dialog stays open too.
void RunGenerationJob(DialogWindow& dialog);

// What the button runs: `job` (the generation job, or a stand-in in tests).
// A FormDataError or a lack of memory stops it; its French message is shown
// over the dialog, which stays open for another try. Nothing else is caught.
void RunReportingFailures(DialogWindow& dialog, const std::function<void(DialogWindow&)>& job);

}  // namespace tamsel
