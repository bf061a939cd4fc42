#pragma once

// From one filled batch to one file per certificate: each page copied into a
// new file with what a certificate filled on its own carries from the form,
// or, for a filled file the copy does not read, the form filler's burst
// splitting it into pages in a folder of Tamsel's own, each page given back
// what burst drops. And the print file joined from the pages.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "pdf/pdf_copy.h"

namespace tamsel {

// Whether the pages can be split into `folder`, and why not. Burst reads
// its output as a pattern: a '%' in the path is refused ("Invalid output
// pattern"), and "%%" does not help, since burst then cannot write the
// folder's doc_data.txt.
Status CheckBurstFolder(const std::string& folder);

struct BurstStep {
    std::vector<std::string> words;  // the form filler's words
    std::vector<std::string> pages;  // pages[i]: the file of the batch's (i+1)-th row, in the folder
    std::string dataFile;            // doc_data.txt, which burst writes beside the pages
};

// Splitting the filled batch `filled` of `rows` pages into `folder`: a new
// folder, made before the run and removed after it with what it holds, whose
// path CheckBurstFolder accepts.
BurstStep PlanBurst(const std::string& formFiller, const std::string& filled, const std::string& folder,
                    std::size_t rows);

// What each certificate takes from the form, read once from the form itself
// (not the batch form, which may have document information the form lacks).
struct FormMetadata {
    std::string language;     // the catalog's /Lang as written, such as "(fr-FR)"; empty when none
    std::string version;      // the PDF version, such as "1.6"
    std::string information;  // the document information dictionary as written; empty when none
};
// Or why the form could not be read.
Result<FormMetadata> ReadFormMetadata(std::string_view formBytes);

// The bytes of the page file `pageBytes` that burst wrote, with what the certificate made
// from the form on its own carries: burst drops the language and writes its
// own creator, dates and an older PDF version; a page of a form without
// document information is left without any. An incremental update appended
// to the page: the page's own bytes stay as they are. Or why the page could
// not be read.
Result<std::string> WithFormMetadata(std::string_view pageBytes, const FormMetadata& form);

// A new file of the pages `pages` of `file` (PagesOf), with what a
// certificate filled on its own carries from the form: its language, its PDF
// version (or the file's, when later) and its document information. Throws
// pdf::ShapeError.
std::string WithPagesOf(const pdf::ClassicFile& file, const std::vector<pdf::Object>& pages, const FormMetadata& form);

// Where a print file's pages come from: pages `pages` (from 0) of the PDF
// file `file`, all of them when none are given.
struct PagesToJoin {
    std::string file;
    std::vector<std::size_t> pages;
};
// The print file of those pages in this order, the objects they share
// written once, carrying what WithPagesOf gives; or why not (a file that
// cannot be read or is of a shape this program does not copy, a page it
// lacks).
Result<std::string> JoinedPages(const std::vector<PagesToJoin>& parts, const FormMetadata& form);

// The pages of a PDF file as its page tree counts them: read in the program,
// far quicker than a run of the form filler on a file of thousands of pages.
// None when the file is not of the shape this program reads.
std::optional<std::size_t> CountPages(std::string_view pdfBytes);

}  // namespace tamsel
