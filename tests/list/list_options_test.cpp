// The command line of tamsel-liste.

#include "list/list_options.h"

#include <gtest/gtest.h>

namespace tamsel {
namespace {

using Action = ParsedCommandLine::Action;

// The processor count is an argument, so the default for fills at once can be checked without
// depending on the machine running the test.
TEST(ListCommandLine, DefaultsAndTheNumberOfFillsAtOnce) {
    // Each pair is a processor count and the fills expected from it: 3 gives 3, while 32 is held
    // to 8. A count of 0, which the standard library may report when it cannot tell, still gives
    // 1, since no fill could run with none.
    for (const auto& [processors, jobs] : std::vector<std::pair<unsigned, unsigned>>{{0, 1}, {3, 3}, {8, 8}, {32, 8}}) {
        const Result<ParsedCommandLine> read = ParseListCommandLine({"classe.csv"}, processors);
        ASSERT_TRUE(read.ok()) << read.reason();
        const ParsedCommandLine& parsed = read.value();
        ASSERT_EQ(parsed.action, Action::Run);
        EXPECT_EQ(parsed.options.jobs, jobs) << processors << " processors";
        EXPECT_EQ(parsed.options.listName, "classe.csv");
        EXPECT_EQ(parsed.options.outputFolder, "Diplômes");
        EXPECT_EQ(parsed.options.formName, "diplome.pdf");
        // Unset, not empty: an option that was not given stays distinct from one given an empty
        // value, as the empty date further down shows.
        EXPECT_FALSE(parsed.options.printFileName);
        EXPECT_FALSE(parsed.options.dateText);
        EXPECT_FALSE(parsed.options.editable);
        EXPECT_FALSE(parsed.options.oneByOne);
    }
}

// Four spellings of one request share a single set of expectations: short options, long ones,
// values joined by an equals sign, and values stuck to the short letter. The third puts the list
// before the last two flags, so order does not matter; the fourth ends the options with a double
// dash.
TEST(ListCommandLine, EveryOptionInEachSpelling) {
    const std::vector<std::vector<std::string>> spellings = {
        {"-o", "Sortie", "-m", "tous.pdf", "-f", "modèle.pdf", "-d", "1er juin", "-j", "12", "--editable",
         "--une-par-une", "l.csv"},
        {"--output-dir", "Sortie", "--merged", "tous.pdf", "--form", "modèle.pdf", "--date", "1er juin", "--jobs", "12",
         "--editable", "--une-par-une", "l.csv"},
        {"--output-dir=Sortie", "--merged=tous.pdf", "--form=modèle.pdf", "--date=1er juin", "--jobs=12", "l.csv",
         "--une-par-une", "--editable"},
        {"-oSortie", "-mtous.pdf", "-fmodèle.pdf", "-d1er juin", "-j12", "--editable", "--une-par-une", "--", "l.csv"},
    };
    for (const auto& arguments : spellings) {
        // With 4 processors the default would be 4 fills, so the 12 expected below shows that -j
        // wins and is not held to the default's ceiling of 8.
        const Result<ParsedCommandLine> read = ParseListCommandLine(arguments, 4);
        ASSERT_TRUE(read.ok()) << read.reason();
        const ParsedCommandLine& parsed = read.value();
        ASSERT_EQ(parsed.action, Action::Run);
        EXPECT_EQ(parsed.options.outputFolder, "Sortie");
        EXPECT_EQ(parsed.options.printFileName, "tous.pdf");
        EXPECT_EQ(parsed.options.formName, "modèle.pdf");
        EXPECT_EQ(parsed.options.dateText, "1er juin");
        EXPECT_EQ(parsed.options.jobs, 12u);
        EXPECT_TRUE(parsed.options.editable);
        EXPECT_TRUE(parsed.options.oneByOne);
        EXPECT_EQ(parsed.options.listName, "l.csv");
    }
}

// The first spelling puts the list right after --code: had the flag taken it as a value, no list
// would remain and the parse would be refused. The second covers the accented name and the joined
// value.
TEST(ListCommandLine, NumbersAndCodesAreAskedForInEachSpelling) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--numero", "2027-{n:4}", "--code", "l.csv"},
          std::vector<std::string>{"--numéro=2027-{n:4}", "l.csv", "--code"}}) {
        const Result<ParsedCommandLine> read = ParseListCommandLine(arguments, 4);
        ASSERT_TRUE(read.ok()) << read.reason();
        EXPECT_EQ(read->options.numberPattern, "2027-{n:4}");
        EXPECT_TRUE(read->options.codes);
    }
    const Result<ParsedCommandLine> plain = ParseListCommandLine({"l.csv"}, 4);
    EXPECT_EQ(plain->options.numberPattern, std::nullopt);
    EXPECT_FALSE(plain->options.codes);
}

// Printed, the certificates are in a print file: the one -m names, or the
// default one.
TEST(ListCommandLine, ImprimerPrintsTheNamedPrintFileOrTheDefaultOne) {
    const Result<ParsedCommandLine> alone = ParseListCommandLine({"--imprimer", "l.csv"}, 1);
    ASSERT_TRUE(alone.ok()) << alone.reason();
    EXPECT_TRUE(alone->print);
    EXPECT_EQ(alone->options.printFileName, kPrintFileName);
    // The braces come through as typed: the parser does not replace {Classe}.
    EXPECT_EQ(ParseListCommandLine({"--imprimer", "-m", "{Classe}.pdf", "l.csv"}, 1)->options.printFileName,
              "{Classe}.pdf");
    EXPECT_FALSE(ParseListCommandLine({"l.csv"}, 1)->print);
}

