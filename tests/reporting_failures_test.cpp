/*
 * Runs RunReportingFailures on a fake window with jobs that succeed or throw, and compares what
 * the window recorded. The table holds the outcomes that must show in the dialog; the last test
 * holds one that must reach the caller as an exception and leave no event.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "generation/form_data.h"
#include "generation/generation_job.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

struct FailureCase {
    const char* label;
    // A plain function pointer, so the lambdas of the table can capture nothing.
    void (*job)(DialogWindow&);
    std::vector<std::string> events;
};

class ReportingFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(ReportingFailures, ShowsTheFrenchMessageAndLeavesTheDialogOpen) {
    test::FakeWindow window;
    RunReportingFailures(window, GetParam().job);
    // Comparing the whole list also proves that a failed job gives one message and no "ok" after
    // it.
    EXPECT_EQ(window.events, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReportingFailures,
    testing::Values(FailureCase{"JobEnds", [](DialogWindow& dialog) { dialog.EndWithOk(); }, {"ok"}},
                    FailureCase{"FormDataCannotBeWritten",
                                [](DialogWindow&) { throw FormDataError("tempFDF.fdf", "le disque est plein"); },
                                {"message:Impossible d’écrire le fichier « tempFDF.fdf » : le disque est plein."}},
                    FailureCase{"MemoryRunsOut",
                                [](DialogWindow&) { throw std::bad_alloc(); },
                                {std::string("message:") + kOutOfMemoryMessage}}),
    [](const testing::TestParamInfo<FailureCase>& testInfo) { return testInfo.param.label; });

TEST(ReportingFailures, LetsAnyOtherFailureThrough) {
    test::FakeWindow window;
    EXPECT_THROW(RunReportingFailures(window, [](DialogWindow&) { throw std::logic_error("bug"); }), std::logic_error);
    EXPECT_TRUE(window.events.empty());
}

}  // namespace
}  // namespace tamsel
