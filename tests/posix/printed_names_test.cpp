// What the certificate prints for real names: each name of the corpus is
// filled into the real form with the real pdftk, then the name field's text
// is read back from the page with pdftotext, and the field's value with
// pdftk. The value must always be the name as the writer cleans it; the
// printed name must be exact for every name in the Latin-script corpus, and
// is measured for the others. Pasted names must give the stated text.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "generation/form_data.h"
#include "generation/name_text.h"
#include "generation/utf8.h"
#include "tests/posix/pdftk_support.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;

struct CorpusName {
    std::string language;
    std::string name;
    std::string part;  // the latest "[[part]]" header, if any
};

// A corpus file: a name a line under "[language]" headers, which may be
// gathered in "[[part]]"s; "#" starts a comment.
std::vector<CorpusName> ReadCorpus(const fs::path& file) {
    std::ifstream in(file);
    std::vector<CorpusName> names;
    std::string language;
    std::string part;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (line.size() > 4 && line.rfind("[[", 0) == 0 && line.substr(line.size() - 2) == "]]") {
            part = line.substr(2, line.size() - 4);
        } else if (line.front() == '[' && line.back() == ']') {
            language = line.substr(1, line.size() - 2);
        } else {
            names.push_back({language, line, part});
        }
    }
    return names;
}

// The text of a pasted-names line: \uXXXX, \t, \r, \n and \\ read back.
std::string Unescaped(const std::string& text) {
    std::u32string result;
    const std::u32string escaped = DecodeUtf8(text);
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != U'\\' || i + 1 == escaped.size()) {
            result += escaped[i];
            continue;
        }
        switch (escaped[++i]) {
            case U't': result += U'\t'; break;
            case U'r': result += U'\r'; break;
            case U'n': result += U'\n'; break;
            case U'u':
                result += static_cast<char32_t>(std::stoul(EncodeUtf8(escaped.substr(i + 1, 4)), nullptr, 16));
                i += 4;
                break;
            default: result += escaped[i]; break;
        }
    }
    return EncodeUtf8(result);
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \n\f");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \n\f") - first + 1);
}

struct Fill {
    std::string printed;
    std::string value;
};

// The name field's rectangle on the page, in points from the top left corner.
constexpr const char* kNameFieldCrop = "-x 96 -y 219 -W 650 -H 58";

// Fills `name` into the form in `folder` and reads back what was printed and stored.
Fill FillName(const fs::path& folder, const std::string& name) {
    // The family name is the first word; the writer joins the two with a space.
    const std::size_t space = name.find(' ');
    const std::string family = name.substr(0, space);
    const std::string first = space == std::string::npos ? "" : name.substr(space + 1);
    test::WriteFile(folder / "tempFDF.fdf", BuildFormData("diplome.pdf", family, first, "1/1/2025 - 0:0:0"));
    const std::string pdf = (folder / "output.pdf").string();
    fs::remove(pdf);
    test::Capture(std::string("pdftk ") + TAMSEL_TEMPLATE + " fill_form '" + (folder / "tempFDF.fdf").string() +
                  "' output '" + pdf + "' 2>&1");
    Fill fill;
    fill.printed = Trimmed(test::Capture(std::string("pdftotext ") + kNameFieldCrop + " '" + pdf + "' - 2>/dev/null"));
    const auto values = test::FieldValues(pdf);
    if (values.count("TextBox")) fill.value = values.at("TextBox");
    return fill;
}

// Fills every name, several at a time: each fill starts a Java machine.
std::vector<Fill> FillAll(const std::vector<std::string>& names, const fs::path& work) {
    std::vector<Fill> fills(names.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    const unsigned count = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned w = 0; w < count; ++w) {
        workers.emplace_back([&, w] {
            const fs::path folder = work / ("worker" + std::to_string(w));
            fs::create_directories(folder);
            for (std::size_t i; (i = next++) < names.size();) fills[i] = FillName(folder, names[i]);
        });
    }
    for (auto& worker : workers) worker.join();
    return fills;
}

struct CorpusCase {
    const char* label;
    const char* file;
    bool mustPrintEveryName;
};

class PrintedNames : public testing::TestWithParam<CorpusCase> {};

