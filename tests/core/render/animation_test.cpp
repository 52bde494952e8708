// Animation clips: sampling between keys, wrap modes, the player's speed and stop, colour tracks
// and child paths.
#include <gtest/gtest.h>

#include "core/animation.h"
#include "core/sprite.h"
#include "tests/support/scene_harness.h"

namespace sundral {
namespace {

using test::SceneHarness;

// The clip lasts one second and moves x from 0 to 10, so a clip time of t seconds puts the object
// at x = 10 t. The tests below work out their expected positions from this.
std::shared_ptr<AnimationClip> Slide(WrapMode mode) {
    auto clip = std::make_shared<AnimationClip>("Slide");
    clip->wrapMode = mode;
    clip->AddKey(AnimatedProperty::LocalPosition, 0, {0, 0, 0}).AddKey(AnimatedProperty::LocalPosition, 1, {10, 0, 0});
    return clip;
}

TEST(AnimationClip, ValuesBetweenKeysAreLinearAndHeldOutsideThem) {
    AnimationTrack track;
    // At time 1 the track is half way between its keys, so 2 and 4 give 3, and 0 and 8 give 4.
    // Time 0 lies before the first key and time 9 after the last, and each takes the value of the
    // nearer key.
    track.keys = {{0.5f, {2, 0, 0, 0}}, {1.5f, {4, 8, 0, 0}}};
    EXPECT_FLOAT_EQ(track.Evaluate(0).value[0], 2);
    EXPECT_FLOAT_EQ(track.Evaluate(1).value[0], 3);
    EXPECT_FLOAT_EQ(track.Evaluate(1).value[1], 4);
    EXPECT_FLOAT_EQ(track.Evaluate(9).value[0], 4);
}

TEST(AnimationClip, KeysAddedOutOfOrderAreSortedAndTheLengthIsTheLastKey) {
    AnimationClip clip;
    // The later key goes in first, so the first stored time is 0 only if the keys are sorted. The
    // colour key at 0.5 below must not shorten the clip.
    clip.AddKey(AnimatedProperty::LocalScale, 2, {2, 2, 2}).AddKey(AnimatedProperty::LocalScale, 0, {1, 1, 1});
    clip.AddKey(0.5f, Color{1, 0, 0, 1});
    EXPECT_FLOAT_EQ(clip.length(), 2);
    EXPECT_FLOAT_EQ(clip.tracks[0].keys.front().time, 0);
}

TEST(AnimationClip, WrapModesMapPlayingTimeToClipTime) {
    struct Case {
        WrapMode mode;
        float time, expected;
    };
    // The clip is 1 s long. Looping takes 1.25 back to 0.25, and ping-pong runs backwards after
    // the end, so 1.25 becomes 1 - 0.25 = 0.75.
    const Case cases[] = {{WrapMode::Once, 1.5f, 1}, {WrapMode::Loop, 1.25f, 0.25f}, {WrapMode::PingPong, 1.25f, 0.75f},
                          {WrapMode::ClampForever, 7, 1}};
    for (const Case& c : cases) EXPECT_NEAR(Slide(c.mode)->WrapTime(c.time), c.expected, 1e-5) << int(c.mode);
}

struct AnimatedObject : ::testing::Test {
    SceneHarness h;
    GameObject* object = nullptr;
    Animation* anim = nullptr;
    void Build(std::shared_ptr<AnimationClip> clip) {
        h.LoadScene("A", [&](Scene& s) {
            object = &s.CreateObject("Mover");
            anim = &object->AddComponent<Animation>();
            anim->AddClip(clip);
        });
        h.Step();
    }
};

TEST_F(AnimatedObject, PlayingAClipMovesTheObjectFrameByFrameAndAOnceClipEndsOnItsLastKey) {
    Build(Slide(WrapMode::Once));
    EXPECT_TRUE(anim->HasClip("Slide"));
    EXPECT_FALSE(anim->HasClip("Fade"));
    EXPECT_FALSE(anim->Play("Fade"));
    ASSERT_TRUE(anim->Play("Slide"));
    EXPECT_TRUE(anim->IsPlaying("Slide"));
    h.StepSeconds(0.5);
    EXPECT_NEAR(object->transform.localPosition.x, 5, 0.2);
    // In all 1.1 s have passed, more than the clip's length. The object must rest exactly on the
    // last key, neither beyond it nor back at the start.
    h.StepSeconds(0.6);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_FLOAT_EQ(object->transform.localPosition.x, 10);
}

TEST_F(AnimatedObject, SpeedScalesPlaybackAndALoopKeepsPlaying) {
    Build(Slide(WrapMode::Loop));
    anim->speed = 2;
    anim->Play("Slide");
    // A quarter of a second at speed 2 is 0.5 s of clip, so x is near 5. One frame moves x by
    // about 0.33, which the tolerance of 0.4 covers.
    h.StepSeconds(0.25);
    EXPECT_NEAR(object->transform.localPosition.x, 5, 0.4);
    h.StepSeconds(1.0);
    EXPECT_TRUE(anim->IsPlaying());
}

TEST_F(AnimatedObject, AColourTrackOnAChildPathTintsThatChildsSprite) {
    auto clip = std::make_shared<AnimationClip>("Fade");
    // The path starts at the object that holds the Animation. Alone the alpha changes, from 1 to
    // 0, so half a second leaves 0.5.
    clip->AddKey(0, Color{1, 1, 1, 1}, "Icon").AddKey(1, Color{1, 1, 1, 0}, "Icon");
    SpriteRenderer* icon = nullptr;
    h.LoadScene("A", [&](Scene& s) {
        object = &s.CreateObject("Banner");
        icon = &object->CreateChild("Icon").AddComponent<SpriteRenderer>();
        anim = &object->AddComponent<Animation>();
        anim->AddClip(clip);
    });
    h.Step();
    anim->Play("Fade");
    h.StepSeconds(0.5);
    EXPECT_NEAR(icon->color.a, 0.5f, 0.05f);
}

}  // namespace
}  // namespace sundral
