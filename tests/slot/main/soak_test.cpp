// A long headless run played as a player plays: the Spin button pressed thousands of times, the
// free spins it awards played out, every pick bonus played by pressing chests and every offer
// taken, with the balance checked against the bets and wins seen and the log free of errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/camera.h"
#include "core/input.h"
#include "core/log.h"
#include "core/physics3d.h"
#include "tests/slot/main/machine_world.h"
#include "tests/support/press_object.h"

namespace sundral {
namespace {

using test::MachineWorld;

struct Tally {
    int pressed = 0;
    int freeSpins = 0;
    int pickGames = 0;
    int externalGames = 0;
    int levelUps = 0;
    double bets = 0;
    double wins = 0;
};

bool Shown(const Ref<GameObject>& panel) { return panel && panel->IsActiveSelf(); }

// The name of a chest that can still be opened, or empty.
std::string ClosedChest(OlvarSlots& m) {
    for (const auto& item : m.bonusInfo.bonusItemInfo)
        if (item.object)
            if (auto* collider = item.object->GetComponent<Collider>(); collider && collider->IsEnabled())
                return item.object->name;
    return {};
}

TEST(Soak, FiveThousandPressesOfTheSpinButtonKeepTheBalanceExactAndTheLogFreeOfErrors) {
    constexpr int kPresses = 5000;
    MachineWorld w({.seed = 777});
    OlvarSlots& m = w.slots();
    UserData& p = w.profile();
    w.MakeRich(1e6f);
    const double start = p.coins;
    const size_t errorsBefore = w.h.log().ErrorCount();
    Tally t;

    bool reelsWereMoving = false;
    bool levelWasPending = p.isNextLevel;
    int rotation = p.bonusGame;
    // Watches each frame: a spin's start (its cost, nothing for a free spin), its stop (its line
    // wins), a chest's prize as it is opened, and the level reward when its banner begins.
    auto frame = [&] {
        w.h.Step();
        const bool moving = m.reelInfo.size() == 5 && m.reelInfo[4].spinning;
        if (moving && !reelsWereMoving) {
            if (p.scatterSpinning)
                ++t.freeSpins;
            else
                t.bets += double(m.lineCount) * m.BetPerLine();
        }
        if (!moving && reelsWereMoving) t.wins += m.SpinTotal();
        reelsWereMoving = moving;
        if (levelWasPending && !p.isNextLevel) {
            t.wins += 100.0 * p.level;
            ++t.levelUps;
        }
        levelWasPending = p.isNextLevel;
        // The rotation moved on to one of the four games played in scenes of their own.
        if (p.bonusGame != rotation && p.bonusGame >= 2) ++t.externalGames;
        rotation = p.bonusGame;
    };
    // A press and release over the object (which the press may hide).
    auto click = [&](const std::string& object) {
        const auto point = test::ScreenPointOf(w.h, object);
        EXPECT_TRUE(point) << object;
        if (!point) return;
        w.h.PressAt(*point);
        frame();
        w.h.ReleaseAt(*point);
        frame();
    };

    // One step of play short of pressing Spin; false when the machine waits for that press.
    auto play = [&]() -> bool {
        const bool slotView = m.slotCamera && m.slotCamera->GetComponent<Camera>()->IsEnabled();
        if (p.inBonusGame && m.picks > 0 && !slotView) {
            const std::string chest = ClosedChest(m);
            EXPECT_FALSE(chest.empty()) << "picks left but no chest to open";
            if (chest.empty()) return false;
            const float prize = w.h.Find(chest)->GetComponent<machine::BonusObjectValue>()->Value;
            const int picks = m.picks;
            click(chest);
            EXPECT_EQ(m.picks, picks - 1);
            t.wins += prize;
            if (m.picks == 0) ++t.pickGames;
            return true;
        }
        if (Shown(m.BonusSpinPanel)) {
            click("BonusSpinButton");
            return true;
        }
        if (Shown(m.DoubleWinPanel) || Shown(m.isOutofMoney)) {
            // declined with the back key
            w.h.PressKey(Key::Escape);
            frame();
            return true;
        }
        if (m.spinning || p.inBonusGame || p.scattersLeft > 0) {
            frame();
            return true;
        }
        return false;
    };

    for (int guard = 0; t.pressed < kPresses && guard < 4'000'000 && !HasFatalFailure(); ++guard) {
        if (play()) continue;
        click("Spin");
        ASSERT_TRUE(m.spinning || Shown(m.DoubleWinPanel)) << "press " << t.pressed;
        if (m.spinning) ++t.pressed;
    }
    ASSERT_EQ(t.pressed, kPresses);
    // the last spin's free spins, a bonus game and a level banner finish
    for (int guard = 0; guard < 60 * 600 && play(); ++guard) {
    }
    for (int i = 0; i < 60 * 10; ++i) frame();

    EXPECT_FALSE(m.spinning);
    EXPECT_EQ(p.scattersLeft, 0);
    EXPECT_FALSE(p.scatterSpinning);
    EXPECT_EQ(p.totalFreeCoins, 0);
    EXPECT_DOUBLE_EQ(double(p.coins), start - t.bets + t.wins);
    EXPECT_EQ(p.fluxCoins, p.coins) << "the shown balance has caught up";
    EXPECT_GT(t.freeSpins, 0);
    EXPECT_GT(t.pickGames, 0);
    EXPECT_GT(t.externalGames, 0) << "external games were triggered and the free spins went on past them";
    EXPECT_EQ(w.h.log().ErrorCount(), errorsBefore);
    for (const LogLine& line : w.h.log().Lines())
        if (line.level == LogLevel::Error) ADD_FAILURE() << line.text;
    std::printf("soak: %d presses, %d free spins, %d pick games, %d external games, %d level-ups; bets %.0f, wins %.0f, "
                "balance %.0f\n",
                t.pressed, t.freeSpins, t.pickGames, t.externalGames, t.levelUps, t.bets, t.wins, double(p.coins));
}

}  // namespace
}  // namespace sundral
