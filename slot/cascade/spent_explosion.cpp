// The explosion template and its self-removal (see spent_explosion.h).
#include "slot/cascade/spent_explosion.h"

#include "core/engine.h"
#include "core/particles.h"
#include "effects/particle_presets.h"

namespace sundral {

// Spawns a one-shot particle burst that cleans up after itself: the template gives each copy an
// emitter and this behaviour, which looks the emitter up again on every update and destroys the
// whole object once the emitter is missing or no longer alive.
void SpentExplosion::Update(float) {
    auto* burst = gameObject().GetComponent<ParticleSystem>();
    if (!burst || !burst->IsAlive()) engine().Destroy(gameObject());
}

ObjectTemplate CascadeExplosionTemplate(std::shared_ptr<Sprite> spark, int sortingOrder) {
    return {"Explosion", [spark = std::move(spark), sortingOrder](GameObject& o) {
                auto& burst = o.AddComponent<ParticleSystem>();
                burst.settings = presets::Explosion();
                // Set after the preset is assigned, since that assignment replaces the whole
                // settings value.
                burst.settings.loop = false;
                burst.settings.playOnAwake = true;
                burst.sprite = spark;
                burst.sortingOrder = sortingOrder;
                o.AddComponent<SpentExplosion>();
            }};
}

}  // namespace sundral
