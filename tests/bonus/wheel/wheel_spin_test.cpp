// The wheel's spin: the chunk under the pointer (found by the 2D physics) is the prize, spins
// last 5 or 10 s, the light show's cycle, the winner's blink and the clicks of the rim dots.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "tests/bonus/wheel/wheel_world.h"

namespace sundral {
namespace {

using test::LitChunks;
using test::WheelWorld;

float Mod360(float degrees) {
    float m = std::fmod(degrees, 360.0f);
    return m < 0 ? m + 360 : m;
}

// The chunk under the pointer is the prize: for every k the wheel rests at k × 22.5°, the
// trigger the pointer entered last is chunk k, and the carrier holds its quantity (0 for a prize
// that is not coins, since the visit began at 0).
TEST(WheelSpin, EveryChunkUnderThePointerIsThePrizeAndItsQuantityIsCarried) {
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE("k = " + std::to_string(k));
        WheelWorld w;
        SpinWheel& wheel = w.wheel();
        const RewardItem prize = w.setup().rewarItem[size_t(k)];
        const int before = w.manager().Coins();
        wheel.WheelAnimation(false);
        wheel.StartSequence(wheel.SpinTheWheel(5, float(w.setup().speed * 360) + float(k) * 22.5f));
        ASSERT_TRUE(w.FinishSpin());
        EXPECT_NEAR(Mod360(wheel.Angle()), float(k) * 22.5f, 1e-3f);
        EXPECT_EQ(wheel.SelectedReward(), k);
        const bool coins = prize.rewardType == RewardType::Coin;
        EXPECT_EQ(w.carrier(), coins ? float(prize.rewardQuantity) : 0.0f);
        EXPECT_EQ(w.manager().Coins(), before + (coins ? prize.rewardQuantity : 0));
        EXPECT_TRUE(w.h.log().Contains("You have won " + std::to_string(k)));
        EXPECT_TRUE(w.Shown("buttoncollect"));
        EXPECT_TRUE(w.Shown("scoreimage"));
        EXPECT_FALSE(w.Shown("starttext"));
    }
}

TEST(WheelSpin, ASpinFromThePlayersButtonLastsFiveOrTenSecondsAndSettlesAPrize) {
    std::set<int> times;
    for (uint64_t seed = 1; seed <= 12 && times.size() < 2; ++seed) {
        WheelWorld w({.seed = seed});
        w.Click("spinBtnFree");
        SpinWheel& wheel = w.wheel();
        ASSERT_TRUE(wheel.spinning);
        const double start = w.h.engine().time.time;
        ASSERT_TRUE(w.FinishSpin());
        const double lasted = w.h.engine().time.time - start;
        // the press lands one frame before the spin's first step
        EXPECT_NEAR(lasted, wheel.randomTime * 5.0, 2.5 / 60) << "randomTime " << wheel.randomTime;
        times.insert(wheel.randomTime);
        // rests on the chunk it landed on
        const float fromChunk = std::remainder(wheel.Angle() - float(wheel.SelectedReward()) * 22.5f, 360.0f);
        EXPECT_NEAR(fromChunk, 0, 1e-3f);
    }
    EXPECT_EQ(times, (std::set<int>{1, 2}));
}

TEST(WheelSpin, AStartPressedWhileTheWheelTurnsIsIgnored) {
    WheelWorld w;
    SpinWheel& wheel = w.wheel();
    wheel.StartSpin();
    const int first = wheel.randomTime;
    w.h.Step(30);
    const float angle = wheel.Angle();
    wheel.StartSpin();
    EXPECT_EQ(wheel.randomTime, first);
    w.h.Step();
    EXPECT_GT(Mod360(wheel.Angle() - angle), 0) << "the first spin goes on";
    EXPECT_EQ(w.h.engine().SequenceCount(), 1u) << "one spin sequence, no light show";
}

// The spin's last step stops every sequence of the wheel, its own too: the step still runs to
// its end (prize, display, flags) and nothing is left running.
TEST(WheelSpin, TheLastStepStopsTheLightShowFromInsideTheSpinAndStillFinishes) {
    WheelWorld w;
    SpinWheel& wheel = w.wheel();
    wheel.StartSpin();
    ASSERT_TRUE(w.FinishSpin());
    EXPECT_FALSE(wheel.spinend);
    EXPECT_TRUE(w.Shown("buttoncollect"));
    w.h.Step(2);
    for (const auto& chunk : wheel.chunkSlices)
        for (const auto& dot : chunk->pointCollider) EXPECT_EQ(dot->pointSprite->sprite, wheel.pointSp[0]) << "dots off";
    EXPECT_EQ(w.h.engine().SequenceCount(), 0u);
}

// The light show as timed: the even/odd pattern 0.2 s after it starts, chunk 0 dark 0.1 s and lit
// again, one chunk after the other lit for 0.1 s round the wheel, then the pattern again.
TEST(WheelSpin, TheLightShowRunsItsCycleOnTime) {
    WheelWorld w;
    SpinWheel& wheel = w.wheel();
    const double start = w.h.engine().time.time - w.h.engine().time.deltaTime;
    std::vector<int> odd;
    for (int i = 1; i < 16; i += 2) odd.push_back(i);
    std::vector<std::pair<double, std::vector<int>>> frames;
    std::vector<double> patternAt;
    for (int frame = 0; frame < 60 * 5; ++frame) {
        const double t = w.h.engine().time.time - start;
        frames.push_back({t, LitChunks(wheel)});
        if (frames.back().second == odd && (patternAt.empty() || t - patternAt.back() > 0.5)) patternAt.push_back(t);
        w.h.Step();
    }
    // when an even chunk was first and last seen lit within the first cycle
    std::vector<double> firstLit(16, -1), lastLit(16, -1);
    for (const auto& [t, lit] : frames) {
        if (patternAt.size() < 2 || t <= patternAt[0] || t >= patternAt[1]) continue;
        for (int c : lit) {
            if (firstLit[size_t(c)] < 0) firstLit[size_t(c)] = t;
            lastLit[size_t(c)] = t;
        }
    }
    ASSERT_GE(patternAt.size(), 2u);
    EXPECT_NEAR(patternAt[0], 0.2, 1.5 / 60);
    // the runner: each even chunk 2..14 lit for 0.1 s, 0.1 s and one frame after the one before it
    for (int c = 4; c <= 14; c += 2) {
        EXPECT_NEAR(firstLit[size_t(c)] - firstLit[size_t(c - 2)], 2 * (0.1 + 1.0 / 60), 1.5 / 60) << "chunk " << c;
        EXPECT_NEAR(lastLit[size_t(c)] - firstLit[size_t(c)], 0.1, 1.5 / 60) << "chunk " << c;
    }
    // the cycle: 0.2 + 0.1 + 15 steps of 0.1 s, and a frame for each of the 17 zero waits
    EXPECT_NEAR(patternAt[1] - patternAt[0], 1.8 + 17.0 / 60, 2.5 / 60);
}

TEST(WheelSpin, TheDotChaserLightsDotsZeroOneTwoInTurnEveryTenthOfASecond) {
    WheelWorld w;
    SpinWheel& wheel = w.wheel();
    ChunkSlice& chunk = *wheel.chunkSlices[5];
    std::vector<int> order;
    for (int frame = 0; frame < 60; ++frame) {
        int lit = -1, count = 0;
        for (size_t d = 0; d < 3; ++d)
            if (chunk.pointCollider[d]->pointSprite->sprite == wheel.pointSp[1]) lit = int(d), ++count;
        EXPECT_LE(count, 1) << "one dot at a time";
        if (lit >= 0 && (order.empty() || order.back() != lit)) order.push_back(lit);
        w.h.Step();
    }
    // a second of chasing: ten steps of 0.1 s
    ASSERT_GE(order.size(), 9u);
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], int(i % 3)) << "step " << i;
}

