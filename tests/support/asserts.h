// The test suite's assert handler: a failed SUNDRAL_ASSERT fails the running test at the
// assert's file and line, then throws AssertTripped so the failed code goes no further (a hook
// that trips one is caught and logged by the engine like any other failure). Every test binary
// gets it from its main (sundral_test_main).
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace sundral::test {

struct AssertTripped : std::logic_error {
    using std::logic_error::logic_error;
};

void InstallTestAssertHandler();

// Runs `fn`, which is expected to trip an assert, without failing the test for it; the first
// tripped assert's message, or nullopt when none tripped.
std::optional<std::string> TrippedAssert(const std::function<void()>& fn);

}  // namespace sundral::test
