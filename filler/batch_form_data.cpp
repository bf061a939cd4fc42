/*
 * Writes the form data of a whole batch and checks that it reads back. Renamed flattens the copies
 * into one list of fields named per page; BuildBatchFormData hands that list to BuildFormDataFile,
 * and CheckBatchFormData rebuilds it and compares it, position by position, with what ReadFields
 * finds in the bytes. Both must therefore get the same copies and top fields. The reading side
 * throws pdf::ShapeError, which the check turns into a Problem.
 */
#include "filler/batch_form_data.h"

#include <map>

#include "generation/utf8.h"
#include "pdf/batch_form.h"
#include "pdf/pdf_objects.h"

namespace tamsel {
namespace {

using pdf::Object;

std::vector<FormField> Renamed(const BatchFields& copies, const std::vector<std::string>& topFields) {
    std::vector<FormField> fields;
    for (std::size_t copy = 0; copy < copies.size(); ++copy) {
        // Pages are numbered from 1, so copy 0 takes the names of page 1. CheckBatchFormData
        // counts on this order, copy after copy.
        for (const FormField& field : copies[copy])
            fields.push_back({CopyFieldName(field.name, copy + 1, topFields), field.value});
    }
    return fields;
}

// The text with each run of CR and LF made one line feed: a value's line
// ends are written as CR LF, and a CR beside them is read as one more line
// end, which changes that value alone, never the fields after it.
std::u32string WithLineFeeds(std::u32string_view text) {
    std::u32string result;
    for (const char32_t c : text) {
        // For a, CR, LF, CR, LF, b, the first CR gives a line feed, the next three characters add
        // nothing, and the result is a, line feed, b.
        const bool lineEnd = c == U'\r' || c == U'\n';
        if (!lineEnd) {
            result += c;
        } else if (result.empty() || result.back() != U'\n') {
            result += U'\n';
        }
    }
    return result;
}

// The objects of a file without cross-references, read one after the
// other up to the trailer, which is given the number 0.
std::map<unsigned, Object> SequentialObjects(std::string_view bytes) {
    std::map<unsigned, Object> objects;
    std::size_t at = 0;
    for (;;) {
        const std::string_view word = pdf::NextWord(bytes, at);
        if (word == "trailer") {
            objects[0] = pdf::Parse(bytes, at);
            return objects;
        }
        const std::string_view generation = pdf::NextWord(bytes, at);
        // At most nine digits: 999999999 still fits in 32 bits, so the stoul and the cast below
        // cannot overflow.
        const bool headed = !word.empty() && word.size() < 10 &&
                            word.find_first_not_of("0123456789") == std::string_view::npos && !generation.empty() &&
                            pdf::NextWord(bytes, at) == "obj";
        if (!headed) throw pdf::ShapeError("un objet est mal formé");
        Object object = pdf::Parse(bytes, at);
        if (pdf::NextWord(bytes, at) != "endobj") throw pdf::ShapeError("un objet est mal formé");
        objects[static_cast<unsigned>(std::stoul(std::string(word)))] = std::move(object);
    }
}

// Follows one reference, no further. A missing key, an unknown number or number 0, kept for the
// trailer, gives a shared empty object, so ReadFields can chain lookups without a test at each
// step. The result may point into `objects`, which must outlive it.
const Object& Resolved(const std::map<unsigned, Object>& objects, const Object* object) {
    static const Object kNothing;
    if (object == nullptr) return kNothing;
    if (object->kind != Object::Kind::Reference) return *object;
    const auto found = objects.find(object->number);
    return found == objects.end() || object->number == 0 ? kNothing : found->second;
}

// The fields of the form-data file, as its reader finds them.
std::vector<Object> ReadFields(std::string_view bytes) {
    if (bytes.substr(0, 5) != "%FDF-") throw pdf::ShapeError("l’en-tête manque");
    const std::map<unsigned, Object> objects = SequentialObjects(bytes);
    // at(0) cannot fail: SequentialObjects returns only once the trailer is stored.
    const Object& catalog = Resolved(objects, objects.at(0).Find("/Root"));
    const Object& fields = Resolved(objects, Resolved(objects, catalog.Find("/FDF")).Find("/Fields"));
    if (fields.kind != Object::Kind::Array) throw pdf::ShapeError("la liste des champs manque");
    return fields.items;
}

}  // namespace

std::string BuildBatchFormData(std::string_view formName, const BatchFields& copies,
                               const std::vector<std::string>& topFields) {
    return BuildFormDataFile(formName, Renamed(copies, topFields));
}

Status CheckBatchFormData(std::string_view bytes, const BatchFields& copies,
                          const std::vector<std::string>& topFields) {
    std::vector<Object> read;
    try {
        read = ReadFields(bytes);
    } catch (const pdf::ShapeError& error) {
        return Problem{std::string("le fichier de données de la série ne se relit pas : ") + error.what()};
    }
    const std::vector<FormField> meant = Renamed(copies, topFields);
    // Runs on across the copies to match Renamed's flat list; `copy` gives the row number for the
    // message.
    std::size_t field = 0;
    for (std::size_t copy = 0; copy < copies.size(); ++copy) {
        for (std::size_t i = 0; i < copies[copy].size(); ++i, ++field) {
            // A field past the end of what was read gives null and so fails as a mismatch, with no
            // access out of range.
            const Object* name = field < read.size() ? read[field].Find("/T") : nullptr;
            const Object* value = field < read.size() ? read[field].Find("/V") : nullptr;
            const bool same = name && value && name->IsString() && value->IsString() &&
                              pdf::TextOf(*name) == DecodeUtf8(meant[field].name) &&
                              WithLineFeeds(pdf::TextOf(*value)) == WithLineFeeds(DecodeUtf8(meant[field].value));
            if (!same) {
                return Problem{"le champ « " + meant[field].name + " » de la ligne " + std::to_string(copy + 1) +
                               " de la série ne se relit pas comme il a été écrit"};
            }
        }
    }
    // Each meant field has matched by now, so a different size can only come from extra ones.
    if (read.size() != meant.size()) return Problem{"le fichier de données de la série a des champs de trop"};
    return {};
}

}  // namespace tamsel
