/*
 * Reads a numbering pattern, writes numbers from it and recognises those it wrote. Read splits the
 * pattern around its one sequence placeholder into two date texts and a width. Number and
 * SequenceOf both write these texts out for a given time, so one undoes the other when the dates
 * read alike. FirstNewSequence uses SequenceOf to continue after the numbers already given.
 */
#include "list/certificate_number.h"

#include <algorithm>

#include "base/french_text.h"
#include "list/date_text.h"
#include "list/list_checks.h"

namespace tamsel {
namespace {

// More digits would not fit the counter.
constexpr std::size_t kMostDigits = 18;

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The width of a "{n…}" placeholder's inside ("n", "n:4"); none when it is not one.
std::optional<unsigned> SequenceWidth(std::string_view inside) {
    // Width 0 means no padding; "{n:0}" and "{n:12}" are not sequence placeholders.
    if (inside == "n") return 0u;
    if (inside.size() == 3 && inside.substr(0, 2) == "n:" && inside[2] >= '1' && inside[2] <= '9') {
        return static_cast<unsigned>(inside[2] - '0');
    }
    return std::nullopt;
}

}  // namespace

Result<NumberPattern> NumberPattern::Read(std::string_view pattern) {
    const std::string quoted = Quoted(std::string(pattern));
    NumberPattern read;
    std::optional<std::size_t> at;  // where the sequence's placeholder starts
    std::size_t length = 0;
    for (std::size_t open = pattern.find('{'); open != std::string_view::npos; open = pattern.find('{', open + 1)) {
        const std::size_t close = pattern.find('}', open);
        if (close == std::string_view::npos) break;  // the date text's check says so
        const std::optional<unsigned> width = SequenceWidth(pattern.substr(open + 1, close - open - 1));
        // Another placeholder stays in the text around the sequence, where CheckDateText judges it
        // below.
        if (!width) continue;
        if (at) return Problem{"le modèle des numéros " + quoted + " contient deux fois {n}"};
        at = open;
        length = close - open + 1;
        read.width_ = *width;
    }
    if (!at)
        return Problem{"le modèle des numéros " + quoted +
                       " ne contient pas {n} : il faut {n}, ou {n:4} pour quatre chiffres"};
    // "2027-{n:4}" has its placeholder at 5 with length 5, which leaves "2027-" before, nothing
    // after, and width 4.
    read.before_ = std::string(pattern.substr(0, *at));
    read.after_ = std::string(pattern.substr(*at + length));
    for (const std::string& part : {read.before_, read.after_}) {
        if (Status date = CheckDateText(part); !date.ok()) {
            return Problem{"le modèle des numéros " + quoted + " ne convient pas : " + date.reason()};
        }
    }
    return read;
}

std::string NumberPattern::Number(std::uint64_t n, std::int64_t time) const {
    std::string digits = std::to_string(n);
    // Width is a minimum: at width 4, 12 becomes "0012" and 12345 stays whole.
    if (digits.size() < width_) digits.insert(0, width_ - digits.size(), '0');
    return FormatDateText(before_, time) + digits + FormatDateText(after_, time);
}

std::optional<std::uint64_t> NumberPattern::SequenceOf(std::string_view number, std::int64_t time) const {
    const std::string before = FormatDateText(before_, time);
    const std::string after = FormatDateText(after_, time);
    // The length test keeps the two ends from overlapping. With "-" on both sides, the number "-"
    // would pass the other tests and make the length below wrap around.
    if (number.size() < before.size() + after.size() || !number.starts_with(before) || !number.ends_with(after)) {
        return std::nullopt;
    }
    const std::string_view digits = number.substr(before.size(), number.size() - before.size() - after.size());
    // At width 4, "7" is refused but "12345" accepted, as Number would write it. At most 18 digits
    // keep the sum below within 64 bits.
    if (!AllDigits(digits) || digits.size() > kMostDigits || digits.size() < width_) return std::nullopt;
    std::uint64_t n = 0;
    for (const char c : digits) n = n * 10 + static_cast<std::uint64_t>(c - '0');
    return n;
}

// Gaps are not filled: for "2027-{n:4}", 2027-0003 and 2027-0010 give 11, and 2026-0050 is passed
// over. A pattern with the year in it thus starts again at 1 when no number of that year exists.
std::uint64_t FirstNewSequence(const NumberPattern& pattern, const std::vector<std::string>& numbers,
                               std::int64_t time) {
    std::uint64_t highest = 0;
    for (const std::string& number : numbers) {
        if (const std::optional<std::uint64_t> n = pattern.SequenceOf(number, time)) highest = std::max(highest, *n);
    }
    return highest + 1;
}

}  // namespace tamsel
