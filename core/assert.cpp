// The assert handler: one per process, the default printing and aborting.
#include "core/assert.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace sundral {

namespace {

struct HandlerSlot {
    std::mutex mutex;
    AssertHandler handler;
};

HandlerSlot& Slot() {
    static HandlerSlot slot;
    return slot;
}

// __FILE__ is as the compiler was given it; the part below the source tree reads best.
std::string_view RelativeFile(std::string_view file) {
#ifdef SUNDRAL_SOURCE_DIR
    constexpr std::string_view kRoot = SUNDRAL_SOURCE_DIR;
    if (file.starts_with(kRoot)) {
        file.remove_prefix(kRoot.size());
        while (!file.empty() && file.front() == '/') file.remove_prefix(1);
    }
#endif
    return file;
}

}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
    HandlerSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    return std::exchange(slot.handler, std::move(handler));
}

std::string DescribeAssert(const AssertFailure& failure) {
    return "ASSERT: " + std::string(RelativeFile(failure.file)) + ":" + std::to_string(failure.line) + ": " +
           failure.message + " (" + failure.condition + ")";
}

void AssertFailed(const char* file, int line, const char* condition, std::string_view message) {
    const AssertFailure failure{file, line, condition, std::string(message)};
    AssertHandler handler;
    {
        HandlerSlot& slot = Slot();
        std::lock_guard lock(slot.mutex);
        handler = slot.handler;
    }
    if (handler) handler(failure);
    // The default, and the end of a handler that returned: the code after a failed assert
    // would run on a broken promise.
    std::fprintf(stderr, "%s\n", DescribeAssert(failure).c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace sundral
