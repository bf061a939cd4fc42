/*
 * Writes the bytes to the named file, replacing what it held, and throws FormDataError with the
 * system's reason when opening, writing or closing fails.
 */
#include "list/form_data_file.h"

#include <cerrno>
#include <cstdio>

#include "generation/form_data.h"
#include "generation/system_reason.h"

namespace tamsel {

void WriteFormDataFile(const std::string& formDataName, const std::string& bytes) {
    std::FILE* file = std::fopen(formDataName.c_str(), "wb");
    if (file == nullptr) throw FormDataError(formDataName, DescribeSystemError(errno));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Saved before fclose, which can change errno. A failed close counts too, as buffered bytes
    // may reach the file only then.
    const int error = errno;
    if (std::fclose(file) != 0 || !written)
        throw FormDataError(formDataName, DescribeSystemError(written ? errno : error));
}

}  // namespace tamsel
