// The table of the game's sounds: each name with the recipe that makes it and whether the
// game plays it as a loop.
#pragma once

#include "synth.h"

#include <span>
#include <string_view>

namespace synth {

struct Recipe {
    std::string_view name;   // file is <name>.wav
    bool loops;              // played looped: must join end to start without a click
    Samples (*make)();
};

std::span<const Recipe> AllRecipes();

}  // namespace synth
