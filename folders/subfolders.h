#pragma once

// The output folder and the folders under it that a run writes into: none
// is a link, and each is made before the first certificate.

#include <string>
#include <vector>

#include "base/result.h"

namespace tamsel {

// No folder on the way to the `subfolders` of the output folder ("3B",
// "3B/Latin") is a link: a certificate never leaves the output folder.
Status CheckSubfolders(const std::string& outputFolder, const std::vector<std::string>& subfolders);

// Creates the output folder, its `subfolders` and the print files' folders.
Status MakeOutputFolders(const std::string& outputFolder, const std::vector<std::string>& subfolders,
                         const std::vector<std::string>& printFolders);

}  // namespace tamsel
