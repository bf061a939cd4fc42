/*
 * Decides where the name, the date and extra fields go on a design's page, and checks places
 * chosen by the user. Measures are in millimetres, with y growing down the page. DefaultPlacement
 * sizes the name and date boxes from the page, and DefaultExtraPlacement stacks extra boxes in the
 * gap between them. CheckPlacement runs every box through CheckField and the extra names through
 * CheckFieldName, and returns the first problem found as a French sentence. The functions share no
 * changing state.
 */
#include "design/placement.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/french_text.h"
#include "folders/file_names.h"
#include "generation/form_data.h"
#include "generation/utf8.h"
#include "pdf/pdf_writing.h"

namespace tamsel::design {

// The empty text stands for the form's own colour. The switch has no default, so a compiler can
// warn when a new colour is not handled; the last return serves values outside the enumeration.
const char* InkColourName(InkColour colour) {
    switch (colour) {
        case InkColour::AsForm: return "";
        case InkColour::Black: return "noir";
        case InkColour::Navy: return "bleu marine";
        case InkColour::Burgundy: return "bordeaux";
        case InkColour::DarkGrey: return "gris foncé";
    }
    return "";
}

// In PDF, "rg" sets the fill colour, the one text is normally painted with, from red, green and
// blue between 0 and 1. AsForm gives no operator, so nothing overrides the colour.
std::string InkColourOperator(InkColour colour) {
    switch (colour) {
        case InkColour::AsForm: return "";
        case InkColour::Black: return "0.00 0.00 0.00 rg";
        case InkColour::Navy: return "0.11 0.20 0.42 rg";
        case InkColour::Burgundy: return "0.45 0.07 0.15 rg";
        case InkColour::DarkGrey: return "0.30 0.30 0.30 rg";
    }
    return "";
}
namespace {

// The sizes below are for an A4 page's short side and grow or shrink with
// the page's.
constexpr double kA4ShortSide = 210;
constexpr double kNameHeight = 20;  // an automatic size near 28 points
constexpr double kDateHeight = 8;   // near 13 points
constexpr double kDateWidth = 80;
constexpr double kExtraHeight = 10;  // near 16 points
constexpr double kExtraGap = 2;

// Rounding on the way between millimetres and points is not "outside".
constexpr double kSlack = 0.01;

// The default name box on A4 reads "la case du nom (X 21, Y 114,7, L 168, H 20 mm)".
std::string Describe(const std::string& label, const Box& box) {
    return label + " (X " + MillimetresText(box.x) + ", Y " + MillimetresText(box.y) + ", L " +
           MillimetresText(box.width) + ", H " + MillimetresText(box.height) + " mm)";
}

// `label` names the box ("la case du nom"), `of` its letters ("du nom").
Status CheckField(const FieldPlacement& placement, const std::string& label, const std::string& of, PageSize page) {
    const Box& box = placement.box;
    // Written as !(width > 0) so that NaN is refused as well. This must come before the page test,
    // where every comparison with NaN is false and the box would pass.
    if (!std::isfinite(box.x) || !std::isfinite(box.y) || !(box.width > 0) || !(box.height > 0) ||
        !std::isfinite(box.width) || !std::isfinite(box.height)) {
        return Problem{Describe(label, box) + " n’a pas de taille : sa largeur et sa hauteur doivent dépasser 0 mm."};
    }
    if (box.x < -kSlack || box.y < -kSlack || box.x + box.width > page.width + kSlack ||
        box.y + box.height > page.height + kSlack) {
        return Problem{Describe(label, box) + " sort de la page, qui mesure " + MillimetresText(page.width) + " × " +
                       MillimetresText(page.height) + " mm."};
    }
    const double size = placement.fontSize;
    // The automatic size is exempt from the range. Negating the whole range test also refuses NaN,
    // which `size < kSmallestSize` would let through.
    if (size != kAutomaticSize && !(size >= kSmallestSize && size <= kLargestSize)) {
        return Problem{"la taille des lettres " + of + " doit être 0 (automatique) ou de " +
                       MillimetresText(kSmallestSize) + " à " + MillimetresText(kLargestSize) + " points, pas " +
                       MillimetresText(size) + "."};
    }
    const double largest = placement.largestSize;
    if (largest != kAutomaticSize && !(largest >= kSmallestSize && largest <= kLargestSize)) {
        return Problem{"la plus grande taille des lettres " + of + " doit être de " + MillimetresText(kSmallestSize) +
                       " à " + MillimetresText(kLargestSize) + " points, pas " + MillimetresText(largest) + "."};
    }
    return {};
}

// The characters that a field's name may not hold, and why: a PDF field
// name is split at its dots, a list's cells at its separators, a file name
// pattern takes column titles between braces, tamsel-modele's --champ takes
// the name before an equals sign.
constexpr std::pair<char32_t, const char*> kRefusedInNames[] = {
    {U'.', "le point sépare les parties d’un nom de champ PDF"},
    {U',', "la virgule sépare les colonnes d’une liste"},
    {U';', "le point-virgule sépare les colonnes d’une liste"},
    {U'"', "les guillemets entourent les cellules d’une liste"},
    {U'=', "le signe = sépare le nom d’une case de sa place (--champ NOM=X,Y,L,H)"},
    {U'{', "les accolades entourent les titres de colonnes dans les noms de fichiers"},
    {U'}', "les accolades entourent les titres de colonnes dans les noms de fichiers"},
};

Status CheckFieldName(const std::string& field) {
    // Made displayable first, because the name has not yet been checked as UTF-8 and is quoted in
    // the messages that refuse it.
    const std::string named = "le nom de case " + Quoted(ToDisplayUtf8(field));
    if (field.empty()) {
        return Problem{
            std::string("une case en plus n’a pas de nom : donnez-lui le titre de la colonne de la liste qui "
                        "la remplit (par exemple Classe ou Mention).")};
    }
    // Must precede decoding. The length limit then counts characters, not bytes, so an accented
    // letter counts once; front() and back() are sound because the empty name has already been
    // refused.
    if (!IsValidUtf8(field)) return Problem{named + " n’est pas du texte UTF-8 valable."};
    const std::u32string text = DecodeUtf8(field);
    if (text.size() > kLongestFieldName) {
        return Problem{named + " est trop long : " + std::to_string(kLongestFieldName) + " caractères au plus."};
    }
    if (text.front() == U' ' || text.back() == U' ')
        return Problem{named + " commence ou finit par une espace : ôtez-la."};
    for (const char32_t c : text) {
        // Refuses the control characters below 0x20, 0x7F and the range 0x80 to 0x9F.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            return Problem{named + " ne peut pas contenir de caractère de commande (tabulation, saut de ligne…)."};
        }
        for (const auto& [refused, why] : kRefusedInNames) {
            if (c == refused) {
                std::string sign;
                AppendUtf8(sign, c);
                return Problem{named + " ne peut pas contenir " + Quoted(sign) + " : " + why + "."};
            }
        }
    }
    const std::string key = FileNameKey(field);
    // Comparing keys rather than the names themselves also catches a reserved name written with
    // other capitals.
    if (key == FileNameKey(kNameField) || key == FileNameKey(kDateField)) {
        return Problem{"une case en plus ne peut pas s’appeler " + Quoted(field) + " : " + kNameField +
                       " est le champ du nom et " + kDateField + " celui de la date."};
    }
    return {};
}

}  // namespace

