// The form filler runner on Windows, beyond the contract both systems hold
// (tests/contract/form_filler_test.cpp): how the tool is started.

#include <gtest/gtest.h>

#include "generation/form_filler.h"
#include "tests/stand_in_tool.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

TEST(RunFormFiller, StartsTheToolHiddenWithTheFixedCommandAndNoInput) {
    test::ScratchDirectory scratch;
    test::InstallStandInFormFiller("");
    test::FakeWindow window;
    EXPECT_TRUE(RunFormFiller(window, "diplome.pdf", "tempFDF.fdf", "output.pdf"));
    EXPECT_EQ(test::ReadFile("started.txt"),
              "command pdftk.exe diplome.pdf fill_form tempFDF.fdf output output.pdf\n"
              "flags 257 show 0\n"  // STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW, SW_HIDE
              "input none\n"
              "output.pdf absent\n");
}

}  // namespace
}  // namespace tamsel
