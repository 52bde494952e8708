// Reduced motion: a switch of the run (a player's setting) under which nothing drawn flashes
// more than three times a second and particle emitters draw a third of their particles. Only
// what is drawn changes: every behaviour's fields and sequences run exactly as without it.
//
// The flash guard does it for sprites, UI images and lights. Just before the frame is drawn
// (engine.beforeDraw), after every behaviour of the frame, it compares each one's look (picture, colour, switched on, light strength)
// with what it drew last; a big change (another picture, on/off, a jump in brightness) is drawn
// only on the first frame of a beat of kMinFlashInterval seconds, the one clock of every look, so
// a part of the screen that shows several looks still changes at most three times in a second;
// until then the old look is drawn. Small changes (a fade) pass at once. Once the frame is drawn (engine.afterDraw)
// every component gets back the look its behaviours gave it, so none of them ever reads what the
// guard drew.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "core/object.h"
#include "core/math.h"

namespace sundral {

struct Sprite;

struct MotionSettings {
    // in force now
    bool reduced = false;
    // asked for by the program's command line: on for the whole run, whatever the setting says
    bool forced = false;
};

class FlashGuard {
public:
    // Big changes are drawn on the first frame of each beat this long: at most three in any second.
    static constexpr double kMinFlashInterval = 0.35;
    // A brightness step (luminance × alpha, 0..1) at least this large counts as a flash.
    static constexpr float kFlashStep = 0.2f;
    // Reduced motion draws one particle in this many.
    static constexpr int kParticleShare = 3;

    explicit FlashGuard(Engine& engine) : engine_(engine) {}
    // Before the frame is drawn: the looks to draw.
    void Guard();
    // Gives every component the look its behaviours set (once the frame is drawn).
    void RestoreLooks();

    struct Look {
        std::shared_ptr<Sprite> sprite;
        Color color;
        bool enabled = true;
        float intensity = 1;
        bool operator==(const Look&) const = default;
    };

private:
    struct Tracked {
        Ref<Component> component;
        // what its behaviours set, and what is drawn
        Look set, drawn;
    };
    void Guard(Component& c, Look now);
    Engine& engine_;
    std::unordered_map<const Component*, Tracked> tracked_;
    // the beat of the last guarded frame, and whether this frame begins a new one
    int64_t beat_ = -1;
    bool onBeat_ = false;
};

// Makes the run's flash guard with its two steps around the drawing; it does nothing while
// MotionSettings.reduced is off. A second call finds the first guard.
void InstallFlashGuard(Engine& engine);

}  // namespace sundral
