#include "list/list_header.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "generation/utf8.h"

namespace tamsel {
namespace {

// A character of a title as its words are compared: lowercase, without its
// accent; empty for what separates words.
struct PlainLetter {
    std::string text;
    bool capital = false;
    bool small = false;
};

PlainLetter Plain(char32_t c) {
    constexpr std::string_view kLatin1Letters =  // U+00C0 to U+00FF without their accents
        "aaaaaaaceeeeiiiidnooooo_ouuuuyts"
        "aaaaaaaceeeeiiiidnooooo_ouuuuyty";
    if (c >= 'A' && c <= 'Z') return {std::string(1, static_cast<char>(c - 'A' + 'a')), true, false};
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return {std::string(1, static_cast<char>(c)), false, c >= 'a'};
    if (c >= 0xC0 && c <= 0xFF && kLatin1Letters[c - 0xC0] != '_') {
        return {std::string(1, kLatin1Letters[c - 0xC0]), c < 0xDF, c >= 0xDF};
    }
    if (c == 0x152 || c == 0x153) return {"oe", c == 0x152, c == 0x153};
    const bool separates = c < 0xC0 || c == 0xD7 || c == 0xF7 || (c >= 0x2000 && c < 0x2070) ||
                           (c >= 0x2E00 && c < 0x2E80) || c == 0x3000 || c == 0xFEFF;
    if (separates) return {};
    std::string other;  // a letter of another script: it stays, and matches none of the words
    AppendUtf8(other, c);
    return {other};
}

// "Nom de l’élève" → nom, de, l, eleve; "nomEleve" → nom, eleve; "Prénom1" → prenom1.
std::vector<std::string> Words(std::string_view cell) {
    std::vector<std::string> words(1);
    bool afterSmall = false;
    for (std::size_t pos = 0; pos < cell.size();) {
        const char32_t c = NextCodePoint(cell, pos);
        if (c >= 0x300 && c < 0x370) continue;  // the accent of a decomposed letter
        const PlainLetter letter = Plain(c);
        if (letter.text.empty() || (letter.capital && afterSmall)) {
            if (!words.back().empty()) words.emplace_back();
        }
        words.back() += letter.text;
        afterSmall = letter.small;
    }
    if (words.back().empty()) words.pop_back();
    return words;
}

bool IsOneOf(std::string_view word, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// Words that link or qualify: "Prénom de l’élève" and "Prénom 1" are "prénom".
bool IsPassedOver(std::string_view word) {
    return IsOneOf(word,
                   {"de", "d", "du", "des", "l", "la", "le", "les", "et", "of", "the", "and", "der", "die", "und"}) ||
           IsOneOf(word, {"eleve",    "eleves",    "enfant",  "enfants",     "etudiant",     "etudiante", "apprenant",
                          "adherent", "adherente", "membre",  "participant", "participante", "student",   "pupil",
                          "child",    "member",    "schuler", "schueler",    "kind",         "teilnehmer"}) ||
           IsOneOf(word, {"1", "1er", "1ere", "premier", "premiere", "principal", "erster", "famille", "naissance",
                          "patronymique", "officiel", "legal", "civil", "usage", "dusage", "usuel", "usuelle"});
}

// The name in use, which a certificate bears, rather than the one at birth or the first of several.
bool IsInUse(std::string_view word) { return IsOneOf(word, {"usage", "dusage", "usuel", "usuelle"}); }

constexpr std::string_view kFamilyNames[] = {"nom",     "noms", "nomfamille", "lastname",     "familyname",
                                             "surname", "name", "nachname",   "familienname", "zuname"};
constexpr std::string_view kFirstNames[] = {"prenom",   "prenoms",   "firstname", "givenname", "givennames",
                                            "forename", "forenames", "vorname",   "vornamen",  "rufname"};

bool IsIn(const std::string& key, const std::string_view* begin, const std::string_view* end) {
    return std::find(begin, end, key) != end;
}

// "nomprenom", "prenomnom", "lastnamefirstname" …: both names, in either order.
bool NamesBoth(const std::string& key) {
    if (key == "nomcomplet" || key == "fullname") return true;
    for (const std::string_view family : kFamilyNames) {
        for (const std::string_view first : kFirstNames) {
            if (key == std::string(family) + std::string(first) || key == std::string(first) + std::string(family)) {
                return true;
            }
        }
    }
    return false;
}

// "nom1", "prenom2": a name that stands in for a person's, in lists made up
// to try a program.
bool IsStandIn(const std::string& word) {
    const std::size_t digits = word.find_first_of("0123456789");
    if (digits == 0 || digits == std::string::npos) return false;
    if (word.find_first_not_of("0123456789", digits) != std::string::npos) return false;
    const std::string name = word.substr(0, digits);
    return IsIn(name, std::begin(kFamilyNames), std::end(kFamilyNames)) ||
           IsIn(name, std::begin(kFirstNames), std::end(kFirstNames));
}

struct Title {
    std::optional<std::size_t> HeaderColumns::*kind = nullptr;  // none: the cell names no column
    bool inUse = false;
    bool standIn = false;
};

// A cell's title; with `numbered`, a stand-in is read as a name and its
// number ("Prénom1" as "Prénom 1").
Title ReadTitle(std::string_view cell, bool numbered = false) {
    std::string key;
    Title title;
    const auto add = [&](const std::string& word) {
        if (!IsPassedOver(word)) key += word;
    };
    for (const std::string& word : Words(cell)) {
        title.inUse = title.inUse || IsInUse(word);
        const bool standIn = IsStandIn(word);
        title.standIn = title.standIn || standIn;
        if (standIn && numbered) {
            const std::size_t digits = word.find_first_of("0123456789");
            add(word.substr(0, digits));
            add(word.substr(digits));
        } else {
            add(word);
        }
    }
    if (IsIn(key, std::begin(kFamilyNames), std::end(kFamilyNames))) {
        title.kind = &HeaderColumns::family;
    } else if (IsIn(key, std::begin(kFirstNames), std::end(kFirstNames))) {
        title.kind = &HeaderColumns::first;
    } else if (NamesBoth(key)) {
        title.kind = &HeaderColumns::whole;
    }
    return title;
}

}  // namespace

std::string TitleKey(std::string_view title) {
    std::string key;
    for (const std::string& word : Words(title)) key += word;
    return key;
}

HeaderColumns ReadHeader(const std::vector<std::string>& cells) {
    // No one's family name is the title "Nom": beside it, "Prénom1" is a title too.
    const bool familyTitled = std::any_of(cells.begin(), cells.end(), [](const std::string& cell) {
        const Title title = ReadTitle(cell);
        return !title.standIn && title.kind == &HeaderColumns::family;
    });
    HeaderColumns columns;
    HeaderColumns inUse;  // the columns taken for a name in use
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Title title = ReadTitle(cells[i], familyTitled);
        if (title.standIn && !familyTitled) return {};  // a row of names, made up
        if (title.kind == nullptr) continue;
        if (!(columns.*title.kind)) columns.*title.kind = i;
        if (title.inUse && !(inUse.*title.kind)) inUse.*title.kind = columns.*title.kind = i;
    }
    return columns;
}

}  // namespace tamsel
