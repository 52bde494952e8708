// The chunks, their rim dots and the pointer's body.
#include "bonus/wheel/wheel_parts.h"

#include <string>

#include "bonus/wheel/spin_wheel.h"
#include "core/engine.h"
#include "core/physics2d.h"
#include "core/sprite.h"
#include "core/text_mesh.h"

namespace sundral {

namespace {
// steps of the dot chaser and of the chunk loop, seconds
constexpr float kChaserStep = 0.1f;
}  // namespace

bool IsWheelPointer(const Collider2D& collider) { return collider.gameObject().CompareTag(kWheelPointerTag); }

// ---- PointCollider ----------------------------------------------------------------------------

void PointCollider::Start() {
    if (!pointSprite) pointSprite = gameObject().GetComponent<SpriteRenderer>();
}

// Passes on the dot's sprite, not the dot, so a dot without one reports nothing. The wheel is
// looked up at each knock and may be absent.
void PointCollider::OnCollisionEnter2D(const Collision2D& collision) {
    Collider2D* other = collision.collider.Get();
    if (!other || !IsWheelPointer(*other) || !pointSprite) return;
    if (SpinWheel* wheel = SpinWheel::Find(engine())) wheel->HitStart(*pointSprite);
}

// Keeps the same guards as the enter handler, so HitStart and HitEnd are filtered alike; a
// condition added to one belongs in the other.
void PointCollider::OnCollisionExit2D(const Collision2D& collision) {
    Collider2D* other = collision.collider.Get();
    if (!other || !IsWheelPointer(*other) || !pointSprite) return;
    if (SpinWheel* wheel = SpinWheel::Find(engine())) wheel->HitEnd(*pointSprite);
}

// ---- ChunkSlice -------------------------------------------------------------------------------

const CallTable* ChunkSlice::Calls() const {
    // Built on the first call and shared by the chunks, since it holds member pointers and no
    // object. The strings must follow a renamed routine by hand.
    static const CallTable table = CallTable::Of<ChunkSlice>({
        {"AnimatePointsRoutine", &ChunkSlice::AnimatePointsRoutine},
        {"AnimateChunkLoopRoutine", &ChunkSlice::AnimateChunkLoopRoutine},
    }, Behaviour::Calls());
    return &table;
}

// Looks the wheel up again for as long as the cached reference is empty. The result can still be
// null, so callers test it.
SpinWheel* ChunkSlice::Wheel() {
    if (!wheel_) wheel_ = SpinWheel::Find(engine());
    return wheel_.Get();
}

void ChunkSlice::Start() {
    // The index is the chunk's place among its siblings: the child at position 5 shows prize 5.
    // Without a parent the index already set is kept.
    if (GameObject* parent = gameObject().parent()) {
        const auto& siblings = parent->children();
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].get() == &gameObject()) myIndex = int(i);
    }
    SpinWheel* wheel = Wheel();
    if (!wheel) return;
    const SpinWheelSetup& setup = wheel->Setup();
    // The sign is tested first because a negative index cast to size_t would become huge. Past the
    // end of the prize list the chunk keeps its icon and text as built.
    if (myIndex < 0 || size_t(myIndex) >= setup.rewarItem.size()) return;
    const RewardItem& prize = setup.rewarItem[size_t(myIndex)];
    rewardType = prize.rewardType;
    if (iconSpRend) iconSpRend->sprite = prize.rewardSprite;
    if (valueText) valueText->text = std::to_string(prize.rewardQuantity);
}

void ChunkSlice::OnTriggerEnter2D(Collider2D& other) {
    if (!IsWheelPointer(other)) return;
    SpinWheel* wheel = Wheel();
    if (!wheel) return;
    Paint(wheel->chunkSp[1]);
    wheel->SetSelectedReward(myIndex);
}

