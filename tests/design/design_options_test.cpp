// The command line of tamsel-modele.

#include "design/design_options.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/test_support.h"

namespace tamsel::design {
namespace {

using Action = ParsedDesignCommandLine::Action;

// Checks a box that may be missing. The assertion on presence leaves this helper before the box is
// dereferenced, but not the calling test, which goes on to its next line. A plain Box converts to
// the optional parameter, so a box taken from a placement can be passed as well as one from the
// options. The coordinates are compared as doubles with a small rounding tolerance, because moved
// and read-back boxes come from arithmetic or from text.
void ExpectBox(const std::optional<Box>& box, const Box& expected) {
    ASSERT_TRUE(box);
    EXPECT_DOUBLE_EQ(box->x, expected.x);
    EXPECT_DOUBLE_EQ(box->y, expected.y);
    EXPECT_DOUBLE_EQ(box->width, expected.width);
    EXPECT_DOUBLE_EQ(box->height, expected.height);
}

// Three ways of writing one command line must give the same options, then a short line shows what
// stays unset.
TEST(DesignCommandLine, EveryOptionInEachSpelling) {
    // The rows differ in how a value is attached (next word, after a sign =, or glued on as in
    // -of.pdf) and in where the drawing stands: first, after --, or between options. The first row
    // also writes the size as 14,5 and the others as 14.5. That comma is possible because --taille
    // holds a single number; in --nom and --date the comma separates the parts, so a decimal there
    // needs a point, as in 80.5.
    const std::vector<std::vector<std::string>> spellings = {
        {"dessin.pdf", "-o", "f.pdf", "--nom", "30,80.5,237,20", "--date", "12,180,80,8", "--taille", "14,5",
         "--alignement", "droite", "--exemple", "essai.pdf"},
        {"--formulaire=f.pdf", "--nom=30,80.5,237,20", "--date=12,180,80,8", "--taille=14.5", "--alignement=droite",
         "--exemple=essai.pdf", "--", "dessin.pdf"},
        {"-of.pdf", "--nom", "30,80.5,237,20", "--date", "12,180,80,8", "--taille", "14.5", "--alignement", "droite",
         "dessin.pdf", "--exemple", "essai.pdf"},
    };
    for (const auto& arguments : spellings) {
        const ParsedDesignCommandLine parsed = ParseDesignCommandLine(arguments);
        // Stops the whole test at the first row refused, with the refusal as message, since the
        // options below only mean something for a line that can run.
        ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
        const DesignOptions& options = parsed.options;
        EXPECT_EQ(options.designName, "dessin.pdf");
        EXPECT_EQ(options.formName, "f.pdf");
        ExpectBox(options.nameBox, {30, 80.5, 237, 20});
        ExpectBox(options.dateBox, {12, 180, 80, 8});
        EXPECT_DOUBLE_EQ(options.nameSize, 14.5);
        EXPECT_EQ(options.nameAlignment, Alignment::Right);
        EXPECT_EQ(options.sampleName, "essai.pdf");
    }
    // After -- a word is a file name even when it begins with a dash. The boxes, the alignment and
    // the sample stay empty rather than holding defaults, so that PlacementOf can later tell what
    // was given from what it has to fill in for the page.
    const ParsedDesignCommandLine plain = ParseDesignCommandLine({"-o", "f.pdf", "--", "-dessin.pdf"});
    ASSERT_EQ(plain.action, Action::Run) << plain.error;
    EXPECT_EQ(plain.options.designName, "-dessin.pdf");
    EXPECT_FALSE(plain.options.nameBox);
    EXPECT_FALSE(plain.options.dateBox);
    EXPECT_EQ(plain.options.nameSize, kAutomaticSize);
    EXPECT_FALSE(plain.options.nameAlignment);
    EXPECT_FALSE(plain.options.sampleName);
}

// Help and version need neither a drawing nor a form, and they come before the checks on the rest
// of the line.
TEST(DesignCommandLine, HelpAndVersionWinOverEverythingElse) {
    EXPECT_EQ(ParseDesignCommandLine({"-h"}).action, Action::ShowHelp);
    // Two drawings and no -o would be refused without --help between them.
    EXPECT_EQ(ParseDesignCommandLine({"a.pdf", "--help", "b.pdf"}).action, Action::ShowHelp);
    EXPECT_EQ(ParseDesignCommandLine({"--version"}).action, Action::ShowVersion);
    const std::string usage = DesignUsage();
    // Only the first line of the usage is fixed word for word; the loop below holds the rest to a
    // width of 80 characters a line.
    EXPECT_TRUE(usage.starts_with("Utilisation : tamsel-modele DESSIN -o FORMULAIRE [options]\n"));
    std::istringstream lines(usage);
    for (std::string line; std::getline(lines, line);) {
        std::size_t characters = 0;
        // Counts characters, not bytes: in UTF-8 the bytes that continue a character have 10 as
        // their top two bits, and these add nothing. The letter é is the bytes C3 A9: C3 & C0
        // gives C0 and counts, A9 & C0 gives 80 and does not, so é counts once. With plain byte
        // lengths, accented French lines would seem too long.
        for (const char c : line) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        EXPECT_LE(characters, 80u) << line;
    }
}

// A line that must be refused, and the start of the message it must give. The text may stop early,
// so a row can fix just the part it is about and leave out the explanation that follows.
struct RefusalCase {
    std::vector<std::string> arguments;
    std::string saying;
};

// Runs refused lines through the parser and compares the beginning of each message, which quotes
// the faulty part as it was typed.
TEST(DesignCommandLine, RefusesWithAFrenchReason) {
    // Some rows fix which complaint comes first. An empty line lacks both files, and the drawing
    // is named. Eight parts in a box make the whole box invalid, while seven with a wrong last one
    // blame the colour alone. In Classe=30,120,100,10,14,5 the comma separates, so the size is 14
    // and the 5 is refused as an alignment. Names of extra boxes are compared without regard to
    // capitals, and --qr takes the name QR, so a --champ of that name clashes with it.
    const std::vector<RefusalCase> cases = {
        {{}, "il manque le dessin (un PDF d’une page, ou une image JPEG ou PNG)."},
        {{"dessin.pdf"}, "il manque le nom du formulaire à écrire (-o FORMULAIRE)."},
        {{"a.pdf", "b.pdf", "-o", "f.pdf"}, "un seul dessin à la fois : « a.pdf », « b.pdf »…"},
        {{"-", "-o", "f.pdf"}, "le dessin doit être un fichier : « - », l’entrée standard, ne convient pas."},
        {{"d.pdf", "-o", "f.pdf", "--name", "1,2,3,4"}, "option inconnue : « --name »."},
        {{"d.pdf", "-o"}, "l’option -o attend une valeur."},
        {{"d.pdf", "-o", ""}, "le formulaire (-o) ne peut pas être vide."},
        {{"d.pdf", "-o", "f.pdf", "--nom", "30,80,237"},
         "« 30,80,237 » n’est pas une case valable (--nom attend X,Y,L,H en millimètres depuis le coin en haut à "
         "gauche de la page, par exemple 30,80,237,20 ; les décimales après un point : 12.5 ; puis si besoin la "
         "taille des lettres, l’alignement et la couleur : 30,80,237,20,0,centre,bleu-marine)."},
        {{"d.pdf", "-o", "f.pdf", "--date=1,2,3,4,5,6,7,8"}, "« 1,2,3,4,5,6,7,8 » n’est pas une case valable (--date"},
        {{"d.pdf", "-o", "f.pdf", "--date=1,2,3,4,5,centre,vert"},
         "« vert » n’est pas une couleur valable pour la case « date » (noir, bleu marine, bordeaux ou gris foncé)."},
        {{"d.pdf", "-o", "f.pdf", "--nom=1,2,3,4,petit"},
         "« petit » n’est pas une taille valable pour la case « nom »"},
        {{"d.pdf", "-o", "f.pdf", "--nom", "30,80,2 37,20"}, "« 30,80,2 37,20 » n’est pas une case valable"},
        {{"d.pdf", "-o", "f.pdf", "--nom", "30,,237,20"}, "« 30,,237,20 » n’est pas une case valable"},
        {{"d.pdf", "-o", "f.pdf", "--taille", "grand"},
         "« grand » n’est pas une taille valable (--taille attend un nombre de points, auto ou 0 pour une taille "
         "automatique, max14 pour une taille automatique de 14 points au plus)."},
        {{"d.pdf", "-o", "f.pdf", "--taille", "max"}, "« max » n’est pas une taille valable (--taille"},
        {{"d.pdf", "-o", "f.pdf", "--taille", "max0"}, "« max0 » n’est pas une taille valable (--taille"},
        {{"d.pdf", "-o", "f.pdf", "--nom=1,2,3,4,auto14"}, "« auto14 » n’est pas une taille valable pour la case"},
        {{"d.pdf", "-o", "f.pdf", "--alignement", "milieu"},
         "« milieu » n’est pas un alignement valable (--alignement attend gauche, centre ou droite)."},
        {{"d.pdf", "-o", "f.pdf", "--exemple", ""}, "le diplôme d’essai (--exemple) ne peut pas être vide."},
        {{"d.pdf", "-o", "f.pdf", "--help=oui"}, "l’option --help ne prend pas de valeur."},
        {{"d.pdf", "-o", "f.pdf", "--sans-fond=oui"}, "l’option --sans-fond ne prend pas de valeur."},
        {{"d.pdf", "-o", "f.pdf", "--mire", ""}, "la page d’essai (--mire) ne peut pas être vide."},
        {{"d.pdf", "-o", "f.pdf", "--decalage", "1;5"}, "« 1;5 » n’est pas un décalage valable"},
        {{"d.pdf", "-o", "f.pdf", "--decalage", "1.5"},
         "« 1.5 » n’est pas un décalage valable (--decalage attend X,Y en millimètres, vers la droite et vers le "
         "bas, négatifs vers la gauche et vers le haut : par exemple 1.5,-2)."},
        {{"d.pdf", "-o", "f.pdf", "--decalage=1.5,-2,3"}, "« 1.5,-2,3 » n’est pas un décalage valable"},
        {{"d.pdf", "-o", "f.pdf", "--decalage", "inf,0"}, "« inf,0 » n’est pas un décalage valable"},
        {{"d.pdf", "-o", "f.pdf", "--decalage", ",2"}, "« ,2 » n’est pas un décalage valable"},
        {{"d.pdf", "-o", "f.pdf", "--champ", "Classe"},
         "« Classe »"
         " n’est pas une case valable (--champ attend NOM=X,Y,L,H, puis si besoin la taille des lettres, "
         "l’alignement et la couleur : par exemple Classe=30,120,100,10 ou Mention=30,135,100,10,14,gauche,bordeaux)."},
        {{"d.pdf", "-o", "f.pdf", "--champ=Classe=30,120,100"}, "« Classe=30,120,100 » n’est pas une case valable"},
        {{"d.pdf", "-o", "f.pdf", "--champ", "Classe=30,120,100,10,14,gauche,x"},
         "« x » n’est pas une couleur valable pour la case « Classe » (noir, bleu marine, bordeaux ou gris foncé)."},
        {{"d.pdf", "-o", "f.pdf", "--champ", "Classe=30,120,100,10,14,gauche,noir,x"},
         "« Classe=30,120,100,10,14,gauche,noir,x » n’est pas une case valable"},
        {{"d.pdf", "-o", "f.pdf", "--champ", "Classe=30,1 20,100,10"}, "« Classe=30,1 20,100,10 » n’est pas une case"},
        {{"d.pdf", "-o", "f.pdf", "--champ", "Classe=30,120,100,10,grand"},
         "« grand » n’est pas une taille valable pour la case « Classe » (un nombre de points, les décimales après un "
         "point ; auto ou 0 pour une taille automatique, max14 pour une taille automatique de 14 points au plus)."},
        {{"d.pdf", "-o", "f.pdf", "--champ", "Classe=30,120,100,10,14,5"},
         "« 5 » n’est pas un alignement valable pour la case « Classe » (gauche, centre ou droite)."},
        {{"d.pdf", "-o", "f.pdf", "--champ", "=30,120,100,10"}, "une case en plus n’a pas de nom : "},
        {{"d.pdf", "-o", "f.pdf", "--champ", "TextBox1=30,120,100,10"},
         "une case en plus ne peut pas s’appeler « TextBox1 » : "},
        {{"d.pdf", "-o", "f.pdf", "--champ", "Classe=30,120,100,10", "--champ", "CLASSE=30,135,100,10"},
         "les cases « Classe » et « CLASSE » ont le même nom, les majuscules mises à part"},
        {{"d.pdf", "-o", "f.pdf", "--image", "signature.png"},
         "« signature.png » n’est pas une image placée valable (--image attend FICHIER=X,Y,L,H, la case en "
         "millimètres depuis le coin en haut à gauche de la page : par exemple signature.png=200,170,60,25)."},
        {{"d.pdf", "-o", "f.pdf", "--image=signature.png=200,170,60"},
         "« signature.png=200,170,60 » n’est pas une image placée valable"},
        {{"d.pdf", "-o", "f.pdf", "--image", "=200,170,60,25"}, "« =200,170,60,25 » n’est pas une image placée"},
        {{"d.pdf", "-o", "f.pdf", "--qr", "20,160"},
         "« 20,160 » n’est pas une place valable pour le code QR (--qr attend X,Y,L, le coin en haut à gauche et le "
         "côté du carré en millimètres"},
        {{"d.pdf", "-o", "f.pdf", "--qr", "20,160,0"}, "« 20,160,0 » n’est pas une place valable"},
        {{"d.pdf", "-o", "f.pdf", "--qr", "20,160,25", "--champ", "QR=1,2,3,4"}, "deux cases s’appellent « QR »"},
    };
    // Expectations rather than assertions, so that one wrong message does not hide the rows after
    // it. The first prints the message hoped for, which tells the row; the second prints the one
    // received.
    for (const RefusalCase& c : cases) {
        const ParsedDesignCommandLine parsed = ParseDesignCommandLine(c.arguments);
        EXPECT_EQ(parsed.action, Action::Refuse) << c.saying;
        EXPECT_TRUE(parsed.error.starts_with(c.saying)) << parsed.error;
    }
}

// Follows the offset from the command line to its written form and to the boxes it moves.
TEST(DesignCommandLine, PrintedPaperItsOffsetAndItsTestPage) {
    const ParsedDesignCommandLine plain = ParseDesignCommandLine({"d.pdf", "-o", "f.pdf"});
    ASSERT_EQ(plain.action, Action::Run) << plain.error;
    EXPECT_EQ(plain.options.backdrop, Backdrop::Design);
    // A zero offset is written as nothing, and any other comes with a blank in front, so the
    // result can be put straight after another argument without a test for the empty case.
    EXPECT_EQ(OffsetArgument(plain.options.offset), "");
    EXPECT_FALSE(plain.options.testPageName);

    // The word -1.5,2 begins with a dash and is still taken as the value of --decalage, not as an
    // option.
    const ParsedDesignCommandLine parsed =
        ParseDesignCommandLine({"d.pdf", "-o", "f.pdf", "--sans-fond", "--decalage", "-1.5,2", "--mire=mire.pdf"});
    ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
    EXPECT_EQ(parsed.options.backdrop, Backdrop::PrintedPaper);
    EXPECT_DOUBLE_EQ(parsed.options.offset.x, -1.5);
    EXPECT_DOUBLE_EQ(parsed.options.offset.y, 2);
    EXPECT_EQ(parsed.options.testPageName, "mire.pdf");
    EXPECT_EQ(OffsetArgument(parsed.options.offset), " --decalage -1.5,2");
    // When one axis is zero both numbers are still written, because --decalage refuses a single
    // number.
    EXPECT_EQ(OffsetArgument({0, -0.5}), " --decalage 0,-0.5");

    // Every box moves, the extra ones too; sizes and alignments stay.
    Placement placement = DefaultPlacement({297, 210});
    // The extra box has a fixed size and an alignment of its own, neither of them the default, so
    // a move that reset them would show below.
    placement.extras = {{"Classe", {{30, 120, 100, 10}, 12, Alignment::Left}}};
    // Moved returns a new placement and leaves its argument as it was, which lets the expectations
    // be worked out from the old boxes. X grows to the right and Y downwards: with -1.5,2 the
    // extra box goes from 30,120 to 28.5,122.
    const Placement moved = Moved(placement, parsed.options.offset);
    ExpectBox(moved.name.box, {placement.name.box.x - 1.5, placement.name.box.y + 2, placement.name.box.width,
                               placement.name.box.height});
    ExpectBox(moved.date.box, {placement.date.box.x - 1.5, placement.date.box.y + 2, 80, 8});
    ASSERT_EQ(moved.extras.size(), 1u);
    ExpectBox(moved.extras[0].placement.box, {28.5, 122, 100, 10});
    EXPECT_EQ(moved.extras[0].placement.fontSize, 12);
    EXPECT_EQ(moved.extras[0].placement.alignment, Alignment::Left);
}

// PlacementOf joins the options given with the defaults for the page, and PlacementArguments turns
// the result back into a command line.
TEST(DesignCommandLine, TheDefaultsTakeWhatIsNotGivenAndTheCasesAreWrittenBackAsTyped) {
    const PageSize page{297, 210};
    const ParsedDesignCommandLine parsed =
        ParseDesignCommandLine({"d.pdf", "-o", "f.pdf", "--date", "12.5,180,80,8", "--alignement", "gauche"});
    ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
    const Placement placement = PlacementOf(parsed.options, page);
    const Placement defaults = DefaultPlacement(page);
    // --nom was not given, so the name keeps the default box even though --alignement changes how
    // it is set.
    EXPECT_DOUBLE_EQ(placement.name.box.y, defaults.name.box.y);
    EXPECT_EQ(placement.name.alignment, Alignment::Left);
    EXPECT_DOUBLE_EQ(placement.date.box.x, 12.5);
    EXPECT_EQ(placement.date.alignment, Alignment::Left);
    // Both boxes are written out, the default one included, so the line gives the same places
    // without relying on the defaults. The default name box is centred across the page: 29.7 +
    // 237.6 = 267.3, which leaves 29.7 of the 297 on the right.
    EXPECT_EQ(PlacementArguments(placement), "--nom 29.7,78.2,237.6,20 --date 12.5,180,80,8 --alignement gauche");

    Placement sized = defaults;
    sized.name.fontSize = 14.5;
    // The size after --taille is written with a comma, 14,5, and the parser reads it back as 14.5.
    // Inside a box it has to be written with a point.
    EXPECT_EQ(PlacementArguments(sized), "--nom 29.7,78.2,237.6,20 --date 29.7,174.7,80,8 --taille 14,5");

    // What is written back reads back as the same cases.
    std::vector<std::string> arguments = {"d.pdf", "-o", "f.pdf"};
    std::istringstream words(PlacementArguments(sized));
    // Reading with >> splits at blanks and knows nothing of quotes. That is enough here because no
    // argument written for this placement contains a blank.
    for (std::string word; words >> word;) arguments.push_back(word);
    const ParsedDesignCommandLine again = ParseDesignCommandLine(arguments);
    ASSERT_EQ(again.action, Action::Run) << again.error;
    // The box that came from the defaults is now an option given explicitly, so the optional holds
    // a value.
    ExpectBox(again.options.nameBox, {29.7, 78.2, 237.6, 20});
    EXPECT_DOUBLE_EQ(again.options.nameSize, 14.5);
}

// Each box, the name's and the date's as the extra ones, takes a size, an
// alignment and a colour after its place; they are written back as given.
TEST(DesignCommandLine, EachBoxTakesItsSizeAlignmentAndColour) {
    // An empty part between two commas keeps that box's default: 11,,gris foncé gives a size and a
    // colour but no alignment, and Classe gets only a colour. The defaults differ, left for the
    // date and centre for an extra box. Colours are accepted with a blank or with a hyphen.
    const ParsedDesignCommandLine parsed =
        ParseDesignCommandLine({"d.pdf", "-o", "f.pdf", "--nom", "30,80,237,20,18,droite,bordeaux", "--date",
                                "20,180,80,8,11,,gris foncé", "--champ", "Classe=30,120,100,10,,,bleu-marine"});
    ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
    EXPECT_TRUE(MovesFields(parsed.options));
    const Placement placement = PlacementOf(parsed.options, {297, 210});
    EXPECT_EQ(placement.name.fontSize, 18);
    EXPECT_EQ(placement.name.alignment, Alignment::Right);
    EXPECT_EQ(placement.name.colour, InkColour::Burgundy);
    EXPECT_EQ(placement.date.fontSize, 11);
    EXPECT_EQ(placement.date.alignment, Alignment::Left);
    EXPECT_EQ(placement.date.colour, InkColour::DarkGrey);
    ASSERT_EQ(placement.extras.size(), 1u);
    EXPECT_EQ(placement.extras[0].placement.alignment, Alignment::Centre);
    EXPECT_EQ(placement.extras[0].placement.colour, InkColour::Navy);
    const std::string written = PlacementArguments(placement);
    // Once a colour is written, the parts before it must be there too, since each is known by its
    // position; hence the 0,centre for Classe. The name's size and alignment then stand in --nom
    // instead of in --taille and --alignement. The colour comes out with a hyphen, gris-foncé, so
    // that the argument stays one word.
    EXPECT_EQ(written,
              "--nom 30,80,237,20,18,droite,bordeaux --date 20,180,80,8,11,gauche,gris-foncé "
              "--champ Classe=30,120,100,10,0,centre,bleu-marine");

    std::vector<std::string> arguments = {"d.pdf", "-o", "f.pdf"};
    std::istringstream words(written);
    for (std::string word; words >> word;) arguments.push_back(word);
    const ParsedDesignCommandLine again = ParseDesignCommandLine(arguments);
    ASSERT_EQ(again.action, Action::Run) << again.error;
    // Reading the written line and writing it again must give the same text. This covers size,
    // alignment and colour of all three boxes in one comparison.
    EXPECT_EQ(PlacementArguments(PlacementOf(again.options, {297, 210})), written);
}

// Extra boxes keep the order of the command line, which matters because the checks below go by
// index.
TEST(DesignCommandLine, ExtraBoxesComeInOrderAndAreWrittenBackAsTyped) {
    // The names include an accent, a blank and Greek letters, and the parts after the box are
    // given in full, in part or not at all.
    const ParsedDesignCommandLine parsed = ParseDesignCommandLine(
        {"d.pdf", "-o", "f.pdf", "--champ", "Classe=30,120,100,10", "--champ=Mention=30,135.5,237,10,14.5,gauche",
         "--champ", "Libellé classe=1,2,3,4,,droite", "--champ", "Τάξη=5,6,7,8,0,centre"});
    ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
    const std::vector<ExtraBox>& extras = parsed.options.extras;
    ASSERT_EQ(extras.size(), 4u);
    const struct {
        std::string field;
        Box box;
        double size;
        Alignment alignment;
    } expected[] = {{"Classe", {30, 120, 100, 10}, kAutomaticSize, Alignment::Centre},
                    {"Mention", {30, 135.5, 237, 10}, 14.5, Alignment::Left},
                    {"Libellé classe", {1, 2, 3, 4}, kAutomaticSize, Alignment::Right},
                    {"Τάξη", {5, 6, 7, 8}, kAutomaticSize, Alignment::Centre}};
    // The size check above makes sure that there are exactly as many boxes as expected rows, so
    // indexing both with i stays within bounds.
    for (std::size_t i = 0; i < extras.size(); ++i) {
        EXPECT_EQ(extras[i].field, expected[i].field);
        ExpectBox(extras[i].placement.box, expected[i].box);
        EXPECT_EQ(extras[i].placement.fontSize, expected[i].size) << expected[i].field;
        EXPECT_EQ(extras[i].placement.alignment, expected[i].alignment) << expected[i].field;
    }
    const Placement placement = PlacementOf(parsed.options, {297, 210});
    ASSERT_EQ(placement.extras.size(), 4u);
    // Trailing parts equal to the defaults are dropped, and so 0,centre disappears from the last
    // box. The third box keeps its 0 because an alignment follows it. Only the name with a blank
    // is put in quotes, and the size 14.5 has a point since commas separate here.
    EXPECT_EQ(PlacementArguments(placement),
              "--nom 29.7,78.2,237.6,20 --date 29.7,174.7,80,8 --champ Classe=30,120,100,10 --champ "
              "Mention=30,135.5,237,10,14.5,gauche --champ \"Libellé classe=1,2,3,4,0,droite\" --champ "
              "Τάξη=5,6,7,8");

    // Without blanks in the names, what is written back reads back the same.
    Placement plain = placement;
    // Keeps Classe and Mention. The third box is written in quotes around a blank, and the
    // splitting below would cut it in two.
    plain.extras.resize(2);
    std::vector<std::string> arguments = {"d.pdf", "-o", "f.pdf"};
    std::istringstream words(PlacementArguments(plain));
    for (std::string word; words >> word;) arguments.push_back(word);
    const ParsedDesignCommandLine again = ParseDesignCommandLine(arguments);
    ASSERT_EQ(again.action, Action::Run) << again.error;
    ASSERT_EQ(again.options.extras.size(), 2u);
    EXPECT_EQ(again.options.extras[1].field, "Mention");
    EXPECT_EQ(again.options.extras[1].placement.fontSize, 14.5);
    EXPECT_EQ(again.options.extras[1].placement.alignment, Alignment::Left);
}

// A box's size: automatic, automatic up to a largest one, or fixed; read
// from --taille, --nom, --date and --champ alike and written back as read.
struct SizeCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits, as GoogleTest requires.
    const char* label;
    std::vector<std::string> arguments;
    // A size of 0 is automatic, and a largest size of 0 means that no limit was given. A limit
    // goes with an automatic size: max14,5 gives a size of 0 and a largest of 14.5.
    double nameSize, nameLargest, dateSize, dateLargest, extraSize, extraLargest;
    // The whole text expected from PlacementArguments, default boxes included.
    const char* written;
};

// --taille concerns the name alone: in LargestOnTheName the date and the extra box stay without a
// limit. In LargestInEachBox the name's max30 and gauche, given inside --nom, come back as
// --taille and --alignement, while the other boxes keep their limit inside. In FixedAfterLargest
// the 18 in --nom replaces the max20 of --taille and clears the limit, so the name ends with 18
// and 0.
const SizeCase kSizes[] = {
    {"Automatic",
     {"--nom", "30,80,237,20,auto", "--date=20,190,80,8,0", "--champ", "Classe=30,120,100,10,auto"},
     0,
     0,
     0,
     0,
     0,
     0,
     "--nom 30,80,237,20 --date 20,190,80,8 --champ Classe=30,120,100,10"},
    {"LargestOnTheName",
     {"--taille", "max14,5", "--champ", "Classe=30,120,100,10"},
     0,
     14.5,
     0,
     0,
     0,
     0,
     "--nom 29.7,78.2,237.6,20 --date 29.7,174.7,80,8 --taille max14,5 --champ Classe=30,120,100,10"},
    {"LargestInEachBox",
     {"--nom=30,80,237,20,max30,gauche", "--date", "20,190,80,8,max12", "--champ", "Classe=30,120,100,10,max16"},
     0,
     30,
     0,
     12,
     0,
     16,
     "--nom 30,80,237,20 --date 20,190,80,8,max12 --taille max30 --alignement gauche --champ "
     "Classe=30,120,100,10,max16"},
    {"FixedAfterLargest",
     {"--taille", "max20", "--nom", "30,80,237,20,18", "--champ", "Classe=30,120,100,10,9"},
     18,
     0,
     0,
     0,
     9,
     0,
     "--nom 30,80,237,20 --date 29.7,174.7,80,8 --taille 18 --champ Classe=30,120,100,10,9"},
};

// Needs no set-up of its own; it only carries the SizeCase to the test.
class BoxSize : public testing::TestWithParam<SizeCase> {};

// Takes one row through parsing, placement, writing and the final check of the placement.
TEST_P(BoxSize, IsReadAndWrittenBack) {
    const SizeCase& c = GetParam();
    std::vector<std::string> arguments = {"d.pdf", "-o", "f.pdf"};
    // The row's arguments follow a drawing and a form, without which the line would be refused.
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ParsedDesignCommandLine parsed = ParseDesignCommandLine(arguments);
    ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
    const Placement placement = PlacementOf(parsed.options, {297, 210});
    EXPECT_EQ(placement.name.fontSize, c.nameSize);
    EXPECT_EQ(placement.name.largestSize, c.nameLargest);
    EXPECT_EQ(placement.date.fontSize, c.dateSize);
    EXPECT_EQ(placement.date.largestSize, c.dateLargest);
    // Each row gives exactly one --champ; the assertion guards the indexing that follows.
    ASSERT_EQ(placement.extras.size(), 1u);
    EXPECT_EQ(placement.extras[0].placement.fontSize, c.extraSize);
    EXPECT_EQ(placement.extras[0].placement.largestSize, c.extraLargest);
    EXPECT_EQ(PlacementArguments(placement), c.written);
    // Reading and writing are not enough: the placement must also be accepted for the page it was
    // made for, and an empty reason stands for acceptance.
    EXPECT_EQ(test::ReasonOf(CheckPlacement(placement, {297, 210})), "");
}

// Names each test after its label, as in Sizes/BoxSize.IsReadAndWrittenBack/Automatic; without the
// function GoogleTest would number them.
INSTANTIATE_TEST_SUITE_P(Sizes, BoxSize, testing::ValuesIn(kSizes),
                         [](const testing::TestParamInfo<SizeCase>& param) { return param.param.label; });

// The QR codes' place is the square of an empty field « QR », which a list
// run reads; written back as the box it is.
TEST(DesignCommandLine, TheQrPlaceIsASquareField) {
    // The third number is the side, used for both width and height: 20,160.5,25 becomes the box
    // 20,160.5,25,25.
    const ParsedDesignCommandLine parsed = ParseDesignCommandLine({"d.pdf", "-o", "f.pdf", "--qr", "20,160.5,25"});
    ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
    ASSERT_EQ(parsed.options.extras.size(), 1u);
    EXPECT_EQ(parsed.options.extras[0].field, "QR");
    ExpectBox(parsed.options.extras[0].placement.box, {20, 160.5, 25, 25});
    // The place is stored among the extra boxes, so giving it counts as moving fields just as
    // --champ does.
    EXPECT_TRUE(MovesFields(parsed.options));
}

// A picture is placed like a box but is kept apart from the fields, in its own list and in the
// order given.
TEST(DesignCommandLine, PicturesComeInOrderAndAreWrittenBackAsTyped) {
    // A file name may itself contain a sign =. In the second spelling the first = ends the
    // option's name and the last one begins the box, with everything between them being the file.
    const ParsedDesignCommandLine parsed =
        ParseDesignCommandLine({"diplome.pdf", "-o", "f.pdf", "--image", "tampons/école=2024.jpg=40,140.5,40,40",
                                "--image=ma signature.png=200,170,60,25"});
    ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
    EXPECT_FALSE(MovesFields(parsed.options)) << "a form given keeps its fields";
    const std::vector<PictureBox>& pictures = parsed.options.pictures;
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].file, "tampons/école=2024.jpg") << "the box follows the last sign =";
    ExpectBox(pictures[0].placement.box, {40, 140.5, 40, 40});
    EXPECT_EQ(pictures[1].file, "ma signature.png");
    const Placement placement = PlacementOf(parsed.options, {297, 210});
    // Both arguments are quoted, the first one too although its file name has no blank.
    EXPECT_EQ(PictureArguments(placement.pictures),
              "--image \"tampons/école=2024.jpg=40,140.5,40,40\" --image \"ma signature.png=200,170,60,25\"");
    // In the full line the pictures come after the boxes, in the same words that PictureArguments
    // gives.
    EXPECT_TRUE(
        PlacementArguments(placement).ends_with(" --date 29.7,174.7,80,8 " + PictureArguments(placement.pictures)));
    // The counterpart of the check above: any one of these options is enough by itself to make
    // MovesFields true, even --taille or --alignement, which leave the boxes where they are.
    for (const std::vector<std::string>& moving :
         std::vector<std::vector<std::string>>{{"--nom", "1,2,3,4"},
                                               {"--date", "1,2,3,4"},
                                               {"--taille", "12"},
                                               {"--alignement", "gauche"},
                                               {"--champ", "Classe=1,2,3,4"}}) {
        std::vector<std::string> arguments = {"diplome.pdf", "-o", "f.pdf"};
        arguments.insert(arguments.end(), moving.begin(), moving.end());
        EXPECT_TRUE(MovesFields(ParseDesignCommandLine(arguments).options)) << moving[0];
    }
}

}  // namespace
}  // namespace tamsel::design
