#pragma once

// The first row of a list read as the titles of its columns, in French,
// English or German, the way schools' and associations' exports write them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel {

struct HeaderColumns {
    std::optional<std::size_t> family;  // Nom, Nom de famille, NOM ÉLÈVE, Last name, Nachname …
    std::optional<std::size_t> first;   // Prénom, Prénom 1, Premier prénom, First name, Vorname …
    std::optional<std::size_t> whole;   // whole names: Nom et prénom, Prénom NOM, Nom complet, Full name …

    bool NamesAny() const { return family || first || whole; }
};

// The columns that the cells name, each cell read by its words whatever
// their case, accents, punctuation and spacing: "Nom de l’élève",
// "NOM_ELEVE" and "nomEleve" all name the family name. Qualifiers of the
// person (élève, enfant …) and of the name (1, premier, de famille, de
// naissance …) are passed over, so "Prénom 2" names no column. The first
// cell of a kind is taken, unless a later one is the name in use ("Nom
// d’usage", "Prénom usuel"). Cells that hold a numbered stand-in for a name
// ("Nom1", "Prénom2") make a row of names, not a header: no column is named;
// unless a cell is a family name's title, beside which "Prénom1" is read as
// "Prénom 1" ("Nom;Prénom1;Prénom2" is a header).
HeaderColumns ReadHeader(const std::vector<std::string>& cells);

// A title as titles are told apart, and matched with the form's fields: its
// words, lowercase and without accents, run together. "Date de naissance",
// "DATE_DE_NAISSANCE" and "dateDeNaissance" all give "datedenaissance".
std::string TitleKey(std::string_view title);

}  // namespace tamsel
