#pragma once

// Names made from a row's columns: "{Classe}/{Nom} {Prénom}" names the
// certificate of Dupont Jean of 3B "3B/Dupont Jean", "{Classe}.pdf" its
// class's print file "3B.pdf".

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "list/list_reader.h"

namespace tamsel {

// The certificates' names unless told: today's "Nom Prénom.pdf".
inline constexpr const char* kDefaultFileNames = "{Nom} {Prénom}";

class NamePattern {
public:
    // The pattern `pattern` for a list whose other columns are `columns`: its
    // text, with "{Title}" for the cell of the column so titled (titles
    // compared as TitleKey compares them; {Nom} and {Prénom} are the names,
    // however the list titles them). Otherwise the problem, a French phrase:
    // a "{" that no "}" closes, a column the list lacks.
    static Result<NamePattern> Read(std::string_view pattern, const std::vector<std::string>& columns);

    // The row's certificate under the output folder, without ".pdf": a '/'
    // or '\' of the pattern starts a folder. Each part is cleaned as a file
    // name is (FileNamePart), the cells put in as TidyName leaves them; an
    // empty cell takes with it the text that joins it to the next column of
    // its part (for the last, to the one before), an empty folder is left
    // out and an empty file name is "diplome-<line>". Parts are joined by '/'.
    // A ".pdf" typed at the end of the pattern is left out: it is added.
    std::string Stem(const ListRow& row) const;

    // The pattern's text as typed with each cell put in, cleaned as one part
    // of a file name, or "sans <Title>" when it is empty: a print file's name.
    std::string Filled(const ListRow& row) const;

    // True when the pattern holds a column; a folder.
    bool NamesColumns() const;
    bool MakesFolders() const;

private:
    struct Piece {
        std::string text;  // a column's title, or text of the pattern
        bool column = false;
    };
    std::vector<Piece> pieces_;
};

// The names `pattern` fills for `rows` (Filled), each once as its first row
// fills it (names compared as SameFileName compares them), in the order of
// their first rows; and for each row the index of its name: one print file
// for each value of the columns.
struct FilledOnce {
    std::vector<std::string> names;
    std::vector<std::size_t> of;
};
FilledOnce FillOnce(const NamePattern& pattern, const std::vector<ListRow>& rows);

// The folders of `stems` ("3B/Dupont Jean") spelled alike: each folder as its
// first row spells it, "3b" and "3B" being one folder on Windows. The
// folders, in the order of their first row, each once.
std::vector<std::string> SpellFoldersAlike(std::vector<std::string>& stems);

}  // namespace tamsel
