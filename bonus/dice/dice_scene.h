// The scene "demoDice": a felt tray closed on every side, two dice thrown in from "spawnPoint"
// under the camera looking down into it, the start prompt, the result and the way back.
#pragma once

#include <memory>
#include <string_view>

#include "flow/scene_names.h"

namespace sundral {

class Engine;
class Mesh;
class Scene;
struct ObjectTemplate;

inline constexpr std::string_view kDiceScene = scenes::kDice;

// The die template registered as "Prefabs/d6": the die mesh, a Bullet body, a box collider and a
// Die_d6.
const ObjectTemplate& D6Template();
// A unit cube whose faces show the pips of the d6 table (1 at +z, 2 at −y, 3 at −x, 4 at +x,
// 5 at +y, 6 at −z) from the 3 × 2 face atlas of the die's texture.
std::shared_ptr<Mesh> D6Mesh();

// Builds the scene. Started on its own (no profile in the run) it makes the profile from its
// template; the profile's displays are kept out of the scene's screen while it is loaded.
void BuildDiceScene(Scene& scene);

}  // namespace sundral
