// A golden run: a fixed scene, a fixed seed and a fixed frame time give the same state every
// time. The hash covers physics, sequences, invokes and the shared random generator, so an
// accidental change of behaviour anywhere in the frame loop shows up here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "core/physics2d.h"
#include "tests/support/scene_harness.h"

namespace sundral::test {
namespace {

constexpr uint64_t kGoldenHash = 1475465357875417970ull;

// Drops a box every half second at a random x, and nudges the newest one on a delayed call.
class Dropper final : public Behaviour {
public:
    int dropped = 0;
    Ref<Rigidbody2D> newest;
    void Start() override { StartSequence(Drop()); }
    Sequence Drop() {
        while (dropped < 12) {
            GameObject& box = scene().CreateObject("box" + std::to_string(dropped));
            box.transform.localPosition = {random().Range(-2.0f, 2.0f), 6.0f + float(dropped % 3), 0};
            auto& body = box.AddComponent<Rigidbody2D>();
            body.gravityScale = 3;
            box.AddComponent<BoxCollider2D>().size = {0.6f + 0.1f * float(random().Range(0, 4)), 0.5f};
            newest = &body;
            ++dropped;
            Invoke("Nudge", 0.25f);
            co_await Wait(0.5f);
        }
    }
    void Nudge() {
        if (Rigidbody2D* b = newest.Get()) b->SetVelocity(b->velocity() + Vec2{random().Range(-1.0f, 1.0f), 0});
    }
    const CallTable* Calls() const override {
        static const CallTable table = CallTable::Of<Dropper>({{"Nudge", &Dropper::Nudge}});
        return &table;
    }
};

uint64_t RunGolden() {
    SceneHarness h({.seed = 2026});
    h.LoadScene("golden", [](Scene& s) {
        GameObject& floor = s.CreateObject("floor");
        floor.transform.localPosition = {0, -4, 0};
        floor.AddComponent<BoxCollider2D>().size = {12, 1};
        s.CreateObject("dropper").AddComponent<Dropper>();
    });
    h.StepSeconds(10.0);
    // FNV-1a over positions and angles rounded to 1e-4, plus the generator's next draw.
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&](int64_t v) {
        for (int i = 0; i < 8; ++i) {
            hash ^= uint64_t(v >> (8 * i)) & 0xffu;
            hash *= 1099511628211ull;
        }
    };
    for (const auto& root : h.engine().scene().roots()) {
        Vec3 p = root->transform.position();
        mix(std::llround(p.x * 1e4));
        mix(std::llround(p.y * 1e4));
        mix(std::llround(root->transform.eulerAngles().z * 1e2));
    }
    mix(h.engine().random.Next());
    mix(int64_t(h.engine().time.frameCount));
    return hash;
}

TEST(Determinism, AFixedSceneSeedAndFrameTimeGiveTheSameStateEveryRun) {
    uint64_t first = RunGolden();
    EXPECT_EQ(first, RunGolden()) << "two runs in one process differ";
    // The stored value: update it only for a deliberate change of behaviour, and say so.
    EXPECT_EQ(first, kGoldenHash) << "the golden run changed; new hash " << first;
}

}  // namespace
}  // namespace sundral::test
