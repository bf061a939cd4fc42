// How a run of the real form filler reads to the list engine.

#include "list/form_filler_runner.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "generation/message_text.h"

namespace tamsel {
namespace {

// Builds the outcome of a tool that did start, hence no start failure. A crash is given exit code
// 11, the number that the crash sentence must show.
platform::ToolOutcome Ran(std::string output, bool crashed = false, bool cancelled = false) {
    platform::ToolRun run;
    run.output = std::move(output);
    run.crashed = crashed;
    run.cancelled = cancelled;
    run.exitCode = crashed ? 11 : 0;
    return {run, std::nullopt};
}

TEST(FormFillerOutcome, SilenceIsSuccessAndAnythingElseIsNot) {
    const ToolResult silent = ReadToolOutcome(Ran(""));
    EXPECT_TRUE(silent.succeeded);
    EXPECT_FALSE(silent.cancelled);

    const ToolResult said = ReadToolOutcome(Ran("Error: Unexpected Exception in open_reader()\r\n"));
    EXPECT_FALSE(said.succeeded);
    EXPECT_EQ(said.text, "Error: Unexpected Exception in open_reader()\r\n");

    // The byte E9 followed by a "t" is not valid UTF-8, so the output has to be read as
    // Windows-1252 and converted.
    const ToolResult windows1252 = ReadToolOutcome(Ran("Fichier \xE9trange"));
    EXPECT_EQ(windows1252.text, "Fichier \u00E9trange");

    // Silence alone is not enough for success: a crash without output fails, and gets a sentence
    // of its own so that the row has a reason to show.
    const ToolResult crashedSilently = ReadToolOutcome(Ran("", true));
    EXPECT_FALSE(crashedSilently.succeeded);
    EXPECT_EQ(crashedSilently.text, "l’outil de remplissage s’est arrêté brutalement (code 11)");

    // A cancelled run is no success either, but it carries its own flag so that it can be told
    // from a failure.
    const ToolResult cancelled = ReadToolOutcome(Ran("", false, true));
    EXPECT_FALSE(cancelled.succeeded);
    EXPECT_TRUE(cancelled.cancelled);

    // A tool that never started has no run to read, so the text comes from the start failure.
    const ToolResult notFound = ReadToolOutcome({std::nullopt, platform::StartFailure::NotFound});
    EXPECT_FALSE(notFound.succeeded);
    EXPECT_EQ(notFound.text, "l’outil de remplissage est introuvable");
}

// Every row of a long list may fail: each keeps only a short beginning.
TEST(FormFillerOutcome, ALongReportIsCutToWhatASummaryShows) {
    std::string report;
    for (int i = 0; i < 5000; ++i) report += "ligne " + std::to_string(i) + " " + std::string(300, 'x') + "\n";
    const std::string text = ReadToolOutcome(Ran(report)).text;
    EXPECT_TRUE(text.starts_with("ligne 0 xxx"));
    EXPECT_TRUE(text.ends_with("\n…"));
    // Each kept line ends with a line break and the closing ellipsis has none, so the breaks count
    // the kept lines exactly.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(kPlainBoxLines));
    // The lines of the report are longer than what is kept of them. The bound allows each one its
    // characters and a line break, and the 8 bytes leave room for the ellipsis, which takes three
    // in UTF-8.
    EXPECT_LT(text.size(), kPlainBoxLines * (kPlainBoxLineCharacters + 1) + 8);
}

}  // namespace
}  // namespace tamsel
