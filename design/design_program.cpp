/*
 * Runs one command from its arguments to an exit status, taking its outputs, program search and
 * tool runner from the services it is given. The options are parsed, the form filler is found, the
 * design is opened, and its page decides the placement the form is made with. A failure up to that
 * point goes through one refusal that writes the reason and returns kNothingMade. Once the form
 * exists, notes or a failed sample can only turn the status into kFormMadeWithWarnings.
 */
#include "design/design_program.h"

#include "design/design_form.h"
#include "design/design_options.h"
#include "generation/form_filler.h"
#include "list/list_checks.h"
#include "list/list_settings.h"

namespace tamsel::design {

int RunDesignProgram(const std::vector<std::string>& arguments, const DesignServices& services) {
    const auto refuse = [&](const std::string& why) {
        services.errors("tamsel-modele : " + why + "\n");
        return kNothingMade;
    };
    const ParsedDesignCommandLine command = ParseDesignCommandLine(arguments);
    switch (command.action) {
        case ParsedDesignCommandLine::Action::ShowHelp: services.output(DesignUsage()); return kFormMade;
        case ParsedDesignCommandLine::Action::ShowVersion:
            services.output("tamsel-modele " TAMSEL_VERSION "\n");
            return kFormMade;
        case ParsedDesignCommandLine::Action::Refuse:
            return refuse(command.error + "\nPour l’aide : tamsel-modele --help");
        case ParsedDesignCommandLine::Action::Run: break;
    }
    const DesignOptions& options = command.options;

    const std::optional<std::string> formFiller = services.findProgram(kFormFiller);
    if (!formFiller) return refuse(ProgramNotFoundMessage(kFormFiller));
    const std::string formFolder = FolderOf(options.formName);
    // A form named without a folder gets "." as its folder, so the tools are never handed an empty
    // one.
    const DesignTools tools{*formFiller, services.run, formFolder.empty() ? "." : formFolder, services.cancel};

    auto opened = OpenDesign(options.designName, tools);
    if (const auto* problem = std::get_if<std::string>(&opened)) return refuse(*problem);
    // This refers into `opened`, which must therefore live as long as the design is used.
    const Design& design = std::get<Design>(opened);
    const Placement placement = PlacementOf(options, design.page());
    if (const std::optional<std::string> problem = MakeForm(design, placement, options.formName, tools)) {
        return refuse(*problem);
    }
    int status = design.notes().empty() ? kFormMade : kFormMadeWithWarnings;
    for (const std::string& note : design.notes()) services.errors("tamsel-modele : attention : " + note + "\n");
    services.output("Formulaire " + Quoted(options.formName) + " fait d’après " + Quoted(options.designName) +
                    ", page de " + MillimetresText(design.page().width) + " × " +
                    MillimetresText(design.page().height) + " mm.\nSes cases : " + PlacementArguments(placement) +
                    "\n");
    // The sample is filled from the form just written, so this has to follow MakeForm. Its failure
    // leaves the form in place.
    if (options.sampleName) {
        if (const std::optional<std::string> problem =
                FillSample(options.formName, *options.sampleName, tools, placement.extras)) {
            services.errors("tamsel-modele : attention : " + *problem + "\n");
            status = kFormMadeWithWarnings;
        } else {
            services.output("Diplôme d’essai : " + Quoted(*options.sampleName) + ".\n");
        }
    }
    return status;
}

}  // namespace tamsel::design
