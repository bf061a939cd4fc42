/*
 * Takes the command from its arguments to its exit status: it parses them, checks the output
 * names, opens the design, writes the form, then the sample certificate and the test page if asked
 * for. Whatever can refuse the command comes first or ends with the making of the form, and
 * returns kNothingMade. Once the form is written, a failure only turns the status into
 * kFormMadeWithWarnings. Text leaves through the two sinks of the services, so callers decide
 * where messages go.
 */
#include "design/design_program.h"

#include "base/french_text.h"
#include "design/design_form.h"
#include "design/design_options.h"
#include "design/test_page.h"
#include "folders/output_folder.h"
#include "folders/paths.h"
#include "folders/temporary_files.h"
#include "generation/form_filler.h"
#include "platform/folders.h"
#include "platform/platform.h"

namespace tamsel::design {
namespace {

// Why the file `name`, which the program is to write as `what` ("le
// formulaire", `written` agreeing with it), cannot be: a folder's name
// (`example` the file it could hold), or a folder that takes no new file,
// with the system's reason. Found before the design is read, whose reports
// are written beside the form.
std::optional<std::string> UnwritableFile(const std::string& name, const std::string& what, const char* example,
                                          const char* written = "écrit") {
    // A folder is caught here because the probe below tests only the folder around the name, and
    // would succeed for "/tmp/sortie" even when "sortie" is itself a folder.
    if (FileNameOf(name).empty() || platform::KindOf(name) == platform::FileKind::Folder) {
        return what + " " + Quoted(name) + " est un dossier : donnez le nom d’un fichier, par exemple " +
               Quoted(JoinPath(name, example)) + ".";
    }
    const std::string folder = FolderOf(name);
    try {
        // The probe takes a fresh name in the same folder, so a form already there under `name` is
        // not touched by the test. It is declared before `file` and so is destroyed after it, once
        // the handle is gone.
        const Temporary probe(TemporaryNames().Next(folder, ".txt"));
        platform::NewFile file(probe.name());
        file.Close();
    } catch (const platform::FileError& error) {
        // An empty folder stands for the current one and is shown as ".", so that the message
        // never quotes an empty name.
        return what + " " + Quoted(name) + " ne peut pas être " + written + " dans le dossier " +
               Quoted(folder.empty() ? "." : folder) + " : " + error.reason() + ".";
    }
    return std::nullopt;
}

}  // namespace

// Returns kFormMade for help and version too, although no form is written.
int RunDesignProgram(const std::vector<std::string>& arguments, const DesignServices& services) {
    // Gives back the status so that each check can end with `return refuse(...)`; it adds the
    // program's name and the last line end, so `why` comes without them.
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
    // The other files asked for, with what they are called and a name they could take.
    const struct {
        // A reference into `options`, itself a reference into `command`: the table is valid only
        // while `command` lives.
        const std::optional<std::string>& name;
        std::string what;
        const char* example;
        const char* written;
    } others[] = {{options.sampleName, "le diplôme d’essai", "essai.pdf", "écrit"},
                  {options.testPageName, "la page d’essai", "mire.pdf", "écrite"}};
    for (const auto& other : others) {
        if (!other.name) continue;
        // Compared with SameFile rather than as text, and before anything is written, since the
        // design is still to be read and must not be replaced by an output.
        if (SameFile(*other.name, options.designName)) {
            return refuse(other.what + " " + Quoted(*other.name) +
                          " remplacerait le dessin : donnez-lui un autre nom.");
        }
        if (SameFile(*other.name, options.formName)) {
            return refuse(other.what + " " + Quoted(*other.name) + " remplacerait le formulaire " +
                          Quoted(options.formName) + " : donnez-lui un autre nom.");
        }
    }
    // The test page is written after the sample, so with one name for both the sample would be
    // lost.
    if (options.sampleName && options.testPageName && SameFile(*options.sampleName, *options.testPageName)) {
        return refuse("la page d’essai " + Quoted(*options.testPageName) +
                      " remplacerait le diplôme d’essai : donnez-lui un autre nom.");
    }
    if (const auto problem = UnwritableFile(options.formName, "le formulaire", kTemplateName)) return refuse(*problem);
    for (const auto& other : others) {
        if (!other.name) continue;
        if (const auto problem = UnwritableFile(*other.name, other.what, other.example, other.written))
            return refuse(*problem);
    }

    // Needed even when no sample is asked for: the tools go to OpenDesign and to both ways of
    // making the form.
    const std::optional<std::string> formFiller = services.findProgram(kFormFiller);
    if (!formFiller) return refuse(ProgramNotFoundMessage(kFormFiller));
    const std::string formFolder = FolderOf(options.formName);
    const DesignTools tools{*formFiller, services.run, formFolder.empty() ? "." : formFolder, services.cancel};

    const Result<Design> opened = OpenDesign(options.designName, tools);
    if (!opened.ok()) return refuse(opened.reason());
    // Refers to the value held by `opened`, which therefore has to stay in scope down to the end
    // of the function.
    const Design& design = opened.value();
    // A Tamsel form keeps its fields unless they are moved, or the page they lie on is left out.
    const bool keepsFields = design.isForm() && !MovesFields(options) && options.backdrop == Backdrop::Design &&
                             options.offset.x == 0 && options.offset.y == 0;
    // Two placements are kept apart: `printed`, with the offset added, is what the files use,
    // while `placement` is what the report shows beside the offset's own option. A box at 30 with
    // an offset of 1.5 lies at 31.5 but is reported as 30 with --decalage 1.5; reporting 31.5
    // would add the offset twice when the options are used again.
    const Placement placement = PlacementOf(options, design.page());
    const Placement printed = Moved(placement, options.offset);
    if (const Status made = keepsFields ? SignForm(design, options.pictures, options.formName, tools)
                                        : MakeForm(design, printed, options.formName, tools, options.backdrop);
        !made.ok()) {
        return refuse(made.reason());
    }
    // A copy, since a note may be taken out of it.
    std::vector<std::string> notes = design.notes();
    // Done before the status is worked out, so that a form whose only note is this one still ends
    // with kFormMade.
    if (keepsFields) std::erase(notes, design.droppedFieldsNote());
    int status = notes.empty() ? kFormMade : kFormMadeWithWarnings;
    for (const std::string& note : notes) services.errors("tamsel-modele : attention : " + note + "\n");
    const std::string page =
        ", page de " + MillimetresText(design.page().width) + " × " + MillimetresText(design.page().height) + " mm";
    if (keepsFields) {
        services.output("Formulaire " + Quoted(options.formName) + " fait d’après le formulaire " +
                        Quoted(options.designName) + ", ses champs gardés" + page + ".\n" +
                        (options.pictures.empty() ? std::string("Aucune image ajoutée.")
                                                  : "Ses images : " + PictureArguments(options.pictures)) +
                        "\n");
    } else {
        services.output("Formulaire " + Quoted(options.formName) + " fait d’après " + Quoted(options.designName) +
                        page +
                        (options.backdrop == Backdrop::PrintedPaper
                             ? ", sans le dessin : pour du papier déjà imprimé, à imprimer à 100 %"
                             : "") +
                        ".\nSes cases : " + PlacementArguments(placement) + OffsetArgument(options.offset) + "\n");
    }
    // The sample is filled from the form just written to disk, so this has to follow its making.
    // The form stays when filling fails.
    if (options.sampleName) {
        if (const Status filled = FillSample(options.formName, *options.sampleName, tools, printed.extras);
            !filled.ok()) {
            services.errors("tamsel-modele : attention : " + filled.reason() + "\n");
            status = kFormMadeWithWarnings;
        } else {
            services.output("Diplôme d’essai : " + Quoted(*options.sampleName) + ".\n");
        }
    }
    // Drawn from `printed`, so the page shows the boxes with the offset. Success leaves `status`
    // alone, which keeps a warning raised earlier.
    if (options.testPageName) {
        if (const Status made = MakeTestPage(design.page(), printed, *options.testPageName); !made.ok()) {
            services.errors("tamsel-modele : attention : " + made.reason() + "\n");
            status = kFormMadeWithWarnings;
        } else {
            services.output("Page d’essai de l’imprimante : " + Quoted(*options.testPageName) + ".\n");
        }
    }
    return status;
}

}  // namespace tamsel::design
