#pragma once

// Stand-in for the shared form-data writer until the safe file layer lands.

#include <string>

namespace tamsel {

void WriteFormDataFile(const std::string& formDataName, const std::string& bytes);

}  // namespace tamsel
