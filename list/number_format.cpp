/*
 * Shows a number as a French spreadsheet would, from a format code such as "#,##0.00".
 * FormatNumber cuts the code into sections, picks one by the sign of the value and turns it into
 * tokens. The kinds of token found then decide the way on: FormatDate for date parts, General for
 * a plain number, or FormatDigits, which passes codes with an exponent to FormatScientific.
 * BuiltInNumberFormat supplies the code for a format known only by its id. The functions share
 * nothing but constants, and the order of the tests in Tokens and FormatNumber matters.
 */
#include "list/number_format.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace tamsel {
namespace {

// French spreadsheets group thousands with a space that does not break.
constexpr const char* kGroupSeparator = "\u00A0";

// Folds ASCII letters only, whatever the locale, so the bytes of a UTF-8 sequence pass through
// unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        if (Lower(text[i]) != Lower(start[i])) return false;
    }
    return true;
}

// For date parts the length of the text carries the meaning: "m" is 3, "mm" 03, "mmm" a short
// name. Kinds the comment below does not list leave the text empty.
struct Token {
    enum class Kind { Literal, Digit, Point, Group, Percent, Exponent, DatePart, General, Text };
    Kind kind;
    std::string text;  // the literal, the placeholder (0 # ?), the exponent's sign, the date part in lower case
};
using Kind = Token::Kind;

// The sections of a format code, split at the semicolons outside quotes,
// escapes and brackets.
std::vector<std::string_view> Sections(std::string_view code) {
    // The views point into `code`, which must outlive them. A semicolon in quotes is text: 0;"a;b"
    // has two sections.
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    bool quoted = false;
    bool bracket = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (quoted) {
            quoted = c != '"';
        } else if (bracket) {
            bracket = c != ']';
        } else if (c == '"') {
            quoted = true;
        } else if (c == '[') {
            bracket = true;
        } else if (c == '\\' || c == '_' || c == '*') {
            // The character after one of these belongs to it, even a semicolon or a quote.
            ++i;
        } else if (c == ';') {
            sections.push_back(code.substr(start, i - start));
            start = i + 1;
        }
    }
    // Added even when empty, so the result holds at least one section and FormatNumber may read
    // the first.
    sections.push_back(code.substr(start));
    return sections;
}

// A bracketed part: a currency's text, an elapsed time, or a colour or
// condition that shows nothing.
void AddBracket(std::string_view inside, std::vector<Token>& tokens) {
    if (inside.starts_with('$')) {
        // "[$€-40C]" gives the text between the dollar and the dash, "€"; "[$-40C]" has none and
        // adds no token. Without a dash the count is npos and the rest is taken.
        const std::size_t dash = inside.find('-');
        const std::string_view text = inside.substr(1, dash == std::string_view::npos ? dash : dash - 1);
        if (!text.empty()) tokens.push_back({Kind::Literal, std::string(text)});
        return;
    }
    const char first = inside.empty() ? '\0' : Lower(inside[0]);
    // The same letter must fill the brackets, so "[hh]" is an elapsed time but "[magenta]" is not,
    // though it starts with m.
    if ((first == 'h' || first == 'm' || first == 's') && inside.find_first_not_of(inside[0]) == std::string::npos) {
        tokens.push_back({Kind::DatePart, std::string{'[', first, ']'}});
    }
}

