// Reduced motion's flash guard (see reduced_motion.h).
#include "core/reduced_motion.h"

#include <algorithm>
#include <cmath>

#include "core/engine.h"
#include "core/light.h"
#include "core/particles.h"
#include "core/sprite.h"
#include "core/ui.h"

namespace sundral {

namespace {

using Look = FlashGuard::Look;

float Brightness(const Look& look) {
    if (!look.enabled) return 0;
    const Color& c = look.color;
    const float luminance = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    return std::clamp(luminance * c.a * std::max(look.intensity, 0.0f), 0.0f, 1.0f);
}

// Another picture, or switched on or off.
bool Swaps(const Look& from, const Look& to) { return from.sprite != to.sprite || from.enabled != to.enabled; }

// A jump in brightness of the same picture (a colour or light strength set at once).
bool Jumps(const Look& from, const Look& to) {
    Look shade = to;
    shade.sprite = from.sprite;
    shade.enabled = from.enabled;
    return std::fabs(Brightness(from) - Brightness(shade)) >= FlashGuard::kFlashStep;
}

Look LookOf(Component& c) {
    if (auto* r = dynamic_cast<SpriteRenderer*>(&c)) return {r->sprite, r->color, r->IsEnabled(), 1};
    if (auto* i = dynamic_cast<UIImage*>(&c)) return {i->sprite, i->color, i->IsEnabled(), 1};
    if (auto* l = dynamic_cast<Light*>(&c)) return {nullptr, l->color, l->IsEnabled(), l->intensity};
    return {};
}

void Apply(Component& c, const Look& look) {
    if (c.IsEnabled() != look.enabled) c.SetEnabled(look.enabled);
    if (auto* r = dynamic_cast<SpriteRenderer*>(&c)) {
        r->sprite = look.sprite;
        r->color = look.color;
    } else if (auto* i = dynamic_cast<UIImage*>(&c)) {
        i->sprite = look.sprite;
        i->color = look.color;
    } else if (auto* l = dynamic_cast<Light*>(&c)) {
        l->color = look.color;
        l->intensity = look.intensity;
    }
}

}  // namespace

void FlashGuard::Guard() {
    const bool reduced = engine_.runState.Get<MotionSettings>().reduced;
    for (ParticleSystem* p : engine_.FindObjectsOfType<ParticleSystem>()) p->drawShare = reduced ? kParticleShare : 1;
    if (!reduced) {
        // switched off: everything shows its own look again
        RestoreLooks();
        tracked_.clear();
        return;
    }
    const auto beat = int64_t(std::floor(engine_.time.time / kMinFlashInterval));
    onBeat_ = beat != beat_;
    beat_ = beat;
    for (SpriteRenderer* r : engine_.FindObjectsOfType<SpriteRenderer>()) Guard(*r, LookOf(*r));
    for (UIImage* i : engine_.FindObjectsOfType<UIImage>()) Guard(*i, LookOf(*i));
    for (Light* l : engine_.FindObjectsOfType<Light>()) Guard(*l, LookOf(*l));
    std::erase_if(tracked_, [](const auto& entry) { return !entry.second.component.Get(); });
}

void FlashGuard::Guard(Component& c, Look now) {
    auto [it, added] = tracked_.try_emplace(&c);
    Tracked& t = it->second;
    if (added || t.component.Get() != &c) {
        // first seen (or a new component at a freed address): drawn as it is
        t = {Ref<Component>(c), now, now};
        return;
    }
    t.set = now;
    if (!(now == t.drawn)) {
        // the picture and on/off wait for a beat; the colour passes at once unless it jumps
        if (onBeat_ || !Swaps(t.drawn, now)) {
            t.drawn.sprite = now.sprite;
            t.drawn.enabled = now.enabled;
        }
        if (onBeat_ || !Jumps(t.drawn, now)) {
            t.drawn.color = now.color;
            t.drawn.intensity = now.intensity;
        }
    }
    if (!(t.drawn == now)) Apply(c, t.drawn);
}

void FlashGuard::RestoreLooks() {
    for (auto& [key, t] : tracked_) {
        Component* c = t.component.Get();
        // a look changed while the frame was drawn (a GUI pass) is that code's own: it stays
        if (!c || !(LookOf(*c) == t.drawn)) continue;
        if (!(t.set == t.drawn)) Apply(*c, t.set);
    }
}

namespace {
struct Installed {
    bool done = false;
};
}  // namespace

void InstallFlashGuard(Engine& engine) {
    bool& done = engine.runState.Get<Installed>().done;
    if (done) return;
    done = true;
    auto guard = std::make_shared<FlashGuard>(engine);
    engine.beforeDraw.push_back([guard] { guard->Guard(); });
    engine.afterDraw.push_back([guard] { guard->RestoreLooks(); });
}

}  // namespace sundral
