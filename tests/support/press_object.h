// Pressing a named object the way a player does: the centre of its collider's bounds is projected
// to the screen with the main camera (a UI element is pressed at its rectangle's middle) and the
// pointer goes down (and up) there, so the press reaches whatever is nearest at that point.
#pragma once

#include <optional>
#include <string_view>

#include <gtest/gtest.h>

#include "core/math.h"
#include "tests/support/scene_harness.h"

namespace sundral::test {

// The screen point over the named UI element or object's collider (3D first, then 2D, on the
// object or under it); empty when there is no such active object, no collider or no main camera.
std::optional<Vec2> ScreenPointOf(SceneHarness& harness, std::string_view objectName);

// Pointer down over the object; takes effect on the next Step (like SceneHarness::PressAt).
::testing::AssertionResult PressObject(SceneHarness& harness, std::string_view objectName);
// Pointer up over the object; takes effect on the next Step.
::testing::AssertionResult ReleaseObject(SceneHarness& harness, std::string_view objectName);
// Press, one frame, release, one frame (like SceneHarness::ClickAt).
::testing::AssertionResult ClickObject(SceneHarness& harness, std::string_view objectName);

}  // namespace sundral::test