std::vector<Token> Tokens(std::string_view section) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        const char lower = Lower(c);
        const std::string_view rest = section.substr(i);
        if (c == '"') {
            const std::size_t end = section.find('"', i + 1);
            // When the quote is never closed, `end` is npos, so the literal runs to the end of the
            // section and the loop stops.
            tokens.push_back({Kind::Literal, std::string(section.substr(i + 1, end - i - 1))});
            if (end == std::string_view::npos) break;
            i = end;
        } else if (c == '\\' || c == '_') {
            // An underscore stands for a gap as wide as the next character; one space is shown for
            // it, whichever character follows.
            if (i + 1 < section.size())
                tokens.push_back({Kind::Literal, c == '_' ? " " : std::string(1, section[i + 1])});
            ++i;
        } else if (c == '*') {
            ++i;  // a fill character, for the width of a column
        } else if (c == '[') {
            const std::size_t end = section.find(']', i);
            if (end == std::string_view::npos) break;
            AddBracket(section.substr(i + 1, end - i - 1), tokens);
            i = end;
        } else if (StartsWithNoCase(rest, "general") || StartsWithNoCase(rest, "standard")) {
            // Tested before the date letters, or the s of "standard" would be read as seconds. The
            // index moves by the word's length less one, as the loop adds the last step.
            tokens.push_back({Kind::General, {}});
            i += StartsWithNoCase(rest, "general") ? 6u : 7u;
        } else if (StartsWithNoCase(rest, "am/pm") || StartsWithNoCase(rest, "a/p")) {
            tokens.push_back({Kind::DatePart, "am/pm"});
            i += StartsWithNoCase(rest, "am/pm") ? 4u : 2u;
        } else if (c == '0' || c == '#' || c == '?') {
            tokens.push_back({Kind::Digit, std::string(1, c)});
        } else if (c == '.') {
            tokens.push_back({Kind::Point, {}});
        } else if (c == ',') {
            tokens.push_back({Kind::Group, {}});
        } else if (c == '%') {
            tokens.push_back({Kind::Percent, {}});
        } else if (lower == 'e' && i + 1 < section.size() && (section[i + 1] == '+' || section[i + 1] == '-')) {
            // An e is an exponent only with a sign right after it; otherwise it falls to the next
            // branch and is a year, stored as y.
            tokens.push_back({Kind::Exponent, std::string(1, section[i + 1])});
            ++i;
        } else if (lower == 'y' || lower == 'm' || lower == 'd' || lower == 'h' || lower == 's' || lower == 'e') {
            // A run of one letter, in either case, becomes a single token, so "mmmm" reaches
            // FormatDate as a month in full and not as four months.
            std::size_t end = i;
            while (end < section.size() && Lower(section[end]) == lower) ++end;
            tokens.push_back({Kind::DatePart, std::string(end - i, lower == 'e' ? 'y' : lower)});
            i = end - 1;
        } else if (c == '@') {
            tokens.push_back({Kind::Text, {}});
        } else {
            std::size_t end = i + 1;  // a whole UTF-8 sequence stays one literal
            while (end < section.size() && (static_cast<unsigned char>(section[end]) & 0xC0) == 0x80) ++end;
            tokens.push_back({Kind::Literal, std::string(section.substr(i, end - i))});
            i = end - 1;
        }
    }
    return tokens;
}

bool Has(const std::vector<Token>& tokens, Kind kind) {
    for (const Token& token : tokens) {
        if (token.kind == kind) return true;
    }
    return false;
}

std::string WithComma(std::string text) {
    for (char& c : text) {
        if (c == '.') c = ',';
    }
    return text;
}

std::string General(double value) {
    if (!std::isfinite(value)) return "#NOMBRE!";
    std::array<char, 64> text{};
    // Whole numbers are shown whole, as identifiers are (an INE, a phone).
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        // Below 1e15 a double holds whole numbers exactly, so 1234567890123 keeps its digits.
        // Others get ten significant digits, which hides binary noise: 0.1 + 0.2 is shown as
        // "0,3".
        std::snprintf(text.data(), text.size(), "%.0f", value);
    } else {
        std::snprintf(text.data(), text.size(), "%.10G", value);
    }
    std::string shown = WithComma(text.data());
    // A negative zero would print as "-0".
    return shown == "-0" ? "0" : shown;
}

std::string Grouped(const std::string& digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes where a multiple of three digits is left. "1234567" is cut before the 2
        // and the 5, and the test on i keeps one from leading "123456".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += kGroupSeparator;
        out += digits[i];
    }
    return out;
}

std::string Placeholder(char placeholder) {
    if (placeholder == '0') return "0";
    return placeholder == '?' ? " " : "";
}

