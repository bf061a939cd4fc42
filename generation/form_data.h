#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "generation/dialog_window.h"
#include "platform/platform.h"

namespace tamsel {

// Raised when a file the dialog's generation writes (the form data, or the
// lock that keeps two generations apart) cannot be created, written or
// closed: the job stops where it is raised, as the class library's file
// exception stops it. what() is CannotWriteMessage(fileName, reason).
class FormDataError : public std::runtime_error {
public:
    FormDataError(std::string fileName, std::string reason);
    const std::string& fileName() const { return fileName_; }
    const std::string& reason() const { return reason_; }

private:
    std::string fileName_;
    std::string reason_;
};

// "Impossible d’écrire le fichier « name » : reason.", for the user.
std::string CannotWriteMessage(const std::string& fileName, const std::string& reason);

// The form's two text fields that the form data fills: the full name and
// the date stamp.
inline constexpr const char* kNameField = "TextBox";
inline constexpr const char* kDateField = "TextBox1";

using TimeSource = std::int64_t (*)();

// Writes the form-data file `formDataName` for the form `templateName`, with
// the dialog's family name and first name and the date stamp of `now()`.
// The file is made new (as platform::NewFile makes it) before anything else
// is done; returns only once it has been written completely and closed;
// throws FormDataError.
void WriteFormData(NameFields& dialog, std::string templateName, std::string formDataName,
                   TimeSource now = platform::CurrentTime);

// Writes `bytes` (from BuildFormData) to the new file `formDataName`, made as
// platform::NewFile makes it; the problem's reason is CannotWriteMessage's.
Status WriteFormDataFile(const std::string& formDataName, const std::string& bytes);

// A field of the form and the text it receives (UTF-8).
struct FormField {
    std::string name;
    std::string value;
};

// A list row's texts by the title of their column, UTF-8 as read.
using ColumnTexts = std::map<std::string, std::string, std::less<>>;

// The list a placement window was opened beside, whose first row its
// sample shows: who that row is, the list's own columns' titles, and what
// fills each of the form's text fields `textFields` for that row, as a run
// fills its certificate. The list makes it; the design fills with it.
struct ListSample {
    std::string person;                // "Marie Dupont"
    std::vector<std::string> columns;  // in the list's order
    std::function<std::vector<FormField>(const std::vector<std::string>& textFields)> fields;
};

// Where a field of the form takes its text from: the full name, the date
// stamp, or a column of the list.
enum class FieldText { FullName, DateStamp, Column };
struct FieldSource {
    std::string field;  // as the form names it
    FieldText text = FieldText::FullName;
    std::string column = {};  // FieldText::Column: the title it is read under
};
using FieldTable = std::vector<FieldSource>;

// The certificate's own fields, in the order the form data gives them: the
// full name, then the date stamp.
const FieldTable& CertificateFieldTable();

// What the fields of one certificate are filled with.
struct CertificateTexts {
    std::string_view fullName;             // already cleaned (CleanName)
    std::string_view dateStamp;            // given its borrowed letters here (WithBorrowedLetters)
    const ColumnTexts* columns = nullptr;  // none: every column is empty
};

// Each field of `table` with its text, in the table's order; a column's
// text cleaned as a name is (CleanName), empty when the row lacks it.
std::vector<FormField> FieldsOf(const FieldTable& table, const CertificateTexts& texts);

// The dialog certificate's fields and their values as the form data sends
// them: the full name, the two names cleaned and joined by a space, and the
// date stamp.
std::vector<FormField> CertificateFields(std::string_view familyName, std::string_view firstName,
                                         std::string_view dateStamp);

// The whole content of the dialog's form-data file, byte for byte: the
// certificate's fields (CertificateFields).
std::string BuildFormData(std::string_view templateName, std::string_view familyName, std::string_view firstName,
                          std::string_view dateStamp);

// The form-data file for the form `templateName` that gives each of `fields`
// its value, in this order; the names and values encoded and escaped as
// BuildFormData does.
std::string BuildFormDataFile(std::string_view templateName, const std::vector<FormField>& fields);

// "day/month/year - hour:minute:second" in local time, without leading zeros;
// "0/0/0 - -1:-1:-1" when the time cannot be converted.
std::string FormatDateStamp(std::int64_t secondsSinceEpoch);

}  // namespace tamsel
