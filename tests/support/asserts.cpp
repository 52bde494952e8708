// The test suite's assert handler and the helper that expects an assert.
#include "tests/support/asserts.h"

#include <gtest/gtest.h>

#include "core/assert.h"

namespace sundral::test {

namespace {

// Turns a failed assert into a test failure plus an exception, or, inside TrippedAssert, into a
// returned message. Both handlers throw, so code after the assert does not run.
void FailTheTest(const AssertFailure& failure) {
    ADD_FAILURE_AT(failure.file, failure.line) << DescribeAssert(failure);
    throw AssertTripped(DescribeAssert(failure));
}

}  // namespace

void InstallTestAssertHandler() { SetAssertHandler(FailTheTest); }

std::optional<std::string> TrippedAssert(const std::function<void()>& fn) {
    std::optional<std::string> message;
    AssertHandler previous = SetAssertHandler([&message](const AssertFailure& failure) {
        // Keeps the first message: if fn swallows the exception, further asserts may trip.
        if (!message) message = failure.message;
        throw AssertTripped(DescribeAssert(failure));
    });
    try {
        fn();
    } catch (const AssertTripped&) {
    }
    SetAssertHandler(std::move(previous));
    return message;
}

}  // namespace sundral::test
