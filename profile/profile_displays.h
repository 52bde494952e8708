// Scenes that draw their own screen (the bonus games) keep the profile's coin, experience and
// level displays out of it while they are loaded, and leave them as they found them.
#pragma once

namespace sundral {

class Scene;

// Hides the profile's display groups that are shown now; they are shown again when the scene is
// unloaded. Groups already hidden (the slot machine hides them before it leaves) stay as they are.
void HideProfileDisplaysWhileLoaded(Scene& scene);

}  // namespace sundral
