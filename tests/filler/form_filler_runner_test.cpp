// How a run of the real form filler reads to the list engine.

#include "filler/form_filler_runner.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "generation/message_text.h"

namespace tamsel {
namespace {

// Fills a finished run and lets the return wrap it in a ToolOutcome, whose other alternative, a
// failure to start, the NotFound row builds itself. The defaults describe a run that ended
// normally with status 0, so a row names only what differs: Ran("", 11, true) is a silent crash
// with code 11.
platform::ToolOutcome Ran(std::string output, std::uint32_t exitCode = 0, bool crashed = false,
                          bool cancelled = false) {
    platform::ToolRun run;
    run.output = std::move(output);
    run.crashed = crashed;
    run.cancelled = cancelled;
    run.exitCode = exitCode;
    return run;
}

struct OutcomeCase {
    const char* label;
    platform::ToolOutcome outcome;
    bool succeeded;
    bool cancelled;
    std::string text;
    // Empty string and nullopt differ here: "" is a query answered with nothing, nullopt a run
    // whose output must not be taken for an answer.
    std::optional<std::string> answer;
};

class FormFillerOutcome : public testing::TestWithParam<OutcomeCase> {};

// Only a silent run that ended with status 0 made its file; any run that
// ended so answered a query with what it wrote.
TEST_P(FormFillerOutcome, SilenceAndStatusZeroAreSuccess) {
    const OutcomeCase& c = GetParam();
    const ToolResult result = ReadToolOutcome(c.outcome);
    EXPECT_EQ(result.succeeded, c.succeeded);
    EXPECT_EQ(result.cancelled, c.cancelled);
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(result.answer, c.answer);
}

// SaidWithStatusZero is the row that keeps `succeeded` and `answer` apart: output means no file
// was made, yet it is the answer to a query. The Cancelled row also has status 0 and no output, so
// the cancel has to be looked at before the status, or it would pass for a success.
INSTANTIATE_TEST_SUITE_P(
    Table, FormFillerOutcome,
    testing::Values(OutcomeCase{"Silent", Ran(""), true, false, "", ""},
                    OutcomeCase{"Said", Ran("Error: Unexpected Exception in open_reader()\r\n", 1), false, false,
                                "Error: Unexpected Exception in open_reader()\r\n", std::nullopt},
                    OutcomeCase{"SaidWithStatusZero", Ran("NumberOfPages: 2\n"), false, false, "NumberOfPages: 2\n",
                                "NumberOfPages: 2\n"},
                    OutcomeCase{"InWindows1252", Ran("Fichier \xE9trange", 1), false, false, "Fichier \u00E9trange",
                                std::nullopt},
                    OutcomeCase{"SilentWithAFailureStatus", Ran("", 1), false, false,
                                "l’outil de remplissage a échoué sans rien dire (code de sortie 1)", std::nullopt},
                    OutcomeCase{"CrashedSilently", Ran("", 11, true), false, false,
                                "l’outil de remplissage s’est arrêté brutalement (code 11)", std::nullopt},
                    OutcomeCase{"Cancelled", Ran("", 0, false, true), false, true, "", std::nullopt},
                    OutcomeCase{"NotFound", platform::ToolOutcome(platform::StartFailure::NotFound), false, false,
                                "l’outil de remplissage est introuvable", std::nullopt}),
    [](const testing::TestParamInfo<OutcomeCase>& testInfo) { return testInfo.param.label; });

// Every row of a long list may fail: each keeps only a short beginning.
TEST(FormFillerReport, ALongReportIsCutToWhatASummaryShows) {
    std::string report;
    // Each line is over 300 characters and there are 5000 of them, so the report exceeds both
    // limits, the number of lines and their width.
    for (int i = 0; i < 5000; ++i) report += "ligne " + std::to_string(i) + " " + std::string(300, 'x') + "\n";
    const std::string text = ReadToolOutcome(Ran(report)).text;
    EXPECT_TRUE(text.starts_with("ligne 0 xxx"));
    EXPECT_TRUE(text.ends_with("\n…"));
    // The closing "…" has no line end of its own, so the line ends counted are those of the kept
    // lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(kPlainBoxLines));
    // Room for each kept line at full width with its line end, plus a few bytes for the "…", which
    // takes three in UTF-8.
    EXPECT_LT(text.size(), kPlainBoxLines * (kPlainBoxLineCharacters + 1) + 8);
}

}  // namespace
}  // namespace tamsel
