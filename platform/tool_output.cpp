#include "platform/tool_output.h"

#include <algorithm>

namespace tamsel::platform {

void KeepToolOutput(ToolRun& run, const char* bytes, std::size_t count) {
    std::string& output = run.output;
    const std::size_t kept = std::min(count, kKeptToolOutput - output.size());
    if (kept > 0) {
        // Growing by four keeps the copying of a long report small.
        if (output.capacity() - output.size() < kept) {
            output.reserve(std::min(kKeptToolOutput, 4 * (output.size() + kept)));
        }
        output.append(bytes, kept);
    }
    run.droppedBytes += count - kept;
}

}  // namespace tamsel::platform