// Digits into the placeholders and literals of the part before the point,
// from the right; the leftmost placeholder takes what is left over.
std::string FillInteger(const std::vector<const Token*>& part, std::string digits, bool grouping) {
    std::size_t placeholders = 0;
    std::size_t zeros = 0;
    for (const Token* token : part) {
        placeholders += token->kind == Kind::Digit;
        zeros += token->kind == Kind::Digit && token->text == "0";
    }
    // A zero counts as no digits, so that the placeholders decide: "0" brings it back, "#" shows
    // nothing, and "#.00" turns 0.5 into ",50".
    if (digits == "0") digits.clear();
    if (grouping) {
        while (digits.size() < zeros) digits.insert(digits.begin(), '0');
        // With grouping the digits stay in one block: literals met before the first placeholder go
        // in front, the later ones behind.
        std::string before;
        std::string after;
        bool seenDigit = false;
        for (const Token* token : part) {
            if (token->kind == Kind::Digit) seenDigit = true;
            if (token->kind == Kind::Literal) (seenDigit ? after : before) += token->text;
        }
        return before + Grouped(digits) + after;
    }
    std::string out;
    std::size_t seen = 0;
    for (auto token = part.rbegin(); token != part.rend(); ++token) {
        if ((*token)->kind == Kind::Literal) {
            out.insert(0, (*token)->text);
            continue;
        }
        ++seen;
        // Reading from the right, each placeholder takes one digit and the leftmost takes the
        // rest: "0-00" turns 12345 into "123-45". Once the digits run out the placeholders fill
        // in, so "000" turns 7 into "007".
        if (seen == placeholders && !digits.empty()) {
            out.insert(0, digits);
            digits.clear();
        } else if (!digits.empty()) {
            out.insert(out.begin(), digits.back());
            digits.pop_back();
        } else {
            out.insert(0, Placeholder((*token)->text[0]));
        }
    }
    // Digits are left only when no placeholder took them, as with ".00", whose part before the
    // point is empty; they are still shown.
    return digits + out;
}

std::string FormatScientific(double value, const std::vector<Token>& tokens) {
    std::size_t decimals = 0;
    std::size_t exponentDigits = 0;
    bool afterPoint = false;
    bool afterExponent = false;
    std::string sign = "+";
    for (const Token& token : tokens) {
        if (token.kind == Kind::Point) afterPoint = true;
        if (token.kind == Kind::Exponent) {
            afterExponent = true;
            sign = token.text;
        }
        // Adding a bool counts a placeholder only after the point or the exponent. "0.00E+00" has
        // two decimals and two exponent digits, so 12345 becomes "1,23E+04".
        if (token.kind == Kind::Digit) (afterExponent ? exponentDigits : decimals) += afterPoint || afterExponent;
    }
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.*E", static_cast<int>(decimals), value);
    std::string shown = text.data();
    const std::size_t e = shown.find('E');
    std::string mantissa = WithComma(shown.substr(0, e));
    int exponent = std::stoi(shown.substr(e + 1));
    std::string digits = std::to_string(std::abs(exponent));
    while (digits.size() < exponentDigits) digits.insert(digits.begin(), '0');
    // A plus is written only when the code has "E+"; a minus is written either way.
    return mantissa + "E" + (exponent < 0 ? "-" : sign == "+" ? "+" : "") + digits;
}

