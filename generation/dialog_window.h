#pragma once

#include <string>

namespace tamsel {

// The two names a certificate is made for, as the dialog holds them now.
// Each front-end reads them from its own fields.
class NameFields {
public:
    virtual ~NameFields() = default;

    // The whole current text of the family name's and of the first name's
    // field, in UTF-8.
    virtual std::string FamilyName() = 0;
    virtual std::string FirstName() = 0;
};

// What a generation needs of the dialog that started it. Each front-end
// implements it over its own toolkit; the tests implement it too.
class DialogWindow : public NameFields {
public:
    // Shows `text` modally over the dialog with a single OK button and returns
    // once the user has closed it. The program's own texts are UTF-8; the form
    // filler's output arrives byte for byte and may be in any encoding.
    virtual void ShowMessage(const std::string& text) = 0;

    // The dialog's standard OK action: ends the modal dialog with its OK result.
    virtual void EndWithOk() = 0;
};

}  // namespace tamsel
