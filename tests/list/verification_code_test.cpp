// The certificates' codes: their alphabet, the check character that tells a
// code typed wrong, and the system's generator behind them.

#include "list/verification_code.h"

#include <gtest/gtest.h>

#include <set>

namespace tamsel {
namespace {

// The digits and the capitals without I, L, O and U. A character is worth its place here, from 0
// to 31, which is five bits.
constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// Gives the bytes 0, 1, 2 … (one past the last byte of the call before).
RandomSource Counting() {
    // The counter lives in the returned function, so each call of Counting starts again from 0.
    // After 255 it wraps to 0.
    return [next = std::uint8_t{0}](std::span<std::uint8_t> bytes) mutable {
        for (std::uint8_t& byte : bytes) byte = next++;
    };
}

TEST(VerificationCode, IsFifteenCharactersOfTheAlphabetAndACheckGroupedByFour) {
    // The bytes 0 to 14 give the fifteen characters 0 to E; the second E is the check.
    const std::string code = NewVerificationCode(Counting());
    EXPECT_EQ(code, "0123-4567-89AB-CDEE") << "each byte's five low bits, then the check";
    EXPECT_TRUE(IsWholeCode(code));
    const std::string next = NewVerificationCode(Counting());
    ASSERT_EQ(next.size(), 19u);
    for (std::size_t i = 0; i < next.size(); ++i) {
        // Sixteen characters and three dashes make 19, with the dashes at 4, 9 and 14. The last
        // character is not looked up, as a check may lie outside the alphabet.
        if (i % 5 == 4) {
            EXPECT_EQ(next[i], '-') << next;
        } else if (i + 1 < next.size()) {
            EXPECT_NE(kAlphabet.find(next[i]), std::string_view::npos) << next;
        }
    }
}

TEST(VerificationCode, TheCheckIsTheValueModuloThirtySeven) {
    // The characters are read as a number in base 32. Its remainder by 37 can take five more
    // values than the alphabet has characters, hence checks such as '*' and 'U'.
    EXPECT_EQ(CheckCharacter("0"), '0');
    EXPECT_EQ(CheckCharacter("Z"), 'Z');   // 31
    EXPECT_EQ(CheckCharacter("10"), '*');  // 32: past the alphabet
    EXPECT_EQ(CheckCharacter("14"), 'U');  // 36
    EXPECT_EQ(CheckCharacter("15"), '0');  // 37
}

// This holds because 37 is a prime above 32. Changing a character moves the value by d × 32^k, and
// swapping two neighbours by d × 31 × 32^k, with d from 1 to 31: neither is a multiple of 37.
TEST(VerificationCode, TellsEveryChangedCharacterAndEverySwap) {
    const std::string code = "7K3MQ9XD2B4HR8V";
    const std::string whole = code + CheckCharacter(code);
    ASSERT_TRUE(IsWholeCode(whole));
    for (std::size_t i = 0; i < code.size(); ++i) {
        for (const char c : kAlphabet) {
            if (c == whole[i]) continue;
            std::string changed = whole;
            changed[i] = c;
            EXPECT_FALSE(IsWholeCode(changed)) << changed;
        }
        // Swapping two equal characters changes nothing, so such pairs are passed over.
        if (i + 1 < code.size() && whole[i] != whole[i + 1]) {
            std::string swapped = whole;
            std::swap(swapped[i], swapped[i + 1]);
            EXPECT_FALSE(IsWholeCode(swapped)) << swapped;
        }
    }
}

TEST(VerificationCode, IsReadBackAsTypedByHand) {
    ASSERT_TRUE(IsWholeCode("0123-4567-89AB-CDEE"));
    EXPECT_TRUE(IsWholeCode("o123 4567 89ab cdee")) << "case, spaces, O for 0";
    EXPECT_TRUE(IsWholeCode("0I23-4567-89AB-CDEE")) << "I for 1";
    EXPECT_TRUE(IsWholeCode("0l23456789abcdee")) << "l for 1, no dashes";
    EXPECT_FALSE(IsWholeCode("0123-4567-89AB-CDE")) << "a character short";
    EXPECT_FALSE(IsWholeCode("0123-4567-89AB-CDEEE")) << "one too many";
    EXPECT_FALSE(IsWholeCode("0123-4567-89AB-C?EE")) << "not of the alphabet";
    EXPECT_FALSE(IsWholeCode(""));
}

TEST(VerificationCode, TheSystemsGeneratorGivesADifferentCodeEachTime) {
    std::set<std::string> codes;
    for (int i = 0; i < 200; ++i) {
        const std::string code = NewVerificationCode(SystemRandom);
        EXPECT_TRUE(IsWholeCode(code)) << code;
        codes.insert(code);
    }
    // A set drops duplicates, so 200 entries mean 200 different codes. With 75 random bits in
    // each, a chance clash is out of the question.
    EXPECT_EQ(codes.size(), 200u);
}

}  // namespace
}  // namespace tamsel