std::string FormatDigits(double value, const std::vector<Token>& tokens) {
    if (Has(tokens, Kind::Exponent)) return FormatScientific(value, tokens);
    // Each percent sign multiplies by 100 here, before the rounding: 0.25 with "0%" is laid out as
    // 25, then gets its sign.
    for (const Token& token : tokens) value *= token.kind == Kind::Percent ? 100 : 1;
    // A comma right after the last placeholder before the point scales by
    // a thousand; one between placeholders groups the thousands.
    std::vector<const Token*> integer;
    std::vector<const Token*> fraction;
    std::vector<const Token*> trailer;  // what follows the last placeholder
    bool grouping = false;
    bool point = false;
    std::size_t lastDigit = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Kind::Digit) lastDigit = i;
    }
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.kind == Kind::Point) {
            point = true;
        } else if (token.kind == Kind::Group) {
            const bool digitBefore = i > 0 && tokens[i - 1].kind == Kind::Digit;
            const bool digitAfter = i + 1 < tokens.size() && tokens[i + 1].kind == Kind::Digit;
            // In "#,##0" the comma has a placeholder on each side, which asks for grouping.
            if (digitAfter && !point && !integer.empty()) {
                grouping = true;
            } else if (!digitAfter && i > 0 && (digitBefore || tokens[i - 1].kind == Kind::Group)) {
                // Commas in a row each divide once, the second being accepted because a comma
                // precedes it: "0,," turns 12345678 into "12".
                value /= 1000;
            }
        } else if (i > lastDigit) {
            trailer.push_back(&token);
        } else if (token.kind == Kind::Digit || token.kind == Kind::Literal || token.kind == Kind::Percent) {
            (point ? fraction : integer).push_back(&token);
        }
    }
    std::size_t decimals = 0;
    for (const Token* token : fraction) decimals += token->kind == Kind::Digit;
    // Halves are rounded away from zero, as spreadsheets do, not to even.
    double magnitude = std::fabs(value);
    // Scaling makes the last decimal wanted a whole unit: 0.125 with two decimals is 12.5, rounded
    // to 13 and shown as 0,13. Past these limits the value goes to snprintf unscaled.
    if (decimals <= 15 && magnitude < 1e15) {
        const double scale = std::pow(10.0, static_cast<double>(decimals));
        magnitude = std::round(magnitude * scale) / scale;
    }
    // The largest double has 309 digits before the point, far more than the 64 bytes used
    // elsewhere would hold.
    std::array<char, 400> text{};
    std::snprintf(text.data(), text.size(), "%.*f", static_cast<int>(decimals), magnitude);
    const std::string rounded = text.data();
    const std::size_t dot = rounded.find('.');
    std::string out = FillInteger(integer, rounded.substr(0, dot), grouping);
    if (point) {
        std::string decimalsShown = dot == std::string::npos ? std::string() : rounded.substr(dot + 1);
        std::string shownFraction;
        std::size_t next = 0;
        std::size_t keep = 0;  // how far the digits go before the optional zeros at the end
        std::vector<std::string> parts;
        // Each token adds exactly one entry to `parts`, so the loop after this one can use the
        // same index in both. "0.0##" turns 1.5 into the digits 500; only the 5 moves `keep`, the
        // two zeros under # are dropped, and "1,5" is shown.
        for (const Token* token : fraction) {
            if (token->kind != Kind::Digit) {
                parts.push_back(token->text);
                continue;
            }
            const char digit = decimalsShown[next++];
            const bool blank = digit == '0' && token->text == "?";
            parts.emplace_back(1, blank ? ' ' : digit);
            if (digit != '0' || token->text == "0") keep = parts.size();
        }
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (i < keep || fraction[i]->kind != Kind::Digit || fraction[i]->text == "?") shownFraction += parts[i];
        }
        out += "," + shownFraction;
    }
    for (const Token* token : trailer) {
        if (token->kind == Kind::Literal) out += token->text;
        if (token->kind == Kind::Percent) out += "%";
    }
    return out;
}

// `days` counts as the serial does, not from 1970; the elapsed times [h], [m] and [s] are made
// from it.
struct DateTime {
    std::int64_t year;
    unsigned month;
    unsigned day;
    unsigned weekday;  // 0 for Sunday
    std::int64_t days;
    std::int64_t seconds;  // in the day
};

// The civil date `days` after 1 January 1970.
void CivilFromDays(std::int64_t days, DateTime& date) {
    // Counts from 1 March of the year 0, so that a leap day ends its year, in eras of 400 years or
    // 146097 days. For 0, the era is 4 and the day in it 135080, which gives year 369, day 306 of
    // that year and so 1 January 1970.
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shifted = (5 * dayOfYear + 2) / 153;
    date.day = static_cast<unsigned>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    date.month = static_cast<unsigned>(shifted < 10 ? shifted + 3 : shifted - 9);
    // January and February close the year that began in March, so they belong to the next calendar
    // year.
    date.year = yearOfEra + era * 400 + (date.month <= 2);
}

constexpr std::int64_t kDays1899To1970 = 25569;  // from 30 December 1899
constexpr std::int64_t kDays1904To1970 = 24107;  // from 1 January 1904
constexpr double kLastSerial = 2958466;          // 1 January 10000

std::optional<DateTime> FromSerial(double serial, bool date1904) {
    // Written as a negation so that a NaN, which fails both comparisons, is refused too.
    if (!(serial >= 0 && serial < kLastSerial)) return std::nullopt;
    // Rounded to the second before the day is split off, so a time just short of midnight moves to
    // the next day: 0.999999 gives day 1 at 00:00:00, not 24:00:00.
    const auto total = static_cast<std::int64_t>(std::llround(serial * 86400));
    DateTime date{};
    date.days = total / 86400;
    date.seconds = total % 86400;
    std::int64_t sinceEpoch = 0;
    if (date1904) {
        sinceEpoch = date.days - kDays1904To1970;
    } else if (date.days < 61) {
        // The day 60 is 29 February 1900, which the first spreadsheets
        // counted though 1900 was not a leap year: the days before it are
        // one later than the calendar says.
        sinceEpoch = date.days - kDays1899To1970 + 1;
    } else {
        sinceEpoch = date.days - kDays1899To1970;
    }
    CivilFromDays(sinceEpoch, date);
    // 1 January 1970 was a Thursday, 4 here. The 7 added to it keeps the sum positive for days
    // before 1970, whose remainder can go down to -6.
    date.weekday = static_cast<unsigned>(((sinceEpoch % 7) + 11) % 7);
    // The sum above gives 1 March 1900 for day 60 as well as for day 61, so day 60 is set to 29
    // February by hand.
    if (!date1904 && date.days == 60) {
        date.month = 2;
        date.day = 29;
    }
    return date;
}