TEST_P(PrintedNames, KeepTheValueExactAndPrintTheNameAsTyped) {
    const CorpusCase& c = GetParam();
    const std::vector<CorpusName> names = ReadCorpus(fs::path(TAMSEL_NAMES_DIR) / c.file);
    ASSERT_FALSE(names.empty()) << c.file;
    std::vector<std::string> typed;
    for (const CorpusName& name : names) typed.push_back(name.name);
    test::ScratchDirectory scratch;
    const std::vector<Fill> fills = FillAll(typed, scratch.path());

    std::size_t printedRight = 0;
    std::map<std::string, std::pair<int, int>> perLanguage;  // printed right, names
    std::vector<std::string> misprinted;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The letters the form holds under a look-alike's code are stored, and print, as the look-alike.
        const std::string written = CleanName(names[i].name);
        EXPECT_EQ(fills[i].value, written) << "the field's value differs from the typed name";
        const bool right = fills[i].printed == written;
        printedRight += right;
        auto& [good, total] = perLanguage[names[i].language];
        good += right;
        ++total;
        if (!right) misprinted.push_back(names[i].name + " → " + fills[i].printed);
    }
    const double coverage = 100.0 * static_cast<double>(printedRight) / static_cast<double>(names.size());
    std::cout << c.label << ": " << printedRight << " of " << names.size() << " names printed as typed (" << coverage
              << " %), in " << perLanguage.size() << " languages\n";
    for (const auto& [language, counts] : perLanguage) {
        std::cout << "  " << language << ": " << counts.first << "/" << counts.second << "\n";
    }
    RecordProperty("printed_right", static_cast<int>(printedRight));
    RecordProperty("names", static_cast<int>(names.size()));
    if (c.mustPrintEveryName) {
        EXPECT_EQ(printedRight, names.size()) << "misprinted:\n"
                                              << [&] {
                                                     std::string list;
                                                     for (const auto& line : misprinted) list += "  " + line + "\n";
                                                     return list;
                                                 }();
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, PrintedNames,
                         testing::Values(CorpusCase{"LatinScript", "latin.txt", true},
                                         CorpusCase{"RomanianWithTCommaBelow", "latin-t-comma.txt", true},
                                         CorpusCase{"Vietnamese", "vietnamese.txt", false},
                                         CorpusCase{"Greek", "greek.txt", false},
                                         CorpusCase{"Cyrillic", "cyrillic.txt", false}),
                         [](const testing::TestParamInfo<CorpusCase>& testInfo) { return testInfo.param.label; });

// The part of the pasted names whose signs the name fonts do not hold yet:
// their values are checked, their printed texts are only shown.
constexpr const char* kWaitingForTheFonts = "printed once the name fonts hold their signs";

TEST(PastedNames, HoldAndPrintTheTextAsItReads) {
    std::vector<std::string> pasted;
    std::vector<std::string> expected;
    std::vector<bool> waiting;
    for (const CorpusName& line : ReadCorpus(fs::path(TAMSEL_NAMES_DIR) / "pasted.txt")) {
        const std::size_t tab = line.name.find('\t');
        ASSERT_NE(tab, std::string::npos) << "no tab in: " << line.name;
        ASSERT_TRUE(line.part.empty() || line.part == kWaitingForTheFonts) << "unknown part: " << line.part;
        pasted.push_back(Unescaped(line.name.substr(0, tab)));
        expected.push_back(Unescaped(line.name.substr(tab + 1)));
        waiting.push_back(!line.part.empty());
    }
    ASSERT_FALSE(pasted.empty());
    test::ScratchDirectory scratch;
    const std::vector<Fill> fills = FillAll(pasted, scratch.path());

    std::string notYetChecked;
    for (std::size_t i = 0; i < pasted.size(); ++i) {
        EXPECT_EQ(fills[i].value, expected[i]) << "the field's value, for " << expected[i];
        if (!waiting[i]) {
            EXPECT_EQ(fills[i].printed, expected[i]) << "the printed text";
        } else {
            notYetChecked += "  " + expected[i] + " → " + fills[i].printed + "\n";
        }
    }
    if (!notYetChecked.empty())
        std::cout << "Printed, not yet checked (" << kWaitingForTheFonts << "):\n" << notYetChecked;
}

// Signs of the standard encoding that the field does not print, and letters
// beyond its 255, come out as the missing-glyph box (read back as U+FFFD),
// never as the letter that now has their code.
TEST(PrintedNames, ACharacterTheFieldCannotPrintShowsAsABoxNotAsAnotherLetter) {
    test::ScratchDirectory scratch;
    const Fill fill = FillName(scratch.path(), "Jean!Paul #€«»–@ﬁ‘ƒ Ελ");
    EXPECT_EQ(fill.printed, "Jean\uFFFDPaul \uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD \uFFFD\uFFFD");
    EXPECT_EQ(fill.value, "Jean!Paul #€«»–@ﬁ‘ƒ Ελ");
}

// A filled certificate as an image, for anyone to look at.
TEST(PrintedNames, RenderingOfAFilledCertificate) {
    test::ScratchDirectory scratch;
    const Fill fill = FillName(scratch.path(), "Wałęsa Łukasz");
    ASSERT_EQ(fill.printed, "Wałęsa Łukasz");
    const std::string image = std::string(TAMSEL_SCREENSHOT_DIR) + "/certificate";
    test::Capture("pdftoppm -r 60 -png -singlefile output.pdf '" + image + "'");
    EXPECT_TRUE(fs::exists(image + ".png"));
}

}  // namespace
}  // namespace tamsel
