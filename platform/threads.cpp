#include "platform/threads.h"

#include <exception>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace tamsel::platform {
namespace {

std::jthread StartSystemThread(std::function<void()> work) { return std::jthread(std::move(work)); }

ThreadStarter threadStarter = StartSystemThread;

}  // namespace

std::jthread StartThread(std::function<void()> work) { return threadStarter(std::move(work)); }

ThreadStarter ReplaceThreadStarter(ThreadStarter starter) { return std::exchange(threadStarter, starter); }

void RunOnThreads(unsigned count, const std::function<void()>& work) {
    std::mutex mutex;
    std::exception_ptr thrown;  // the first, under mutex
    const auto guarded = [&] {
        try {
            work();
        } catch (...) {
            const std::lock_guard<std::mutex> lock(mutex);
            if (!thrown) thrown = std::current_exception();
        }
    };
    {
        // Declared in the block so that all are joined before `thrown` is read.
        std::vector<std::jthread> others;
        try {
            others.reserve(count > 0 ? count - 1 : 0);
            for (unsigned i = 1; i < count; ++i) others.push_back(StartThread(guarded));
        } catch (const std::system_error&) {
            // No thread left: those started share the work.
        } catch (const std::bad_alloc&) {
            // The same, for want of memory.
        }
        guarded();
    }
    if (thrown) std::rethrow_exception(thrown);
}

}  // namespace tamsel::platform
