#include "filler/print_check.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>

#include "base/french_text.h"
#include "filler/form_filler_runner.h"
#include "folders/paths.h"
#include "generation/form_filler.h"
#include "generation/generation_job.h"
#include "generation/utf8.h"
#include "pdf/batch_form.h"
#include "pdf/pdf_file.h"
#include "platform/folders.h"
#include "platform/platform.h"

namespace tamsel {
namespace {

// The size the field's value is printed at: its smallest widget's; none
// when the field's size is fixed.
std::optional<double> PrintedSize(const TextFieldFonts& field, std::u32string_view value) {
    std::optional<double> smallest;
    const std::u16string units = EncodeUtf16(value);
    for (const WidgetFont& widget : field.widgets) {
        if (const std::optional<double> size = AutomaticSize(widget, units)) {
            smallest = std::min(smallest.value_or(*size), *size);
        }
    }
    return smallest;
}

std::string PointsText(double size) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", size);
    std::string points = text;
    std::replace(points.begin(), points.end(), '.', ',');
    if (points.ends_with(",0")) points.resize(points.size() - 2);
    return points + " points";
}

// Why the value is too long for its field, with the room there is.
std::optional<std::string> TooLong(const TextFieldFonts& field, std::string_view value) {
    const std::u32string text = DecodeUtf8(value);
    const std::optional<double> size = PrintedSize(field, text);
    if (!size || *size >= kSmallestPrintedSize) return std::nullopt;
    // The longest beginning that fits: the size only shrinks as the text grows.
    std::size_t fits = 0;
    for (std::size_t tooLong = text.size(); fits + 1 < tooLong;) {
        const std::size_t middle = fits + (tooLong - fits) / 2;
        if (PrintedSize(field, text.substr(0, middle)).value_or(0) >= kSmallestPrintedSize) {
            fits = middle;
        } else {
            tooLong = middle;
        }
    }
    std::string reason = "le texte est trop long pour la case du champ " + Quoted(field.name) +
                         " : il y serait écrit en " + PointsText(*size) + ", moins que les " +
                         PointsText(kSmallestPrintedSize) + " qui se lisent encore ; ";
    if (fits == 0) return reason + "la case est trop basse pour un texte de cette taille";
    return reason + "elle en tient " + std::to_string(fits) + " caractère" + (fits > 1 ? "s" : "") + ", " +
           Quoted(EncodeUtf8(text.substr(0, fits)));
}

// The fonts of the dialog's form, read again only when its bytes change:
// each press checks the same form, and comparing its bytes costs far less
// than inflating and reading its font programs.
std::shared_ptr<const FormFonts> DialogFormFonts(const std::string& formName) {
    static std::mutex lock;
    static std::string readBytes;
    static std::shared_ptr<const FormFonts> readFonts;
    std::optional<std::string> bytes = pdf::ReadWholePdf(formName);
    if (!bytes) return nullptr;
    const std::lock_guard<std::mutex> held(lock);
    if (!readFonts || *bytes != readBytes) {
        const std::optional<std::string> formFiller = platform::FindProgram(kFormFiller);
        if (!formFiller) return nullptr;  // the fill says where it was looked for
        const std::atomic<bool> never{false};
        std::optional<FormReading> form = ReadFormFontsOf(formName, FormFillerRunner(), *formFiller, never);
        if (!form) return nullptr;
        readFonts = std::make_shared<const FormFonts>(std::move(form->fonts));
        readBytes = std::move(*bytes);
    }
    return readFonts;
}

// The check of the dialog's certificate: its fields as the dialog writes them.
std::optional<std::string> DialogPrintCheck(const std::string& formName, const std::vector<FormField>& fields) {
    const std::shared_ptr<const FormFonts> fonts = DialogFormFonts(formName);
    if (!fonts) return std::nullopt;
    const std::optional<std::string> reason = UnprintableReason(*fonts, fields);
    if (!reason) return std::nullopt;
    return AsSentence(*reason) + ".";
}

}  // namespace

std::optional<FormReading> ReadFormFontsOf(const std::string& formName, const ToolRunner& run,
                                           const std::string& formFiller, const std::atomic<bool>& cancel) {
    const std::optional<std::string> bytes = pdf::ReadWholePdf(formName);
    if (!bytes) return std::nullopt;
    Result<FormFonts> fonts = ReadFormFonts(*bytes);
    if (fonts.ok()) return FormReading{std::move(fonts.value()), std::nullopt};
    // A file that does not even end like a PDF file is no form the form filler would fill.
    if (!pdf::HasCrossReferenceStart(*bytes)) return std::nullopt;
    std::string folder;
    try {
        folder = platform::MakeTemporaryFolder("tamsel-polices");
    } catch (const platform::FileError&) {
        return std::nullopt;
    }
    const std::string normal = InFolder(folder, "modele.pdf");
    std::optional<FormReading> read;
    if (RunExpecting(run, NormalisedFormWords(formFiller, formName, normal), normal, cancel).ok()) {
        if (std::optional<std::string> rewritten = pdf::ReadWholePdf(normal)) {
            Result<FormFonts> again = ReadFormFonts(*rewritten);
            if (again.ok()) read = FormReading{std::move(again.value()), std::move(rewritten)};
        }
    }
    platform::RemoveFolderIgnoringResult(folder);
    return read;
}

std::optional<std::string> UnprintableReason(const FormFonts& fonts, const std::vector<FormField>& fields) {
    std::vector<std::string> reasons;
    for (const FormField& field : fields) {
        if (field.value.empty()) continue;
        static const TextFieldFonts kNoWidget;
        const TextFieldFonts* fieldFonts = fonts.Field(field.name);
        // A field the form filler knows and the program cannot find draws nothing it can vouch for.
        const TextFieldFonts& drawing = fieldFonts ? *fieldFonts : kNoWidget;
        const std::vector<std::u32string> undrawn = UndrawnCharacters(drawing, field.value);
        if (!undrawn.empty()) {
            std::string reason = "le formulaire ne sait pas imprimer ";
            for (std::size_t i = 0; i < undrawn.size(); ++i) {
                reason += (i == 0 ? "" : ", ") + (undrawn[i] == U" " ? "l’espace" : Quoted(EncodeUtf8(undrawn[i])));
            }
            if (field.name != kNameField) reason += " dans le champ " + Quoted(field.name);
            reasons.push_back(std::move(reason));
        } else if (std::optional<std::string> tooLong = TooLong(drawing, field.value)) {
            reasons.push_back(std::move(*tooLong));
        }
    }
    if (reasons.empty()) return std::nullopt;
    std::string joined;
    for (const std::string& reason : reasons) joined += (joined.empty() ? "" : " ; ") + reason;
    return joined;
}

void RunCheckedGenerationJob(DialogWindow& dialog) { RunGenerationJob(dialog, DialogPrintCheck); }

}  // namespace tamsel
