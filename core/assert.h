// The programmer-error tier. SUNDRAL_ASSERT(condition, message) states what the code itself
// guarantees (a Ref is live when it is dereferenced, the engine's bookkeeping is used as
// documented, an index lies inside its table); bad data and failed I/O are never asserted, they
// are logged and handled. A failed assert goes to one replaceable handler that never returns to
// the failed code: the program logs it and stops with a message, the test suite fails the test.
//
//     SUNDRAL_ASSERT(index < table.size(), "a face position outside the result window");
#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

namespace sundral {

struct AssertFailure {
    const char* file = "";
    int line = 0;
    // the condition as written in the code
    const char* condition = "";
    std::string message;
};

// Stops the program or throws; returning is treated as stopping (the failure aborts).
using AssertHandler = std::function<void(const AssertFailure&)>;

// Installs `handler` for the whole process (empty: the default, which prints the failure to
// stderr and aborts) and returns the one it replaces.
AssertHandler SetAssertHandler(AssertHandler handler);

// "ASSERT: core/object.h:52: <message> (<condition>)", the file relative to the source tree.
std::string DescribeAssert(const AssertFailure& failure);

[[noreturn]] void AssertFailed(const char* file, int line, const char* condition, std::string_view message);

// The entry at `index` of a table (a vector, an array); an index outside it is a programmer
// error, not a value to clamp. The caller's file and line come from the builtins that
// std::source_location is made of, which clang 14 (the fuzz build's) has without it.
template <class Table>
decltype(auto) TableAt(Table& table, size_t index, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    if (index >= std::size(table)) [[unlikely]]
        AssertFailed(file, line, "index < size(table)",
                     "index " + std::to_string(index) + " lies outside a table of " +
                         std::to_string(std::size(table)));
    return table[index];
}

}  // namespace sundral

#define SUNDRAL_ASSERT(condition, message)                                                            \
    (static_cast<bool>(condition) ? static_cast<void>(0)                                               \
                                  : ::sundral::AssertFailed(__FILE__, __LINE__, #condition, (message)))
