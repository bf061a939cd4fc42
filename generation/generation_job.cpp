#include "generation/generation_job.h"

#include <new>
#include <optional>
#include <string>

#include "generation/form_data.h"
#include "generation/form_filler.h"
#include "platform/platform.h"

namespace tamsel {

void RunGenerationJob(DialogWindow& dialog, const PrintCheck& printable) {
    // All three live in the working directory, whatever folder holds the program.
    const std::string formDataName = "tempFDF.fdf";
    const std::string templateName = kTemplateName;
    const std::string outputName = "output.pdf";

    // The lock is held for the whole press: two programs started in one
    // folder would otherwise remove, write and open each other's files.
    std::optional<platform::FileLock> lock;
    try {
        lock = platform::FileLock::Acquire(kGenerationLockName, kGenerationLockPatience);
    } catch (const platform::FileError& error) {
        throw FormDataError(kGenerationLockName, error.reason());
    }
    if (!lock) {
        dialog.ShowMessage(kAnotherGenerationMessage);
        return;
    }

    // A certificate with a box for a letter is not one: nothing is made.
    const std::string familyName = dialog.FamilyName();
    const std::string firstName = dialog.FirstName();
    const std::string dateStamp = FormatDateStamp(platform::CurrentTime());
    if (const std::optional<std::string> refusal =
            printable(templateName, CertificateFields(familyName, firstName, dateStamp))) {
        dialog.ShowMessage(*refusal);
        return;
    }

    // A certificate left by an earlier run must not pass for this run's.
    if (!platform::FileIsMissing(outputName)) platform::DeleteFileIgnoringResult(outputName);

    WriteFormData(dialog, templateName, formDataName);

    if (!RunFormFiller(dialog, templateName, formDataName, outputName)) {
        dialog.ShowMessage(kGenerationFailedMessage);
    } else if (platform::FileIsMissing(outputName)) {
        // A silent tool that wrote no certificate has failed all the same.
        dialog.ShowMessage(kGenerationFailedMessage);
    } else {
        platform::OpenWithDefaultViewer(outputName);
    }

    platform::DeleteFileIgnoringResult(formDataName);
    dialog.EndWithOk();
}

void RunReportingFailures(DialogWindow& dialog, const std::function<void(DialogWindow&)>& job) {
    try {
        job(dialog);
    } catch (const FormDataError& error) {
        dialog.ShowMessage(error.what());
    } catch (const std::bad_alloc&) {
        dialog.ShowMessage(kOutOfMemoryMessage);
    }
}

}  // namespace tamsel
