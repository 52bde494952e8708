// The look the scene-flow screens share (title, lobby, consent and bonus placeholders): the UI
// kit's colours for them and the portrait camera each one draws with.
#pragma once

#include <string>

#include "core/ui_kit.h"

namespace sundral {

class GameObject;
class Scene;

// The UI kit's look of the flow screens: gold titles, cream labels on the plum panels.
UiLook FlowLook();

// A portrait orthographic camera tagged "MainCamera" that shows the 6 × 10.24 world units of the
// 600 × 1024 art, over a plum background colour.
GameObject& AddPortraitCamera(Scene& scene, std::string name = "Main Camera");

}  // namespace sundral
