// The pieces on the wheel: a chunk (one prize segment with its trigger area, icon, quantity and
// rim dots), a rim dot that clicks against the pointer, and the pointer's physics body.
//
// Physics: Box2D 2.4 makes a contact, a sensor's too, only when one of the two bodies is
// dynamic. So the pointer is a dynamic body (no gravity, no rotation) put back in place every
// frame, and the chunks and dots are kinematic bodies that follow the wheel's transform. The
// pointer's collider overlaps the chunk under it (trigger) and knocks against passing dots
// (solid contacts); chunks and dots hear each other only through the world's own kinematic
// overlap test, which they ignore: only the pointer counts.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "bonus/wheel/wheel_setup.h"
#include "core/behaviour.h"

namespace sundral {

class SpinWheel;
class SpriteRenderer;
class TextMesh;
class Collider2D;

// The tag of the pointer's collider object.
inline constexpr std::string_view kWheelPointerTag = "WheelPointer";

// One dot on a chunk's rim.
class PointCollider : public Behaviour {
public:
    // the dot's sprite; the sprite of its own object when left empty
    Ref<SpriteRenderer> pointSprite;

    void Start() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionExit2D(const Collision2D& collision) override;
    std::string_view ClassName() const override { return "PointCollider"; }
};

// One chunk: child `myIndex` of the wheel's chunk parent, showing prize `myIndex`.
class ChunkSlice : public Behaviour {
public:
    Ref<SpriteRenderer> iconSpRend;
    // shows the normal or the lit chunk sprite
    Ref<SpriteRenderer> spRend;
    RewardType rewardType = RewardType::Coin;
    Ref<TextMesh> valueText;
    // the dots on the rim; the chaser lights the first three
    std::vector<Ref<PointCollider>> pointCollider;
    int myIndex = 0;

    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

    // Starts the dot chaser (true), or stops this chunk's sequences and turns its dots off.
    void AnimatePoints(bool animate);
    Sequence AnimatePointsRoutine();
    // Alternates this chunk lit and normal every 0.1 s (true); false stops that and paints it normal.
    void AnimateChunkLoop(bool animate);
    Sequence AnimateChunkLoopRoutine();

    void Paint(const std::shared_ptr<Sprite>& sprite);
    const CallTable* Calls() const override;
    std::string_view ClassName() const override { return "ChunkSlice"; }

private:
    SpinWheel* Wheel();
    void PaintDot(size_t index, bool lit);
    Ref<SpinWheel> wheel_;
    uint64_t chunkLoop_ = 0;
};

// The pointer's dynamic body, held where the scene put it: knocks from the dots may push it
// during a physics step; every frame it goes back, still, so the next step starts from home.
class WheelPointer : public Behaviour {
public:
    void Awake() override;
    void Update(float deltaTime) override;
    std::string_view ClassName() const override { return "WheelPointer"; }

private:
    Vec3 home_;
    Quat homeRotation_;
};

// Whether a collider belongs to the wheel's pointer.
bool IsWheelPointer(const Collider2D& collider);

}  // namespace sundral
