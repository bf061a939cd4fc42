#include "generation/message_text.h"

#include <gtest/gtest.h>

namespace tamsel {
namespace {

std::string Repeat(const std::string& piece, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += piece;
    return text;
}

std::string Lines(std::size_t count) {
    std::string text;
    for (std::size_t i = 1; i <= count; ++i) text += "ligne " + std::to_string(i) + "\n";
    return text;
}

struct LongCase {
    const char* label;
    std::string message;
    std::optional<std::string> beginning;
};

class LongMessage : public testing::TestWithParam<LongCase> {};

TEST_P(LongMessage, IsCutAtTheFirstLimitReached) {
    EXPECT_EQ(LongMessageBeginning(GetParam().message), GetParam().beginning);
}

// "é" is two bytes but one character; the limits count characters.
INSTANTIATE_TEST_SUITE_P(
    Table, LongMessage,
    testing::Values(LongCase{"Empty", "", std::nullopt},
                    LongCase{"AtTheCharacterLimit", Repeat("a", 1000) + Repeat("\u00E9", 1000), std::nullopt},
                    LongCase{"OneCharacterTooMany", Repeat("x", 2001), Repeat("x", 2000) + "\n…"},
                    LongCase{"MultiByteCharactersAreNotSplit", Repeat("\u00E9", 2001), Repeat("\u00E9", 2000) + "\n…"},
                    LongCase{"AtTheLineLimit", Lines(25), std::nullopt},
                    LongCase{"OneLineTooMany", Lines(26), Lines(24) + "ligne 25\n…"}),
    [](const testing::TestParamInfo<LongCase>& testInfo) { return testInfo.param.label; });

}  // namespace
}  // namespace tamsel
