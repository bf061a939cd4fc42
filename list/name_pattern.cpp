/*
 * Compiles a typed pattern once into pieces, either text or a column's title, and fills them for
 * each row of a list. Read resolves the titles against the list's columns, so Stem and Filled can
 * look cells up by title without handling unknown names. Stem builds a path part by part, while
 * Filled makes a single flat name. FillOnce and SpellFoldersAlike then work over all the rows, and
 * both let the first spelling of a name win.
 */
#include "list/name_pattern.h"

#include <unordered_map>

#include "folders/paths.h"
#include "generation/name_text.h"
#include "list/certificate_names.h"
#include "list/list_header.h"

namespace tamsel {
namespace {

// The title the name `name` of a pattern stands for; empty when none.
std::string ColumnNamed(std::string_view name, const std::vector<std::string>& columns) {
    // The name is read as a header of one column, so the titles ReadHeader takes for the two names
    // work in a pattern too, ahead of the list's other columns.
    const HeaderColumns named = ReadHeader({std::string(name)});
    if (named.family) return kFamilyColumn;
    if (named.first) return kFirstColumn;
    const std::string key = TitleKey(name);
    for (const std::string& column : columns) {
        // An empty key matches nothing, otherwise a name without a usable title would pick a
        // column without one.
        if (!key.empty() && TitleKey(column) == key) return column;
    }
    return {};
}

bool EndsWithPdf(std::string_view text) {
    if (text.size() < 4) return false;
    std::string ending(text.substr(text.size() - 4));
    for (char& c : ending) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return ending == ".pdf";
}

std::string ColumnsText(const std::vector<std::string>& columns) {
    std::string text = "« {";
    text.append(kFamilyColumn).append("} », « {").append(kFirstColumn).append("} »");
    for (const std::string& column : columns) text.append(", « {").append(column).append("} »");
    return text;
}

}  // namespace

Result<NamePattern> NamePattern::Read(std::string_view pattern, const std::vector<std::string>& columns) {
    NamePattern read;
    while (!pattern.empty()) {
        const std::size_t open = pattern.find('{');
        // Text before the next brace becomes a piece of its own. "{Classe}/{Nom}" gives the column
        // Classe, the text "/" and the column Nom; a "}" met outside a column stays plain text.
        if (open != 0) {
            read.pieces_.push_back({std::string(pattern.substr(0, open)), false});
            if (open == std::string_view::npos) break;
        }
        const std::size_t close = pattern.find('}', open);
        if (close == std::string_view::npos) return Problem{"une accolade « { » n’est pas fermée"};
        const std::string_view name = pattern.substr(open + 1, close - open - 1);
        std::string column = ColumnNamed(name, columns);
        if (column.empty()) {
            std::string reason = "« {";
            reason.append(name).append("} » ne nomme aucune colonne de la liste (on peut y mettre ");
            return Problem{reason.append(ColumnsText(columns)).append(")")};
        }
        read.pieces_.push_back({std::move(column), true});
        pattern.remove_prefix(close + 1);
    }
    return read;
}

bool NamePattern::NamesColumns() const {
    for (const Piece& piece : pieces_) {
        if (piece.column) return true;
    }
    return false;
}

bool NamePattern::MakesFolders() const {
    for (const Piece& piece : pieces_) {
        // Only typed text is searched: a slash in a column's title starts no folder.
        if (!piece.column && piece.text.find_first_of("/\\") != std::string::npos) return true;
    }
    return false;
}

std::string NamePattern::Stem(const ListRow& row) const {
    std::string stem;  // the folders, each followed by '/'
    // The texts of the current part, a column's cell already put in.
    std::vector<Piece> part;
    const auto partText = [&part] {
        // For "{Nom} {Prénom}" the columns sit at 0 and 2. An empty Prénom is the last column, so
        // the text at 1, back to Nom, is dropped and "Dupont" is left without a space. An empty
        // Nom drops the same text, going forward. A lone column keeps its text, having no
        // neighbour to be joined to.
        std::vector<std::size_t> columns;
        for (std::size_t i = 0; i < part.size(); ++i) {
            if (part[i].column) columns.push_back(i);
        }
        std::vector<bool> dropped(part.size(), false);
        for (std::size_t j = 0; j < columns.size(); ++j) {
            if (!part[columns[j]].text.empty() || columns.size() == 1) continue;
            const bool last = j + 1 == columns.size();
            const std::size_t from = (last ? columns[j - 1] : columns[j]) + 1;
            const std::size_t to = last ? columns[j] : columns[j + 1];
            for (std::size_t i = from; i < to; ++i) dropped[i] = true;
        }
        std::string text;
        for (std::size_t i = 0; i < part.size(); ++i) {
            if (!dropped[i]) text += part[i].text;
        }
        part.clear();
        return FileNamePart(text);
    };
    for (const Piece& piece : pieces_) {
        if (piece.column) {
            part.push_back({TidyName(row.Cell(piece.text)), true});
            continue;
        }
        std::string_view text = piece.text;
        // The ".pdf" that ends the name is added to every stem: typed too, it would be doubled.
        if (&piece == &pieces_.back() && EndsWithPdf(text)) text.remove_suffix(4);
        for (std::size_t at; (at = text.find_first_of("/\\")) != std::string_view::npos;) {
            part.push_back({std::string(text.substr(0, at)), false});
            // partText also empties `part`, so the text after the slash starts a new part.
            if (const std::string folder = partText(); !folder.empty()) stem += folder + "/";
            text.remove_prefix(at + 1);
        }
        part.push_back({std::string(text), false});
    }
    return stem + CertificateFileStem(partText(), row.line);
}

std::string NamePattern::Filled(const ListRow& row) const {
    std::string text;
    for (const Piece& piece : pieces_) {
        if (!piece.column) {
            text += piece.text;
            continue;
        }
        const std::string cell = FileNamePart(TidyName(row.Cell(piece.text)));
        text += cell.empty() ? "sans " + piece.text : cell;
    }
    return text;
}

FilledOnce FillOnce(const NamePattern& pattern, const std::vector<ListRow>& rows) {
    FilledOnce filled;
    std::unordered_map<std::string, std::size_t> byKey;
    for (const ListRow& row : rows) {
        std::string name = pattern.Filled(row);
        // The size is read before the name is added, so it is the index the name will get. Three
        // rows filled as "3B", "3B" and "3A" give the names "3B", "3A" and the indexes 0, 0, 1.
        const auto [found, added] = byKey.try_emplace(FileNameKey(name), filled.names.size());
        if (added) filled.names.push_back(std::move(name));
        filled.of.push_back(found->second);
    }
    return filled;
}

std::vector<std::string> SpellFoldersAlike(std::vector<std::string>& stems) {
    std::unordered_map<std::string, std::string> spellings;  // a folder's key -> its first spelling
    std::vector<std::string> folders;
    for (std::string& stem : stems) {
        const std::size_t slash = stem.rfind('/');
        if (slash == std::string::npos) continue;
        const std::string folder = stem.substr(0, slash);
        // The key is made of the whole path before the last slash, and the stem is rewritten in
        // place with the spelling stored first. Stems without a folder are left as they are.
        const auto [found, first] = spellings.try_emplace(FileNameKey(folder), folder);
        if (first) folders.push_back(folder);
        stem = found->second + stem.substr(slash);
    }
    return folders;
}

}  // namespace tamsel