// Gives the box for the extra field at `index`, counted from 0: centred, half the page wide, and
// below the default name box, whatever place the user has given the name.
FieldPlacement DefaultExtraPlacement(PageSize page, std::size_t index) {
    const double scale = std::min(page.width, page.height) / kA4ShortSide;
    const Placement defaults = DefaultPlacement(page);
    const double height = kExtraHeight * scale;
    const double step = height + kExtraGap * scale;
    const double first = defaults.name.box.y + defaults.name.box.height + kExtraGap * scale;
    // Down to the date's top, then again from the first place.
    const double room = defaults.date.box.y - first;
    // The last box needs no gap after it, so one gap is added to the room. On A4, (113.65 + 2) /
    // 12 gives 9 places, and the tenth box returns to the first. At least one place is kept, or
    // the modulo below would divide by zero.
    const auto places = static_cast<std::size_t>(std::max(1.0, std::floor((room + kExtraGap * scale) / step)));
    FieldPlacement placement{{}, kAutomaticSize, Alignment::Centre};
    placement.box = {0.25 * page.width, first + static_cast<double>(index % places) * step, 0.5 * page.width, height};
    return placement;
}

Status CheckExtraFieldNames(const std::vector<ExtraBox>& extras) {
    // Checked first, which also bounds the comparison of every pair below.
    if (extras.size() > kMostExtraBoxes) {
        return Problem{std::to_string(extras.size()) +
                       " cases en plus, c’est trop : " + std::to_string(kMostExtraBoxes) + " au plus."};
    }
    for (std::size_t i = 0; i < extras.size(); ++i) {
        const std::string& field = extras[i].field;
        if (Status status = CheckFieldName(field); !status.ok()) return status;
        // Each name meets just the earlier ones, so every pair is compared once and the message
        // names them in their order.
        for (std::size_t j = 0; j < i; ++j) {
            const std::string& earlier = extras[j].field;
            if (FileNameKey(earlier) != FileNameKey(field)) continue;
            // Keys ignore capitals, so the exact comparison chooses the wording: the same name
            // twice, or two names such as Classe and CLASSE.
            if (earlier == field)
                return Problem{"deux cases s’appellent " + Quoted(field) + " : donnez à chacune son nom."};
            return Problem{"les cases " + Quoted(earlier) + " et " + Quoted(field) +
                           " ont le même nom, les majuscules mises à part : donnez à chacune son nom."};
        }
    }
    return {};
}

