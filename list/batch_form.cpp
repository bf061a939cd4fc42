/*
 * Turns a one-page PDF form into one with several copies of that page, by appending to the form's
 * bytes instead of rewriting them. MakeBatchForm drives a BatchFormMaker, which first gathers the
 * page, its annotations and the field tree, then writes these again under new object numbers for
 * copies 2 and up, and last puts all copies in the page list and the field list. Copy 1 is the
 * original objects. Top fields of copy n take the suffix ~n, and CopyFieldName works out the same
 * renaming on a dotted name. A shape the code does not handle throws ShapeError, which becomes the
 * refusal returned.
 */
#include "list/batch_form.h"

#include <map>
#include <set>

#include "list/pdf_file.h"

namespace tamsel {
namespace {

using pdf::Object;
using pdf::ShapeError;

// Must stay ASCII, since RenamedField widens it byte by byte, and must not be a dot, which
// separates the levels of a field's full name.
constexpr std::string_view kCopyMark = "~";

std::string Suffix(std::size_t copy) { return std::string(kCopyMark) + std::to_string(copy); }

// A field's own name with the suffix of `copy`, in the encoding it has.
Object RenamedField(const Object& name, std::size_t copy) {
    std::string bytes = pdf::StringBytes(name);
    // FE FF at the start marks a PDF string as big-endian UTF-16, where an ASCII character needs a
    // zero byte before it: copy 2 appends 00 7E 00 32 there, and 7E 32 otherwise.
    const bool utf16 = bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF';
    for (const char c : Suffix(copy)) {
        if (utf16) bytes += '\0';
        bytes += c;
    }
    return pdf::StringToken(bytes);
}

const Object& Required(const Object* value, const char* refusal) {
    if (value == nullptr) throw ShapeError(refusal);
    return *value;
}

unsigned ReferenceOf(const Object* value, const char* refusal) {
    if (value == nullptr || value->kind != Object::Kind::Reference) throw ShapeError(refusal);
    return value->number;
}

// `object` with each reference to an object of `renumbered` changed to its copy.
Object Remapped(const Object& object, const std::map<unsigned, unsigned>& renumbered) {
    // What is not in the map stays shared by the copies, such as the page's /Parent. References
    // are renumbered but not followed, so loops between objects cannot make this recurse without
    // end.
    if (object.kind == Object::Kind::Reference) {
        const auto copy = renumbered.find(object.number);
        return copy == renumbered.end() ? object : pdf::Reference(copy->second);
    }
    Object result = object;
    for (Object& item : result.items) item = Remapped(item, renumbered);
    return result;
}

class BatchFormMaker {
public:
    explicit BatchFormMaker(std::string_view formBytes) : file_(formBytes), update_(file_) {}

    std::string Appendix(std::size_t copies) {
        const unsigned rootNumber = ReferenceOf(file_.trailer().Find("/Root"), "le fichier PDF n’a pas de catalogue");
        Object root = file_.Read(rootNumber);
        const unsigned pagesNumber = ReferenceOf(root.Find("/Pages"), "le formulaire n’a pas de pages");
        Object pages = file_.Read(pagesNumber);
        const Object kids = file_.Resolve(Required(pages.Find("/Kids"), "le formulaire n’a pas de pages"));
        if (kids.items.size() != 1) throw ShapeError("le formulaire n’a pas exactement une page");
        const unsigned pageNumber = ReferenceOf(&kids.items[0], "la page du formulaire est mal formée");
        // The single kid could itself be a node holding several pages, which the count above would
        // not show.
        if (!Required(Read(pageNumber).Find("/Type"), "la page du formulaire est mal formée").IsName("/Page")) {
            throw ShapeError("les pages du formulaire sont rangées sur plusieurs niveaux");
        }
        CollectPage(pageNumber);
        const Object* acroFormEntry = root.Find("/AcroForm");
        Object acroForm = file_.Resolve(Required(acroFormEntry, "le formulaire n’a pas de champs"));
        const Object* fieldsEntry = acroForm.Find("/Fields");
        const Object fields = file_.Resolve(Required(fieldsEntry, "le formulaire n’a pas de champs"));
        if (fields.kind != Object::Kind::Array || fields.items.empty()) {
            throw ShapeError("le formulaire n’a pas de champs");
        }
        // Only these top fields are renamed: a field below one gets a distinct full name through
        // its parent.
        for (const Object& field : fields.items) {
            const unsigned number = ReferenceOf(&field, "un champ du formulaire est mal formé");
            topFields_.insert(number);
            CollectField(number);
        }
        // Needs the originals gathered above, and comes before any new number is taken.
        CheckNamesAreFree(copies);

        std::vector<Object> pageList = {pdf::Reference(pageNumber)};
        std::vector<Object> fieldList = fields.items;
        for (std::size_t copy = 2; copy <= copies; ++copy) {
            std::map<unsigned, unsigned> renumbered;
            // Every number is given out before any object is remapped, because the objects refer
            // to each other both ways (a field to its kids, a kid to its parent). In a single
            // pass, references to objects not yet numbered would still point into copy 1.
            for (const unsigned number : copied_) renumbered[number] = update_.NewNumber();
            for (const unsigned number : copied_) {
                Object copyObject = Remapped(originals_.at(number), renumbered);
                // CheckNamesAreFree has made sure that each top field has a /T string, so the
                // pointer is not null.
                if (topFields_.count(number)) copyObject.Set("/T", RenamedField(*copyObject.Find("/T"), copy));
                update_.Put(renumbered.at(number), std::move(copyObject));
            }
            pageList.push_back(pdf::Reference(renumbered.at(pageNumber)));
            for (const Object& field : fields.items) fieldList.push_back(pdf::Reference(renumbered.at(field.number)));
        }

        pages.Set("/Kids", pdf::Array(std::move(pageList)));
        // /Count is the number of pages below this node, which equals `copies` because the form
        // has exactly one page.
        pages.Set("/Count", pdf::Token(std::to_string(copies)));
        update_.Put(pagesNumber, std::move(pages));
        // The field list goes where the form keeps it: its own object, the
        // form's dictionary, or the catalog.
        if (fieldsEntry->kind == Object::Kind::Reference) {
            update_.Put(fieldsEntry->number, pdf::Array(std::move(fieldList)));
        } else if (acroFormEntry->kind == Object::Kind::Reference) {
            acroForm.Set("/Fields", pdf::Array(std::move(fieldList)));
            update_.Put(acroFormEntry->number, std::move(acroForm));
        } else {
            acroForm.Set("/Fields", pdf::Array(std::move(fieldList)));
            root.Set("/AcroForm", std::move(acroForm));
            update_.Put(rootNumber, std::move(root));
        }
        return update_.Appendix();
    }

private:
    // Reads each object once. Pointers into the result stay good while more objects are read,
    // since a std::map does not move its elements; the Collect methods rely on this.
    const Object& Read(unsigned number) {
        auto known = originals_.find(number);
        if (known == originals_.end()) known = originals_.emplace(number, file_.Read(number)).first;
        return known->second;
    }

