// The features of our own on "Plumtide" (autoplay from the UI, turbo and quick stop): none
// changes a rule of the machine; they press its buttons through the input path or change only
// what is shown. Their object is made before the machine's, so in each frame they see the
// player's presses before the machine moves its reels.
#pragma once

namespace sundral {

class GameObject;
class OlvarSlots;
class Scene;

// Made before the machine: the object carrying the features' behaviours.
GameObject& BeginPlumtideExtras(Scene& scene);
// Once the machine and its panels exist: the AUTO button and the features' panels.
void BuildPlumtideExtras(Scene& scene, GameObject& extras, OlvarSlots& slots);

}  // namespace sundral
