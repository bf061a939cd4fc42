/*
 * Turns a one-page PDF form into one of several pages by writing an update to append to the
 * original bytes. The page, its annotations and its fields are collected by object number, then
 * duplicated under new numbers for each further page, with the top fields renamed. Objects that
 * were not collected stay shared between the pages. The page list and field list are written last,
 * once the copies' numbers are known. A form of an unexpected shape throws ShapeError inside,
 * which the two public functions that read a form turn into a Problem.
 */
#include "pdf/batch_form.h"

#include <map>
#include <set>

#include "generation/utf8.h"
#include "pdf/pdf_file.h"

namespace tamsel {
namespace {

using pdf::Object;
using pdf::ShapeError;

// What follows a field's name on the page of each copy after the first: "~2".
std::string Suffix(std::size_t copy) {
    std::string suffix = std::to_string(copy);
    suffix.insert(suffix.begin(), '~');
    return suffix;
}

// A field's own name with the suffix of `copy`, in the encoding it has.
Object RenamedField(const Object& name, std::size_t copy) {
    std::string bytes = pdf::StringBytes(name);
    // A leading FE FF marks UTF-16 with the high byte first, so each ASCII character of the suffix
    // needs a zero byte before it: "~2" is added as 00 7E 00 32.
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
    // A reference outside the map is left as it is, which is how the copies go on sharing what was
    // not collected. Other objects are rebuilt through their items, at whatever depth the
    // references lie.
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
    explicit BatchFormMaker(std::string_view formBytes, const std::vector<std::string>& drawings = {})
        : file_(formBytes), update_(file_), drawings_(drawings) {}

    // The order matters: ReadRoot loads what ThePage and TheFields look in, and TheFields fills
    // the set that CheckNamesAreFree goes through. The checks on names come before the first
    // object is put in the update.
    std::string Appendix(std::size_t copies) {
        ReadRoot();
        const unsigned page = ThePage();
        page_ = page;
        CollectPage(page);
        const std::vector<Object> fields = TheFields();
        CheckNamesAreFree(copies);
        if (!drawings_.empty()) {
            // Draws on a copy, because PutCopy starts from originals_: drawing there would put the
            // first page's drawing on the others as well.
            Object first = originals_.at(page);
            Draw(first, 1);
            update_.Put(page, std::move(first));
        }
        std::vector<Object> pageList = {pdf::Reference(page)};
        std::vector<Object> fieldList = fields;
        for (std::size_t copy = 2; copy <= copies; ++copy) {
            const std::map<unsigned, unsigned> renumbered = PutCopy(copy);
            pageList.push_back(pdf::Reference(renumbered.at(page)));
            // The lookup cannot miss: TheFields made sure that these items are references and
            // marked their objects for copying.
            for (const Object& field : fields) fieldList.push_back(pdf::Reference(renumbered.at(field.number)));
        }
        PutPages(std::move(pageList));
        PutFields(std::move(fieldList));
        KeepBurstQuiet();
        return update_.Appendix();
    }

    std::vector<std::string> TopNames() {
        ReadRoot();
        // Called for the topFields_ it fills; its result is not needed. The names therefore come
        // in order of object number, not in the form's order, and a field without a name is passed
        // over here, though Appendix refuses it.
        TheFields();
        std::vector<std::string> names;
        for (const unsigned number : topFields_) {
            const Object* name = originals_.at(number).Find("/T");
            if (name != nullptr && name->IsString()) names.push_back(EncodeUtf8(pdf::TextOf(*name)));
        }
        return names;
    }

private:
    void ReadRoot() {
        rootNumber_ = ReferenceOf(file_.trailer().Find("/Root"), "le fichier PDF n’a pas de catalogue");
        root_ = file_.Read(rootNumber_);
    }

    unsigned ThePage() {
        pagesNumber_ = ReferenceOf(root_.Find("/Pages"), "le formulaire n’a pas de pages");
        pages_ = file_.Read(pagesNumber_);
        const Object kids = file_.Resolve(Required(pages_.Find("/Kids"), "le formulaire n’a pas de pages"));
        if (kids.items.size() != 1) throw ShapeError("le formulaire n’a pas exactement une page");
        const unsigned page = ReferenceOf(&kids.items[0], "la page du formulaire est mal formée");
        // A single kid may itself be a node of the page tree. It is refused, because the copies
        // are added beside it as plain pages and counted as one each.
        if (!Required(Read(page).Find("/Type"), "la page du formulaire est mal formée").IsName("/Page")) {
            throw ShapeError("les pages du formulaire sont rangées sur plusieurs niveaux");
        }
        return page;
    }

    // The form's top fields, each collected with all below it.
    std::vector<Object> TheFields() {
        const Object acroForm = file_.Resolve(Required(root_.Find("/AcroForm"), "le formulaire n’a pas de champs"));
        const Object fields = file_.Resolve(Required(acroForm.Find("/Fields"), "le formulaire n’a pas de champs"));
        if (fields.kind != Object::Kind::Array || fields.items.empty()) {
            throw ShapeError("le formulaire n’a pas de champs");
        }
        for (const Object& field : fields.items) {
            const unsigned number = ReferenceOf(&field, "un champ du formulaire est mal formé");
            topFields_.insert(number);
            CollectField(number);
        }
        return fields.items;
    }

    // The objects of page `copy`, each a copy of the first page's with its
    // references to the others renumbered; the numbers given.
    std::map<unsigned, unsigned> PutCopy(std::size_t copy) {
        std::map<unsigned, unsigned> renumbered;
        // Numbers are given out before any object is rewritten, because the objects refer to one
        // another. If objects 5 and 7 become 20 and 21, object 5's reference to 7 must already
        // find 21, or the copy would point back at the first page's object.
        for (const unsigned number : copied_) renumbered[number] = update_.NewNumber();
        for (const unsigned number : copied_) {
            Object object = Remapped(originals_.at(number), renumbered);
            // Renaming the top field is enough, since a field's full name starts with its parents'
            // names: "a.b" becomes "a~2.b" with b untouched. CheckNamesAreFree has made sure that
            // "/T" is there.
            if (topFields_.count(number)) object.Set("/T", RenamedField(*object.Find("/T"), copy));
            if (number == page_) Draw(object, copy);
            update_.Put(renumbered.at(number), std::move(object));
        }
        return renumbered;
    }

    // The drawing of page `copy` (from 1) over the page's own, when there are drawings.
    void Draw(Object& page, std::size_t copy) {
        if (drawings_.empty()) return;
        // The q and Q around the page's own content save and restore the graphics state, so a
        // matrix or colour left by that content does not affect the drawing.
        pdf::WrapContents(file_, update_, page, "q", "Q\n" + drawings_.at(copy - 1));
    }

    void PutPages(std::vector<Object> pageList) {
        // Taken before the list is moved from. It can serve as "/Count" because the kids are
        // pages, with no nested nodes.
        const std::size_t count = pageList.size();
        pages_.Set("/Kids", pdf::Array(std::move(pageList)));
        pages_.Set("/Count", pdf::Token(std::to_string(count)));
        update_.Put(pagesNumber_, pages_);
    }

    // The field list goes where the form keeps it: an object of its own, the
    // form's dictionary, or the catalog.
    void PutFields(std::vector<Object> fieldList) {
        // Both entries are references into root_ and acroForm, so their kind and number are read
        // before the Set that replaces them.
        const Object& acroFormEntry = *root_.Find("/AcroForm");
        Object acroForm = file_.Resolve(acroFormEntry);
        const Object& fieldsEntry = *acroForm.Find("/Fields");
        if (fieldsEntry.kind == Object::Kind::Reference) {
            update_.Put(fieldsEntry.number, pdf::Array(std::move(fieldList)));
            return;
        }
        acroForm.Set("/Fields", pdf::Array(std::move(fieldList)));
        if (acroFormEntry.kind == Object::Kind::Reference) {
            update_.Put(acroFormEntry.number, std::move(acroForm));
        } else {
            root_.Set("/AcroForm", std::move(acroForm));
            update_.Put(rootNumber_, root_);
        }
    }

    // Burst says "no info dictionary found" when there is none, and the form
    // filler saying anything means a failure.
    void KeepBurstQuiet() {
        if (file_.trailer().Find("/Info")) return;
        const unsigned information = update_.NewNumber();
        update_.Put(information,
                    Object{Object::Kind::Dictionary, {}, 0, 0, {pdf::Token("/Producer"), pdf::StringToken("Tamsel")}});
        update_.SetTrailer("/Info", pdf::Reference(information));
    }

    // Reads an object once and keeps it. References into a std::map stay valid when others are
    // added, so callers may hold one while they read further objects.
    const Object& Read(unsigned number) {
        auto known = originals_.find(number);
        if (known == originals_.end()) known = originals_.emplace(number, file_.Read(number)).first;
        return known->second;
    }

    // Marks an object as one that each copy has its own of.
    void Copy(unsigned number) {
        // A field is often also the page's annotation and is then met twice; the set keeps it to
        // one number in each copy.
        if (!copiedSet_.insert(number).second) return;
        Read(number);
        copied_.push_back(number);
    }

    // Marks the array `key` of the object `number` as copied too when it is
    // an object of its own, and calls `each` with every object it refers to.
    template <typename Each>
    void ForEachIn(unsigned number, std::string_view key, const Each& each) {
        const Object* array = Read(number).Find(key);
        if (array == nullptr) return;
        // If the array were left shared, the copies would list the first page's objects instead of
        // their own.
        if (array->kind == Object::Kind::Reference) Copy(array->number);
        for (const Object& item : file_.Resolve(*array).items) {
            // An item written directly in the array needs no marking, as it is copied along with
            // the object that holds it.
            if (item.kind == Object::Kind::Reference) each(item.number);
        }
    }

    void CollectPage(unsigned pageNumber) {
        Copy(pageNumber);
        ForEachIn(pageNumber, "/Annots", [this](unsigned annotation) { Copy(annotation); });
    }

    // A field and all below it; a field met again (a loop) is not followed.
    void CollectField(unsigned number) {
        if (!fieldsSeen_.insert(number).second) return;
        Copy(number);
        ForEachIn(number, "/Kids", [this](unsigned kid) { CollectField(kid); });
    }

    // Compares names as decoded text, so the same name in two encodings is still a clash. With top
    // fields "a" and "a~2", two copies are refused, because the copy of "a" would take the second
    // name; a single copy passes. It also ensures that the top fields have a string for a name,
    // which PutCopy relies on.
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

    pdf::ClassicFile file_;
    // Built from file_, so it must stay declared after it.
    pdf::Update update_;
    const std::vector<std::string> drawings_;
    unsigned page_ = 0;
    unsigned rootNumber_ = 0;
    Object root_;
    unsigned pagesNumber_ = 0;
    Object pages_;
    // Objects as read from the file, by number. They are not changed afterwards, since each page
    // copy starts from them.
    std::map<unsigned, Object> originals_;
    std::vector<unsigned> copied_;  // in the order the copies number them
    std::set<unsigned> copiedSet_;
    // Also decides which copied objects PutCopy renames.
    std::set<unsigned> topFields_;
    std::set<unsigned> fieldsSeen_;
};

}  // namespace

Result<std::vector<std::string>> TopFieldNames(std::string_view formBytes) {
    try {
        return BatchFormMaker(formBytes).TopNames();
    } catch (const ShapeError& error) {
        return Problem{error.what()};
    }
}

// The suffix goes after the top field's part, to match the names PutCopy writes: with top field
// "adresse", copy 2 of "adresse.rue" is "adresse~2.rue". Copies 0 and 1 keep the name as it is.
std::string CopyFieldName(std::string_view name, std::size_t copy, const std::vector<std::string>& topFields) {
    if (copy <= 1) return std::string(name);
    // The longest top field the name is, or is below.
    std::size_t end = 0;
    for (const std::string& top : topFields) {
        // The dot test keeps "adresse2" from counting as below "adresse".
        const bool below = name.starts_with(top) && (name.size() == top.size() || name[top.size()] == '.');
        // A top field's name may hold a dot itself: with "a" and "a.b" both at the top, "a.b.c"
        // must become "a.b~2.c".
        if (below && top.size() > end) end = top.size();
    }
    // A name under no known top field gets the suffix at its end.
    if (end == 0) end = name.size();
    return std::string(name.substr(0, end)) + Suffix(copy) + std::string(name.substr(end));
}

Result<std::string> MakeBatchForm(std::string_view formBytes, std::size_t copies,
                                  const std::vector<std::string>& drawings) {
    // Guarantees that Draw finds a drawing for each page number. Zero copies with drawings is
    // refused here; zero copies without any is treated as one below.
    if (!drawings.empty() && drawings.size() != copies) return Problem{"un dessin par page est attendu"};
    try {
        BatchFormMaker maker(formBytes, drawings);
        const std::string appendix = maker.Appendix(copies < 1 ? 1 : copies);
        // The original bytes come first and unchanged, as a PDF update refers to earlier objects
        // by their offset in the file.
        return std::string(formBytes) + appendix;
    } catch (const ShapeError& error) {
        return Problem{error.what()};
    }
}

}  // namespace tamsel
