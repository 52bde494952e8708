// Four ways for a spent object to remove itself, each acting on its own object only:
// DestroyParticle (once its emitter is spent), DelayDestroy (after `delay`), TimedObjectDestructor
// (DestroyNow after `timeOut`, optionally leaving its children in the scene) and AnimExit (hidden,
// not destroyed, by an animation event calling OnAnimEnd).
#pragma once

#include <string_view>

#include "core/behaviour.h"

namespace sundral {

class DestroyParticle : public Behaviour {
public:
    // Every frame: the object goes once the emitter on it has no live particle and no emission to
    // come. An object without an emitter is logged once and left alone.
    void Update(float deltaTime) override;
    std::string_view ClassName() const override { return "DestroyParticle"; }

private:
    bool reportedMissing_ = false;
};

class DelayDestroy : public Behaviour {
public:
    // seconds from the first frame (scene data)
    float delay = 0;

    void Start() override;
    std::string_view ClassName() const override { return "DelayDestroy"; }

private:
    Sequence DestroyAfterDelay();
};

class TimedObjectDestructor : public Behaviour {
public:
    // seconds from creation
    float timeOut = 1.0f;
    // the children stay in the scene, where they are in the world, when the object goes
    bool detachChildren = false;

    // Schedules DestroyNow after timeOut.
    void Awake() override;
    virtual void DestroyNow();

    const CallTable* Calls() const override;
    std::string_view ClassName() const override { return "TimedObjectDestructor"; }
};

class AnimExit : public Behaviour {
public:
    // Deactivates the object (it is kept; activating it again shows it).
    virtual void OnAnimEnd();

    const CallTable* Calls() const override;
    std::string_view ClassName() const override { return "AnimExit"; }
};

}  // namespace sundral
