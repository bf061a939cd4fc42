/*
 * Takes one command line to its exit status, with standard input, messages, form filling and
 * printing reached through ListServices. The switch answers help, version, guide and verification
 * at once; a run goes on through ReadyJob, the reading of the list, MakeCertificates, the summary
 * and the optional printing. A refusal on the way to the summary ends in kNothingMade. Once some
 * certificates are made, a shortfall no longer stops the program but lowers its status to
 * kSomeFailed.
 */
#include "list/list_program.h"

#include "generation/form_filler.h"
#include "list/certificate_check.h"
#include "list/list_checks.h"
#include "list/list_options.h"
#include "list/list_reader.h"
#include "list/shipped_files.h"
#include "platform/console.h"
#include "platform/platform.h"

namespace tamsel {
namespace {

// The list of "-", typed or sent through a pipe; a terminal's user is told
// how to end it.
ListReading ReadInputList(const ListServices& services, const std::string& sheet) {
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
        return Problem{"impossible de lire la liste " + label + " : " + error.reason() + "."};
    }
    // No value means interrupted, which differs from an empty input: that one has a value and goes
    // on to ReadListBytes.
    if (!bytes) {
        return Problem{"interrompu pendant la lecture de la liste : aucun diplôme n’a été fait.",
                       ProblemCode::Cancelled};
    }
    return ReadListBytes(*bytes, label, sheet);
}

}  // namespace

int RunListProgram(const std::vector<std::string>& arguments, const ListServices& services) {
    const auto refuse = [&](const std::string& why) {
        services.errors("tamsel-liste : " + why + "\n");
        return kNothingMade;
    };
    const Result<ParsedCommandLine> command = ParseListCommandLine(arguments, services.processors);
    if (!command.ok()) return refuse(command.reason() + "\nPour l’aide : tamsel-liste --help");
    switch (command->action) {
        case ParsedCommandLine::Action::ShowHelp: services.output(ListUsage()); return kAllMade;
        case ParsedCommandLine::Action::ShowVersion:
            services.output("tamsel-liste " TAMSEL_VERSION "\n");
            return kAllMade;
        case ParsedCommandLine::Action::OpenGuide:
            if (const std::optional<std::string> guide = GuideFile()) {
                services.openDocument(*guide);
                services.output("Le guide s’ouvre : " + *guide + "\n");
                return kAllMade;
            }
            return refuse(GuideMissingMessage());
        case ParsedCommandLine::Action::Verify: {
            const CheckReport report =
                CheckCertificate(command->certificate, command->registerName, command->options.outputFolder);
            // The report's status is also the exit status; it decides here only whether the text
            // goes out as an error or as a result.
            if (report.status == kUncheckedStatus) {
                services.errors("tamsel-liste : " + report.text + "\n");
            } else {
                services.output(report.text + "\n");
            }
            return report.status;
        }
        case ParsedCommandLine::Action::Run: break;
    }
    const JobChoices& options = command->options;
    // Comes before the list is read, so a job that is refused is told before anyone types a list
    // at a terminal.
    Result<ListJob> job = ReadyJob(options, services.findProgram);
    if (!job.ok()) return refuse(job.reason());

    ListReading read = options.listName == "-" ? ReadInputList(services, options.sheet)
                                               : ReadListFile(options.listName, options.sheet);
    if (!read.ok()) return refuse(read.reason());
    const ListContent list = std::move(read.value());

    // The list's other titles are known only once it is read, so they join the job here, before
    // MakeCertificates takes it.
    job->columns = list.columns;
    ProgressReport progress(services.output, services.outputIsTerminal, list.rows.size());
    for (const BadRow& row : list.badRows) progress.BadRow(row);
    // The cancel flag is dereferenced, so a run needs services.cancel set, though its default is
    // null.
    const ListResult result =
        MakeCertificates(job.value(), list.rows, services.run, *services.cancel, progress, services.now);
    progress.Finish();
    if (!result.start.ok()) return refuse(result.start.reason());
    services.output(ListSummary(list, result, options.outputFolder, options.printFileName));

    if (result.made == 0) return kNothingMade;
    // Starts true so that a run without printing, or with no print file to send, does not count as
    // a failure.
    bool printed = true;
    if (command->print && !result.printFiles.empty()) {
        std::vector<std::string> files;
        for (const PrintFile& print : result.printFiles) files.push_back(print.name);
        const PrintReport report = PrintFiles(files, services.print);
        printed = report.sent;
        (printed ? services.output : services.errors)(report.text + "\n");
    }
    // With 10 readable rows all made and 1 bad row, everyRowMade is false and the status is
    // kSomeFailed: rows that could not be read count as not made.
    const bool everyRowMade = result.made == list.rows.size() && list.badRows.empty();
    return everyRowMade && printed && !result.interrupted && result.merge.ok() ? kAllMade : kSomeFailed;
}

}  // namespace tamsel
