/*
 * Decides which list column, full name or date fills each text field of the form, and tells the
 * user what is left over. ListFieldTable builds the table once from the form's fields and the
 * list's columns; RowFields then applies it to a row, and FieldUseText puts it into a sentence.
 * SampleOf joins the first two steps in a function called later, when the form's fields are known.
 * Titles are compared by TitleKey throughout, so a column offered as unprinted is judged by the
 * same key as one being matched.
 */
#include "list/certificate_fields.h"

#include <algorithm>
#include <utility>

#include "list/certificate_names.h"
#include "list/certificate_number.h"
#include "list/date_text.h"
#include "list/list_header.h"
#include "pdf/qr_code.h"
#include "list/verification_code.h"
#include "platform/platform.h"

namespace tamsel {
namespace {

// "« A », « B » et « C »".
std::string QuotedList(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The last name takes " et " and the ones between take a comma, so two names have no
        // comma.
        text += (i == 0 ? "" : i + 1 == names.size() ? " et " : ", ") + ("« " + names[i] + " »");
    }
    return text;
}

// The number's and the code's fields, empty but for a run that gives them,
// and the QR code's place, never filled: not worth a word.
bool IsMarkField(const std::string& field) { return field == kNumberField || field == kCodeField || field == kQrField; }

}  // namespace

std::vector<FormField> RowFields(const FieldTable& table, const ListRow& row, std::string_view dateStamp) {
    const std::string fullName = FullName(row);
    return FieldsOf(table, {fullName, dateStamp, &row.cells});
}

ListFields ListFieldTable(const std::vector<std::string>& textFields, const std::vector<std::string>& columns) {
    // The two name columns hold places 0 and 1, and the list's other columns follow from 2; the
    // loop that reports unprinted columns depends on this.
    std::vector<std::string> titles = {kFamilyColumn, kFirstColumn};
    titles.insert(titles.end(), columns.begin(), columns.end());
    std::vector<bool> used(titles.size(), false);
    const auto columnNaming = [&](const std::string& field) -> std::optional<std::size_t> {
        const std::string key = TitleKey(field);
        // The first title with the key wins. Of two columns whose titles share a key, the later
        // one is never marked used and is told as unprinted.
        for (std::size_t i = 0; i < titles.size(); ++i) {
            if (!key.empty() && TitleKey(titles[i]) == key) return i;
        }
        return std::nullopt;
    };

    // Starts from the default sources, which stay in place for the fields that no column names.
    ListFields fields{CertificateFieldTable(), {}};
    std::vector<std::string> empty;
    for (const std::string& field : textFields) {
        const std::optional<std::size_t> column = columnNaming(field);
        if (column) used[*column] = true;
        // An entry is looked up by the field's exact name, unlike columns. This also keeps a field
        // listed twice in the form from getting a second entry.
        const auto own = std::find_if(fields.table.begin(), fields.table.end(),
                                      [&field](const FieldSource& source) { return source.field == field; });
        if (own != fields.table.end()) {
            // The column takes over the default source in place, so the entry keeps its position
            // in the table.
            if (column) *own = {field, FieldText::Column, titles[*column]};
        } else if (column) {
            fields.table.push_back({field, FieldText::Column, titles[*column]});
        } else if (std::find(empty.begin(), empty.end(), field) == empty.end() && !IsMarkField(field)) {
            empty.push_back(field);
        }
    }
    std::vector<std::string> unprinted;
    // Starts past the name columns, which are not reported even when no field bears their titles.
    for (std::size_t i = 2; i < titles.size(); ++i) {
        if (!used[i]) unprinted.push_back(titles[i]);
    }
    const auto tell = [&fields](const std::vector<std::string>& names, const std::string& one,
                                const std::string& several) {
        if (!names.empty()) fields.notices.push_back((names.size() == 1 ? one : several) + QuotedList(names) + ".");
    };
    tell(unprinted, "Une colonne ne nomme aucun champ du modèle, elle n’est pas imprimée : ",
         "Des colonnes ne nomment aucun champ du modèle, elles ne sont pas imprimées : ");
    tell(empty, "Un champ du modèle n’est rempli par aucune colonne, il reste vide : ",
         "Des champs du modèle ne sont remplis par aucune colonne, ils restent vides : ");
    return fields;
}

std::string FieldUseText(const ListFields& fields) {
    std::string text = "Champs remplis : ";
    for (std::size_t i = 0; i < fields.table.size(); ++i) {
        const FieldSource& source = fields.table[i];
        // What a field is filled with, never its name in the form: the user
        // knows the list's columns, not the form's inside.
        text += i == 0 ? "" : ", ";
        switch (source.text) {
            case FieldText::FullName: text += "le nom et le prénom"; break;
            case FieldText::DateStamp: text += "la date"; break;
            case FieldText::Column: text += "« " + source.column + " »"; break;
        }
    }
    text += ".";
    // Each notice already ends with its own full stop, so a space is enough between them.
    for (const std::string& notice : fields.notices) text += " " + notice;
    return text;
}

ListSample SampleOf(ListRow row, std::vector<std::string> columns, std::optional<std::string> dateText) {
    // Copies `columns` before the capture below moves it away; the names are read from `row`
    // before its move for the same reason.
    ListSample sample{row.firstName() + " " + row.familyName(), columns, {}};
    // The function owns its row, columns and date text, so it can be called after the arguments
    // are gone. The clock is read at each call, not when the sample is made.
    sample.fields = [row = std::move(row), columns = std::move(columns),
                     dateText = std::move(dateText)](const std::vector<std::string>& textFields) {
        return RowFields(ListFieldTable(textFields, columns).table, row,
                         DateFieldText(dateText, platform::CurrentTime()));
    };
    return sample;
}

std::vector<std::string> OfferedColumns(const std::vector<std::string>& printedFields,
                                        const std::vector<std::string>& columns) {
    const auto printed = [&](const std::string& column) {
        const std::string key = TitleKey(column);
        return std::any_of(printedFields.begin(), printedFields.end(),
                           [&](const std::string& field) { return TitleKey(field) == key; });
    };
    std::vector<std::string> offered = columns;
    // The stable form keeps the list's order within both groups: A, B, C with B printed becomes A,
    // C, B.
    std::stable_partition(offered.begin(), offered.end(), [&](const std::string& column) { return !printed(column); });
    return offered;
}

}  // namespace tamsel
