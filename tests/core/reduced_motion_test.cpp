// The flash guard of reduced motion on a small scene: a picture swapped every frame is drawn
// changing only on the guard's beats, a fade passes at once, the behaviours always read back
// what they set, emitters draw a third of their particles and simulate all of them, and with
// reduced motion off nothing is touched.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/particles.h"
#include "core/reduced_motion.h"
#include "core/sprite.h"
#include "tests/support/scene_harness.h"

namespace sundral {
namespace {

// Swaps its picture every frame and fades its colour a little; checks that it reads back its own.
class Blinker : public Behaviour {
public:
    std::shared_ptr<Sprite> a = Sprite::Create(nullptr, 100), b = Sprite::Create(nullptr, 100);
    int wrongReads = 0;
    void Update(float) override {
        auto* r = gameObject().GetComponent<SpriteRenderer>();
        if (r->sprite != expected_ || !(r->color == expectedColor_)) ++wrongReads;
        expected_ = r->sprite == a ? b : a;
        r->sprite = expected_;
        expectedColor_ = Color::Gray(std::max(0.0f, expectedColor_.r - 0.01f));
        r->color = expectedColor_;
    }
    std::string_view ClassName() const override { return "Blinker"; }

private:
    std::shared_ptr<Sprite> expected_;
    Color expectedColor_ = Color::White();
};

struct Drawn {
    std::vector<std::shared_ptr<Sprite>> sprites;
    std::vector<float> grey;
    std::vector<int> particleShare;
};

Drawn RunFrames(bool reduced, size_t& particles) {
    test::SceneHarness h;
    Blinker* blinker = nullptr;
    ParticleSystem* emitter = nullptr;
    h.LoadScene("Blinking", [&](Scene& s) {
        GameObject& o = s.CreateObject("Lamp");
        o.AddComponent<SpriteRenderer>();
        blinker = &o.AddComponent<Blinker>();
        GameObject& e = s.CreateObject("Sparks");
        emitter = &e.AddComponent<ParticleSystem>();
        emitter->settings.rateOverTime = 200;
    });
    h.engine().runState.Get<MotionSettings>().reduced = reduced;
    InstallFlashGuard(h.engine());
    Drawn drawn;
    auto* renderer = h.Find("Lamp")->GetComponent<SpriteRenderer>();
    h.engine().beforeDraw.push_back([&] {
        drawn.sprites.push_back(renderer->sprite);
        drawn.grey.push_back(renderer->color.r);
        drawn.particleShare.push_back(emitter->drawShare);
    });
    h.Step(120);
    EXPECT_EQ(blinker->wrongReads, 0) << "a behaviour read back a look the guard drew";
    particles = emitter->particles().size();
    return drawn;
}

TEST(ReducedMotion, PicturesChangeOnlyOnTheBeatsFadesPassAndParticlesAreDrawnAThird) {
    size_t plainParticles = 0, calmParticles = 0;
    const Drawn plain = RunFrames(false, plainParticles);
    const Drawn calm = RunFrames(true, calmParticles);
    ASSERT_EQ(calm.sprites.size(), 120u);
    auto changes = [](const Drawn& d) {
        int n = 0;
        for (size_t i = 1; i < d.sprites.size(); ++i) n += d.sprites[i] != d.sprites[i - 1];
        return n;
    };
    EXPECT_EQ(changes(plain), 119) << "off, every swap is drawn";
    // two seconds hold six beats of 0.35 s (the first frame begins one); a beat that finds the
    // picture it drew changes nothing
    EXPECT_LE(changes(calm), 6);
    EXPECT_GE(changes(calm), 2);
    EXPECT_EQ(calm.grey, plain.grey) << "the fade is drawn frame by frame";
    EXPECT_EQ(plain.particleShare.back(), 1);
    EXPECT_EQ(calm.particleShare.back(), FlashGuard::kParticleShare);
    EXPECT_EQ(calmParticles, plainParticles) << "the emitter simulates every particle";
    EXPECT_GT(calmParticles, 10u);
}

}  // namespace
}  // namespace sundral
