// The self-removing behaviours.
#include "effects/self_removal.h"

#include <vector>

#include "core/engine.h"
#include "core/particles.h"

namespace sundral {

// Destroys or hides the object a behaviour sits on, each with its own trigger: a look at the
// emitter every frame, a waiting sequence, a delayed call by name, or a named event. The named
// calls need their method in the table from Calls(), under the same spelling.
void DestroyParticle::Update(float) {
    const ParticleSystem* emitter = gameObject().GetComponent<ParticleSystem>();
    if (!emitter) {
        if (!reportedMissing_) log().Warning("EFFECTS: DestroyParticle on " + gameObject().name + " has no emitter; it does nothing");
        reportedMissing_ = true;
        return;
    }
    if (!emitter->IsAlive()) engine().Destroy(gameObject());
}

void DelayDestroy::Start() { StartSequence(DestroyAfterDelay()); }

Sequence DelayDestroy::DestroyAfterDelay() {
    co_await Wait(delay);
    engine().Destroy(gameObject());
}

void TimedObjectDestructor::Awake() { Invoke("DestroyNow", timeOut); }

void TimedObjectDestructor::DestroyNow() {
    if (detachChildren) {
        // a copy: moving a child out changes the list being walked
        std::vector<GameObject*> children;
        for (const auto& child : gameObject().children()) children.push_back(child.get());
        // A null parent moves the child to the top of the scene, and `true` keeps its place in the
        // world. This has to come before Destroy, while the children can still be saved from going
        // with their parent.
        for (GameObject* child : children) child->SetParent(nullptr, true);
    }
    engine().Destroy(gameObject());
}

const CallTable* TimedObjectDestructor::Calls() const {
    static const CallTable table = CallTable::Of<TimedObjectDestructor>(
        {{"DestroyNow", &TimedObjectDestructor::DestroyNow}}, Behaviour::Calls());
    return &table;
}

void AnimExit::OnAnimEnd() { gameObject().SetActive(false); }

const CallTable* AnimExit::Calls() const {
    static const CallTable table = CallTable::Of<AnimExit>({{"OnAnimEnd", &AnimExit::OnAnimEnd}}, Behaviour::Calls());
    return &table;
}

}  // namespace sundral
