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

// Runs the form filler; the problem, or no value when it said nothing and
// wrote `output`.
std::optional<std::string> Run(const std::vector<std::string>& words, const std::string& output,
                               const DesignTools& tools) {
    const std::atomic<bool>& cancel = tools.cancel != nullptr ? *tools.cancel : kNeverCancelled;
    const ToolResult result = tools.run(words, cancel);
    if (result.cancelled || cancel.load()) return std::string("interrompu");
    if (!result.succeeded) return result.text.empty() ? std::string("l’outil de remplissage a échoué") : result.text;
    if (!platform::IsNonEmptyFile(output)) return std::string("l’outil de remplissage n’a écrit aucun fichier");
    return std::nullopt;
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

std::optional<std::string> Write(const std::string& name, std::string_view bytes, const std::string& label) {
    try {
        platform::NewFile file(name);
        file.Write(bytes);
        file.Close();
    } catch (const platform::FileError& error) {
        return "impossible d’écrire " + label + " : " + error.reason() + ".";
    }
    return std::nullopt;
}

// Each picture read and placed; the French reason why one cannot be.
std::variant<std::vector<PlacedImage>, std::string> PlacedImages(const std::vector<PictureBox>& pictures) {
    std::vector<PlacedImage> images;
    for (const PictureBox& picture : pictures) {
        auto image = ReadFormImage(picture.file);
        if (auto* problem = std::get_if<std::string>(&image)) return std::move(*problem);
        images.push_back({std::move(std::get<FormImage>(image)), picture.placement.box});
    }
    return images;
}

// The form `source` with `images` drawn on its page, written to `target`;
// the French reason, or no value once it is written. A file of a shape the
// program does not read is rewritten by the form filler first.
std::optional<std::string> DrawImages(const std::string& source, const std::vector<PlacedImage>& images,
                                      const std::string& target, const DesignTools& tools) {
    const std::string folder = FolderOf(target);
    std::string drawn;
    try {
        try {
            drawn = FormWithImages(platform::ReadFileStart(source, kLargestDesign).bytes, images);
        } catch (const pdf::ShapeError&) {
            const Temporary plain(TemporaryNames().Next(folder, ".pdf"));
            if (auto problem = Run({tools.formFiller, source, "output", plain.name()}, plain.name(), tools)) {
                return "les images n’ont pas pu être mises sur le formulaire : " + *problem;
            }
            drawn = FormWithImages(platform::ReadFileStart(plain.name(), kLargestDesign).bytes, images);
        }
    } catch (const pdf::ShapeError& error) {
        return "les images n’ont pas pu être mises sur le formulaire : " + std::string(error.what()) + ".";
    } catch (const platform::FileError& error) {
        return "impossible de relire le formulaire " + Quoted(source) + " : " + error.reason() + ".";
    } catch (const std::bad_alloc&) {
        return std::string("les images n’ont pas pu être mises sur le formulaire : la mémoire est insuffisante.");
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
std::optional<std::string> MoveToTheOrigin(Design& design, std::string_view content, const DesignTools& tools) {
    const std::string& file = design.file_;
    design.wrapped_.emplace(TemporaryNames().Next(tools.workFolder, ".pdf"));
    std::string moved;
    try {
        moved = PageMovedToTheOrigin(content);
    } catch (const pdf::ShapeError&) {
        const Temporary plain(TemporaryNames().Next(tools.workFolder, ".pdf"));
        if (!Run({tools.formFiller, file, "output", plain.name()}, plain.name(), tools)) {
            try {
                moved = PageMovedToTheOrigin(platform::ReadFileStart(plain.name(), kLargestDesign).bytes);
            } catch (const std::exception&) {
                // Still of another shape, or unreadable: refused below.
            }
        }
    }
    if (CancelOf(tools).load()) return std::string("interrompu");
    if (moved.empty()) {
        return "le dessin " + Quoted(file) +
               " a une page tournée et rognée que Tamsel ne sait pas reprendre : exportez-le à nouveau en PDF, puis "
               "recommencez.";
    }
    return Write(design.wrapped_->name(), moved, "dans le dossier " + Quoted(tools.workFolder));
}

std::variant<Design, std::string> OpenDesign(const std::string& file, const DesignTools& tools) {
    platform::FileStart bytes;
    try {
        bytes = platform::ReadFileStart(file, kLargestDesign);
    } catch (const platform::FileError& error) {
        return "impossible de lire le dessin " + Quoted(file) + " : " + error.reason() + ".";
    } catch (const std::bad_alloc&) {
        return "impossible de lire le dessin " + Quoted(file) + " : la mémoire est insuffisante.";
    }
    if (!bytes.whole) return "le dessin " + Quoted(file) + " dépasse 256 Mio : ce n’est pas un diplôme.";
    if (bytes.bytes.empty()) return "le fichier " + Quoted(file) + " est vide.";
    const std::string_view content = bytes.bytes;
    const bool isJpeg = content.starts_with("\xFF\xD8\xFF");
    const bool isPng = content.starts_with("\x89PNG\r\n\x1A\n");
    const bool isPdf = !isJpeg && !isPng && content.substr(0, 1024).find("%PDF-") != std::string_view::npos;
    if (!isPdf && !isJpeg && !isPng) {
        return "le fichier " + Quoted(file) + " n’est ni un PDF, ni une image JPEG ou PNG.";
    }
    Design design(isPdf ? DesignKind::Pdf : isJpeg ? DesignKind::Jpeg : DesignKind::Png, file);

    if (isPdf) {
        if (IsEncrypted(content)) {
            return "le dessin " + Quoted(file) +
                   " est un PDF chiffré (protégé par un mot de passe ou des restrictions) : enregistrez-le sans "
                   "protection, puis recommencez.";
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
        if (tools.cancel != nullptr && tools.cancel->load()) return std::string("interrompu");
        const std::optional<PdfFacts> facts = ReadPdfFacts(report, fieldsReport);
        if (!facts) return "le dessin " + Quoted(file) + " ne peut pas être lu : " + (said.empty() ? "?" : said);
        if (facts->pages == 0) return "le dessin " + Quoted(file) + " n’a aucune page.";
        design.page_ = {facts->shownWidth / kPointsPerMillimetre, facts->shownHeight / kPointsPerMillimetre};
        if (facts->pages > 1) {
            design.notes_.push_back("le dessin " + Quoted(file) + " a " + std::to_string(facts->pages) +
                                    " pages : seule la première sert de fond au formulaire.");
        }
        if (facts->TurnedAwayFromTheOrigin()) {
            if (auto problem = MoveToTheOrigin(design, content, tools)) return *problem;
        }
        design.isForm_ = facts->certificateFields;
        if (design.isForm_ && !design.wrapped_) design.formPlacement_ = ReadFormPlacement(content);
        if (facts->fields > 0) {
            design.droppedFields_ = "le dessin " + Quoted(file) + " a déjà " + Plural(facts->fields, "champ") +
                                    " : le formulaire ne les garde pas, il n’a que le nom et la date de Tamsel.";
            design.notes_.push_back(design.droppedFields_);
        }
    } else {
        auto picture = PictureForPdf(file, content, isJpeg);
        if (auto* problem = std::get_if<std::string>(&picture)) return std::move(*problem);
        const Picture& ready = std::get<Picture>(picture);
        design.page_ = ShownSize(ready);
        design.wrapped_.emplace(TemporaryNames().Next(tools.workFolder, ".pdf"));
        if (auto problem = Write(design.wrapped_->name(), PicturePdf(ready, design.page_),
                                 "dans le dossier " + Quoted(tools.workFolder))) {
            return *problem;
        }
    }
    const PageSize page = design.page_;
    if (!(page.width >= kSmallestSide && page.height >= kSmallestSide)) {
        return "la page du dessin " + Quoted(file) + " est vide : elle mesure " + MillimetresText(page.width) + " × " +
               MillimetresText(page.height) + " mm.";
    }
    if (page.width > kLargestSide || page.height > kLargestSide) {
        return "la page du dessin " + Quoted(file) + " est trop grande (" + MillimetresText(page.width) + " × " +
               MillimetresText(page.height) + " mm) : un PDF mesure au plus 5 080 mm de côté.";
    }
    return design;
}

std::optional<std::string> MakeForm(const Design& design, const Placement& placement, const std::string& formName,
                                    const DesignTools& tools, Backdrop backdrop) {
    if (auto problem = CheckPlacement(placement, design.page())) return problem;
    if (platform::SameExistingFile(design.file(), formName)) {
        return "le formulaire ne peut pas remplacer le dessin " + Quoted(design.file()) + " : donnez-lui un autre nom.";
    }
    const std::string folder = FolderOf(formName);
    // Held while the temporaries live: a list run starting in the folder
    // meanwhile takes them for a live run's and leaves them.
    const FolderClaim claim(FolderOrHere(folder), CancelOf(tools));
    Temporary fields(TemporaryNames().Next(folder, ".pdf"));
    const std::string filled = FillFormTemplate(EmbeddedFormTemplate(), design.page(), placement);
    if (auto problem = Write(fields.name(), backdrop == Backdrop::PrintedPaper ? PrintedAtTrueSize(filled) : filled,
                             "le formulaire " + Quoted(formName))) {
        return problem;
    }
    auto images = PlacedImages(placement.pictures);
    if (auto* problem = std::get_if<std::string>(&images)) return std::move(*problem);
    const auto& placed = std::get<std::vector<PlacedImage>>(images);
    // On printed paper the design is the paper itself: the form is the
    // fields (and the pictures) alone.
    Temporary form(TemporaryNames().Next(folder, ".pdf"));
    Temporary* unsignedForm = &fields;
    if (backdrop == Backdrop::Design) {
        if (auto problem = Run({tools.formFiller, fields.name(), "background", design.pdf(), "output", form.name()},
                               form.name(), tools)) {
            return "le dessin " + Quoted(design.file()) + " n’a pas pu être mis sous les champs : " + *problem;
        }
        unsignedForm = &form;
    }
    if (placed.empty()) {
        if (Status moved = unsignedForm->MoveTo(formName); !moved.ok()) return moved.reason();
        return std::nullopt;
    }
    Temporary signedForm(TemporaryNames().Next(folder, ".pdf"));
    if (auto problem = DrawImages(unsignedForm->name(), placed, signedForm.name(), tools)) return problem;
    if (Status moved = signedForm.MoveTo(formName); !moved.ok()) return moved.reason();
    return std::nullopt;
}

std::optional<std::string> SignForm(const Design& design, const std::vector<PictureBox>& pictures,
                                    const std::string& formName, const DesignTools& tools) {
    if (auto problem = CheckPictureBoxes(pictures, design.page())) return problem;
    if (platform::SameExistingFile(design.file(), formName)) {
        return "le nouveau formulaire ne peut pas remplacer " + Quoted(design.file()) + " : donnez-lui un autre nom.";
    }
    auto images = PlacedImages(pictures);
    if (auto* problem = std::get_if<std::string>(&images)) return std::move(*problem);
    const std::string folder = FolderOf(formName);
    const FolderClaim claim(FolderOrHere(folder), CancelOf(tools));
    Temporary form(TemporaryNames().Next(folder, ".pdf"));
    if (auto problem = DrawImages(design.pdf(), std::get<std::vector<PlacedImage>>(images), form.name(), tools)) {
        return problem;
    }
    if (Status moved = form.MoveTo(formName); !moved.ok()) return moved.reason();
    return std::nullopt;
}

bool KeepsOwnFields(const Design& design, const Placement& placement, Backdrop backdrop) {
    return backdrop == Backdrop::Design && design.formPlacement() && KeepsFields(placement, *design.formPlacement());
}

std::optional<std::string> WriteForm(const Design& design, const Placement& placement, const std::string& formName,
                                     const DesignTools& tools, Backdrop backdrop) {
    if (KeepsOwnFields(design, placement, backdrop)) return SignForm(design, placement.pictures, formName, tools);
    return MakeForm(design, placement, formName, tools, backdrop);
}

std::optional<std::string> FillSample(const std::string& formName, const std::string& certificateName,
                                      const DesignTools& tools, const std::vector<ExtraBox>& extras,
                                      const ListSample* list) {
    const std::string folder = FolderOf(certificateName);
    const FolderClaim claim(FolderOrHere(folder), CancelOf(tools));
    Temporary formData(TemporaryNames().Next(folder, ".fdf"));
    const std::vector<FormField> fields = SampleFields(extras, list);
    if (const std::optional<FormReading> form =
            ReadFormFontsOf(formName, tools.run, tools.formFiller, CancelOf(tools))) {
        if (const std::optional<std::string> reason = UnprintableReason(form->fonts, fields)) {
            return "le diplôme d’essai n’a pas pu être fait : " + *reason + ".";
        }
    }
    const Status written = WriteFormDataFile(formData.name(), BuildFormDataFile(formName, fields));
    if (!written.ok()) return written.reason();
    Temporary certificate(TemporaryNames().Next(folder, ".pdf"));
    if (auto problem =
            Run(FillCommand(tools.formFiller, formName, formData.name(), certificate.name(), Flattening::Flatten),
                certificate.name(), tools)) {
        return "le diplôme d’essai n’a pas pu être fait : " + *problem;
    }
    if (Status moved = certificate.MoveTo(certificateName); !moved.ok()) return moved.reason();
    return std::nullopt;
}

}  // namespace tamsel::design
