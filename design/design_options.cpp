/*
 * Turns the command line of tamsel-modele into DesignOptions, those options into a Placement, and
 * a Placement back into the arguments that ask for it. Reading goes from SplitCommandLine through
 * Apply, which sets the options one by one in the order given, so a later one wins where two set
 * the same value; the checks that need the whole line come after that loop. Writing mirrors
 * reading: FieldText, SizeText and BoxText produce what ReadFieldPlacement, ReadSize and BoxOf
 * accept, so a change of format has to be made on both sides. Complaints travel back as French
 * text, and the first one found ends the parsing.
 */
#include "design/design_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "base/command_line.h"
#include "base/french_text.h"
#include "pdf/pdf_writing.h"
#include "pdf/qr_code.h"

namespace tamsel::design {
namespace {

// Plain, to stand in OptionName's numbers.
enum Option {
    Output,
    NameBox,
    DateBox,
    Size,
    AlignmentChoice,
    Extra,
    Picture,
    QrPlace,
    Sample,
    NoBackdrop,
    Shift,
    TestPage,
    Help,
    Version
};

// The number leads from a word of the command line to its case in Apply. The last member says
// whether a value follows: `--sans-fond`, `--help` and `--version` take none, so the word after
// them stays a word of its own. A 0 in front means there is no short letter.
constexpr OptionName kOptions[] = {
    {'o', "formulaire", Option::Output, true},
    {0, "nom", Option::NameBox, true},
    {0, "date", Option::DateBox, true},
    {0, "taille", Option::Size, true},
    {0, "alignement", Option::AlignmentChoice, true},
    {0, "champ", Option::Extra, true},
    {0, "image", Option::Picture, true},
    {0, "qr", Option::QrPlace, true},
    {0, "exemple", Option::Sample, true},
    {0, "sans-fond", Option::NoBackdrop, false},
    {0, "decalage", Option::Shift, true},
    {0, "mire", Option::TestPage, true},
    {'h', "help", Option::Help, false},
    {0, "version", Option::Version, false},
};

// Read both ways: AlignmentNamed looks up the word, while FieldText and PlacementArguments look
// for the value to write its word. Each value stands here once, so those loops write one word at
// most.
constexpr std::pair<std::string_view, Alignment> kAlignments[] = {
    {"gauche", Alignment::Left}, {"centre", Alignment::Centre}, {"droite", Alignment::Right}};

constexpr std::string_view kLargestSizeWord = "max";

// The whole text has to be one number: "12.5" is read, while "", "12,5", "+3" and "12 mm" give no
// value. std::from_chars ignores the locale, so the decimal sign is a point on every system. It
// also reads "inf" and "nan", so a caller that needs a finite number has to test for it.
std::optional<double> Number(std::string_view text) {
    double value = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    if (read.ec != std::errc() || read.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// A size as the options write it into `field`: "auto" or 0, automatic; "max14",
// automatic up to 14 points; "14", fixed. False when it is none of these.
bool ReadSize(std::string_view text, FieldPlacement& field) {
    // Both members are reset, so that a size or a cap the field already had does not survive an
    // explicit "auto".
    if (text == "auto") {
        field.fontSize = field.largestSize = kAutomaticSize;
        return true;
    }
    const bool capped = text.starts_with(kLargestSizeWord);
    const std::optional<double> number = Number(capped ? text.substr(kLargestSizeWord.size()) : text);
    // A bare "max" leaves an empty text, which Number refuses. "max0" is refused too: the cap
    // would equal the mark for no cap and be lost. The field is still untouched at this point, so
    // a refused size changes nothing.
    if (!number || (capped && *number == kAutomaticSize)) return false;
    // At most one of the two members differs from automatic: "14" gives a font size of 14 without
    // a cap, "max14" an automatic size capped at 14. SizeText relies on this when it writes the
    // size back.
    field.fontSize = capped ? kAutomaticSize : *number;
    field.largestSize = capped ? *number : kAutomaticSize;
    return true;
}

// "X,Y,L,H", decimals after a point.
std::optional<Box> BoxOf(std::string_view text) {
    double values[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t comma = text.find(',');
        // A comma has to follow each of the first three numbers and none the fourth. "1,2,3" fails
        // at the third number for want of a comma, "1,2,3,4,5" at the fourth for having one.
        if ((comma == std::string_view::npos) != (i == 3)) return std::nullopt;
        // Without a comma the count is npos, and substr then takes all that is left, which is the
        // fourth number.
        const std::optional<double> value = Number(text.substr(0, comma));
        if (!value) return std::nullopt;
        values[i] = *value;
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    // Only the shape has been checked. Signs and sizes are the caller's concern, as the QR place
    // shows with its own test of the width.
    return Box{values[0], values[1], values[2], values[3]};
}

// Gives an entry of the constant table, valid as long as the program runs, or nullptr for an
// unknown word. The match is exact, so "Gauche" is not found.
const std::pair<std::string_view, Alignment>* AlignmentNamed(std::string_view word) {
    const auto* found = std::find_if(std::begin(kAlignments), std::end(kAlignments),
                                     [&](const auto& choice) { return choice.first == word; });
    return found == std::end(kAlignments) ? nullptr : found;
}

// « bleu marine », or « bleu-marine » as a shell takes it unquoted.
std::optional<InkColour> ColourNamed(std::string_view word) {
    for (const InkColour colour : kInkColours) {
        std::string name = InkColourName(colour), joined = name;
        std::replace(joined.begin(), joined.end(), ' ', '-');
        // InkColour::AsForm cannot be asked for by name: it is what a box has when its colour part
        // is left out, and FieldText likewise writes no word for it.
        if (colour != InkColour::AsForm && (word == name || word == joined)) return colour;
    }
    return std::nullopt;
}

// "X,Y,L,H[,taille[,alignement[,couleur]]]" into `field`, the size in points
// after a decimal point, empty or 0 for an automatic one; `malformed` when it
// is not of that shape, or the French reason a part is not acceptable for
// the box `boxName`.
std::optional<std::string> ReadFieldPlacement(std::string_view place, const std::string& boxName,
                                              const std::string& malformed, FieldPlacement& field) {
    // The parts are views into `place`, which the length computed for the box below depends on.
    // Empty parts are kept, so in "30,80,237,20,,gauche" the fifth part is empty and the alignment
    // still comes sixth.
    std::vector<std::string_view> parts;
    // The last part is pushed with `comma` at npos. The step then wraps `start` round to 0, but
    // the condition ends the loop before that value is used.
    for (std::size_t start = 0, comma = 0; comma != std::string_view::npos; start = comma + 1) {
        comma = place.find(',', start);
        parts.push_back(place.substr(start, comma == std::string_view::npos ? comma : comma - start));
    }
    if (parts.size() < 4 || parts.size() > 7) return malformed;
    // The end of the fourth part, counted from the start of `place`, is the length of the box's
    // text. For "30,120,100,10,14,gauche" that is 13, and BoxOf gets "30,120,100,10", without the
    // parts it would refuse.
    const std::optional<Box> box = BoxOf(place.substr(0, static_cast<std::size_t>(parts[3].end() - place.begin())));
    if (!box) return malformed;
    // Set before the later parts are judged, so a field may be half changed when a problem is
    // returned. Both callers drop it in that case.
    field.box = *box;
    // A missing or empty size leaves what the caller put into `field`. This is how a size given
    // earlier by --taille outlives a --nom that names only its box.
    if (parts.size() > 4 && !parts[4].empty()) {
        if (!ReadSize(parts[4], field)) {
            return Quoted(parts[4]) + " n’est pas une taille valable pour la case " + Quoted(boxName) +
                   " (un nombre de points, les décimales après un point ; auto ou 0 pour une taille automatique, "
                   "max14 pour une taille automatique de 14 points au plus).";
        }
    }
    if (parts.size() > 5 && !parts[5].empty()) {
        const auto* alignment = AlignmentNamed(parts[5]);
        if (alignment == nullptr) {
            return Quoted(parts[5]) + " n’est pas un alignement valable pour la case " + Quoted(boxName) +
                   " (gauche, centre ou droite).";
        }
        field.alignment = alignment->second;
    }
    // The colour has no test for an empty part, unlike the size and the alignment: whatever
    // follows the sixth comma has to be a colour's name.
    if (parts.size() > 6) {
        const std::optional<InkColour> colour = ColourNamed(parts[6]);
        if (!colour) {
            return Quoted(parts[6]) + " n’est pas une couleur valable pour la case " + Quoted(boxName) +
                   " (noir, bleu marine, bordeaux ou gris foncé).";
        }
        field.colour = *colour;
    }
    return std::nullopt;
}

// "NOM=X,Y,L,H[,taille[,alignement[,couleur]]]".
Result<ExtraBox> ExtraBoxOf(const std::string& value, const std::string& spelling) {
    // Built before anything is read because it serves twice: for a value without "=" and, handed
    // to ReadFieldPlacement, for a place of the wrong shape.
    const std::string malformed =
        Quoted(value) + " n’est pas une case valable (" + spelling +
        " attend NOM=X,Y,L,H, puis si besoin la taille des lettres, l’alignement et la couleur : par exemple "
        "Classe=30,120,100,10 ou Mention=30,135,100,10,14,gauche,bordeaux).";
    // The first "=" ends the name, so a field's name cannot hold one: "A=B=1,2,3,4" is the field A
    // with the malformed place "B=1,2,3,4". Pictures split at the last one instead.
    const std::size_t equals = value.find('=');
    if (equals == std::string::npos) return Problem{malformed};
    ExtraBox extra{value.substr(0, equals)};
    if (auto problem =
            ReadFieldPlacement(std::string_view(value).substr(equals + 1), extra.field, malformed, extra.placement)) {
        return Problem{std::move(*problem)};
    }
    return extra;
}

// Starts from a fresh result, so the options read before the complaint are not passed on with it.
ParsedDesignCommandLine Refused(std::string error) {
    ParsedDesignCommandLine parsed;
    parsed.error = std::move(error);
    return parsed;
}

// Sets one option; the French complaint when its value is not acceptable.
std::optional<std::string> Apply(DesignOptions& options, const GivenOption& given) {
    const std::string& value = given.value;
    // The number comes from kOptions, whose entries are all Option values, so the cast only
    // restores the type.
    switch (static_cast<Option>(given.option)) {
        case Option::Output:
            // An empty name must not get through: ParseDesignCommandLine takes an empty formName
            // to mean that -o was not given, and would report the wrong mistake.
            if (value.empty()) return "le formulaire (" + given.spelling + ") ne peut pas être vide.";
            options.formName = value;
            break;
        case Option::NameBox:
        case Option::DateBox: {
            const bool isName = given.option == Option::NameBox;
            // A reference, so that the assignment at the end of the case reaches the option
            // itself. It stays without a value until an alignment is really chosen.
            std::optional<Alignment>& alignment = isName ? options.nameAlignment : options.dateAlignment;
            FieldPlacement field;
            // The field starts from the options read so far. "--taille 14 --nom 30,80,237,20"
            // therefore keeps 14 points, "--taille 14 --nom 30,80,237,20,18" ends with 18, and a
            // --taille after that --nom would win again.
            field.fontSize = isName ? options.nameSize : options.dateSize;
            field.largestSize = isName ? options.nameLargestSize : options.dateLargestSize;
            field.alignment = alignment.value_or(isName ? Alignment::Centre : Alignment::Left);
            const Alignment before = field.alignment;
            if (auto problem = ReadFieldPlacement(
                    value, isName ? "nom" : "date",
                    Quoted(value) + " n’est pas une case valable (" + given.spelling +
                        " attend X,Y,L,H en millimètres depuis le coin en haut à gauche de la page, "
                        "par exemple 30,80,237,20 ; les décimales après un point : 12.5 ; puis si besoin la taille "
                        "des lettres, l’alignement et la couleur : 30,80,237,20,0,centre,bleu-marine).",
                    field)) {
                return problem;
            }
            (isName ? options.nameBox : options.dateBox) = field.box;
            (isName ? options.nameSize : options.dateSize) = field.fontSize;
            (isName ? options.nameLargestSize : options.dateLargestSize) = field.largestSize;
            // Naming the alignment already in force leaves the option as it was. "--date
            // 20,180,60,8,0,gauche" on its own sets no dateAlignment, and PlacementOf then keeps
            // the one DefaultPlacement gives.
            if (field.alignment != before) alignment = field.alignment;
            (isName ? options.nameColour : options.dateColour) = field.colour;
            break;
        }
        case Option::Size: {
            // The value is a single number here, so a comma can only be a decimal sign: "12,5" and
            // "max12,5" are accepted. Inside a box's list the comma separates the parts, which is
            // why only a point works there.
            std::string decimal = value;
            std::replace(decimal.begin(), decimal.end(), ',', '.');
            FieldPlacement field;
            if (!ReadSize(decimal, field)) {
                return Quoted(value) + " n’est pas une taille valable (" + given.spelling +
                       " attend un nombre de points, auto ou 0 pour une taille automatique, max14 pour une taille "
                       "automatique de 14 points au plus).";
            }
            // Both are written each time, so "--taille max14 --taille 12" ends as a fixed 12
            // without the earlier cap. The date's size is not touched; it comes from the fifth
            // part of --date.
            options.nameSize = field.fontSize;
            options.nameLargestSize = field.largestSize;
            break;
        }
        case Option::AlignmentChoice: {
            const auto* found = AlignmentNamed(value);
            if (found == nullptr) {
                return Quoted(value) + " n’est pas un alignement valable (" + given.spelling +
                       " attend gauche, centre ou droite).";
            }
            options.nameAlignment = found->second;
            break;
        }
        case Option::Extra: {
            Result<ExtraBox> extra = ExtraBoxOf(value, given.spelling);
            if (!extra.ok()) return extra.reason();
            // Kept in the order given. Names are not compared here but once the whole command line
            // has been read.
            options.extras.push_back(std::move(extra.value()));
            break;
        }
        case Option::Picture: {
            // The file's name may hold signs of its own: the box follows the last "=".
            const std::size_t equals = value.rfind('=');
            // For "a=b.png=200,170,60,25" the file is "a=b.png". Without any "=" there is no box,
            // and the test below refuses the value before `equals` is used to cut the name.
            const std::optional<Box> box =
                equals == std::string::npos ? std::nullopt : BoxOf(std::string_view(value).substr(equals + 1));
            if (!box || equals == 0) {
                return Quoted(value) + " n’est pas une image placée valable (" + given.spelling +
                       " attend FICHIER=X,Y,L,H, la case en millimètres depuis le coin en haut à gauche de la "
                       "page : par exemple signature.png=200,170,60,25).";
            }
            // A picture has only a file and a box to choose; the size and the alignment merely
            // fill the members that text fields use, and PictureArguments does not write them.
            options.pictures.push_back({value.substr(0, equals), {*box, kAutomaticSize, Alignment::Centre}});
            break;
        }
        case Option::QrPlace: {
            // "X,Y,L": a square, the place of the QR codes a list run draws.
            std::optional<Box> box = BoxOf(value + ",0");
            // The added ",0" turns "20,160,25" into the four numbers BoxOf wants, and the height
            // is then set to the side, 25. A value that already has four numbers becomes five and
            // is refused.
            if (box) box->height = box->width;
            if (!box || box->width <= 0) {
                return Quoted(value) + " n’est pas une place valable pour le code QR (" + given.spelling +
                       " attend X,Y,L, le coin en haut à gauche et le côté du carré en millimètres, depuis le coin en "
                       "haut à gauche de la page : par exemple 20,160,25).";
            }
            // The place is an ordinary extra box under a reserved name. It goes through
            // CheckExtraFieldNames with the others, makes MovesFields true, and is written back by
            // ExtraArgument as a --champ.
            options.extras.push_back({kQrField, {*box, kAutomaticSize, Alignment::Centre}});
            break;
        }
        case Option::Sample:
            if (value.empty()) return "le diplôme d’essai (" + given.spelling + ") ne peut pas être vide.";
            options.sampleName = value;
            break;
        case Option::NoBackdrop: options.backdrop = Backdrop::PrintedPaper; break;
        case Option::Shift: {
            const std::size_t comma = value.find(',');
            const std::optional<double> x = Number(std::string_view(value).substr(0, comma));
            const std::optional<double> y =
                comma == std::string::npos ? std::nullopt : Number(std::string_view(value).substr(comma + 1));
            // A missing comma leaves `y` without a value, and a third number makes it unreadable,
            // so exactly two are accepted. The finite test is needed because Number lets "inf" and
            // "nan" through.
            if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) {
                return Quoted(value) + " n’est pas un décalage valable (" + given.spelling +
                       " attend X,Y en millimètres, vers la droite et vers le bas, négatifs vers la gauche et vers "
                       "le haut : par exemple 1.5,-2).";
            }
            options.offset = {*x, *y};
            break;
        }
        case Option::TestPage:
            if (value.empty()) return "la page d’essai (" + given.spelling + ") ne peut pas être vide.";
            options.testPageName = value;
            break;
        case Option::Help:
        // Nothing to set: ParseDesignCommandLine notes these two itself while it goes through the
        // options.
        case Option::Version: break;
    }
    return std::nullopt;
}

// A number as an option writes it: "12.5", "30".
std::string OptionNumber(double value) {
    // One decimal is written, a tenth of a millimetre for a box, and a whole number loses its
    // ".0". The decimal sign has to be a point, as the result goes into lists separated by commas.
    std::string number = DecimalText(value, 1);
    if (number.ends_with(".0")) number.resize(number.size() - 2);
    return number;
}

// "14", "max14" or "0", as ReadSize reads it, the number written by `number`.
std::string SizeText(const FieldPlacement& field, std::string (*number)(double)) {
    // The cap is looked at first, since a capped field has an automatic font size and would
    // otherwise be written as "0". The writer of the number is a parameter because --taille reads
    // a comma or a point as the decimal sign, and a box's list only a point.
    if (field.largestSize != kAutomaticSize) return std::string(kLargestSizeWord) + number(field.largestSize);
    return number(field.fontSize);
}

std::string BoxText(const Box& box) {
    return OptionNumber(box.x) + "," + OptionNumber(box.y) + "," + OptionNumber(box.width) + "," +
           OptionNumber(box.height);
}

// `text` in double quotes when it holds a blank or a sign a shell reads.
std::string ShellWord(const std::string& text) {
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        // Bytes above 0x7F, the parts of accented letters in UTF-8, count as plain, so "école"
        // needs no quotes. The cast matters because std::isalnum is undefined for a negative char.
        return (c & 0x80) != 0 || std::isalnum(static_cast<unsigned char>(c)) ||
               std::string_view(",.=_-+").find(c) != std::string_view::npos;
    });
    if (plain) return text;
    // Appended piece by piece: MinGW's GCC 12 takes '"' + text for an overlapping copy.
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

// "X,Y,L,H" and what differs from `usual`: ",taille,alignement,couleur",
// as far as the last part that does, the colour's blanks as hyphens.
std::string FieldText(const FieldPlacement& field, Alignment usual) {
    std::string text = BoxText(field.box);
    const bool coloured = field.colour != InkColour::AsForm;
    // The parts are known by their position alone, so a colour forces the alignment to be written
    // and an alignment forces the size. A bordeaux box with the usual centring and an automatic
    // size reads "30,135,100,10,0,centre,bordeaux". `usual` has to be the alignment that the
    // reading of that option starts from, or leaving it out would change the box.
    const bool aligned = coloured || field.alignment != usual;
    // Appended piece by piece: MinGW's GCC 12 takes "," + a temporary for
    // an overlapping copy.
    if (aligned || field.fontSize != kAutomaticSize || field.largestSize != kAutomaticSize) {
        text += ',';
        text += SizeText(field, OptionNumber);
    }
    for (const auto& [word, choice] : kAlignments) {
        if (aligned && choice == field.alignment) (text += ',') += word;
    }
    if (coloured) {
        std::string colour = InkColourName(field.colour);
        // A blank would make ShellWord quote the argument; ColourNamed accepts the hyphenated
        // spelling as well.
        std::replace(colour.begin(), colour.end(), ' ', '-');
        (text += ',') += colour;
    }
    return text;
}

std::string ExtraArgument(const ExtraBox& extra) {
    std::string argument = " --champ ";
    // The name and its place are quoted together, so that a field such as "Lieu de naissance"
    // stays one argument.
    argument += ShellWord(extra.field + "=" + FieldText(extra.placement, Alignment::Centre));
    return argument;
}

}  // namespace

// The words are judged only when neither help nor version is asked for, so `--help` works without
// a design. An unacceptable option is refused even beside `--help`, because the options are
// applied first.
ParsedDesignCommandLine ParseDesignCommandLine(const std::vector<std::string>& arguments) {
    const Result<SplitArguments> split = SplitCommandLine(arguments, kOptions);
    if (!split.ok()) return Refused(split.reason());
    ParsedDesignCommandLine parsed;
    bool help = false, version = false;
    for (const GivenOption& given : split->options) {
        help = help || given.option == Option::Help;
        version = version || given.option == Option::Version;
        if (std::optional<std::string> complaint = Apply(parsed.options, given)) return Refused(std::move(*complaint));
    }
    // Has to wait for the end of the loop: the boxes come from both --champ and --qr, in any
    // order, and their names can only be compared when all are there.
    if (const Status named = CheckExtraFieldNames(parsed.options.extras); !named.ok()) return Refused(named.reason());
    // Help wins when both are given, whatever their order.
    if (help) {
        parsed.action = ParsedDesignCommandLine::Action::ShowHelp;
    } else if (version) {
        parsed.action = ParsedDesignCommandLine::Action::ShowVersion;
    } else if (split->words.empty()) {
        return Refused("il manque le dessin (un PDF d’une page, ou une image JPEG ou PNG).");
    } else if (split->words[0] == "-") {
        // Comes before the count of the words, so "- autre.pdf" is refused for the "-" and not for
        // the second design.
        return Refused("le dessin doit être un fichier : « - », l’entrée standard, ne convient pas.");
    } else if (split->words.size() > 1) {
        return Refused("un seul dessin à la fois : " + Quoted(split->words[0]) + ", " + Quoted(split->words[1]) + "…");
    } else if (parsed.options.formName.empty()) {
        return Refused("il manque le nom du formulaire à écrire (-o FORMULAIRE).");
    } else {
        parsed.action = ParsedDesignCommandLine::Action::Run;
        parsed.options.designName = split->words[0];
    }
    return parsed;
}

// Tells whether the options ask for anything that a form's own fields do not already have.
// Pictures, the backdrop and the offset do not count. An explicit "--taille 0" looks the same as
// none, while "--alignement centre" does count, since the option then holds a value.
bool MovesFields(const DesignOptions& options) {
    return options.nameBox || options.dateBox || options.nameSize != kAutomaticSize ||
           options.nameLargestSize != kAutomaticSize || options.nameAlignment ||
           options.nameColour != InkColour::AsForm || options.dateSize != kAutomaticSize ||
           options.dateLargestSize != kAutomaticSize || options.dateAlignment ||
           options.dateColour != InkColour::AsForm || !options.extras.empty();
}

// Boxes and alignments replace the default only when they were given. Sizes and colours are always
// copied, their unset values being automatic and AsForm. The offset is not applied here, so the
// boxes are still where the user asked for them.
Placement PlacementOf(const DesignOptions& options, PageSize page) {
    Placement placement = DefaultPlacement(page);
    if (options.nameBox) placement.name.box = *options.nameBox;
    if (options.dateBox) placement.date.box = *options.dateBox;
    placement.name.fontSize = options.nameSize;
    placement.name.largestSize = options.nameLargestSize;
    if (options.nameAlignment) placement.name.alignment = *options.nameAlignment;
    placement.name.colour = options.nameColour;
    placement.date.fontSize = options.dateSize;
    placement.date.largestSize = options.dateLargestSize;
    if (options.dateAlignment) placement.date.alignment = *options.dateAlignment;
    placement.date.colour = options.dateColour;
    placement.extras = options.extras;
    placement.pictures = options.pictures;
    return placement;
}

// Writes the arguments from which Apply and PlacementOf get the same boxes again, coordinates to a
// tenth of a millimetre. A name without a colour gets its size and alignment as --taille and
// --alignement; one with a colour has them inside --nom, where the colour needs them in front of
// it.
std::string PlacementArguments(const Placement& placement) {
    const bool plainName = placement.name.colour == InkColour::AsForm;
    FieldPlacement name = placement.name;
    if (plainName) {  // its size and alignment as --taille and --alignement write them
        // Put back to the usual values in the copy, so that FieldText writes the bare box and the
        // size and alignment are not given twice.
        name.fontSize = name.largestSize = kAutomaticSize;
        name.alignment = Alignment::Centre;
    }
    // The usual alignments are those Apply starts from, centre for the name and left for the date.
    // A date on the right is therefore written out, while one on the left is left to the default.
    std::string text = " --nom " + ShellWord(FieldText(name, Alignment::Centre)) + " --date " +
                       ShellWord(FieldText(placement.date, Alignment::Left));
    if (plainName && (placement.name.fontSize != kAutomaticSize || placement.name.largestSize != kAutomaticSize))
        text += " --taille " + SizeText(placement.name, MillimetresText);
    for (const auto& [word, alignment] : kAlignments) {
        // Centre is left out because the name is centred without the option.
        if (plainName && alignment == placement.name.alignment && alignment != Alignment::Centre)
            text += " --alignement " + std::string(word);
    }
    for (const ExtraBox& extra : placement.extras) text += ExtraArgument(extra);
    // PictureArguments starts without a blank, unlike ExtraArgument, so one is added here.
    if (!placement.pictures.empty()) (text += ' ') += PictureArguments(placement.pictures);
    // Drops the blank before --nom, which is there for any placement, so the text is never too
    // short for this.
    return text.substr(1);
}

// Gives an empty text for no pictures, and neither a leading nor a trailing blank, so it can stand
// alone or follow other arguments.
std::string PictureArguments(const std::vector<PictureBox>& pictures) {
    std::string text;
    for (const PictureBox& picture : pictures) {
        if (!text.empty()) text += ' ';
        text += "--image ";
        // The box comes after the last "=", where Apply looks for it, so a file name with an "="
        // of its own is read back whole.
        text += ShellWord(picture.file + "=" + BoxText(picture.placement.box));
    }
    return text;
}

// Starts with a blank, to be put straight after other arguments, and is empty when nothing is
// shifted. It needs no quoting, as the value holds only digits, points, a comma and minus signs.
std::string OffsetArgument(Offset offset) {
    if (offset.x == 0 && offset.y == 0) return {};
    return " --decalage " + OptionNumber(offset.x) + "," + OptionNumber(offset.y);
}

// Option names, defaults and accepted words are written out by hand here, so a change to kOptions,
// kAlignments or Apply has to be repeated in this text. The error messages above carry examples of
// the same formats.
std::string DesignUsage() {
    return "Utilisation : tamsel-modele DESSIN -o FORMULAIRE [options]\n"
           "\n"
           "Fait de DESSIN, le diplôme de l’école sans ses champs (un PDF d’une page, ou\n"
           "une image JPEG ou PNG, un diplôme scanné par exemple), le FORMULAIRE que\n"
           "Tamsel remplit : le dessin en fond, le nom, la date et les cases en plus\n"
           "(classe, mention…) aux places choisies.\n"
           "DESSIN peut aussi être un formulaire de Tamsel (diplome.pdf, ou un formulaire\n"
           "fait par tamsel-modele) : sans --nom, --date, --taille, --alignement ni\n"
           "--champ, il garde ses champs où ils sont, et reçoit les images (--image).\n"
           "Pour que Tamsel s’en serve, nommez-le diplome.pdf dans son dossier de\n"
           "travail, ou donnez-le à tamsel-liste (-f). Un FORMULAIRE qui existe déjà est\n"
           "remplacé.\n"
           "\n"
           "Les cases se donnent en millimètres depuis le coin en haut à gauche de la page\n"
           "telle qu’elle s’affiche : X,Y,L,H (gauche, haut, largeur, hauteur ; décimales\n"
           "après un point). Sans elles, le nom est centré un peu au-dessus du milieu, la\n"
           "date en bas à gauche ; le programme écrit les cases qu’il a prises.\n"
           "\n"
           "Options :\n"
           "  -o, --formulaire FICHIER   le formulaire à écrire\n"
           "      --nom X,Y,L,H[,T[,A[,C]]]\n"
           "                             la case du nom ; T, A et C comme pour --champ\n"
           "      --date X,Y,L,H[,T[,A[,C]]]\n"
           "                             la case de la date (à gauche par défaut)\n"
           "      --taille N             taille des lettres du nom, en points (par défaut :\n"
           "                             auto ou 0, automatique : la hauteur de la case,\n"
           "                             moins pour un nom trop long ; max14 : automatique,\n"
           "                             14 points au plus)\n"
           "      --alignement A         le nom à gauche, au centre ou à droite de sa case :\n"
           "                             gauche, centre (par défaut) ou droite\n"
           "      --champ NOM=X,Y,L,H[,T[,A[,C]]]\n"
           "                             une case de plus, le champ NOM : la colonne de ce\n"
           "                             titre dans une liste le remplit (Classe,\n"
           "                             Mention…) ; T la taille de ses lettres (0 par\n"
           "                             défaut, automatique ; max14, automatique et 14\n"
           "                             points au plus ; décimales après un point),\n"
           "                             A gauche, centre (par défaut) ou droite, C la\n"
           "                             couleur : noir, bleu-marine, bordeaux ou\n"
           "                             gris-foncé (par défaut, celle du formulaire) ;\n"
           "                             autant de fois qu’il y a de cases, 20 au plus\n"
           "      --image FICHIER=X,Y,L,H\n"
           "                             une image dessinée sur chaque diplôme, la signature\n"
           "                             du chef d’établissement ou le tampon de l’école\n"
           "                             (JPEG ou PNG), dans sa case, ses proportions\n"
           "                             gardées ; un PNG transparent le reste, un scan sur\n"
           "                             papier blanc laisse voir le diplôme sous lui ;\n"
           "                             autant de fois qu’il y a d’images\n"
           "      --qr X,Y,L             la place des codes QR de tamsel-liste --qr : un\n"
           "                             carré de côté L, son coin en haut à gauche en\n"
           "                             X,Y (un champ « QR » vide, jamais rempli) ;\n"
           "                             20 mm de côté suffisent à une adresse de 50\n"
           "                             caractères\n"
           "      --exemple FICHIER      fait aussi un diplôme d’essai, rempli d’un long\n"
           "                             nom, pour voir les cases\n"
           "      --sans-fond            pour un papier déjà imprimé (diplômes vierges) :\n"
           "                             le formulaire a la page du dessin, mais n’imprime\n"
           "                             que le texte des cases, pas le dessin (les images\n"
           "                             données par --image, elles, s’impriment)\n"
           "      --decalage X,Y         déplace toutes les cases de X mm vers la droite et\n"
           "                             de Y mm vers le bas (négatifs : vers la gauche,\n"
           "                             vers le haut), pour corriger l’écart mesuré de\n"
           "                             l’imprimante ; décimales après un point\n"
           "      --mire FICHIER         fait aussi une page d’essai de l’imprimante : les\n"
           "                             cadres des cases et une règle de 10 cm, à imprimer\n"
           "                             à 100 % sur papier blanc et à poser sur un diplôme\n"
           "  -h, --help                 affiche cette aide\n"
           "      --version              affiche la version\n"
           "\n"
           "Par exemple :\n"
           "  tamsel-modele \"diplôme de l’école.pdf\" -o diplome.pdf --nom 30,80,237,20\n"
           "  tamsel-modele dessin.png -o diplome.pdf --champ Classe=30,120,100,10,14,gauche\n"
           "  tamsel-modele diplome.pdf -o signé.pdf --image signature.png=200,160,70,25\n"
           "  tamsel-modele scan.jpg -o diplome.pdf --sans-fond --mire mire.pdf\n"
           "\n"
           "Le programme pdftk.exe doit se trouver à côté de tamsel-modele, dans le dossier\n"
           "de travail ou dans le chemin de recherche (PATH).\n"
           "\n"
           "Code de sortie : 0 si le formulaire est fait, 1 s’il est fait avec un\n"
           "avertissement (un dessin de plusieurs pages, ou qui avait ses propres champs),\n"
           "2 si rien n’a été fait.\n";
}

}  // namespace tamsel::design
