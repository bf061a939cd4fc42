#pragma once

#include <string>

// IDC_NOM and IDC_PRENOM, the ids of the main dialog's two edit controls,
// read by the form-data writer.
#include "res/resource.h"

namespace tamsel {

// What a generation needs of the dialog that started it. Each front-end
// implements it over its own toolkit; the tests implement it too.
class DialogWindow {
public:
    virtual ~DialogWindow() = default;

    // The whole current text of a child control, in UTF-8.
    virtual std::string ControlText(int controlId) = 0;

    // Shows `text` modally over the dialog with a single OK button and returns
    // once the user has closed it. The program's own texts are UTF-8; the form
    // filler's output arrives byte for byte and may be in any encoding.
    virtual void ShowMessage(const std::string& text) = 0;

    // The dialog's standard OK action: ends the modal dialog with its OK result.
    virtual void EndWithOk() = 0;
};

}  // namespace tamsel
