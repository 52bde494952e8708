// The start-up check of the fixed scene names.
#include "flow/scene_check.h"

#include <string>

#include "core/log.h"
#include "core/scene.h"
#include "flow/scene_names.h"

namespace sundral {

// Walks the fixed table of scene names, collects those the registry cannot find, and turns that
// list into one warning each plus a count, leaving any reaction to the caller.
std::vector<std::string_view> MissingScenes(const SceneRegistry& registry) {
    // The views point at string literals, so they stay valid after the registry is gone.
    std::vector<std::string_view> missing;
    for (std::string_view name : scenes::kLoadedByName)
        if (!registry.Find(name)) missing.push_back(name);
    return missing;
}

size_t WarnAboutMissingScenes(const SceneRegistry& registry, Log& log) {
    const auto missing = MissingScenes(registry);
    for (std::string_view name : missing)
        log.Warning("SCENE: no scene is registered under \"" + std::string(name) +
                    "\"; what leads there stays where it is");
    return missing.size();
}

}  // namespace sundral