Placement DefaultPlacement(PageSize page) {
    // The short side sets the scale, so turning a page to landscape leaves the letters' height
    // unchanged.
    const double scale = std::min(page.width, page.height) / kA4ShortSide;
    Placement placement;
    placement.name.alignment = Alignment::Centre;
    Box& name = placement.name.box;
    name.width = 0.8 * page.width;
    name.height = std::min(kNameHeight * scale, 0.3 * page.height);
    name.x = 0.1 * page.width;
    // Centres the box on 42% of the page's height: on A4, 124.74 - 10 = 114.74 mm from the top.
    name.y = 0.42 * page.height - name.height / 2;
    placement.date.alignment = Alignment::Left;
    Box& date = placement.date.box;
    // On upright A4 the share of the width wins, 73.5 mm; on its side, 35% would be 103.95 mm and
    // the 80 mm cap applies.
    date.width = std::min(0.35 * page.width, kDateWidth * scale);
    date.height = kDateHeight * scale;
    date.x = 0.1 * page.width;
    // The bottom edge, not the top, sits at 87% of the height. DefaultExtraPlacement uses this top
    // as the end of its room.
    date.y = 0.87 * page.height - date.height;
    return placement;
}

// Works on its own copy, so the caller's placement is unchanged. Picture boxes keep their place,
// and nothing is checked: a moved box may leave the page until CheckPlacement says so.
Placement Moved(Placement placement, Offset offset) {
    const auto move = [&](FieldPlacement& field) {
        field.box.x += offset.x;
        field.box.y += offset.y;
    };
    move(placement.name);
    move(placement.date);
    for (ExtraBox& extra : placement.extras) move(extra.placement);
    return placement;
}

Status CheckPlacement(const Placement& placement, PageSize page) {
    if (Status status = CheckField(placement.name, "la case du nom", "du nom", page); !status.ok()) return status;
    if (Status status = CheckField(placement.date, "la case de la date", "de la date", page); !status.ok())
        return status;
    // The names come before the extra boxes, so the labels built from them below quote names
    // already accepted.
    if (Status status = CheckExtraFieldNames(placement.extras); !status.ok()) return status;
    for (const ExtraBox& extra : placement.extras) {
        const std::string label = "la case " + Quoted(extra.field);
        if (Status status = CheckField(extra.placement, label, "de " + label, page); !status.ok()) return status;
    }
    return CheckPictureBoxes(placement.pictures, page);
}

Status CheckPictureBoxes(const std::vector<PictureBox>& pictures, PageSize page) {
    for (const PictureBox& picture : pictures) {
        const std::string label = "la case de l’image " + Quoted(picture.file);
        // Picture boxes share the fields' check, so their size limits, page limits and messages
        // stay the same.
        if (Status status = CheckField(picture.placement, label, "de " + label, page); !status.ok()) return status;
    }
    return {};
}

std::string MillimetresText(double millimetres) {
    // Reached when CheckField describes a box holding NaN or infinity.
    if (!std::isfinite(millimetres)) return "?";
    const double rounded = std::round(millimetres * 10) / 10;
    // Whole numbers lose their decimal: 21.04 gives "21" and 114.74 gives "114,7". Small negatives
    // such as -0.04 round to a negative zero, replaced by 0 so that no "-0" is shown.
    std::string text = DecimalText(rounded == 0 ? 0 : rounded, rounded == std::round(rounded) ? 0 : 1);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

}  // namespace tamsel::design
