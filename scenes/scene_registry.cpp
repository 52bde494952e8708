// The scene registry: one explicit list, so no scene depends on a static initialiser.
#include "scenes/scene_registry.h"

#include "core/scene.h"
#include "scenes/plumtide_scene.h"
#include "scenes/showcase.h"

namespace sundral {

void RegisterScenes(SceneRegistry& registry) {
    registry.Register("Plumtide", BuildPlumtide);
    registry.Register("Showcase", BuildShowcase);
}

}  // namespace sundral
