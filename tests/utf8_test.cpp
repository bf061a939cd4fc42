#include "generation/utf8.h"

#include <gtest/gtest.h>

namespace tamsel {
namespace {

struct DisplayCase {
    std::string bytes;
    std::string shown;
};

class DisplayText : public testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayText, KeepsUtf8AndReadsAnythingElseAsWindows1252) {
    EXPECT_EQ(ToDisplayUtf8(GetParam().bytes), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Table, DisplayText,
                         testing::Values(DisplayCase{"Error: Unexpected Exception\n", "Error: Unexpected Exception\n"},
                                         DisplayCase{"Hélène Œuvray 山田", "Hélène Œuvray 山田"},
                                         DisplayCase{"H\xE9l\xE8ne", "Hélène"},
                                         DisplayCase{"\x80 \x92 \x9C \x8A", "€ ’ œ Š"},
                                         DisplayCase{"\x81\xFF", "\uFFFDÿ"},
                                         DisplayCase{std::string("a\0b", 3), "a\uFFFDb"}));

}  // namespace
}  // namespace tamsel
