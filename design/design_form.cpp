#include "design/design_form.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>

#include "base/french_text.h"
#include "design/form_pictures.h"
#include "design/form_placement.h"
#include "design/form_template.h"
#include "design/picture.h"
#include "filler/pdftk_reports.h"
#include "filler/print_check.h"
#include "folders/folder_claim.h"
#include "folders/paths.h"
#include "generation/form_data.h"
#include "generation/form_filler.h"
#include "generation/name_text.h"
#include "pdf/page_origin.h"
#include "pdf/pdf_objects.h"
#include "platform/folders.h"
#include "platform/image_codec.h"
#include "platform/platform.h"
#include "platform/threads.h"

namespace tamsel::design {
namespace {

const std::atomic<bool> kNeverCancelled{false};

// The largest page a PDF viewer shows: 200 inches a side.
constexpr double kLargestSide = 200 * 25.4;
constexpr double kSmallestSide = 1;

// What a cancelled step answers.
Problem Interrupted() { return {"interrompu", ProblemCode::Cancelled}; }

// Runs the form filler; the problem, or none when it said nothing and wrote
// `output`.
Status Run(const std::vector<std::string>& words, const std::string& output, const DesignTools& tools) {
    const std::atomic<bool>& cancel = tools.cancel != nullptr ? *tools.cancel : kNeverCancelled;
    const ToolResult result = tools.run(words, cancel);
    if (result.cancelled || cancel.load()) return Interrupted();
    if (!result.succeeded) return Problem{result.text.empty() ? "l’outil de remplissage a échoué" : result.text};
    if (!platform::IsNonEmptyFile(output)) return Problem{"l’outil de remplissage n’a écrit aucun fichier"};
    return {};
}

// `problem` told after `context`, as the cause of what could not be done.
Problem After(const std::string& context, const Status& problem) {
    return {context + problem.reason(), problem.problem().code};
}

// What pdftk's `operation` reports on `pdf`, through a file of the work folder.
std::string Report(const std::string& pdf, const char* operation, const DesignTools& tools, std::string& said) {
    const std::atomic<bool>& cancel = tools.cancel != nullptr ? *tools.cancel : kNeverCancelled;
    return ReportThroughFile(tools.run, tools.formFiller, pdf, operation, tools.workFolder, kLargestDesign, cancel,
                             said);
}

// The trailer names the dictionary of an encrypted file's keys.
// The caller's cancel flag, or one that is never raised.
const std::atomic<bool>& CancelOf(const DesignTools& tools) {
    static const std::atomic<bool> never{false};
    return tools.cancel ? *tools.cancel : never;
}

std::string FolderOrHere(const std::string& folder) { return folder.empty() ? "." : folder; }

bool IsEncrypted(std::string_view pdf) {
    for (std::size_t at = pdf.find("/Encrypt"); at != std::string_view::npos; at = pdf.find("/Encrypt", at + 1)) {
        const std::size_t next = pdf.find_first_not_of(" \t\r\n", at + 8);
        if (next != std::string_view::npos && ((pdf[next] >= '0' && pdf[next] <= '9') || pdf[next] == '<')) {
            return true;
        }
    }
    return false;
}

std::string Plural(std::size_t count, const char* word) {
    return std::to_string(count) + " " + word + (count > 1 ? "s" : "");
}

Status Write(const std::string& name, std::string_view bytes, const std::string& label) {
    try {
        platform::NewFile file(name);
        file.Write(bytes);
        file.Close();
    } catch (const platform::FileError& error) {
        return Problem{"impossible d’écrire " + label + " : " + error.reason() + "."};
    }
    return {};
}

// Each picture read and placed; the French reason why one cannot be.
Result<std::vector<PlacedImage>> PlacedImages(const std::vector<PictureBox>& pictures) {
    std::vector<PlacedImage> images;
    for (const PictureBox& picture : pictures) {
        Result<FormImage> image = ReadFormImage(picture.file);
        if (!image.ok()) return image.problem();
        images.push_back({std::move(image.value()), picture.placement.box});
    }
    return images;
}

// The form `source` with `images` drawn on its page, written to `target`;
// the French reason, or no value once it is written. A file of a shape the
// program does not read is rewritten by the form filler first.
Status DrawImages(const std::string& source, const std::vector<PlacedImage>& images, const std::string& target,
                  const DesignTools& tools) {
    const std::string folder = FolderOf(target);
    std::string drawn;
    try {
        try {
            drawn = FormWithImages(platform::ReadFileStart(source, kLargestDesign).bytes, images);
        } catch (const pdf::ShapeError&) {
            const Temporary plain(TemporaryNames().Next(folder, ".pdf"));
            if (Status run = Run({tools.formFiller, source, "output", plain.name()}, plain.name(), tools); !run.ok()) {
                return After("les images n’ont pas pu être mises sur le formulaire : ", run);
            }
            drawn = FormWithImages(platform::ReadFileStart(plain.name(), kLargestDesign).bytes, images);
        }
    } catch (const pdf::ShapeError& error) {
        return Problem{"les images n’ont pas pu être mises sur le formulaire : " + std::string(error.what()) + "."};
    } catch (const platform::FileError& error) {
        return Problem{"impossible de relire le formulaire " + Quoted(source) + " : " + error.reason() + "."};
    } catch (const std::bad_alloc&) {
        return Problem{"les images n’ont pas pu être mises sur le formulaire : la mémoire est insuffisante."};
    }
    return Write(target, drawn, "le formulaire");
}

// What FillSample fills: each extra box that no column fills shows its own
// field's name, where the column's text will go.
std::vector<FormField> SampleFields(const std::vector<ExtraBox>& extras, const ListSample* list) {
    if (list == nullptr) {
        ColumnTexts names;
        for (const ExtraBox& extra : extras) names.emplace(extra.field, extra.field);
        FieldTable table = CertificateFieldTable();
        for (const ExtraBox& extra : extras) table.push_back({extra.field, FieldText::Column, extra.field});
        const std::string fullName = CleanName(kSampleFamilyName) + " " + CleanName(kSampleFirstName);
        return FieldsOf(table, {fullName, FormatDateStamp(platform::CurrentTime()), &names});
    }
    std::vector<std::string> textFields = {kNameField, kDateField};
    for (const ExtraBox& extra : extras) textFields.push_back(extra.field);
    std::vector<FormField> fields = list->fields(textFields);
    for (const ExtraBox& extra : extras) {
        const bool filled = std::any_of(fields.begin(), fields.end(),
                                        [&](const FormField& field) { return field.name == extra.field; });
        if (!filled) fields.push_back({extra.field, extra.field});
    }
    return fields;
}

}  // namespace

// The design's first page, turned and shown away from the origin, moved to
// it in a PDF of its own, rewritten by pdftk first when it is of a shape the
// program does not read; the French reason, or no value once it is written.
Status MoveToTheOrigin(Design& design, std::string_view content, const DesignTools& tools) {
    const std::string& file = design.file_;
    design.wrapped_.emplace(TemporaryNames().Next(tools.workFolder, ".pdf"));
    std::string moved;
    try {
        moved = PageMovedToTheOrigin(content);
    } catch (const pdf::ShapeError&) {
        const Temporary plain(TemporaryNames().Next(tools.workFolder, ".pdf"));
        if (Run({tools.formFiller, file, "output", plain.name()}, plain.name(), tools).ok()) {
            try {
                moved = PageMovedToTheOrigin(platform::ReadFileStart(plain.name(), kLargestDesign).bytes);
            } catch (const std::exception&) {
                // Still of another shape, or unreadable: refused below.
            }
        }
    }
    if (CancelOf(tools).load()) return Interrupted();
    if (moved.empty()) {
        return Problem{"le dessin " + Quoted(file) +
                       " a une page tournée et rognée que Tamsel ne sait pas reprendre : exportez-le à nouveau en "
                       "PDF, puis recommencez."};
    }
    return Write(design.wrapped_->name(), moved, "dans le dossier " + Quoted(tools.workFolder));
}

Result<Design> OpenDesign(const std::string& file, const DesignTools& tools) {
    platform::FileStart bytes;
    try {
        bytes = platform::ReadFileStart(file, kLargestDesign);
    } catch (const platform::FileError& error) {
        return Problem{"impossible de lire le dessin " + Quoted(file) + " : " + error.reason() + "."};
    } catch (const std::bad_alloc&) {
        return Problem{"impossible de lire le dessin " + Quoted(file) + " : la mémoire est insuffisante."};
    }
    if (!bytes.whole) return Problem{"le dessin " + Quoted(file) + " dépasse 256 Mio : ce n’est pas un diplôme."};
    if (bytes.bytes.empty()) return Problem{"le fichier " + Quoted(file) + " est vide."};
    const std::string_view content = bytes.bytes;
    const bool isJpeg = content.starts_with("\xFF\xD8\xFF");
    const bool isPng = content.starts_with("\x89PNG\r\n\x1A\n");
    const bool isPdf = !isJpeg && !isPng && content.substr(0, 1024).find("%PDF-") != std::string_view::npos;
    if (!isPdf && !isJpeg && !isPng) {
        return Problem{"le fichier " + Quoted(file) + " n’est ni un PDF, ni une image JPEG ou PNG."};
    }
    Design design(isPdf ? DesignKind::Pdf : isJpeg ? DesignKind::Jpeg : DesignKind::Png, file);

    if (isPdf) {
        if (IsEncrypted(content)) {
            return Problem{
                "le dessin " + Quoted(file) +
                " est un PDF chiffré (protégé par un mot de passe ou des restrictions) : enregistrez-le sans "
                "protection, puis recommencez."};
        }
        // Both reports at once: each run of the form filler starts a Java machine.
        std::string said, fieldsSaid, fieldsReport;
        std::string report;
        std::atomic<int> next{0};
        platform::RunOnThreads(2, [&] {
            for (int share; (share = next.fetch_add(1)) < 2;) {
                if (share == 0) {
                    fieldsReport = Report(file, "dump_data_fields", tools, fieldsSaid);
                } else {
                    report = Report(file, "dump_data", tools, said);
                }
            }
        });
        if (tools.cancel != nullptr && tools.cancel->load()) return Interrupted();
        const std::optional<PdfFacts> facts = ReadPdfFacts(report, fieldsReport);
        if (!facts)
            return Problem{"le dessin " + Quoted(file) + " ne peut pas être lu : " + (said.empty() ? "?" : said)};
        if (facts->pages == 0) return Problem{"le dessin " + Quoted(file) + " n’a aucune page."};
        design.page_ = {facts->shownWidth / kPointsPerMillimetre, facts->shownHeight / kPointsPerMillimetre};
        if (facts->pages > 1) {
            design.notes_.push_back("le dessin " + Quoted(file) + " a " + std::to_string(facts->pages) +
                                    " pages : seule la première sert de fond au formulaire.");
        }
        if (facts->TurnedAwayFromTheOrigin()) {
            if (Status moved = MoveToTheOrigin(design, content, tools); !moved.ok()) return moved.problem();
        }
        design.isForm_ = facts->certificateFields;
        if (design.isForm_ && !design.wrapped_) design.formPlacement_ = ReadFormPlacement(content);
        if (facts->fields > 0) {
            design.droppedFields_ = "le dessin " + Quoted(file) + " a déjà " + Plural(facts->fields, "champ") +
                                    " : le formulaire ne les garde pas, il n’a que le nom et la date de Tamsel.";
            design.notes_.push_back(design.droppedFields_);
        }
    } else {
        const Result<Picture> picture = PictureForPdf(file, content, isJpeg);
        if (!picture.ok()) return picture.problem();
        const Picture& ready = picture.value();
        design.page_ = ShownSize(ready);
        design.wrapped_.emplace(TemporaryNames().Next(tools.workFolder, ".pdf"));
        if (Status written = Write(design.wrapped_->name(), PicturePdf(ready, design.page_),
                                   "dans le dossier " + Quoted(tools.workFolder));
            !written.ok()) {
            return written.problem();
        }
    }
    const PageSize page = design.page_;
    if (!(page.width >= kSmallestSide && page.height >= kSmallestSide)) {
        return Problem{"la page du dessin " + Quoted(file) + " est vide : elle mesure " + MillimetresText(page.width) +
                       " × " + MillimetresText(page.height) + " mm."};
    }
    if (page.width > kLargestSide || page.height > kLargestSide) {
        return Problem{"la page du dessin " + Quoted(file) + " est trop grande (" + MillimetresText(page.width) +
                       " × " + MillimetresText(page.height) + " mm) : un PDF mesure au plus 5 080 mm de côté."};
    }
    return design;
}

Status MakeForm(const Design& design, const Placement& placement, const std::string& formName, const DesignTools& tools,
                Backdrop backdrop) {
    if (Status usable = CheckPlacement(placement, design.page()); !usable.ok()) return usable;
    if (platform::SameExistingFile(design.file(), formName)) {
        return Problem{"le formulaire ne peut pas remplacer le dessin " + Quoted(design.file()) +
                       " : donnez-lui un autre nom."};
    }
    const std::string folder = FolderOf(formName);
    // Held while the temporaries live: a list run starting in the folder
    // meanwhile takes them for a live run's and leaves them.
    const FolderClaim claim(FolderOrHere(folder), CancelOf(tools));
    Temporary fields(TemporaryNames().Next(folder, ".pdf"));
    const std::string filled = FillFormTemplate(EmbeddedFormTemplate(), design.page(), placement);
    if (Status written = Write(fields.name(), backdrop == Backdrop::PrintedPaper ? PrintedAtTrueSize(filled) : filled,
                               "le formulaire " + Quoted(formName));
        !written.ok()) {
        return written;
    }
    const Result<std::vector<PlacedImage>> images = PlacedImages(placement.pictures);
    if (!images.ok()) return images.problem();
    const std::vector<PlacedImage>& placed = images.value();
    // On printed paper the design is the paper itself: the form is the
    // fields (and the pictures) alone.
    Temporary form(TemporaryNames().Next(folder, ".pdf"));
    Temporary* unsignedForm = &fields;
    if (backdrop == Backdrop::Design) {
        if (Status run = Run({tools.formFiller, fields.name(), "background", design.pdf(), "output", form.name()},
                             form.name(), tools);
            !run.ok()) {
            return After("le dessin " + Quoted(design.file()) + " n’a pas pu être mis sous les champs : ", run);
        }
        unsignedForm = &form;
    }
    if (placed.empty()) return unsignedForm->MoveTo(formName);
    Temporary signedForm(TemporaryNames().Next(folder, ".pdf"));
    if (Status drawn = DrawImages(unsignedForm->name(), placed, signedForm.name(), tools); !drawn.ok()) return drawn;
    return signedForm.MoveTo(formName);
}

Status SignForm(const Design& design, const std::vector<PictureBox>& pictures, const std::string& formName,
                const DesignTools& tools) {
    if (Status usable = CheckPictureBoxes(pictures, design.page()); !usable.ok()) return usable;
    if (platform::SameExistingFile(design.file(), formName)) {
        return Problem{"le nouveau formulaire ne peut pas remplacer " + Quoted(design.file()) +
                       " : donnez-lui un autre nom."};
    }
    const Result<std::vector<PlacedImage>> images = PlacedImages(pictures);
    if (!images.ok()) return images.problem();
    const std::string folder = FolderOf(formName);
    const FolderClaim claim(FolderOrHere(folder), CancelOf(tools));
    Temporary form(TemporaryNames().Next(folder, ".pdf"));
    if (Status drawn = DrawImages(design.pdf(), images.value(), form.name(), tools); !drawn.ok()) return drawn;
    return form.MoveTo(formName);
}

bool KeepsOwnFields(const Design& design, const Placement& placement, Backdrop backdrop) {
    return backdrop == Backdrop::Design && design.formPlacement() && KeepsFields(placement, *design.formPlacement());
}

Status WriteForm(const Design& design, const Placement& placement, const std::string& formName,
                 const DesignTools& tools, Backdrop backdrop) {
    if (KeepsOwnFields(design, placement, backdrop)) return SignForm(design, placement.pictures, formName, tools);
    return MakeForm(design, placement, formName, tools, backdrop);
}

Status FillSample(const std::string& formName, const std::string& certificateName, const DesignTools& tools,
                  const std::vector<ExtraBox>& extras, const ListSample* list) {
    const std::string folder = FolderOf(certificateName);
    const FolderClaim claim(FolderOrHere(folder), CancelOf(tools));
    Temporary formData(TemporaryNames().Next(folder, ".fdf"));
    const std::vector<FormField> fields = SampleFields(extras, list);
    if (const std::optional<FormReading> form =
            ReadFormFontsOf(formName, tools.run, tools.formFiller, CancelOf(tools))) {
        if (const std::optional<std::string> reason = UnprintableReason(form->fonts, fields)) {
            return Problem{"le diplôme d’essai n’a pas pu être fait : " + *reason + "."};
        }
    }
    const Status written = WriteFormDataFile(formData.name(), BuildFormDataFile(formName, fields));
    if (!written.ok()) return written;
    Temporary certificate(TemporaryNames().Next(folder, ".pdf"));
    if (Status run =
            Run(FillCommand(tools.formFiller, formName, formData.name(), certificate.name(), Flattening::Flatten),
                certificate.name(), tools);
        !run.ok()) {
        return After("le diplôme d’essai n’a pas pu être fait : ", run);
    }
    return certificate.MoveTo(certificateName);
}

}  // namespace tamsel::design
