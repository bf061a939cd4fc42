#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "generation/dialog_window.h"
#include "generation/form_data.h"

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

// Why the form `formName` cannot print the certificate's `fields` (a French
// sentence); none when it can.
using PrintCheck =
    std::function<std::optional<std::string>(const std::string& formName, const std::vector<FormField>& fields)>;

// One press of "Générer le PDF": takes the working folder's generation lock,
// asks `printable` whether the form prints the names and the date stamp (if
// not, shows why, makes nothing and leaves the dialog open), removes the
// previous certificate, writes the form data, runs the form filler, opens the
// certificate or reports the failure, removes the form data and ends the
// dialog with OK. A FormDataError (also for the lock file) leaves
// the job at once; the dialog then stays open. When another generation keeps
// the lock for kGenerationLockPatience, kAnotherGenerationMessage is shown
// and the dialog stays open too.
void RunGenerationJob(DialogWindow& dialog, const PrintCheck& printable);

// What the button runs: `job` (the generation job, or a stand-in in tests).
// A FormDataError or a lack of memory stops it; its French message is shown
// over the dialog, which stays open for another try. Nothing else is caught.
void RunReportingFailures(DialogWindow& dialog, const std::function<void(DialogWindow&)>& job);

}  // namespace tamsel
