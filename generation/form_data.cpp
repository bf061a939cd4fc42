// The form-data file (FDF 1.2) that tells the form filler which value goes
// into which field of the certificate. Every byte of the file comes from
// BuildFormData below; every line ends in CR LF, produced here, and the file
// is written in binary mode so that the bytes are the same on every system.

#include "generation/form_data.h"

#include <cstdio>
#include <utility>

#include "generation/name_text.h"
#include "generation/utf8.h"
#include "platform/platform.h"

namespace tamsel {
namespace {

constexpr std::string_view kCrLf = "\r\n";

// Code points that Windows-1252 and the reader's PDFDocEncoding map to the
// same single byte: ASCII and U+00A1 to U+00FF except the soft hyphen.
bool IsSharedSingleByte(char32_t c) { return c < 0x80 || (c >= 0xA1 && c <= 0xFF && c != 0xAD); }

// Single bytes, with the literal-string delimiters escaped so that no text
// can end the string early, and each line feed written as CR LF.
void AppendSingleByte(std::string& out, const std::u32string& text) {
    for (const char32_t c : text) {
        switch (c) {
            case U'\\': out += "\\\\"; break;
            case U'(': out += "\\("; break;
            case U')': out += "\\)"; break;
            case U'\n': out += kCrLf; break;
            default: out += static_cast<char>(c); break;
        }
    }
}

// A UTF-16BE text string with its byte-order mark. Bytes that would be read
// as a delimiter or a line end are written as octal escapes, so the string
// holds no raw CR or LF.
void AppendUtf16(std::string& out, const std::u32string& text) {
    for (const char byte : "\xFE\xFF" + EncodeUtf16BigEndian(text)) {
        if (byte == '(' || byte == ')' || byte == '\\' || byte == '\r' || byte == '\n') {
            const auto value = static_cast<unsigned char>(byte);
            const char escape[] = {'\\', static_cast<char>('0' + (value >> 6)),
                                   static_cast<char>('0' + ((value >> 3) & 7)), static_cast<char>('0' + (value & 7))};
            out.append(escape, sizeof escape);
        } else {
            out += byte;
        }
    }
}

// The bytes between the parentheses of a literal string holding `utf8`.
void AppendLiteral(std::string& out, std::string_view utf8) {
    const std::u32string text = DecodeUtf8(utf8);
    bool singleByte = true;
    for (const char32_t c : text) singleByte = singleByte && IsSharedSingleByte(c);
    if (singleByte) {
        AppendSingleByte(out, text);
    } else {
        AppendUtf16(out, text);
    }
}

// Runs `step`, turning a refusal of the system into the writer's own error.
template <typename Step>
auto ReportingAsFormDataError(const std::string& name, Step step) {
    try {
        return step();
    } catch (const platform::FileError& error) {
        throw FormDataError(name, error.reason());
    }
}

// The form-data file on disk: a new file made on construction, written with
// one unbuffered write, closed explicitly so that a failure is seen.
class FormDataFile {
public:
    explicit FormDataFile(const std::string& name)
        : name_(name), file_(ReportingAsFormDataError(name, [&name] { return platform::NewFile(name); })) {}

    void Write(const std::string& bytes) {
        ReportingAsFormDataError(name_, [this, &bytes] { file_.Write(bytes); });
    }
    void Close() {
        ReportingAsFormDataError(name_, [this] { file_.Close(); });
    }

private:
    std::string name_;
    platform::NewFile file_;
};

}  // namespace

std::string CannotWriteMessage(const std::string& fileName, const std::string& reason) {
    return "Impossible d’écrire le fichier « " + fileName + " » : " + reason + ".";
}

FormDataError::FormDataError(std::string fileName, std::string reason)
    : std::runtime_error(CannotWriteMessage(fileName, reason)),
      fileName_(std::move(fileName)),
      reason_(std::move(reason)) {}

const FieldTable& CertificateFieldTable() {
    static const FieldTable kTable = {{kNameField, FieldText::FullName}, {kDateField, FieldText::DateStamp}};
    return kTable;
}

std::vector<FormField> FieldsOf(const FieldTable& table, const CertificateTexts& texts) {
    std::vector<FormField> fields;
    fields.reserve(table.size());
    for (const FieldSource& source : table) {
        std::string value;
        switch (source.text) {
            case FieldText::FullName: value = texts.fullName; break;
            case FieldText::DateStamp: value = WithBorrowedLetters(texts.dateStamp); break;
            case FieldText::Column:
                if (texts.columns == nullptr) break;
                if (const auto cell = texts.columns->find(source.column); cell != texts.columns->end()) {
                    value = CleanName(cell->second);
                }
                break;
        }
        fields.push_back({source.field, std::move(value)});
    }
    return fields;
}

std::vector<FormField> CertificateFields(std::string_view familyName, std::string_view firstName,
                                         std::string_view dateStamp) {
    const std::string fullName = CleanName(familyName) + " " + CleanName(firstName);
    return FieldsOf(CertificateFieldTable(), {fullName, dateStamp});
}

std::string BuildFormData(std::string_view templateName, std::string_view familyName, std::string_view firstName,
                          std::string_view dateStamp) {
    return BuildFormDataFile(templateName, CertificateFields(familyName, firstName, dateStamp));
}

std::string BuildFormDataFile(std::string_view templateName, const std::vector<FormField>& fields) {
    std::size_t length = 128 + templateName.size();
    for (const FormField& field : fields) length += 16 + field.name.size() + 2 * field.value.size();
    std::string out;
    out.reserve(length);
    // Header, then the comment of four high bytes that marks the file as binary.
    out += "%FDF-1.2\r\n%\xE2\xE3\xCF\xD3\r\n";
    // Object 1, the catalog: the form this data belongs to and its field list.
    out += "1 0 obj\r\n<< /FDF<< /F(";
    AppendLiteral(out, templateName);
    out += ") /Fields 2 0 R>>>>\r\nendobj\r\n";
    // Object 2, the fields, one a line.
    out += "2 0 obj\r\n[\r\n";
    for (const FormField& field : fields) {
        out += "<< /T(";
        AppendLiteral(out, field.name);
        out += ") /V(";
        AppendLiteral(out, field.value);
        out += ")>>\r\n";
    }
    out += "]\r\nendobj\r\n";
    // Trailer and end-of-file marker.
    out += "trailer\r\n<</Root 1 0 R>>\r\n%%EOF\r\n";
    return out;
}

std::string FormatDateStamp(std::int64_t secondsSinceEpoch) {
    platform::CalendarTime t{0, 0, 0, -1, -1, -1};
    if (const auto local = platform::ToLocalTime(secondsSinceEpoch)) t = *local;
    char text[80];
    std::snprintf(text, sizeof text, "%d/%d/%d - %d:%d:%d", t.day, t.month, t.year, t.hour, t.minute, t.second);
    return text;
}

Status WriteFormDataFile(const std::string& formDataName, const std::string& bytes) {
    try {
        platform::NewFile file(formDataName);
        file.Write(bytes);
        file.Close();
    } catch (const platform::FileError& error) {
        return Problem{CannotWriteMessage(formDataName, error.reason())};
    }
    return {};
}

void WriteFormData(NameFields& dialog, std::string templateName, std::string formDataName, TimeSource now) {
    FormDataFile file(formDataName);
    const std::string dateStamp = FormatDateStamp(now());
    const std::string familyName = dialog.FamilyName();
    const std::string firstName = dialog.FirstName();
    file.Write(BuildFormData(templateName, familyName, firstName, dateStamp));
    file.Close();
}

}  // namespace tamsel
