// Each spin written whole and play under way resumed: a run ended in the middle of a spin, a
// free-spin series, a level-up reward or a pick bonus comes back where it stood on the next
// launch on the same data folder, neither a coin more nor a coin less.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <unistd.h>

#include "core/sprite.h"
#include "profile/pref_keys.h"
#include "tests/slot/main/machine_world.h"
#include "tests/support/press_object.h"

namespace sundral {
namespace {

using test::MachineWorld;

struct Folder {
    Folder() : path(std::filesystem::temp_directory_path() / ("sundral-resume-" + std::to_string(::getpid()) + "-" +
                                                               std::to_string(counter++))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
    static inline int counter = 0;
};

std::unique_ptr<MachineWorld> LaunchIn(const Folder& folder, uint64_t seed) {
    return std::make_unique<MachineWorld>(test::HarnessOptions{.seed = seed, .dataDir = folder.path});
}

TEST(SpinPersistence, ASpinCutShortIsPaidOnTheNextLaunchWithTheOutcomeDrawnWhenItWasAccepted) {
    // balances a 32-bit float cannot count by ones
    for (double balance : {16777217.0, 600000000.0, 1e12}) {
        SCOPED_TRACE(balance);
        Folder folder;
        double bet = 0, win = 0, experience = 0;
        for (uint64_t seed = 1;; ++seed) {
            auto w = LaunchIn(folder, seed);
            OlvarSlots& m = w->slots();
            UserData& p = w->profile();
            p.coins = p.fluxCoins = balance;
            experience = p.experience;
            bet = double(m.lineCount) * double(m.BetPerLine());
            m.Spin(bet);
            ASSERT_TRUE(m.spinning);
            // the acceptance is on disk: the bet taken, the experience added, the outcome fixed
            EXPECT_EQ(w->prefs->GetDouble(prefkeys::kCoins), balance - bet);
            EXPECT_EQ(w->prefs->GetDouble(prefkeys::kExperience), experience + bet);
            ASSERT_TRUE(p.SpinInFlight());
            win = p.SpinInFlight()->win;
            // a spin that sets off free spins or a bonus game is tried again with another seed
            if (m.tempScatter == 0 && m.tempBonusState == 0 && win > 0) break;
            ASSERT_LT(seed, 200u) << "no plain winning spin";
            std::filesystem::remove_all(folder.path);
            std::filesystem::create_directories(folder.path);
        }
        // the run ends with the reels still turning; the next launch settles the spin
        auto again = LaunchIn(folder, 99);
        UserData& p = again->profile();
        EXPECT_EQ(p.coins, balance - bet + win);
        EXPECT_EQ(p.experience, experience + bet);
        EXPECT_FALSE(p.SpinInFlight());
        EXPECT_FALSE(again->prefs->HasKey(prefkeys::kSpinInFlight));
        EXPECT_TRUE(again->h.log().Contains("was left in flight"));
    }
}

TEST(SpinPersistence, ASettledSpinLeavesNothingInFlightAndItsWinOnDisk) {
    Folder folder;
    auto w = LaunchIn(folder, 5);
    UserData& p = w->profile();
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(w->SpinAndStop());
        // free spins and bonus games it set off play out first
        ASSERT_TRUE(w->h.StepUntil(
            [&] { return !w->slots().spinning && p.scattersLeft == 0 && !p.scatterSpinning && !p.inBonusGame; },
            60 * 600));
        EXPECT_FALSE(w->prefs->HasKey(prefkeys::kSpinInFlight));
        EXPECT_EQ(w->prefs->GetDouble(prefkeys::kCoins), p.coins) << "spin " << i;
    }
}

TEST(SpinPersistence, AFreeSpinSeriesGoesOnAfterTheRunEndsWithItsSpinsLeftAndItsTotal) {
    Folder folder;
    double start = 0;
    {
        auto w = LaunchIn(folder, 8);
        UserData& p = w->profile();
        start = p.coins;
        p.scattersLeft = 3;
        p.scatterSpinning = true;
        p.totalFreeCoins = 500;
        p.StoreChanges();
    }
    auto w = LaunchIn(folder, 9);
    UserData& p = w->profile();
    EXPECT_TRUE(p.scatterSpinning);
    EXPECT_EQ(p.totalFreeCoins, 500);
    const CoinLedger before = p.Ledger();
    ASSERT_TRUE(w->h.StepUntil([&] { return p.scattersLeft == 0 && !p.scatterSpinning && !w->slots().spinning; },
                               60 * 120));
    w->h.StepSeconds(8);
    const CoinLedger& now = p.Ledger();
    EXPECT_EQ(p.coins, start + 500 + (now.won - before.won) + (now.granted - before.granted) - (now.bet - before.bet))
        << "the series total and the wins of the spins played after the relaunch";
    EXPECT_EQ(now.bet - before.bet, 0) << "free spins cost nothing";
}

TEST(SpinPersistence, ALevelUpRewardOwedIsPaidByTheNextLaunch) {
    Folder folder;
    double start = 0;
    {
        auto w = LaunchIn(folder, 3);
        UserData& p = w->profile();
        start = p.coins;
        p.AddExperience(p.experienceToLevel - p.experience);
        ASSERT_EQ(p.levelRewardOwed, 200);
        // ended before the banner paid it
    }
    auto w = LaunchIn(folder, 4);
    UserData& p = w->profile();
    w->h.StepSeconds(7);
    EXPECT_EQ(p.coins, start + 200);
    EXPECT_EQ(p.levelRewardOwed, 0);
    EXPECT_EQ(w->prefs->GetDouble(prefkeys::kLevelRewardOwed), 0);
}

TEST(SpinPersistence, APickBonusGoesOnWithItsPrizesItsOpenedChestsAndItsPicks) {
    Folder folder;
    std::vector<float> prizes;
    double won = 0, start = 0;
    {
        auto w = LaunchIn(folder, 11);
        OlvarSlots& m = w->slots();
        UserData& p = w->profile();
        p.bonusGame = 5;
        start = p.coins;
        m.BonusSpinWin();
        w->h.StepSeconds(5);
        ASSERT_TRUE(p.inBonusGame);
        ASSERT_TRUE(test::ClickObject(w->h, "Chest 4"));
        ASSERT_EQ(m.picks, 2);
        won = m.bonusWinnings;
        for (const auto& item : m.bonusInfo.bonusItemInfo)
            prizes.push_back(item.object->GetComponent<machine::BonusObjectValue>()->Value);
    }
    auto w = LaunchIn(folder, 12);
    OlvarSlots& m = w->slots();
    UserData& p = w->profile();
    w->h.StepSeconds(5);
    ASSERT_TRUE(p.inBonusGame);
    EXPECT_EQ(m.picks, 2);
    EXPECT_EQ(m.bonusWinnings, won);
    EXPECT_EQ(p.bonusGame, 1) << "the rotation did not move again";
    for (size_t i = 0; i < prizes.size(); ++i)
        EXPECT_EQ(m.bonusInfo.bonusItemInfo[i].object->GetComponent<machine::BonusObjectValue>()->Value, prizes[i]);
    EXPECT_EQ(w->h.Find("Chest 4")->GetComponent<SpriteRenderer>()->sprite, m.openChest);
    ASSERT_TRUE(test::ClickObject(w->h, "Chest 1"));
    ASSERT_TRUE(test::ClickObject(w->h, "Chest 2"));
    const double total = m.bonusWinnings;
    w->h.StepSeconds(6);
    EXPECT_FALSE(p.inBonusGame);
    EXPECT_EQ(p.coins, start + total);
    EXPECT_FALSE(w->prefs->HasKey(prefkeys::kPickBonus));
}

}  // namespace
}  // namespace sundral