// Leaving only repaints. The wheel is not told, so the chunk entered last is still the last one
// reported while the pointer is between two trigger areas.
void ChunkSlice::OnTriggerExit2D(Collider2D& other) {
    if (!IsWheelPointer(other)) return;
    if (SpinWheel* wheel = Wheel()) Paint(wheel->chunkSp[0]);
}

void ChunkSlice::Paint(const std::shared_ptr<Sprite>& sprite) {
    if (spRend) spRend->sprite = sprite;
}

void ChunkSlice::PaintDot(size_t index, bool lit) {
    // Missing dots are skipped, which lets the chaser run on a chunk with fewer than three.
    if (index >= pointCollider.size() || !pointCollider[index]) return;
    PointCollider& dot = *pointCollider[index];
    // Repeats the fallback of the dot's own Start, which need not have run before the first
    // painting.
    SpriteRenderer* sprite = dot.pointSprite ? dot.pointSprite.Get() : dot.gameObject().GetComponent<SpriteRenderer>();
    SpinWheel* wheel = Wheel();
    if (sprite && wheel) sprite->sprite = wheel->pointSp[lit ? 1 : 0];
}

void ChunkSlice::AnimatePoints(bool animate) {
    if (animate) {
        StartSequence(AnimatePointsRoutine());
        return;
    }
    StopAllSequences();
    // StopAllSequences ends the chunk loop too, so its handle is cleared here; otherwise
    // AnimateChunkLoop would later stop a sequence that is already gone.
    chunkLoop_ = 0;
    for (size_t i = 0; i < pointCollider.size(); ++i) PaintDot(i, false);
}

// One lap takes 3 × 0.1 = 0.3 s. The loop has no end of its own and runs until the chunk's
// sequences are stopped.
Sequence ChunkSlice::AnimatePointsRoutine() {
    while (true) {
        PaintDot(0, true);
        co_await Wait(kChaserStep);
        PaintDot(0, false);
        PaintDot(1, true);
        co_await Wait(kChaserStep);
        PaintDot(1, false);
        PaintDot(2, true);
        co_await Wait(kChaserStep);
        // the chaser starts over in the same step: dot 0 lights as dot 2 goes off
        PaintDot(2, false);
    }
}

void ChunkSlice::AnimateChunkLoop(bool animate) {
    if (animate) {
        // The running loop is stopped before a new one starts, so two loops never alternate the
        // same sprite against each other.
        if (chunkLoop_ != 0) StopSequence(chunkLoop_);
        chunkLoop_ = StartSequence(AnimateChunkLoopRoutine());
        return;
    }
    if (chunkLoop_ != 0) StopSequence(chunkLoop_);
    chunkLoop_ = 0;
    // The loop may have been stopped in its lit half, so the normal sprite is put back.
    if (SpinWheel* wheel = Wheel()) Paint(wheel->chunkSp[0]);
}

Sequence ChunkSlice::AnimateChunkLoopRoutine() {
    bool lit = false;
    while (true) {
        lit = !lit;
        if (SpinWheel* wheel = Wheel()) Paint(wheel->chunkSp[lit ? 1 : 0]);
        co_await Wait(kChaserStep);
    }
}

// ---- WheelPointer -----------------------------------------------------------------------------

void WheelPointer::Awake() {
    // Whatever local pose the pointer has now becomes its home, and a later move from outside is
    // undone by the next Update.
    home_ = transform().localPosition;
    homeRotation_ = transform().localRotation;
}

void WheelPointer::Update(float) {
    Transform& t = transform();
    if (t.localPosition == home_ && t.localRotation == homeRotation_) return;
    t.localPosition = home_;
    t.localRotation = homeRotation_;
    if (auto* body = gameObject().GetComponent<Rigidbody2D>()) {
        // The velocities are cleared along with the pose, or the body would carry the push into
        // the next physics step and drift again.
        body->SetVelocity({0, 0});
        body->SetAngularVelocity(0);
    }
}

}  // namespace sundral
