#pragma once

// A school's own design -- a one-page PDF without fields, or a scan or a
// drawing as a JPEG or PNG -- made into a Tamsel form: the design under the
// form's name and date fields, placed by the user. The form filler (pdftk)
// does the PDF work: it measures the design and puts it under the form.
//
// A window opens a design once, shows its page and DefaultPlacement's boxes,
// checks each move with CheckPlacement, and for « Aperçu » calls MakeForm
// into a temporary file and FillSample on it; « Enregistrer » is MakeForm to
// the user's file.

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/placement.h"
#include "base/result.h"
#include "filler/tool_runner.h"
#include "generation/form_data.h"
#include "folders/temporary_files.h"

namespace tamsel::design {

// What a design is made with.
struct DesignTools {
    std::string formFiller;  // the program, as found
    ToolRunner run;
    // Where an image design's PDF and the measures are written: a folder the
    // user may write to (the form's, or a temporary one).
    std::string workFolder = ".";
    // Once true, a running form filler is ended and nothing is made.
    const std::atomic<bool>* cancel = nullptr;
};

// The largest design file read, to keep a wrong file from filling memory.
inline constexpr std::size_t kLargestDesign = std::size_t{256} << 20;

enum class DesignKind { Pdf, Jpeg, Png };

// A design, read and measured, ready to be made into forms as often as its
// boxes move. An image design holds its one-page PDF in the work folder
// until it goes.
class Design {
public:
    Design(Design&&) = default;

    DesignKind kind() const { return kind_; }
    const std::string& file() const { return file_; }  // as the user named it
    PageSize page() const { return page_; }            // its first page as shown
    // What the user should know and is no reason to stop, in French, worded
    // as reasons are (AsSentence makes a window's sentence of one): more
    // than one page, fields of its own that the form drops.
    const std::vector<std::string>& notes() const { return notes_; }
    // A Tamsel form (the certificate form, or one made of a design): it has
    // the name and date fields, which SignForm keeps.
    bool isForm() const { return isForm_; }
    // The note of notes() saying that MakeForm drops the design's own fields;
    // empty when it has none.
    const std::string& droppedFieldsNote() const { return droppedFields_; }
    // Where a Tamsel form's own fields lie (ReadFormPlacement); none for a
    // design, or a form of a shape not read here.
    const std::optional<Placement>& formPlacement() const { return formPlacement_; }
    // What the form filler puts under the form.
    const std::string& pdf() const { return wrapped_ ? wrapped_->name() : file_; }

private:
    friend Result<Design> OpenDesign(const std::string& file, const DesignTools& tools);
    friend Status MoveToTheOrigin(Design& design, std::string_view content, const DesignTools& tools);
    Design(DesignKind kind, std::string file) : kind_(kind), file_(std::move(file)) {}

    DesignKind kind_;
    std::string file_;
    PageSize page_;
    std::vector<std::string> notes_;
    bool isForm_ = false;
    std::string droppedFields_;
    std::optional<Placement> formPlacement_;
    std::optional<Temporary> wrapped_;
};

// Reads `file`; the design, or the French reason it cannot be one: not
// there or unreadable, neither a PDF nor a JPEG or PNG image, an encrypted
// PDF, one without a page or with a page of no size, an image that cannot
// be read.
Result<Design> OpenDesign(const std::string& file, const DesignTools& tools);

// Writes the form of `design` with its fields where `placement` puts them,
// and its pictures drawn in their boxes, to `formName`, replacing what has
// that name (but never the design itself). For printed paper the form has
// the design's page as shown and only the fields and pictures, without the
// design. Whatever goes wrong leaves `formName` as it was; the French
// reason, or no value once the form is in place.
Status MakeForm(const Design& design, const Placement& placement, const std::string& formName, const DesignTools& tools,
                Backdrop backdrop = Backdrop::Design);

// Writes the Tamsel form `design` (isForm()) with its own fields as they are
// and `pictures` drawn on its page to `formName`, replacing what has that
// name (but never the form itself). Whatever goes wrong leaves `formName` as
// it was; the French reason, or no value once the form is in place.
Status SignForm(const Design& design, const std::vector<PictureBox>& pictures, const std::string& formName,
                const DesignTools& tools);

// Whether saving `placement` over `design` as `backdrop` says keeps the
// design's own fields: a Tamsel form whose fields were left where they lie,
// which SignForm then gives the pictures.
bool KeepsOwnFields(const Design& design, const Placement& placement, Backdrop backdrop);

// The form a placement window writes: SignForm with the pictures when
// KeepsOwnFields, otherwise MakeForm.
Status WriteForm(const Design& design, const Placement& placement, const std::string& formName,
                 const DesignTools& tools, Backdrop backdrop = Backdrop::Design);

// A long name in all three of the name field's fonts, to see at a glance
// that the name's box holds one.
inline constexpr const char* kSampleFamilyName = "Lefèvre-Wałęsa-Παπαδοπούλου";
inline constexpr const char* kSampleFirstName = "Zoé-Анастасия";

// Fills the form `formName` with the sample name, the date stamp of now and
// each of `extras` with its own name, to tell the boxes apart; or with
// `list`'s first row, and each extra box that no column fills with its own
// name. Writes the flattened certificate to
// `certificateName`, replacing what has that name; the French reason (a
// value the form's fonts cannot print among them: nothing is made), or no
// value once it is there.
Status FillSample(const std::string& formName, const std::string& certificateName, const DesignTools& tools,
                  const std::vector<ExtraBox>& extras = {}, const ListSample* list = nullptr);

}  // namespace tamsel::design
