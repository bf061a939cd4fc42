#pragma once

// The command line of tamsel-modele.

#include <optional>
#include <string>
#include <vector>

#include "design/placement.h"

namespace tamsel::design {

struct DesignOptions {
    std::string designName;
    std::string formName;
    // What was given; the rest comes from the defaults for the design's page.
    std::optional<Box> nameBox;
    std::optional<Box> dateBox;
    double nameSize = kAutomaticSize;
    double nameLargestSize = kAutomaticSize;  // with an automatic size
    std::optional<Alignment> nameAlignment;
    InkColour nameColour = InkColour::AsForm;
    // Given after --date's box.
    double dateSize = kAutomaticSize;
    double dateLargestSize = kAutomaticSize;
    std::optional<Alignment> dateAlignment;
    InkColour dateColour = InkColour::AsForm;
    std::vector<ExtraBox> extras;           // --champ, in the order given
    std::vector<PictureBox> pictures;       // --image, in the order given
    std::optional<std::string> sampleName;  // a sample certificate to make too
    // --sans-fond: for printed paper. --decalage: added to every box. --mire:
    // the printer's test page to make too.
    Backdrop backdrop = Backdrop::Design;
    Offset offset;
    std::optional<std::string> testPageName;
};

struct ParsedDesignCommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Refuse };
    Action action = Action::Refuse;
    DesignOptions options;
    std::string error;  // French, when refused
};

// `arguments` without the program's name, in UTF-8.
ParsedDesignCommandLine ParseDesignCommandLine(const std::vector<std::string>& arguments);

// Whether the options place a field: without, a Tamsel form given as the
// design keeps its own.
bool MovesFields(const DesignOptions& options);

// The placement the options ask for on `page`.
Placement PlacementOf(const DesignOptions& options, PageSize page);

// A placement as the options write it: "--nom 29.7,78.2,237.6,20 --date …
// --champ Classe=30,120,100,10", an option in double quotes when its box's
// name holds a blank or a sign a shell reads.
std::string PlacementArguments(const Placement& placement);

// The pictures as the options write them: "--image signature.png=200,170,60,25 …".
std::string PictureArguments(const std::vector<PictureBox>& pictures);
// An offset as the option writes it, after a blank: " --decalage 1.5,-2";
// empty for none.
std::string OffsetArgument(Offset offset);

// The French usage text, ending with a line end.
std::string DesignUsage();

}  // namespace tamsel::design
