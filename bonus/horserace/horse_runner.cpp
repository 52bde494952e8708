// Horse: one runner. Its speed eases towards a new random speed every one to three seconds; it
// runs along x until the track's end and reports how far its nose is from start to finish line.
#include <algorithm>

#include "bonus/horserace/horse_race.h"
#include "core/animation.h"
#include "core/engine.h"
#include "core/random.h"

namespace sundral {

const CallTable* Horse::Calls() const {
    static const CallTable table = CallTable::Of<Horse>({
        {"velocityRandomizer", &Horse::velocityRandomizer},
    }, Behaviour::Calls());
    return &table;
}

void Horse::OnEnable() {
    newPos = transform().position();
    animation_ = gameObject().GetComponent<Animation>();
    StartSequence(velocityRandomizer());
}

Sequence Horse::velocityRandomizer() {
    while (true) {
        newVelocity = random().Range(1.75f, 4.0f);
        co_await Wait(random().Range(1.15f, 3.25f));
    }
}

void Horse::Update(float deltaTime) {
    const Game* race = game.Get();
    if (!race || !race->IsStarted) return;
    Velocity = Lerp(Velocity, newVelocity, std::min(1.0f, 0.5f * deltaTime));
    newPos.x += Velocity * deltaTime;
    transform().SetPosition(newPos);
    const Transform* parent = transform().parent();
    const float trackEnd = (trackManager ? trackManager->TrackWidth() : 0) * (parent ? parent->lossyScale().x : 1);
    // at the track's end the runner stops where it is, for good
    if (newPos.x >= trackEnd) SetEnabled(false);
    collisionSphere.Center = {newPos.x, newPos.y};
    if (Animation* a = animation_.Get()) a->speed = Velocity * AnimationSpeedDelta;
    if (!startLine_) startLine_ = engine().FindWithTag(kStartLineTag);
    if (!finishLine_) finishLine_ = engine().FindWithTag(kFinishLineTag);
    if (startLine_ && finishLine_) {
        const float start = startLine_->transform.position().x, finish = finishLine_->transform.position().x;
        const float span = finish - start;
        trackCompletionPercentage = span != 0 ? std::clamp((collisionSphere.Radius + newPos.x - start) / span, 0.0f, 1.0f) : 0;
    }
}

}  // namespace sundral