// After a spin the winner toggles on the frame after the spin, then every 0.5 s; a chunk that
// shows neither sprite (a theme changed under it) is left alone.
TEST(WheelSpin, TheWinnerBlinksFromTheFrameAfterTheSpinEveryHalfSecond) {
    WheelWorld w;
    SpinWheel& wheel = w.wheel();
    wheel.WheelAnimation(false);
    wheel.StartSequence(wheel.SpinTheWheel(5, 3 * 360 + 4 * 22.5f));
    ASSERT_TRUE(w.FinishSpin());
    ChunkSlice& winner = *wheel.chunkSlices[4];
    EXPECT_EQ(winner.spRend->sprite, wheel.chunkSp[0]) << "the spin's end paints every chunk normal";
    std::vector<double> toggles;
    auto shown = winner.spRend->sprite;
    const double end = w.h.engine().time.time;
    for (int frame = 0; frame < 140; ++frame) {
        w.h.Step();
        if (winner.spRend->sprite != shown) {
            toggles.push_back(w.h.engine().time.time - end);
            shown = winner.spRend->sprite;
        }
    }
    ASSERT_GE(toggles.size(), 4u);
    EXPECT_NEAR(toggles[0], 1.0 / 60, 1e-6) << "the first toggle comes on the frame after the spin";
    for (size_t i = 1; i < toggles.size(); ++i) EXPECT_NEAR(toggles[i] - toggles[i - 1], 0.5, 1.5 / 60);

    auto other = std::make_shared<Sprite>();
    winner.Paint(other);
    w.h.Step(60);
    EXPECT_EQ(winner.spRend->sprite, other);
}

