// What the certificate prints for real names: each name of the corpus is
// filled into the real form with the real pdftk, then the name field's text
// is read back from the page with pdftotext, and the field's value with
// pdftk. The value must always be exact; the printed name must be exact for
// every name in the Latin-script corpus, and is measured for the others.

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
#include "tests/posix/pdftk_support.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;

struct CorpusName {
    std::string language;
    std::string name;
};

// A corpus file: a name a line under "[language]" headers; "#" starts a comment.
std::vector<CorpusName> ReadCorpus(const fs::path& file) {
    std::ifstream in(file);
    std::vector<CorpusName> names;
    std::string language;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            language = line.substr(1, line.size() - 2);
        } else {
            names.push_back({language, line});
        }
    }
    return names;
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
std::vector<Fill> FillAll(const std::vector<CorpusName>& names, const fs::path& work) {
    std::vector<Fill> fills(names.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    const unsigned count = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned w = 0; w < count; ++w) {
        workers.emplace_back([&, w] {
            const fs::path folder = work / ("worker" + std::to_string(w));
            fs::create_directories(folder);
            for (std::size_t i; (i = next++) < names.size();) fills[i] = FillName(folder, names[i].name);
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
    test::ScratchDirectory scratch;
    const std::vector<Fill> fills = FillAll(names, scratch.path());

    std::size_t printedRight = 0;
    std::map<std::string, std::pair<int, int>> perLanguage;  // printed right, names
    std::vector<std::string> misprinted;
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(fills[i].value, names[i].name) << "the field's value differs from the typed name";
        const bool right = fills[i].printed == names[i].name;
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
                                         CorpusCase{"RomanianWithTCommaBelow", "latin-t-comma.txt", false},
                                         CorpusCase{"Vietnamese", "vietnamese.txt", false},
                                         CorpusCase{"Greek", "greek.txt", false},
                                         CorpusCase{"Cyrillic", "cyrillic.txt", false}),
                         [](const testing::TestParamInfo<CorpusCase>& testInfo) { return testInfo.param.label; });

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
