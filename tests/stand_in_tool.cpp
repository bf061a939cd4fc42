/*
 * Reads what a viewer started without waiting has written, polling for viewer.log up to 200 times
 * 50 ms, ten seconds.
 */
#include "tests/stand_in_tool.h"

#include <chrono>
#include <thread>

#include "tests/test_support.h"

namespace tamsel::test {

std::string StandInViewer::Log() {
    for (int i = 0; i < 200 && !std::filesystem::exists("viewer.log"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::filesystem::exists("viewer.log") ? ReadFile("viewer.log") : "";
}

}  // namespace tamsel::test
