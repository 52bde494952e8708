// The shared random generator: PCG32 (O'Neill), small, fast and of good quality.
// The game never seeds it; the engine seeds it from the clock at start, and tests and tools
// seed it for repeatable runs. Integer ranges exclude their upper bound, float ranges are
// uniform between (and including) their bounds.
#pragma once

#include <cstdint>

namespace sundral {

class Random {
public:
    explicit Random(uint64_t seed = 0x853c49e6748fea9bULL, uint64_t stream = 0xda3e39cb94b95bdbULL) {
        Seed(seed, stream);
    }

    void Seed(uint64_t seed, uint64_t stream = 0xda3e39cb94b95bdbULL) {
        state_ = 0;
        inc_ = (stream << 1u) | 1u;
        Next();
        state_ += seed;
        Next();
    }

    uint32_t Next() {
        uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + inc_;
        auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
    }

    // Uniform in [0, bound) without modulo bias (Lemire's method).
    uint32_t Below(uint32_t bound) {
        if (bound == 0) return 0;
        uint64_t m = uint64_t(Next()) * bound;
        auto low = static_cast<uint32_t>(m);
        if (low < bound) {
            uint32_t threshold = (0u - bound) % bound;
            while (low < threshold) {
                m = uint64_t(Next()) * bound;
                low = static_cast<uint32_t>(m);
            }
        }
        return static_cast<uint32_t>(m >> 32);
    }

    // Integer in [min, max); min when max <= min.
    int Range(int min, int max) {
        if (max <= min) return min;
        return min + static_cast<int>(Below(static_cast<uint32_t>(int64_t(max) - min)));
    }

    // Float in [min, max], both bounds reachable.
    float Range(float min, float max) { return min + (max - min) * Value(); }

    // Float in [0, 1], both bounds reachable: 24 random bits over 2^24 - 1.
    float Value() { return static_cast<float>(Next() >> 8) * (1.0f / 16777215.0f); }

    // the generator's whole state, for state hashes (core/state_hash.h)
    uint64_t state() const { return state_; }
    uint64_t increment() const { return inc_; }

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 1;
};

}  // namespace sundral
