/*
 * Turns the words of the command line into a ParsedCommandLine: an action to carry out and the
 * choices of a run. ParseListCommandLine has SplitCommandLine sort the words by the table
 * kOptions, then hands each option found to Apply, which checks its value and writes it into the
 * JobChoices. Only after every option has been accepted is the action chosen, so one bad value
 * refuses the whole line. Option numbers tie the table, Apply and the parser together, and a new
 * option needs its place in each, besides its paragraph in the help that ListUsage returns.
 * Refusals are French sentences that quote the option as it was given.
 */
#include "list/list_options.h"

#include <algorithm>
#include <string_view>

#include "base/command_line.h"
#include "base/french_text.h"
#include "list/certificate_number.h"
#include "list/list_checks.h"
#include "platform/console.h"

namespace tamsel {
namespace {

// Plain, to stand in OptionName's numbers.
enum Option {
    // The table stores these as plain numbers and ParseListCommandLine casts them back. The table
    // and the switch refer to them by name, so their order carries no meaning.
    OutputFolder,
    Merged,
    FileNames,
    Form,
    Date,
    Jobs,
    Editable,
    OneByOne,
    Sheet,
    Number,
    Code,
    Print,
    Guide,
    Qr,
    Verify,
    Register,
    Help,
    Version
};

// Each row gives the short letter (0 when there is none), the long name, the number of the option
// and whether a value follows it. Two spellings may share a number: numero and numéro both arrive
// as Option::Number, and the code after the split can't tell them apart except by the spelling
// kept for messages. Such twins must agree on whether they take a value.
constexpr OptionName kOptions[] = {
    {'o', "output-dir", Option::OutputFolder, true},
    {'m', "merged", Option::Merged, true},
    {0, "fichiers", Option::FileNames, true},
    {'f', "form", Option::Form, true},
    {'d', "date", Option::Date, true},
    {'j', "jobs", Option::Jobs, true},
    {0, "editable", Option::Editable, false},
    {0, "une-par-une", Option::OneByOne, false},
    {0, "feuille", Option::Sheet, true},
    {0, "numero", Option::Number, true},
    {0, "numéro", Option::Number, true},
    {0, "code", Option::Code, false},
    {0, "imprimer", Option::Print, false},
    {0, "guide", Option::Guide, false},
    {0, "qr", Option::Qr, true},
    {0, "verifier", Option::Verify, true},
    {0, "vérifier", Option::Verify, true},
    {0, "registre", Option::Register, true},
    {'h', "help", Option::Help, false},
    {0, "version", Option::Version, false},
};

// Reads a whole decimal number from 1 to kMostJobs, or gives nothing. Signs, spaces and trailing
// letters are refused rather than skipped, so "+4" and "4x" both give nothing.
std::optional<unsigned> JobCount(const std::string& text) {
    // At most three digits keeps the value at 999 or below, so the sum below can't overflow,
    // however long the text typed.
    if (text.empty() || text.size() > 3) return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        // The test is on the plain characters, free of the locale; a byte of an accented letter
        // falls outside the range and refuses the text.
        if (c < '0' || c > '9') return std::nullopt;
        // Each digit shifts the earlier ones one place left: "12" gives 1, then 1 * 10 + 2 = 12.
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    // The bounds are tested on the finished number, so "0" and "000" are refused here though all
    // their characters are digits.
    if (value < 1 || value > kMostJobs) return std::nullopt;
    return value;
}

// Sets one option, or says why its value is not acceptable.
Status Apply(JobChoices& options, Option option, const std::string& spelling, const std::string& value) {
    // Options are applied in the order given, so a repeated option with a value overwrites the
    // earlier one: with "-j 2 -j 4" the run gets 4. A refused value returns before the assignment
    // and leaves its field as it was.
    switch (option) {
        case Option::OutputFolder:
            if (value.empty()) return Problem{"le dossier des diplômes (" + spelling + ") ne peut pas être vide."};
            options.outputFolder = value;
            break;
        case Option::Merged:
            if (value.empty()) return Problem{"le fichier à imprimer (" + spelling + ") ne peut pas être vide."};
            options.printFileName = value;
            break;
        case Option::FileNames:
            if (value.empty()) return Problem{"les noms des fichiers (" + spelling + ") ne peuvent pas être vides."};
            options.fileNames = value;
            break;
        case Option::Form:
            if (value.empty()) return Problem{"le modèle (" + spelling + ") ne peut pas être vide."};
            options.formName = value;
            break;
        // The one value here that may be empty without a refusal: dateText then holds an empty
        // text, which is not the same as holding none, the case in which the date stamp is used.
        case Option::Date: options.dateText = value; break;
        case Option::Jobs:
            // Zero is never a valid count, and JobCount gives an empty optional for each refusal,
            // so the test covers bad characters and numbers out of range alike.
            if (const std::optional<unsigned> jobs = JobCount(value)) {
                options.jobs = *jobs;
            } else {
                return Problem{Quoted(value) + " n’est pas un nombre de remplissages simultanés valable (" + spelling +
                               " attend un nombre de 1 à " + std::to_string(kMostJobs) + ")."};
            }
            break;
        // The options without a value only ever switch something on; giving one twice changes
        // nothing, and no later option switches it off.
        case Option::Editable: options.editable = true; break;
        case Option::OneByOne: options.oneByOne = true; break;
        case Option::Sheet:
            // In JobChoices an empty sheet stands for the first one, so an empty value given on
            // purpose is refused instead of being taken for that default.
            if (value.empty()) return Problem{"la feuille (" + spelling + ") ne peut pas être vide."};
            options.sheet = value;
            break;
        case Option::Number:
            // The pattern is read only to refuse a bad one before anything starts, with the reason
            // NumberPattern gives; the result is dropped and the text itself is kept, since
            // JobChoices holds patterns as text.
            if (Result<NumberPattern> pattern = NumberPattern::Read(value); !pattern.ok()) {
                return Problem{pattern.reason() + " (" + spelling + ")."};
            }
            options.numberPattern = value;
            break;
        case Option::Code: options.codes = true; break;
        case Option::Qr:
            if (value.empty()) return Problem{"l’adresse du code QR (" + spelling + ") ne peut pas être vide."};
            options.qrPattern = value;
            break;
        // The file to verify and the register are no part of JobChoices, so ParseListCommandLine
        // stores them itself. The check for an empty value still matters: the parser takes an
        // empty name to mean that the option was not given.
        case Option::Verify:
            if (value.empty()) return Problem{"le diplôme à vérifier (" + spelling + ") ne peut pas être vide."};
            break;
        case Option::Register:
            if (value.empty()) return Problem{"le registre (" + spelling + ") ne peut pas être vide."};
            break;
        // Nothing to check or store: the parser notes these itself. Naming them instead of writing
        // a default lets a compiler that warns about unhandled enumerators point out a new option
        // forgotten here.
        case Option::Print:
        case Option::Guide:
        case Option::Help:
        case Option::Version: break;
    }
    return {};
}

}  // namespace

// Zero processors, which a system may report when it can't tell, becomes one job; a large machine
// is held to kMostJobsByDefault. The -j option isn't bound by this limit but by kMostJobs.
unsigned DefaultJobs(unsigned processors) { return std::clamp(processors, 1u, kMostJobsByDefault); }

Result<ParsedCommandLine> ParseListCommandLine(const std::vector<std::string>& arguments, unsigned processors) {
    ParsedCommandLine parsed;
    // Set before the options are applied, so that -j replaces it.
    parsed.options.jobs = DefaultJobs(processors);
    const Result<SplitArguments> split = SplitCommandLine(arguments, kOptions);
    if (!split.ok()) return split.problem();
    const std::vector<std::string>& lists = split->words;
    bool help = false;
    bool version = false;
    bool guide = false;
    // One pass gathers the flags and the values. Nothing is decided inside it, so the order of the
    // options doesn't affect which action wins.
    for (const GivenOption& given : split->options) {
        const auto option = static_cast<Option>(given.option);
        help = help || option == Option::Help;
        version = version || option == Option::Version;
        guide = guide || option == Option::Guide;
        parsed.print = parsed.print || option == Option::Print;
        if (option == Option::Verify) parsed.certificate = given.value;
        if (option == Option::Register) parsed.registerName = given.value;
        // The first refusal ends the parsing, even when help was asked for: "--help -j 0" reports
        // the bad count and shows no help.
        if (Status applied = Apply(parsed.options, option, given.spelling, given.value); !applied.ok()) {
            return applied.problem();
        }
    }
    // The first match wins: help, then version, then guide, all of them whatever lists were named.
    // A certificate to verify comes next and excludes a list. The register is tested after it, so
    // reaching that test means no certificate was given: "--registre r.csv liste.csv" is refused
    // there, before the list is looked at.
    if (help)
        parsed.action = ParsedCommandLine::Action::ShowHelp;
    else if (version)
        parsed.action = ParsedCommandLine::Action::ShowVersion;
    else if (guide)
        parsed.action = ParsedCommandLine::Action::OpenGuide;
    else if (!parsed.certificate.empty() && !lists.empty())
        return Problem{"--verifier vérifie un diplôme et ne fait pas de liste : " + Quoted(lists[0]) + " est de trop."};
    else if (!parsed.certificate.empty())
        parsed.action = ParsedCommandLine::Action::Verify;
    else if (!parsed.registerName.empty())
        return Problem{"--registre ne sert qu’avec --verifier FICHIER.pdf."};
    else if (lists.empty())
        return Problem{"il manque la liste (un fichier, ou « - » pour l’entrée standard)."};
    else if (lists.size() > 1)
        return Problem{"une seule liste à la fois : " + Quoted(lists[0]) + ", " + Quoted(lists[1]) + "…"};
    else {
        // The tests above leave exactly one word here, so lists[0] exists.
        parsed.action = ParsedCommandLine::Action::Run;
        parsed.options.listName = lists[0];
        // Printed, the certificates are in one print file unless -m names others.
        if (parsed.print && !parsed.options.printFileName) parsed.options.printFileName = kPrintFileName;
    }
    return parsed;
}

// The help is written by hand: defaults, limits and option names are repeated in the text, and a
// change to kOptions or to a default must be carried over here. Descriptions line up by
// characters, not bytes, as accented letters take several bytes in UTF-8.
std::string ListUsage() {
    // Only the keys that end the input depend on the platform. They are wrapped in a std::string
    // because two literals can't be joined with +; the neighbouring literals are already merged by
    // the compiler.
    return "Utilisation : tamsel-liste [options] LISTE\n"
           "\n"
           "Fait un diplôme PDF par ligne de LISTE, une liste enregistrée par un tableur\n"
           "(CSV ou texte : le nom, puis le prénom, séparés par « ; », « , » ou une\n"
           "tabulation). Une ligne d’en-tête est reconnue (Nom, Prénom, Nom de famille,\n"
           "Prénom 1, Nom élève…) ; une liste d’une seule colonne donne des noms\n"
           "complets. Un classeur xlsx ou ods est lu directement, sa première feuille\n"
           "ou celle que --feuille nomme ; un classeur xls est à enregistrer en CSV.\n"
           "Avec « - », la liste est lue sur l’entrée standard (au clavier, " +
           std::string(platform::EndOfInputKeys()) +
           "\n"
           "la termine).\n"
           "\n"
           "Options :\n"
           "  -o, --output-dir DOSSIER   dossier des diplômes (par défaut : « Diplômes »,\n"
           "                             dans le dossier de travail ; créé s’il manque)\n"
           "  -m, --merged FICHIER       écrit aussi tous les diplômes, dans l’ordre de la\n"
           "                             liste, dans un seul PDF à imprimer, qui ne peut\n"
           "                             être ni le modèle, ni la liste, ni un diplôme ;\n"
           "                             avec des colonnes, un PDF par valeur :\n"
           "                             -m \"{Classe}.pdf\" fait un PDF par classe\n"
           "      --fichiers MODELE      noms des diplômes, faits des colonnes de la liste\n"
           "                             (par défaut : « {Nom} {Prénom} ») ; une « / » fait\n"
           "                             un sous-dossier : « {Classe}/{Nom} {Prénom} »\n"
           "  -f, --form MODELE          le modèle du diplôme (par défaut : diplome.pdf,\n"
           "                             dans le dossier de travail)\n"
           "  -d, --date TEXTE           texte du champ de la date, au lieu de la date et\n"
           "                             de l’heure du remplissage ; il peut contenir\n"
           "                             {jour} (1er, 2…), {jj}, {mois} (décembre), {mm},\n"
           "                             {année}, {heure} et {minute} :\n"
           "                             -d \"Lyon, le {jour} {mois} {année}\" donne\n"
           "                             « Lyon, le 20 décembre 2026 »\n"
           "  -j, --jobs N               remplissages simultanés (par défaut : le nombre de\n"
           "                             processeurs, au plus 8)\n"
           "      --editable             garde les champs des diplômes, que pdftk et\n"
           "                             d’autres outils peuvent relire et remplir à\n"
           "                             nouveau ; les lecteurs de PDF les montrent en\n"
           "                             lecture seule (par défaut, ils sont aplatis : le\n"
           "                             nom fait partie de la page)\n"
           "      --une-par-une          un remplissage par diplôme, chacun à son heure\n"
           "                             (plus lent ; par défaut, les diplômes aplatis\n"
           "                             sont remplis par lots de quelques dizaines, et\n"
           "                             ceux d’un lot portent la même heure)\n"
           "      --feuille NOM|N        la feuille d’un classeur à lire, par son nom ou\n"
           "                             son numéro (par défaut : la première)\n"
           "      --numero MODELE        numérote les diplômes, dans le champ « Numéro » :\n"
           "                             {n} est le numéro, {n:4} sur quatre chiffres,\n"
           "                             et les mots de la date sont permis ; la suite\n"
           "                             reprend après le plus grand numéro du même\n"
           "                             modèle du registre : --numero \"{année}-{n:4}\"\n"
           "                             donne 2027-0001, 2027-0002… ; {numéro} le met\n"
           "                             dans les noms des fichiers\n"
           "      --code                 un code de vérification tiré au hasard par\n"
           "                             diplôme, dans le champ « Code »\n"
           "      --imprimer             envoie ensuite le ou les fichiers à imprimer à\n"
           "                             l’imprimante par défaut (sans -m : « Diplômes à\n"
           "                             imprimer.pdf », dans le dossier de travail)\n"
           "      --guide                ouvre le guide de Tamsel\n"
           "      --qr ADRESSE           un code QR par diplôme, dans la place « QR » du\n"
           "                             modèle, de l’adresse où {code} et {numéro} sont\n"
           "                             ceux du diplôme :\n"
           "                             --qr \"https://ecole.fr/verif?c={code}\"\n"
           "      --verifier FICHIER     vérifie un diplôme au registre, sans rien faire :\n"
           "                             « authentique » (code de sortie 0) s’il est le\n"
           "                             fichier même qui a été fait, « modifié » (1) s’il\n"
           "                             porte un numéro et un code du registre mais a été\n"
           "                             changé, « inconnu » (2) sinon ; 3 si le fichier\n"
           "                             ou le registre ne peuvent pas être lus\n"
           "      --registre CHEMIN      le registre de --verifier (par défaut :\n"
           "                             « registre.csv » à côté du fichier ou dans le\n"
           "                             plus proche des dossiers au-dessus)\n"
           "  -h, --help                 affiche cette aide\n"
           "      --version              affiche la version\n"
           "\n"
           "Chaque diplôme s’appelle « Nom Prénom.pdf », ou comme --fichiers le dit.\n"
           "Dans le dossier des diplômes et ses sous-dossiers, seuls les diplômes que\n"
           "tamsel-liste y a faits sont remplacés : un autre fichier du même nom est\n"
           "gardé, et le diplôme prend le nom suivant, « Nom Prénom (2).pdf » ; le\n"
           "fichier à imprimer aussi, où qu’il soit. Le modèle est refusé s’il n’a pas\n"
           "ses champs TextBox et TextBox1.\n"
           "Une colonne dont le titre nomme un autre champ du modèle (Classe, Mention…)\n"
           "le remplit sur chaque diplôme ; une colonne sans champ, et un champ sans\n"
           "colonne, sont signalés avant les diplômes.\n"
           "Avec --numero ou --code, le registre « registre.csv » du dossier des\n"
           "diplômes dit, ligne par ligne, ce qui a été fait : numéro, code, nom,\n"
           "prénom, autres colonnes, date, fichier, empreinte SHA-256, heure et état.\n"
           "Le programme pdftk.exe doit se trouver à côté de tamsel-liste, dans le dossier\n"
           "de travail ou dans le chemin de recherche (PATH).\n"
           "\n"
           "Code de sortie : 0 si tous les diplômes sont faits, 1 si certaines lignes ont\n"
           "échoué, 2 si rien n’a été fait.\n";
}

}  // namespace tamsel