constexpr std::array<const char*, 12> kMonths = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                                 "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
constexpr std::array<const char*, 12> kShortMonths = {"janv.", "févr.", "mars",  "avr.", "mai",  "juin",
                                                      "juil.", "août",  "sept.", "oct.", "nov.", "déc."};
constexpr std::array<const char*, 7> kDays = {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"};
constexpr std::array<const char*, 7> kShortDays = {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."};

std::string TwoDigits(std::int64_t value, bool pad) {
    std::string text = std::to_string(value);
    return pad && text.size() < 2 ? "0" + text : text;
}

// Whether the m of the date part `i` counts minutes: after hours, or before
// seconds.
bool IsMinutes(const std::vector<Token>& tokens, std::size_t i) {
    // Only the nearest date part on each side counts, whatever literals lie between. In
    // "dd/mm/yyyy hh:mm" the first mm stands between dd and yyyy and is the month; the second
    // follows hh and is the minutes.
    for (std::size_t j = i; j-- > 0;) {
        if (tokens[j].kind != Kind::DatePart) continue;
        if (tokens[j].text[0] == 'h' || tokens[j].text == "[h]") return true;
        break;
    }
    for (std::size_t j = i + 1; j < tokens.size(); ++j) {
        if (tokens[j].kind != Kind::DatePart) continue;
        return tokens[j].text[0] == 's' || tokens[j].text == "[s]";
    }
    return false;
}

std::string FormatDate(double value, const std::vector<Token>& tokens, bool date1904) {
    const std::optional<DateTime> date = FromSerial(value, date1904);
    // A negative or too large serial is no date and is shown as a plain number.
    if (!date) return General(value);
    const bool twelveHours = [&] {
        for (const Token& token : tokens) {
            if (token.kind == Kind::DatePart && token.text == "am/pm") return true;
        }
        return false;
    }();
    const std::int64_t hours = date->seconds / 3600;
    const std::int64_t minutes = date->seconds / 60 % 60;
    const std::int64_t seconds = date->seconds % 60;
    std::string out;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        const std::string& part = token.text;
        const bool pad = part.size() >= 2;
        if (token.kind == Kind::Literal) {
            out += part;
        } else if (token.kind == Kind::Point) {
            out += ",";
        } else if (token.kind == Kind::Digit) {
            out += "0";  // tenths of a second: the time is shown to the second
        } else if (token.kind != Kind::DatePart) {
            continue;
        } else if (part == "[h]") {
            // Elapsed hours include the whole days: 1.5 gives 36.
            out += std::to_string(date->days * 24 + hours);
        } else if (part == "[m]") {
            out += std::to_string((date->days * 24 + hours) * 60 + minutes);
        } else if (part == "[s]") {
            out += std::to_string(date->days * 86400 + date->seconds);
        } else if (part[0] == 'y') {
            out += part.size() <= 2 ? TwoDigits(date->year % 100, true) : std::to_string(date->year);
        } else if (part[0] == 'm' && part.size() <= 2 && IsMinutes(tokens, i)) {
            out += TwoDigits(minutes, pad);
        } else if (part[0] == 'm') {
            if (part.size() <= 2) out += TwoDigits(date->month, pad);
            if (part.size() == 3) out += kShortMonths[date->month - 1];
            if (part.size() == 4) out += kMonths[date->month - 1];
            // One byte is a whole letter here, as each month in kMonths starts with an ASCII
            // letter.
            if (part.size() >= 5) out += kMonths[date->month - 1][0];
        } else if (part[0] == 'd') {
            if (part.size() <= 2) out += TwoDigits(date->day, pad);
            if (part.size() == 3) out += kShortDays[date->weekday];
            if (part.size() >= 4) out += kDays[date->weekday];
        } else if (part[0] == 'h') {
            // Hours 0 and 12 both show 12, and 13 shows 1.
            const std::int64_t shown = twelveHours ? (hours + 11) % 12 + 1 : hours;
            out += TwoDigits(shown, pad);
        } else if (part[0] == 's') {
            out += TwoDigits(seconds, pad);
        } else if (part == "am/pm") {
            out += hours < 12 ? "AM" : "PM";
        }
    }
    return out;
}

bool IsDate(const std::vector<Token>& tokens) { return Has(tokens, Kind::DatePart); }

}  // namespace

