/*
 * Saves a form under a name that may already be taken, moving the earlier file aside and putting
 * it back if the new one cannot be made. SaveForm and ReplaceQuestion both get the spare name from
 * OldFormName, so the question announces the name the save will use as long as the folder does not
 * change in between. The other functions prepare what the window offers and shows before that.
 */
#include "design/form_saving.h"

#include <utility>

#include "base/french_text.h"
#include "folders/paths.h"
#include "generation/form_filler.h"
#include "platform/folders.h"
#include "platform/platform.h"

namespace tamsel::design {
namespace {

constexpr int kOldFormNames = 100;

// "diplome" and ".pdf"; a name without an extension has an empty one.
std::pair<std::string, std::string> StemAndExtension(const std::string& form) {
    const std::string name = FileNameOf(form);
    const std::size_t dot = name.rfind('.');
    // The dot is sought in the last path component only, so one in a folder's name is not an
    // extension. A name that starts with its only dot, such as ".pdf", is all stem.
    if (dot == std::string::npos || dot == 0) return {form, ""};
    // The split is counted from the end so that the folder stays in the stem:
    // "dossier/diplome.pdf" has 19 characters and a 4-character extension, so it splits at 15.
    const std::size_t split = form.size() - (name.size() - dot);
    return {form.substr(0, split), form.substr(split)};
}

}  // namespace

std::string OfferedFormName(const Design& design) {
    if (!design.isForm()) return JoinPath(platform::WorkingFolder(), kTemplateName);
    const auto [stem, extension] = StemAndExtension(FileNameOf(design.file()));
    return JoinPath(platform::WorkingFolder(), stem + " signé" + (extension.empty() ? ".pdf" : extension));
}

std::vector<std::string> ShownNotes(const Design& design) {
    std::vector<std::string> notes = design.notes();
    // The note is matched by its text, so droppedFieldsNote() has to give exactly the string that
    // notes() holds.
    if (design.formPlacement()) std::erase(notes, design.droppedFieldsNote());
    return notes;
}

std::optional<std::string> OldFormName(const std::string& form) {
    const auto [stem, extension] = StemAndExtension(form);
    // The first free name is taken, so a gap left by a deleted file is filled again. The first
    // candidate bears no number and the second is "(ancien 2)".
    for (int count = 1; count <= kOldFormNames; ++count) {
        const std::string candidate =
            stem + (count == 1 ? " (ancien)" : " (ancien " + std::to_string(count) + ")") + extension;
        if (platform::FileIsMissing(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> ReplaceQuestion(const std::string& form) {
    if (platform::FileIsMissing(form)) return std::nullopt;
    const std::optional<std::string> old = OldFormName(form);
    return Quoted(FileNameOf(form)) + " existe déjà. Le remplacer par le nouveau formulaire ?" +
           (old ? " L’ancien sera gardé sous le nom " + Quoted(FileNameOf(*old)) + "." : std::string());
}

SavedForm SaveForm(const Design& design, const Placement& placement, const std::string& form, const DesignTools& tools,
                   Backdrop backdrop) {
    const auto make = [&] { return WriteForm(design, placement, form, tools, backdrop); };
    // What MakeForm refuses at once is refused before anything is renamed.
    if (platform::FileIsMissing(form) || !CheckPlacement(placement, design.page()).ok() ||
        platform::SameExistingFile(design.file(), form)) {
        // Nothing is set aside in these cases: there is no old file, or the placement would be
        // refused anyway, or `form` is the design itself, which a rename would take away before it
        // is read.
        return {make(), {}};
    }
    const std::optional<std::string> old = OldFormName(form);
    if (!old) {
        return {Problem{"le formulaire " + Quoted(form) + " n’est pas remplacé : " + std::to_string(kOldFormNames) +
                        " anciens formulaires sont déjà gardés à côté de lui. Rangez-les, puis recommencez."},
                {}};
    }
    try {
        // The old file must leave before the new one is written, as both use the same name.
        platform::RenameReplacing(form, *old);
    } catch (const platform::FileError& error) {
        return {Problem{"le formulaire " + Quoted(form) + " ne peut pas être mis de côté : " + error.reason() + "."},
                {}};
    }
    if (Status made = make(); !made.ok()) {
        try {
            platform::RenameReplacing(*old, form);
        } catch (const platform::FileError& error) {
            // Both steps failed, so the old file is still under its spare name; keptAs says so
            // even though the status is a failure.
            return {Problem{made.reason() + " L’ancien formulaire est resté sous le nom " + Quoted(*old) + " (" +
                            error.reason() + ")."},
                    *old};
        }
        // The old file has its name back, so keptAs stays empty.
        return {made, {}};
    }
    return {{}, *old};
}

}  // namespace tamsel::design
