#include "folders/file_names.h"

#include <algorithm>
#include <iterator>

#include "folders/file_name_folding.h"
#include "generation/utf8.h"
#include "platform/platform.h"

namespace tamsel {
namespace {

// The longest a copy's number and the extension make a name longer.
constexpr std::string_view kLongestEnding = " (4294967295).pdf";

bool RefusedByWindows(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) ||
           std::u32string_view(U"\\/:*?\"<>|").find(c) != std::u32string_view::npos;
}

// The letter as Windows compares it, whatever its case.
char32_t FoldedLetter(char32_t c) {
    const auto after = std::upper_bound(std::begin(kFileNameFolding), std::end(kFileNameFolding), c,
                                        [](char32_t value, const FoldingRun& run) { return value < run.first; });
    if (after == std::begin(kFileNameFolding)) return c;
    const FoldingRun& run = *std::prev(after);
    if (c > run.last || (c - run.first) % char32_t{run.step} != 0) return c;
    return static_cast<char32_t>(static_cast<std::int32_t>(c) + run.delta);
}

// Windows drops the dots and blanks that end a name.
std::string_view WithoutTrailingDotsAndBlanks(std::string_view name) {
    const std::size_t end = name.find_last_not_of(". ");
    return name.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

// CON, NUL, COM1 … name devices on Windows, with any extension.
bool IsReservedOnWindows(std::string_view stem) {
    static constexpr std::string_view kDevices[] = {
        "con",  "prn",  "aux",  "nul",  "conin$", "conout$", "com0", "com1", "com2", "com3", "com4",
        "com5", "com6", "com7", "com8", "com9",   "com¹",    "com²", "com³", "lpt0", "lpt1", "lpt2",
        "lpt3", "lpt4", "lpt5", "lpt6", "lpt7",   "lpt8",    "lpt9", "lpt¹", "lpt²", "lpt³"};
    std::string_view base = stem.substr(0, stem.find('.'));
    base = base.substr(0, base.find_last_not_of(' ') + 1);
    return std::find(std::begin(kDevices), std::end(kDevices), FileNameKey(base)) != std::end(kDevices);
}

// The name with "_" for each character Windows refuses, cut between two
// characters so that the longest ending still fits in a file name.
std::string FittingName(const std::string& name) {
    const std::size_t room = platform::LongestFileName() - kLongestEnding.size();
    std::string fitting;
    std::size_t used = 0;
    for (std::size_t pos = 0; pos < name.size();) {
        char32_t c = NextCodePoint(name, pos);
        if (RefusedByWindows(c)) c = U'_';
        used += platform::FileNameUnits(c);
        if (used > room) break;
        AppendUtf8(fitting, c);
    }
    return fitting;
}

}  // namespace

std::string FileNamePart(const std::string& text) {
    std::string part = FittingName(text);
    part.resize(WithoutTrailingDotsAndBlanks(part).size());
    return !part.empty() && IsReservedOnWindows(part) ? "_" + part : part;
}

bool SameFileName(std::string_view a, std::string_view b) {
    a = WithoutTrailingDotsAndBlanks(a);
    b = WithoutTrailingDotsAndBlanks(b);
    std::size_t inA = 0;
    std::size_t inB = 0;
    while (inA < a.size() && inB < b.size()) {
        if (FoldedLetter(NextCodePoint(a, inA)) != FoldedLetter(NextCodePoint(b, inB))) return false;
    }
    return inA == a.size() && inB == b.size();
}

std::string FileNameKey(std::string_view name) {
    name = WithoutTrailingDotsAndBlanks(name);
    std::string key;
    key.reserve(name.size());
    for (std::size_t pos = 0; pos < name.size();) AppendUtf8(key, FoldedLetter(NextCodePoint(name, pos)));
    return key;
}

}  // namespace tamsel
