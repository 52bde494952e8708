// A soak: seeded spins with their cascades and free spins played by the autoplay driver through
// the pointer. Every spin settles, no symbol rests above the landing line or leaves the board's
// columns, the scene's object count stays flat, the accounts add up to the coin, the log holds
// no error, and the balance the store keeps is the profile's.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "core/log.h"
#include "core/prefs.h"
#include "profile/pref_keys.h"
#include "slot/cascade/cascade_autoplay.h"
#include "tests/slot/cascade/cascade_world.h"

namespace sundral {
namespace {

using test::CascadeWorld;

size_t CountObjects(const GameObject& o) {
    size_t n = 1;
    for (size_t i = 0; i < o.transform.childCount(); ++i) n += CountObjects(o.transform.GetChild(i).gameObject());
    return n;
}

size_t SceneObjects(Engine& engine) {
    size_t n = 0;
    for (const auto& root : engine.scene().roots()) n += CountObjects(*root);
    return n;
}

TEST(CascadeSoak, SeededSpinsSettleRestOnTheBoardKeepTheSceneFlatAndAddUpToTheCoin) {
    CascadeWorld w({.seed = 77});
    ASSERT_TRUE(w.FirstBoardDown());
    DropSlots& m = w.slots();
    w.MakeRich(100000);
    const size_t errorsBefore = w.h.log().ErrorCount();
    std::optional<AutoplaySummary> summary;
    StartCascadeAutoplay(w.h.engine(), {.spins = 300, .onFinished = [&](const AutoplaySummary& s) { summary = s; },
                                        .quitWhenDone = false});

    std::optional<size_t> objectsAtRest;
    size_t mostObjects = 0;
    int restsChecked = 0;
    bool wasIdle = false;
    const bool finished = w.h.StepUntil(
        [&] {
            const bool idle = w.Idle() && m.FreeSpinsLeft() == 0;
            if (idle && !wasIdle) {
                // at every rest: fifteen symbols below the landing line, each in its column
                for (int c = 0; c < kReelCount; ++c)
                    for (int s = 0; s < kRowCount; ++s) {
                        const GameObject* o = m.reelInfo[size_t(c)].slotOrder[size_t(s)].sprite.Get();
                        EXPECT_TRUE(o) << c << s;
                        if (!o) continue;
                        EXPECT_LT(o->transform.position().y, 5);
                        EXPECT_GT(o->transform.position().y, -4.7f) << "on the doors, not through them";
                        EXPECT_NEAR(o->transform.position().x, float(c) * 0.9975f - 3.025f, 0.01f);
                    }
                ++restsChecked;
                w.h.Step();  // the frame's deferred destroys
                const size_t objects = SceneObjects(w.h.engine());
                if (!objectsAtRest) objectsAtRest = objects;
                mostObjects = std::max(mostObjects, objects);
            }
            wasIdle = idle;
            return summary.has_value();
        },
        60 * 60 * 60);
    ASSERT_TRUE(finished) << "the run ended";
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->stoppedEarly, "");
    EXPECT_EQ(summary->spins, 300);
    EXPECT_EQ(summary->totalBet, 300 * 20);
    EXPECT_EQ(summary->granted, 0) << "nothing but the spins moved the balance";
    EXPECT_EQ(summary->finalBalance, summary->startBalance - summary->totalBet + summary->totalWin);
    EXPECT_GT(restsChecked, 250);
    ASSERT_TRUE(objectsAtRest);
    EXPECT_LE(mostObjects, *objectsAtRest + 10) << "explosions and old symbols are gone at every rest";
    EXPECT_EQ(w.h.log().ErrorCount(), errorsBefore);
    EXPECT_EQ(w.prefs->GetFloat(prefkeys::kCoins), w.profile().coins) << "the store keeps the balance";
}

}  // namespace
}  // namespace sundral
