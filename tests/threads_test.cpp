// Work shared between threads when the system has fewer to give than asked:
// every share is done once, by the threads that started, and what one of
// them throws reaches the caller once all have ended.

#include "platform/threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <vector>

#include "tests/test_support.h"

namespace tamsel {
namespace {

struct Refusal {
    const char* name;
    unsigned asked;  // threads, the caller's among them
    int allowed;     // threads the system starts
};

class SharedWork : public testing::TestWithParam<Refusal> {};

TEST_P(SharedWork, EveryShareIsDoneOnceByTheThreadsThatStarted) {
    const Refusal refusal = GetParam();
    const test::ThreadsRefused refused(refusal.allowed);
    std::vector<std::atomic<int>> done(500);
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::set<std::thread::id> workers;
    platform::RunOnThreads(refusal.asked, [&] {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            workers.insert(std::this_thread::get_id());
        }
        for (std::size_t i; (i = next.fetch_add(1)) < done.size();) ++done[i];
    });

    for (std::size_t i = 0; i < done.size(); ++i) EXPECT_EQ(done[i].load(), 1) << "share " << i;
    const unsigned started = std::min(refusal.asked, static_cast<unsigned>(refusal.allowed) + 1);
    EXPECT_EQ(workers.size(), started);
    EXPECT_TRUE(workers.count(std::this_thread::get_id()));
    EXPECT_EQ(test::ThreadsRefused::refusals() > 0, started < refusal.asked);
}

INSTANTIATE_TEST_SUITE_P(Threads, SharedWork,
                         testing::Values(Refusal{"AllStart", 4, 8}, Refusal{"NoneStarts", 4, 0},
                                         Refusal{"OneOfThreeStarts", 4, 1}),
                         [](const testing::TestParamInfo<Refusal>& refusal) { return refusal.param.name; });

TEST(SharedWork, WhatOneThreadThrowsReachesTheCallerOnceAllHaveEnded) {
    std::atomic<int> taken{0};
    std::atomic<int> ended{0};
    const auto work = [&] {
        if (taken.fetch_add(1) == 0) throw std::runtime_error("the first share");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ++ended;
    };
    try {
        platform::RunOnThreads(3, work);
        ADD_FAILURE() << "nothing was thrown";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "the first share");
    }
    EXPECT_EQ(ended.load(), 2);
}

}  // namespace
}  // namespace tamsel
