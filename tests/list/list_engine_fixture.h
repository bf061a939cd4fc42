#pragma once

// The list engine with the stand-in form filler, a fill per row unless the
// test asks for batches.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "list/list_job.h"
#include "tests/filler/fake_form_filler.h"
#include "tests/test_support.h"

namespace tamsel::test {

// Records the engine's calls, in order.
class RecordedProgress : public ListProgress {
public:
    void Notice(const std::string& sentence) override;
    void RowStarted(const ListRow& row, const std::string& fileName) override;
    void RowFinished(const ListRow& row, const RowOutcome&) override;
    void MergeStarted(std::size_t certificates) override;
    std::vector<std::string> events;
};

std::int64_t FixedTime();  // 1 June 2024, 12:00 in Paris

// `count` rows "Nom<i> Prenom", from line 2.
std::vector<ListRow> Rows(std::size_t count);

class ListEngine : public testing::Test {
protected:
    void SetUp() override;

    // Batches of the real form, which the stand-in fills and splits.
    void UseBatches();

    ListResult Make(const std::vector<ListRow>& rows, TimeSource now = FixedTime);

    // What the certificate holds, as the stand-in filled it.
    std::string Certificate(const std::string& name);

    // The calls whose third word is `operation` ("fill_form", "burst"…).
    std::vector<std::vector<std::string>> Calls(const std::string& operation) const;

    ScratchDirectory scratch;
    const std::string folder = "Diplômes";
    ListJob job;
    FakeFormFiller filler;
    std::atomic<bool> cancel{false};
    RecordedProgress progress;
};

}  // namespace tamsel::test