    // Marks an object as one that each copy has its own of.
    void Copy(unsigned number) {
        // A widget merged with its field is met both in /Annots and in the field tree, and must
        // get a single number per copy.
        if (!copiedSet_.insert(number).second) return;
        Read(number);
        copied_.push_back(number);
    }

    void CollectPage(unsigned pageNumber) {
        Copy(pageNumber);
        const Object* annots = Read(pageNumber).Find("/Annots");
        if (annots == nullptr) return;
        // An annotation list kept as its own object needs copying too, or each page would show the
        // annotations of copy 1.
        if (annots->kind == Object::Kind::Reference) Copy(annots->number);
        for (const Object& annot : file_.Resolve(*annots).items) {
            if (annot.kind == Object::Kind::Reference) Copy(annot.number);
        }
    }

    // A field and all below it; a field met again (a loop) is not followed.
    void CollectField(unsigned number) {
        // Kept apart from copiedSet_: an object already copied as an annotation must still have
        // its kids followed here.
        if (!fieldsSeen_.insert(number).second) return;
        Copy(number);
        const Object* kids = Read(number).Find("/Kids");
        if (kids == nullptr) return;
        if (kids->kind == Object::Kind::Reference) Copy(kids->number);
        for (const Object& kid : file_.Resolve(*kids).items) {
            if (kid.kind == Object::Kind::Reference) CollectField(kid.number);
        }
    }

    // Refuses a form where a copy's new name is already a top field's: with fields "nom" and
    // "nom~2", two copies clash. Names are compared as decoded text, so that the same name in two
    // encodings still matches.
    void CheckNamesAreFree(std::size_t copies) {
        std::set<std::u32string> names;
        for (const unsigned number : topFields_) {
            const Object* name = originals_.at(number).Find("/T");
            if (name == nullptr || !name->IsString()) throw ShapeError("un champ du formulaire n’a pas de nom");
            names.insert(pdf::TextOf(*name));
        }
        for (const unsigned number : topFields_) {
            for (std::size_t copy = 2; copy <= copies; ++copy) {
                const Object renamed = RenamedField(*originals_.at(number).Find("/T"), copy);
                if (names.count(pdf::TextOf(renamed))) {
                    throw ShapeError("le formulaire a déjà un champ au nom d’une copie (« ~" + std::to_string(copy) +
                                     " »)");
                }
            }
        }
    }

    // Declared before update_, which is constructed from it.
    pdf::ClassicFile file_;
    pdf::Update update_;
    std::map<unsigned, Object> originals_;
    std::vector<unsigned> copied_;  // in the order the copies number them
    std::set<unsigned> copiedSet_;
    std::set<unsigned> topFields_;
    std::set<unsigned> fieldsSeen_;
};

}  // namespace

// The suffix goes at the end of the top field's part, before the first dot: copy 3 of "eleve.nom"
// is "eleve~3.nom", and copy 2 of "nom" is "nom~2". Copies 0 and 1 keep the name as it is.
std::string CopyFieldName(std::string_view name, std::size_t copy) {
    if (copy <= 1) return std::string(name);
    const std::size_t dot = name.find('.');
    const std::size_t end = dot == std::string_view::npos ? name.size() : dot;
    return std::string(name.substr(0, end)) + Suffix(copy) + std::string(name.substr(end));
}

// Gives either the form's bytes followed by the appendix, or no bytes and the reason. Zero copies
// count as one. Exceptions other than ShapeError reach the caller.
BatchForm MakeBatchForm(std::string_view formBytes, std::size_t copies) {
    try {
        BatchFormMaker maker(formBytes);
        const std::string appendix = maker.Appendix(copies < 1 ? 1 : copies);
        return {std::string(formBytes) + appendix, {}};
    } catch (const ShapeError& error) {
        return {{}, error.what()};
    }
}

// No operation stands between the input and "output", so the form filler only writes the form out
// again.
std::vector<std::string> NormalisedFormWords(const std::string& formFiller, const std::string& form,
                                             const std::string& normal) {
    return {formFiller, form, "output", normal};
}

}  // namespace tamsel
