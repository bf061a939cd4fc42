#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "generation/dialog_window.h"
#include "generation/result.h"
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

// The whole content of the form-data file, byte for byte.
std::string BuildFormData(std::string_view templateName, std::string_view familyName, std::string_view firstName,
                          std::string_view dateStamp);

// The same with the name field's value given whole, as cleaned names make it
// (CleanName): a list prints a missing name without the dialog's space.
std::string BuildFormDataWithName(std::string_view templateName, std::string_view name, std::string_view dateStamp);

// A field of the form and the text it receives (UTF-8).
struct FormField {
    std::string name;
    std::string value;
};

// The fields of one certificate: the full name `name` (already cleaned, as
// BuildFormDataWithName takes it), then the date stamp.
std::vector<FormField> CertificateFields(std::string_view name, std::string_view dateStamp);

// The form-data file for the form `templateName` that gives each of `fields`
// its value, in this order; the names and values encoded and escaped as
// BuildFormData does.
std::string BuildFormDataFile(std::string_view templateName, const std::vector<FormField>& fields);

// "day/month/year - hour:minute:second" in local time, without leading zeros;
// "0/0/0 - -1:-1:-1" when the time cannot be converted.
std::string FormatDateStamp(std::int64_t secondsSinceEpoch);

}  // namespace tamsel
