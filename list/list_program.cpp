#include "list/list_program.h"

#include "generation/form_filler.h"
#include "list/list_checks.h"
#include "list/list_options.h"
#include "list/list_reader.h"
#include "platform/console.h"
#include "platform/platform.h"

namespace tamsel {
namespace {

// The list of "-", typed or sent through a pipe; a terminal's user is told
// how to end it.
ListReading ReadInputList(const ListServices& services) {
    const std::string label = "de l’entrée standard";
    if (services.inputIsTerminal) {
        services.errors(std::string("tamsel-liste : la liste est attendue sur l’entrée standard : tapez ou collez ses "
                                    "lignes (le nom, puis le prénom), puis ") +
                        std::string(platform::EndOfInputKeys()) + " pour la terminer ; Ctrl+C abandonne.\n");
    }
    std::optional<platform::FileStart> bytes;
    try {
        bytes = services.readInput(kLargestList);
    } catch (const platform::FileError& error) {
        return "impossible de lire la liste " + label + " : " + error.reason() + ".";
    }
    if (!bytes) return std::string("interrompu pendant la lecture de la liste : aucun diplôme n’a été fait.");
    return ReadListBytes(*bytes, label);
}

}  // namespace

int RunListProgram(const std::vector<std::string>& arguments, const ListServices& services) {
    const auto refuse = [&](const std::string& why) {
        services.errors("tamsel-liste : " + why + "\n");
        return kNothingMade;
    };
    const ParsedCommandLine command = ParseListCommandLine(arguments, services.processors);
    switch (command.action) {
        case ParsedCommandLine::Action::ShowHelp: services.output(ListUsage()); return kAllMade;
        case ParsedCommandLine::Action::ShowVersion:
            services.output("tamsel-liste " TAMSEL_VERSION "\n");
            return kAllMade;
        case ParsedCommandLine::Action::Refuse: return refuse(command.error + "\nPour l’aide : tamsel-liste --help");
        case ParsedCommandLine::Action::Run: break;
    }
    const JobChoices& options = command.options;
    auto ready = ReadyJob(options, services.findProgram);
    if (const auto* problem = std::get_if<std::string>(&ready)) return refuse(*problem);
    ListJob& job = std::get<ListJob>(ready);

    auto read = options.listName == "-" ? ReadInputList(services) : ReadListFile(options.listName);
    if (const auto* problem = std::get_if<std::string>(&read)) return refuse(*problem);
    const ListContent list = std::move(std::get<ListContent>(read));

    job.columns = list.columns;
    ProgressReport progress(services.output, services.outputIsTerminal, list.rows.size());
    for (const BadRow& row : list.badRows) progress.BadRow(row);
    const ListResult result = MakeCertificates(job, list.rows, services.run, *services.cancel, progress, services.now);
    progress.Finish();
    if (result.refusal) return refuse(*result.refusal);
    services.output(ListSummary(list, result, options.outputFolder, options.mergedName));

    if (result.made == 0) return kNothingMade;
    const bool everyRowMade = result.made == list.rows.size() && list.badRows.empty();
    return everyRowMade && !result.interrupted && !result.mergeProblem ? kAllMade : kSomeFailed;
}

}  // namespace tamsel