// No list is given here, which a run would refuse. The output folder is still accepted beside the
// verification.
TEST(ListCommandLine, VerifiesACertificateInsteadOfMakingAList) {
    const Result<ParsedCommandLine> read =
        ParseListCommandLine({"--verifier", "a/Dupont Jean.pdf", "--registre=a/registre.csv", "-o", "a"}, 4);
    ASSERT_TRUE(read.ok()) << read.reason();
    EXPECT_EQ(read->action, Action::Verify);
    EXPECT_EQ(read->certificate, "a/Dupont Jean.pdf");
    EXPECT_EQ(read->registerName, "a/registre.csv");
    EXPECT_EQ(read->options.outputFolder, "a");
    EXPECT_EQ(ParseListCommandLine({"--vérifier=x.pdf"}, 4)->certificate, "x.pdf");
}

TEST(ListCommandLine, StandardInputAndNamesThatLookLikeOptions) {
    // A lone dash is taken as the list's name and not as an unknown option.
    EXPECT_EQ(ParseListCommandLine({"-"}, 1)->options.listName, "-");
    // After the double dash, a leading dash no longer makes an option.
    EXPECT_EQ(ParseListCommandLine({"--", "-liste.csv"}, 1)->options.listName, "-liste.csv");
    // An empty date is a value in its own right, unlike an empty output folder or form, which are
    // refused.
    EXPECT_EQ(ParseListCommandLine({"-d", "", "l.csv"}, 1)->options.dateText, "");
}

TEST(ListCommandLine, HelpAndVersionWinOverEverythingElse) {
    EXPECT_EQ(ParseListCommandLine({"-h"}, 1)->action, Action::ShowHelp);
    // A second list is refused on its own, as the refusals below show, yet help is still what
    // comes back, wherever it stands among the words.
    EXPECT_EQ(ParseListCommandLine({"l.csv", "--help", "autre.csv"}, 1)->action, Action::ShowHelp);
    EXPECT_EQ(ParseListCommandLine({"--version"}, 1)->action, Action::ShowVersion);
    EXPECT_EQ(ParseListCommandLine({"--guide"}, 1)->action, Action::OpenGuide);
    EXPECT_NE(ListUsage().find("Utilisation : tamsel-liste [options] LISTE"), std::string::npos);
}

// The saying is a fragment looked for inside the reason, so a case need not spell out the whole
// message.
struct RefusalCase {
    std::vector<std::string> arguments;
    std::string saying;
};

TEST(ListCommandLine, RefusesWithAFrenchReason) {
    // Some limits these cases hold: --output is not taken as short for --output-dir; 0 and 65 lie
    // just outside the accepted 1 to 64; -j takes the next word even when it starts with a dash,
    // so -3 is refused as a number and not as an option. The reasons name an option as it was
    // typed, -o or --form.
    const std::vector<RefusalCase> cases = {
        {{}, "il manque la liste"},
        {{"a.csv", "b.csv"}, "une seule liste à la fois : « a.csv », « b.csv »"},
        {{"-x", "l.csv"}, "option inconnue : « -x »"},
        {{"--output", "D", "l.csv"}, "option inconnue : « --output »"},
        {{"l.csv", "-o"}, "l’option -o attend une valeur"},
        {{"l.csv", "--merged"}, "l’option --merged attend une valeur"},
        {{"--editable=oui", "l.csv"}, "l’option --editable ne prend pas de valeur"},
        {{"-j", "0", "l.csv"},
         "« 0 » n’est pas un nombre de remplissages simultanés valable (-j attend un nombre de 1 à 64)"},
        {{"--jobs=65", "l.csv"}, "« 65 » n’est pas un nombre"},
        {{"-j", "deux", "l.csv"}, "« deux » n’est pas un nombre"},
        {{"-j", "-3", "l.csv"}, "« -3 » n’est pas un nombre"},
        {{"-o", "", "l.csv"}, "le dossier des diplômes (-o) ne peut pas être vide"},
        {{"--form=", "l.csv"}, "le modèle (--form) ne peut pas être vide"},
        {{"--numero", "2027", "l.csv"},
         "le modèle des numéros « 2027 » ne contient pas {n} : il faut {n}, ou {n:4} pour quatre chiffres "
         "(--numero)."},
        {{"--numero={n}-{classe}", "l.csv"}, "le modèle des numéros « {n}-{classe} » ne convient pas"},
        {{"l.csv", "--numero"}, "l’option --numero attend une valeur"},
        {{"--code=oui", "l.csv"}, "l’option --code ne prend pas de valeur"},
        {{"--verifier", "x.pdf", "l.csv"},
         "--verifier vérifie un diplôme et ne fait pas de liste : « l.csv » est de trop"},
        {{"--verifier="}, "le diplôme à vérifier (--verifier) ne peut pas être vide"},
        {{"--registre", "r.csv", "l.csv"}, "--registre ne sert qu’avec --verifier FICHIER.pdf"},
    };
    for (const RefusalCase& c : cases) {
        const Result<ParsedCommandLine> parsed = ParseListCommandLine(c.arguments, 4);
        // The assertion stops the test at an accepted command line, because the next line reads a
        // reason that only a refusal has.
        ASSERT_FALSE(parsed.ok()) << c.saying;
        EXPECT_NE(parsed.reason().find(c.saying), std::string::npos) << parsed.reason();
    }
}

}  // namespace
}  // namespace tamsel
