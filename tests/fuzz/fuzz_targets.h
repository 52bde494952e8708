// The fuzz targets: one function per parser of the game, each calling the very function the game
// calls on outside text and checking what must hold of its answer, not only that it returns.
// libFuzzer drives them in the clang build (fuzz_main.cpp, one program per target); the corpus
// test of the ordinary build feeds them every file kept under corpus/<target>/, so an input that
// once showed a fault keeps being tried without clang.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace sundral::fuzz {

struct FuzzTarget {
    // the corpus folder and the fuzz program's name (fuzz_<name>)
    std::string_view name;
    void (*run)(const uint8_t* data, size_t size);
};

std::span<const FuzzTarget> FuzzTargets();
const FuzzTarget* FindFuzzTarget(std::string_view name);

// Reports a broken property and aborts, which libFuzzer records as a crash with its input and
// the corpus test as a failed test.
[[noreturn]] void FuzzFail(std::string_view target, std::string_view what);

}  // namespace sundral::fuzz
