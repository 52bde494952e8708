// The libFuzzer entry of one fuzz program; SUNDRAL_FUZZ_TARGET names its target.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/fuzz_targets.h"

namespace {

const sundral::fuzz::FuzzTarget& Target() {
    static const sundral::fuzz::FuzzTarget* target = [] {
        const auto* t = sundral::fuzz::FindFuzzTarget(SUNDRAL_FUZZ_TARGET);
        if (!t) {
            std::fprintf(stderr, "no fuzz target named %s\n", SUNDRAL_FUZZ_TARGET);
            std::abort();
        }
        return t;
    }();
    return *target;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Target().run(data, size);
    return 0;
}
