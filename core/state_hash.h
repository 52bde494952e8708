// A hash of the running game's state by value: the shared generator, frame time, every object of
// the current and the kept scene in tree order (name, activity, local transform), every physics
// body (pose and velocities as the physics engine holds them) and whatever each behaviour mixes
// in through Behaviour::HashState. Floats go in by bit pattern; nothing is taken from an address
// or from an unordered container, so two runs of one build that did the same agree, and so do
// builds that compute the same floats. The golden determinism test and replays (core/replay.h)
// compare these values.
#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

#include "core/math.h"

namespace sundral {

class Engine;

// A 64-bit word at a time: rotate, add the word, multiply by an odd constant (the golden ratio's
// bits); texts eight bytes at a time. Made to tell states apart, not to resist a forger.
class StateHash {
public:
    void Mix(uint64_t v) { hash_ = (std::rotl(hash_, 23) ^ v) * 0x9e3779b97f4a7c15ull; }
    void Mix(int64_t v) { Mix(uint64_t(v)); }
    void Mix(int v) { Mix(uint64_t(int64_t(v))); }
    void Mix(uint32_t v) { Mix(uint64_t(v)); }
    void Mix(bool v) { Mix(uint64_t(v ? 1 : 0)); }
    void Mix(float v) { Mix(uint64_t(std::bit_cast<uint32_t>(v))); }
    void Mix(double v) { Mix(std::bit_cast<uint64_t>(v)); }
    void Mix(Vec2 v) { Mix(v.x), Mix(v.y); }
    void Mix(Vec3 v) { Mix(v.x), Mix(v.y), Mix(v.z); }
    void Mix(Quat q);
    // the length first, so ("ab", "c") and ("a", "bc") differ
    void Mix(std::string_view text);
    void Mix(const char* text) { Mix(std::string_view(text)); }

    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

// The whole state of the engine's game as one value. Reads only; the generator is not advanced.
uint64_t HashEngineState(const Engine& engine);

}  // namespace sundral
