#pragma once

// The number of each certificate of a numbered run: "2027-{n:4}" numbers
// them 2027-0001, 2027-0002 …, going on after the highest number of the
// same pattern that the output folder's register holds.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace tamsel {

// The field the number fills, and its name in the file-name pattern ({numéro}).
inline constexpr const char* kNumberField = "Numéro";

class NumberPattern {
public:
    // `pattern` holds the sequence once, as "{n}" or "{n:W}" (padded with
    // zeros to W digits, 1 to 9), and may hold the date text's placeholders
    // ({année}…). Otherwise the problem, a French phrase.
    static Result<NumberPattern> Read(std::string_view pattern);

    // The number of the sequence `n`, made at `time`.
    std::string Number(std::uint64_t n, std::int64_t time) const;

    // The sequence of `number` when this pattern made it at a moment whose
    // date placeholders read as at `time`; none for a number of another pattern.
    std::optional<std::uint64_t> SequenceOf(std::string_view number, std::int64_t time) const;

private:
    std::string before_;  // around the sequence, placeholders not written out
    std::string after_;
    unsigned width_ = 0;
};

// The sequence of the first new number: one past the highest of `numbers`
// that `pattern` made as it reads at `time`, 1 when there is none.
std::uint64_t FirstNewSequence(const NumberPattern& pattern, const std::vector<std::string>& numbers,
                               std::int64_t time);

}  // namespace tamsel