// The views point to string literals, so they stay valid. An id without a case or a range below
// gets "General", 0 among them.
std::string_view BuiltInNumberFormat(unsigned id) {
    switch (id) {
        case 1: return "0";
        case 2: return "0.00";
        case 3: return "#,##0";
        case 4: return "#,##0.00";
        case 5:
        case 6: return "#,##0 \"€\";-#,##0 \"€\"";
        case 7:
        case 8: return "#,##0.00 \"€\";-#,##0.00 \"€\"";
        case 9: return "0%";
        case 10: return "0.00%";
        case 11: return "0.00E+00";
        case 14: return "dd/mm/yyyy";
        case 15: return "dd-mmm-yy";
        case 16: return "dd-mmm";
        case 17: return "mmm-yy";
        case 18: return "h:mm AM/PM";
        case 19: return "h:mm:ss AM/PM";
        case 20: return "hh:mm";
        case 21: return "hh:mm:ss";
        case 22: return "dd/mm/yyyy hh:mm";
        case 37: return "#,##0 ;-#,##0 ";
        case 38: return "#,##0 ;-#,##0 ";
        case 39: return "#,##0.00;-#,##0.00";
        case 40: return "#,##0.00;-#,##0.00";
        case 45: return "mm:ss";
        case 46: return "[h]:mm:ss";
        case 47: return "mm:ss.0";
        case 48: return "##0.0E+0";
        case 49: return "@";
        default: break;
    }
    // The dates of the East Asian languages, shown as the French date.
    if ((id >= 27 && id <= 36) || (id >= 50 && id <= 58)) return "dd/mm/yyyy";
    return "General";
}

std::string FormatNumber(double value, std::string_view code, bool date1904) {
    std::vector<std::string_view> sections = Sections(code);
    // A fourth section, or a last one that is a lone "@", is for text and never applies to a
    // number. Without it "0;@" has one section left, which then serves negatives too.
    if (sections.size() == 4 ||
        (sections.size() > 1 && Tokens(sections.back()).size() == 1 && Has(Tokens(sections.back()), Kind::Text))) {
        sections.pop_back();  // the section for text
    }
    std::string_view section = sections[0];
    bool signShown = false;  // the section chosen for negatives writes its own sign, if any
    if (value < 0 && sections.size() >= 2) {
        // The section for negatives gets the value without its sign. With `#,##0 "€";-#,##0 "€"`,
        // the minus shown for -1234 is the literal of the second section.
        section = sections[1];
        signShown = true;
    } else if (value == 0 && sections.size() >= 3) {
        section = sections[2];
    }
    const std::vector<Token> tokens = Tokens(section);
    const bool negative = value < 0 && !signShown;
    const double shown = sections.size() >= 2 && value < 0 ? -value : value;
    // Tested before the digits, because "mm:ss.0" holds a placeholder too. The value keeps its
    // sign, so FormatDate can refuse a negative one.
    if (IsDate(tokens)) return FormatDate(value, tokens, date1904);
    std::string out;
    if (Has(tokens, Kind::General) || (!Has(tokens, Kind::Digit) && Has(tokens, Kind::Text))) {
        for (const Token& token : tokens) {
            if (token.kind == Kind::Literal) out += token.text;
            if (token.kind == Kind::General || token.kind == Kind::Text) out += General(shown);
        }
        return out;
    }
    // Without a placeholder the number itself is not shown, only the literals: a third section "-"
    // shows zeros as a dash.
    if (!Has(tokens, Kind::Digit)) {
        for (const Token& token : tokens) out += token.kind == Kind::Literal ? token.text : "";
        return out;
    }
    const std::string digits = FormatDigits(shown, tokens);
    // A value rounded down to zeros gets no minus: -0.001 with "0.00" is "0,00".
    const bool minus = negative && digits.find_first_of("123456789") != std::string::npos;
    return minus ? std::string("-").append(digits) : digits;
}

}  // namespace tamsel
