// What the Windows file lock adds to the portable one.

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>

#include "platform/platform.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

TEST(FileLock, MakesItsFileHidden) {
    test::ScratchDirectory scratch;
    ASSERT_TRUE(platform::FileLock::Acquire("lock", std::chrono::milliseconds(0)));
    EXPECT_NE(GetFileAttributesA("lock") & FILE_ATTRIBUTE_HIDDEN, 0u);
}

}  // namespace
}  // namespace tamsel
