/*
 * Finds the fake form filler beside the running test program, from that program's own path, and
 * copies it into the working directory, overwriting an earlier copy.
 */
#include "tests/win32/fakes.h"

#include <windows.h>

#include <stdexcept>
#include <vector>

namespace tamsel::test {

void InstallFakeFormFiller() {
    std::vector<char> self(MAX_PATH);
    // A return equal to the buffer's size means the path was cut, so 260 characters become 520,
    // and so on.
    while (GetModuleFileNameA(nullptr, self.data(), static_cast<DWORD>(self.size())) == self.size()) {
        self.resize(self.size() * 2);
    }
    std::string fake(self.data());
    fake.erase(fake.find_last_of("\\/") + 1);
    fake += "fake_pdftk.exe";
    if (!CopyFileA(fake.c_str(), "pdftk.exe", FALSE)) throw std::runtime_error("cannot copy " + fake);
}

}  // namespace tamsel::test
