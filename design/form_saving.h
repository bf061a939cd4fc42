#pragma once

// « Enregistrer » of a placement window: the form written where the user
// says, and no file lost on the way. What had the form's name is kept
// beside it as « … (ancien).pdf », so that a school's earlier form is
// always one rename away.

#include <optional>
#include <string>
#include <vector>

#include "design/design_form.h"

namespace tamsel::design {

// The form offered first, in the working folder: diplome.pdf, which the
// dialog fills; for a Tamsel form, its name and « signé » (« diplome
// signé.pdf »), so that the form signed stays as it was.
std::string OfferedFormName(const Design& design);

// The design's notes that a window shows: a Tamsel form whose fields it
// shows loses none of them.
std::vector<std::string> ShownNotes(const Design& design);

// The name the old file `form` is kept under when a new one takes its
// place: "diplome (ancien).pdf", or "diplome (ancien 2).pdf" and on when
// that one is taken; none when all of a hundred are.
std::optional<std::string> OldFormName(const std::string& form);

// The question asked before `form` is replaced, in French; none when no
// file has its name.
std::optional<std::string> ReplaceQuestion(const std::string& form);

struct SavedForm {
    Status status;       // why the form is not in place, in French
    std::string keptAs;  // where the file it replaced went; empty when none did
};

// Writes the form of `design` with `placement` to `form`, over the design
// or for printed paper as `backdrop` says; a Tamsel form whose fields were
// left where they lie keeps them and only gets the pictures. A file of that name is first
// renamed to OldFormName(form), and renamed back when the form cannot be
// made: whatever goes wrong, `form` is as it was.
SavedForm SaveForm(const Design& design, const Placement& placement, const std::string& form, const DesignTools& tools,
                   Backdrop backdrop = Backdrop::Design);

}  // namespace tamsel::design
