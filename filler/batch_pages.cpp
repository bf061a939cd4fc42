/*
 * Turns filled PDF pages into separate or joined certificate files and carries the form's
 * language, version and document information into them. ReadFormMetadata takes these from the form
 * as text; WithFormMetadata appends them to a page already split off, while WithPagesOf and
 * JoinedPages copy pages into a new file and add them on finishing. A PDF of the wrong shape
 * raises pdf::ShapeError inside: the functions that return a Result turn it into a Problem,
 * CountPages into nullopt, and WithPagesOf lets it through.
 */
#include "filler/batch_pages.h"

#include <cstdio>

#include "filler/tool_runner.h"
#include "folders/paths.h"
#include "pdf/pdf_file.h"

namespace tamsel {
namespace {

using pdf::Object;

// The catalog's /Version, when it is later than the header's.
std::string VersionOf(const pdf::ClassicFile& file, const Object& catalog) {
    const Object* version = catalog.Find("/Version");
    // The token keeps its slash: "/1.6" gives "1.6". Without a usable /Version the name is empty,
    // which never compares as later, so the header's version is taken.
    const std::string named = version && version->token.size() > 1 ? version->token.substr(1) : "";
    return named > file.headerVersion() ? named : file.headerVersion();
}

Object Catalog(const pdf::ClassicFile& file) {
    const Object* root = file.trailer().Find("/Root");
    // The root must be a reference: WithFormMetadata writes its new catalog under that number and
    // does not test for null again.
    if (root == nullptr || root->kind != Object::Kind::Reference) throw pdf::ShapeError("le catalogue manque");
    return file.Read(root->number);
}

}  // namespace

Status CheckBurstFolder(const std::string& folder) {
    if (folder.find('%') == std::string::npos) return {};
    return Problem{"le chemin du dossier « " + folder +
                   " » contient « % », que l’outil de remplissage lit comme un modèle"};
}

BurstStep PlanBurst(const std::string& formFiller, const std::string& filled, const std::string& folder,
                    std::size_t rows) {
    BurstStep step;
    step.words = {formFiller, filled, "burst", "output", InFolder(folder, "pg_%04d.pdf")};
    for (std::size_t row = 1; row <= rows; ++row) {
        char name[32];
        // Must give the same names as the burst pattern above: row 7 is pg_0007.pdf and row 12345
        // is pg_12345.pdf, since 4 is only the least width. Even a 20-digit row fits in the 32
        // characters.
        std::snprintf(name, sizeof name, "pg_%04zu.pdf", row);
        step.pages.push_back(InFolder(folder, name));
    }
    step.dataFile = InFolder(folder, "doc_data.txt");
    return step;
}

Result<FormMetadata> ReadFormMetadata(std::string_view formBytes) {
    FormMetadata metadata;
    try {
        const pdf::ClassicFile file(formBytes);
        const Object catalog = Catalog(file);
        // The reference itself is resolved before writing, since an object number of the form
        // would mean nothing in another file.
        if (const Object* language = catalog.Find("/Lang")) metadata.language = pdf::Write(file.Resolve(*language));
        metadata.version = VersionOf(file, catalog);
        if (const Object* information = file.trailer().Find("/Info")) {
            metadata.information = pdf::Write(file.Resolve(*information));
        }
    } catch (const pdf::ShapeError& error) {
        return Problem{error.what()};
    }
    return metadata;
}

Result<std::string> WithFormMetadata(std::string_view pageBytes, const FormMetadata& form) {
    try {
        const pdf::ClassicFile file(pageBytes);
        pdf::Update update(file);
        Object catalog = Catalog(file);
        if (!form.language.empty()) catalog.Set("/Lang", pdf::Token(form.language));
        // A page already at the form's version or later keeps its own. The version goes into the
        // catalog because the header's bytes stay untouched.
        if (form.version > VersionOf(file, catalog)) catalog.Set("/Version", pdf::Token("/" + form.version));
        // The object number is the old catalog's, so the appended one takes its place.
        update.Put(file.trailer().Find("/Root")->number, std::move(catalog));
        if (form.information.empty()) {
            update.SetTrailer("/Info", pdf::Token("null"));  // as good as no key at all
        } else {
            std::size_t at = 0;
            const unsigned information = update.NewNumber();
            update.Put(information, pdf::Parse(form.information, at));
            update.SetTrailer("/Info", pdf::Reference(information));
        }
        return std::string(pageBytes) + update.Appendix();
    } catch (const pdf::ShapeError& error) {
        return Problem{error.what()};
    }
}

namespace {

// The copy of `form`'s version, or of `file`'s when later.
pdf::PageCopy CopyFor(const pdf::ClassicFile& file, const FormMetadata& form) {
    const std::string version = VersionOf(file, Catalog(file));
    return pdf::PageCopy(version > form.version ? version : form.version);
}

std::string Finished(pdf::PageCopy& copy, const FormMetadata& form) {
    Object catalogKeys{Object::Kind::Dictionary, {}, 0, 0, {}};
    if (!form.language.empty()) catalogKeys.Set("/Lang", pdf::Token(form.language));
    std::optional<Object> information;
    if (!form.information.empty()) {
        std::size_t at = 0;
        information = pdf::Parse(form.information, at);
    }
    return copy.Finish(catalogKeys, information);
}

}  // namespace

std::string WithPagesOf(const pdf::ClassicFile& file, const std::vector<Object>& pages, const FormMetadata& form) {
    pdf::PageCopy copy = CopyFor(file, form);
    copy.AddPages(file, pages);
    return Finished(copy, form);
}

Result<std::string> JoinedPages(const std::vector<PagesToJoin>& parts, const FormMetadata& form) {
    try {
        std::optional<pdf::PageCopy> copy;
        for (const PagesToJoin& part : parts) {
            const std::optional<std::string> bytes = pdf::ReadWholePdf(part.file);
            if (!bytes) return Problem{"le fichier « " + part.file + " » ne peut être lu"};
            const pdf::ClassicFile file(*bytes);
            std::vector<Object> pages = pdf::PagesOf(file);
            // An empty list means the whole file. Otherwise pages come in the order asked, and one
            // asked for twice is taken twice; of a three-page file, 0 to 2 are accepted and 3 is
            // refused.
            if (!part.pages.empty()) {
                std::vector<Object> chosen;
                for (const std::size_t page : part.pages) {
                    if (page >= pages.size()) return Problem{"le fichier « " + part.file + " » a moins de pages"};
                    chosen.push_back(pages[page]);
                }
                pages = std::move(chosen);
            }
            // Made with the first part, since CopyFor needs an opened file. If it is still empty
            // after the loop, there were no parts.
            if (!copy) copy.emplace(CopyFor(file, form));
            copy->AddPages(file, pages);
        }
        if (!copy) return Problem{"aucune page à assembler"};
        return Finished(*copy, form);
    } catch (const pdf::ShapeError& error) {
        return Problem{error.what()};
    }
}

std::optional<std::size_t> CountPages(std::string_view pdfBytes) {
    try {
        const pdf::ClassicFile file(pdfBytes);
        const Object catalog = Catalog(file);
        const Object* pagesReference = catalog.Find("/Pages");
        if (pagesReference == nullptr) return std::nullopt;
        const Object pages = file.Resolve(*pagesReference);
        const Object* count = pages.Find("/Count");
        if (count == nullptr) return std::nullopt;
        const std::string digits = file.Resolve(*count).token;
        // The count must be plain digits: a sign or a decimal point is refused, and the limit of
        // nine digits keeps stoul from overflowing.
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) {
            return std::nullopt;
        }
        return std::stoul(digits);
    } catch (const pdf::ShapeError&) {
        return std::nullopt;
    }
}

}  // namespace tamsel