TEST(WheelSpin, SixDotsStruckInOneFrameGiveFiveClicksAndDropTheSixth) {
    WheelWorld w;
    SpinWheel& wheel = w.wheel();
    const size_t before = w.audio->played().size();
    for (int i = 0; i < 6; ++i) wheel.HitStart(*wheel.chunkSlices[size_t(i)]->pointCollider[0]->pointSprite);
    EXPECT_EQ(w.audio->played().size() - before, 5u);
    int busy = 0;
    for (const auto& channel : wheel.audSource) busy += channel->isPlaying();
    EXPECT_EQ(busy, 5);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(wheel.chunkSlices[size_t(i)]->pointCollider[0]->pointSprite->sprite, wheel.pointSp[1]) << "every struck dot lights";
    // a click lasts its clip: the channels free up and the next strike is heard
    w.h.StepSeconds(0.2);
    wheel.HitStart(*wheel.chunkSlices[7]->pointCollider[0]->pointSprite);
    EXPECT_EQ(w.audio->played().size() - before, 6u);
}

TEST(WheelSpin, TurningDotsKnockThePointerWhichStaysWhereItWas) {
    WheelWorld w;
    SpinWheel& wheel = w.wheel();
    GameObject& pointer = *w.h.Find("PointerCollider");
    const Vec3 home = pointer.transform.position();
    const size_t before = w.audio->played().size();
    wheel.WheelAnimation(false);
    // slow enough that every dot meets the pointer at a physics step
    wheel.StartSequence(wheel.SpinTheWheel(5, 90));
    ASSERT_TRUE(w.FinishSpin());
    const size_t clicks = w.audio->played().size() - before;
    EXPECT_GE(clicks, 10u) << "90 degrees pass 12 dots";
    EXPECT_LE(clicks, 13u);
    w.h.Step();
    EXPECT_NEAR((pointer.transform.position() - home).Length(), 0, 1e-4f);
}

// SelectedReward's setter clamps to the chunks there are: one past the last would read past the
// sixteen chunks and prizes.
TEST(WheelSpin, TheSelectedRewardStaysWithinTheSixteenChunks) {
    WheelWorld w;
    SpinWheel& wheel = w.wheel();
    const struct {
        int set, read;
    } cases[] = {{0, 0}, {15, 15}, {16, 15}, {40, 15}, {-1, 0}};
    for (const auto& c : cases) {
        wheel.SetSelectedReward(c.set);
        EXPECT_EQ(wheel.SelectedReward(), c.read) << "set " << c.set;
    }
    wheel.SetSelectedReward(16);
    wheel.RewardPlayer();
    EXPECT_TRUE(w.h.log().Contains("You have won 15"));
}

TEST(WheelSpin, AThemeRepaintsRimAndBackingAtOnceAndChunksAtTheirNextPaint) {
    WheelWorld w;
    SpinWheel& wheel = w.wheel();
    UIManager& m = w.manager();
    ASSERT_EQ(m.chunkSp.size(), 5u);
    ASSERT_EQ(m.circleBorderSp.size(), 5u);
    EXPECT_EQ(wheel.circleBorderSpRend->sprite, m.circleBorderSp[0]);
    auto* drop = w.h.engine().scene().FindIncludingInactive("dropDown")->GetComponent<UIDropdown>();
    drop->SetValue(3);
    EXPECT_EQ(wheel.circleBorderSpRend->sprite, m.circleBorderSp[3]);
    EXPECT_EQ(wheel.arrowBgSpRend->sprite, m.arrowSp[3]);
    EXPECT_EQ(wheel.chunkSp[0], m.chunkSp[3]);
    EXPECT_EQ(wheel.pointSp[0], m.dotSp[3]);
    w.h.StepSeconds(2.5);
    bool repainted = false;
    for (const auto& chunk : wheel.chunkSlices) repainted |= chunk->spRend->sprite == m.chunkSp[3];
    EXPECT_TRUE(repainted) << "the light show paints the new normal chunk";
}

}  // namespace
}  // namespace sundral
