/*
 * Writes out a list's date field by cutting its text at the braces and replacing each known name
 * with a part of the local time. Scan does the cutting for both uses: CheckDateText looks for the
 * first mistake, FormatDateText builds the result. The check has to come first, as ReadyJob does
 * it, because formatting reports no problem and copies an unknown name as typed.
 */
#include "list/date_text.h"

#include <optional>

#include "generation/form_data.h"
#include "platform/platform.h"

namespace tamsel {
namespace {

enum class Part { Day, DayTwoDigits, MonthWords, MonthTwoDigits, Year, Hour, Minute };

struct Placeholder {
    std::string_view name;
    Part part;
};

// The messages quote kDatePlaceholders, a separate list in the header, so a new name goes in both,
// with a Part and its case in Written.
constexpr Placeholder kPlaceholders[] = {
    {"jour", Part::Day},   {"jj", Part::DayTwoDigits}, {"mois", Part::MonthWords}, {"mm", Part::MonthTwoDigits},
    {"année", Part::Year}, {"heure", Part::Hour},      {"minute", Part::Minute},
};

// Names are compared byte for byte: "Jour", or "jour" with a blank, gives none.
std::optional<Part> PartNamed(std::string_view name) {
    for (const Placeholder& placeholder : kPlaceholders) {
        if (placeholder.name == name) return placeholder.part;
    }
    return std::nullopt;
}

// 7 gives "07" and 12 gives "12"; a negative value gets no zero, so -1 stays "-1".
std::string TwoDigits(int value) {
    std::string digits = value >= 0 && value < 10 ? "0" : "";
    return digits.append(std::to_string(value));
}

std::string Written(Part part, const platform::CalendarTime& t) {
    static constexpr const char* kMonths[] = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                              "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
    switch (part) {
        case Part::Day: return t.day == 1 ? "1er" : std::to_string(t.day);
        case Part::DayTwoDigits: return TwoDigits(t.day);
        // Months count from 1, so 12 reads kMonths[11]; the range test keeps a month such as 0
        // from reading outside the table.
        case Part::MonthWords: return t.month >= 1 && t.month <= 12 ? kMonths[t.month - 1] : "?";
        case Part::MonthTwoDigits: return TwoDigits(t.month);
        case Part::Year: return std::to_string(t.year);
        case Part::Hour: return std::to_string(t.hour);
        case Part::Minute: return TwoDigits(t.minute);
    }
    return {};
}

// Calls `literal` for the text between placeholders and `braced` for each
// "{name}", in order.
template <typename Literal, typename Braced>
void Scan(std::string_view text, Literal literal, Braced braced) {
    for (;;) {
        const std::size_t open = text.find('{');
        // With no "{", npos is passed on as the close, so the one test below covers both a text
        // without braces and an unclosed one.
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
        if (close == std::string_view::npos) {
            literal(text);
            return;
        }
        literal(text.substr(0, open));
        braced(text.substr(open + 1, close - open - 1));
        // For "le {jour} mai", open is 3 and close 8: "le " and "jour" are handed over, and " mai"
        // is left for the next turn.
        text.remove_prefix(close + 1);
    }
}

}  // namespace

Status CheckDateText(std::string_view text) {
    std::string problem;
    Scan(
        text,
        [&problem](std::string_view literal) {
            // A literal holds a "{" only when it is the last piece and nothing closes it, as in
            // "le {jour". Testing that the problem is empty keeps the first mistake found.
            if (problem.empty() && literal.find('{') != std::string_view::npos) {
                problem = "une accolade « { » n’est pas fermée (le texte de la date peut contenir ";
                problem.append(kDatePlaceholders).append(")");
            }
        },
        [&problem](std::string_view name) {
            if (problem.empty() && !PartNamed(name)) {
                problem.append("« {").append(name).append(
                    "} » n’est pas un élément de date connu (le texte de la date "
                    "peut contenir ");
                problem.append(kDatePlaceholders).append(")");
            }
        });
    if (problem.empty()) return {};
    return Problem{problem};
}

std::string FormatDateText(std::string_view text, std::int64_t secondsSinceEpoch) {
    platform::CalendarTime t{0, 0, 0, -1, -1, -1};
    // The local time is asked for only when a brace makes it useful; if it cannot be had, the
    // starting values stay.
    if (text.find('{') != std::string_view::npos) {
        if (const auto local = platform::ToLocalTime(secondsSinceEpoch)) t = *local;
    }
    std::string written;
    Scan(
        text, [&written](std::string_view literal) { written += literal; },
        [&](std::string_view name) {
            if (const std::optional<Part> part = PartNamed(name)) {
                written += Written(*part, t);
            } else {
                written.append("{").append(name).append("}");
            }
        });
    return written;
}

std::string DateFieldText(const std::optional<std::string>& dateText, std::int64_t secondsSinceEpoch) {
    return dateText ? FormatDateText(*dateText, secondsSinceEpoch) : FormatDateStamp(secondsSinceEpoch);
}

}  // namespace tamsel
