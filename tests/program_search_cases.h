#pragma once

// The placements of a tool that both systems' program search is tried with.

#include <gtest/gtest.h>

#include <vector>

namespace tamsel::test {

// Where copies of a tool of a unique name lie, among the program's folder
// (the test program's, shared with the tests running beside this one), the
// working directory and a folder of PATH; which copy must be found.
struct SearchCase {
    const char* label;
    bool inProgramFolder;
    bool inWorkingFolder;
    bool onPath;
    const char* found;  // "program", "working", "path" or "" for none
};

inline std::vector<SearchCase> ProgramSearchCases() {
    return {{"OnlyBesideTheProgram", true, false, false, "program"},
            {"EverywhereTheProgramsFolderFirst", true, true, true, "program"},
            {"WorkingFolderBeforePath", false, true, true, "working"},
            {"OnlyOnPath", false, false, true, "path"},
            {"Nowhere", false, false, false, ""}};
}

inline std::string SearchCaseLabel(const testing::TestParamInfo<SearchCase>& info) { return info.param.label; }

}  // namespace tamsel::test
