// The profile object's template (tag "Player": the profile, its audio player and the coin,
// level and experience displays) and EnsureUserData, which makes the one profile of the run.
#pragma once

#include "core/math.h"
#include "core/scene.h"

namespace sundral {

class Engine;
class UserData;

// Copies are named "UserData(Clone)"; every scene finds the copy by its tag "Player".
const ObjectTemplate& UserDataTemplate();

// The profile of this run: the existing "UserData(Clone)" object's, or a new copy of the
// template at this position and rotation, kept across scene loads. The profile returned has
// run its creation steps, even when called from another behaviour's Awake or a scene builder.
UserData& EnsureUserData(Engine& engine, Vec3 position = {}, Quat rotation = {});

// Where the displays sit on a portrait camera of orthographic size 5.12 (6 × 10.24 world units,
// centred on the object): the top strip. Scenes may move the groups.
inline constexpr Vec3 kCoinInfoPosition{-1.75f, 4.72f, 0};
inline constexpr Vec3 kExpInfoPosition{0.55f, 4.72f, 0};
inline constexpr Vec3 kLevelInfoPosition{2.35f, 4.72f, 0};
// world width of the experience bar when full
inline constexpr float kExpBarWidth = 2.0f;

}  // namespace sundral
