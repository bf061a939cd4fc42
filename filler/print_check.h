#pragma once

// Whether a form prints the values it is filled with: checked before any
// certificate is made, so that none is made with a box for a letter, or
// with a text shrunk past reading.

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "filler/tool_runner.h"
#include "generation/dialog_window.h"
#include "generation/form_data.h"
#include "pdf/form_fonts.h"

namespace tamsel {

// A value of a field of automatic size is printed no smaller than this.
inline constexpr double kSmallestPrintedSize = 6.0;

// The fonts of a form, and the form filler's rewriting of it when the
// program could not read the form itself.
struct FormReading {
    FormFonts fonts;
    std::optional<std::string> rewritten;
};

// The fonts of the form `formName`, read from the file, or from the form
// filler's rewriting of it (into a temporary folder) when the file keeps
// its objects in a shape the program does not read. None when neither can
// be read (a file that is not a form at all): the form filler then says
// what is wrong with it.
std::optional<FormReading> ReadFormFontsOf(const std::string& formName, const ToolRunner& run,
                                           const std::string& formFiller, const std::atomic<bool>& cancel);

// Why the form cannot print `fields` (each as the form data sends it):
// "le formulaire ne sait pas imprimer « 李 », « 小 »", with the field named
// unless it is the name's, or a text too long for its box of automatic
// size (it would be printed smaller than kSmallestPrintedSize), with the
// room there is; none when every field prints its value.
std::optional<std::string> UnprintableReason(const FormFonts& fonts, const std::vector<FormField>& fields);

// What the dialogs' button runs: the generation job, checking the form with
// the form filler found as the job finds it (when it is not, the job says so).
void RunCheckedGenerationJob(DialogWindow& dialog);

}  // namespace tamsel
