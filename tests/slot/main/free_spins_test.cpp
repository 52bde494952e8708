// Free spins: the award after a spin with its banner, sound and look, the driver's pace, wins
// collected apart from the balance and credited when the series ends, a bonus game holding the
// series, and a series carried across a reload of the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/audio.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
#include "tests/slot/main/machine_world.h"
#include "tests/support/press_object.h"

namespace sundral {
namespace {

using test::MachineWorld;

// What the spin under way settles to when its reels stop.
struct Outcome {
    // Goes into the machine's tempScatter, bonusSymbols into tempBonusState, and win is the payout
    // of the whole spin. With the defaults, an empty Outcome is a spin that pays and awards
    // nothing.
    int freeSpins = 0;
    int bonusSymbols = 0;
    float win = 0;
};

// Replaces the drawn result of the spin under way, so a test decides what it pays.
void Rig(OlvarSlots& m, Outcome o) {
    // Must run after the spin has started, which draws the result, and before its reels stop, when
    // the result is settled.
    m.tempScatter = o.freeSpins;
    m.tempBonusState = o.bonusSymbols;
    // A five of a kind in the drawn result would otherwise still count after its payout has been
    // replaced.
    m.ifFiveOfKind = false;
    for (LineInfo& line : m.linesInfo.lineInfo) {
        line.winningValue = 0;
        line.winner = false;
    }
    // All lines were cleared first, so putting the full amount on one line makes the spin's total
    // exactly `win`.
    m.linesInfo.lineInfo[0].winningValue = o.win;
}

// An ordinary spin at the current lines and bet, settling to `o`.
void OrdinarySpin(MachineWorld& w, Outcome o) {
    OlvarSlots& m = w.slots();
    m.Spin(float(m.lineCount) * m.BetPerLine());
    // A failed ASSERT leaves only this helper, not the test that called it; the test goes on with
    // the failure recorded.
    ASSERT_TRUE(m.spinning);
    Rig(m, o);
    ASSERT_TRUE(w.FinishSpin());
}

// Waits for the driver's next free spin and lets it settle to `o`.
void FreeSpin(MachineWorld& w, Outcome o) {
    OlvarSlots& m = w.slots();
    // Stepping stops as soon as the spin begins, while its reels still travel, which leaves time
    // to replace the result. The limit of 600 steps turns a series that never continues into a
    // failure instead of an endless wait.
    ASSERT_TRUE(w.h.StepUntil([&] { return m.spinning; }, 60 * 10)) << "no free spin started";
    Rig(m, o);
    ASSERT_TRUE(w.FinishSpin());
}

// Counts every time the clip was played since the world began, so tests compare it with a count
// taken earlier.
size_t TimesPlayed(MachineWorld& w, const std::string& clip) {
    const auto& played = w.h.engine().Module<HeadlessAudio>().played();
    return size_t(std::count(played.begin(), played.end(), clip));
}

// Returns a reference to the renderer's own pointer, which changes with the look. A test that
// needs the earlier picture must keep a copy, as `const auto` does.
const std::shared_ptr<Sprite>& BackgroundPicture(MachineWorld& w) {
    return w.h.Find("Classic Background")->GetComponent<SpriteRenderer>()->sprite;
}

std::string TotalWinText(MachineWorld& w) { return w.h.Find("TotalWinText")->GetComponent<TextMesh>()->text; }

TEST(FreeSpins, ThreeScattersShowTheBannerWithThreeSwitchTheLookAndStartTheFirstFreeSpinTwoSecondsAfterTheStop) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    UserData& p = w.profile();
    const auto ordinaryPicture = BackgroundPicture(w);
    const size_t sounds = TimesPlayed(w, "free_spins_start");

    OrdinarySpin(w, {.freeSpins = 3});
    // Read after the paid spin, so that any later change could come only from the free spins.
    const float coins = p.coins;

    EXPECT_EQ(p.scattersLeft, 3);
    EXPECT_TRUE(p.scatterSpinning);
    EXPECT_TRUE(m.bigFreeSpins->IsActiveSelf());
    EXPECT_EQ(m.numOfSpins->text, "3");
    EXPECT_EQ(TimesPlayed(w, "free_spins_start"), sounds + 1);
    EXPECT_EQ(BackgroundPicture(w), m.freeSpinBackgroundImage);
    EXPECT_NE(m.freeSpinBackgroundImage, ordinaryPicture);
    EXPECT_EQ(m.backgroundSpinAudio->clip, m.freeSpinAudioClip);
    EXPECT_TRUE(m.backgroundSpinAudio->isPlaying());

    // The steps add up from the stop: 1.8 seconds is before the first free spin, 2.05 is just
    // after its start, and 2.25 is past the end of the banner.
    w.h.StepSeconds(1.8);
    EXPECT_FALSE(m.spinning) << "the first free spin waits two seconds";
    EXPECT_TRUE(m.bigFreeSpins->IsActiveSelf());
    EXPECT_TRUE(m.scatterObject->IsActiveSelf()) << "the free-spin HUD replaces the info line";
    EXPECT_FALSE(m.infoWord->IsActiveSelf());
    EXPECT_EQ(m.scatterCountObject->text, "3");

    w.h.StepSeconds(0.25);
    EXPECT_TRUE(m.spinning);
    EXPECT_EQ(p.scattersLeft, 2) << "counted down as the spin starts";
    EXPECT_EQ(p.coins, coins) << "a free spin costs nothing";
    w.h.StepSeconds(0.2);
    EXPECT_FALSE(m.bigFreeSpins->IsActiveSelf()) << "the banner shows for 2.1 seconds";
    EXPECT_EQ(m.scatterCountObject->text, "2");
}

TEST(FreeSpins, ScattersWonDuringASeriesAddToTheSpinsLeftWithoutASecondSwitchOfTheLook) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    UserData& p = w.profile();
    const auto ordinaryPicture = BackgroundPicture(w);
    const auto ordinaryMusic = m.backgroundSpinAudio->clip;

    OrdinarySpin(w, {.freeSpins = 3});
    FreeSpin(w, {.freeSpins = 8});
    // Three were awarded, the spin just played used one, and it won eight more, which leaves ten
    // for the loop below.
    EXPECT_EQ(p.scattersLeft, 2 + 8);
    EXPECT_EQ(m.numOfSpins->text, "8") << "the banner shows the spins just won";
    // A second switch would have saved the free-spin picture as the one to restore, and the series
    // would then end with the wrong look.
    EXPECT_EQ(m.tempBackgroundImage, ordinaryPicture) << "the look to restore is still the ordinary one";

    for (int i = 0; i < 10; ++i) FreeSpin(w, {});
    EXPECT_EQ(p.scattersLeft, 0);
    EXPECT_FALSE(p.scatterSpinning);
    EXPECT_EQ(BackgroundPicture(w), ordinaryPicture);
    EXPECT_EQ(m.backgroundSpinAudio->clip, ordinaryMusic);
    EXPECT_TRUE(m.infoWord->IsActiveSelf());
    EXPECT_FALSE(m.scatterObject->IsActiveSelf());
    w.h.StepSeconds(3);
    EXPECT_FALSE(m.spinning) << "no spin follows the series by itself";
}

TEST(FreeSpins, TheSeriesWinsAreCreditedTogetherCountingUpWhenTheLastSpinStopsAndOfferedForDoubling) {
    struct Case {
        const char* name;
        std::vector<float> wins;
    };
    const Case cases[] = {
        {"the last spin wins", {10, 0, 25}},
        {"the last spin wins nothing", {10, 25, 0}},
        {"only the first spin wins", {35, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MachineWorld w;
        OlvarSlots& m = w.slots();
        UserData& p = w.profile();
        // The series is as long as the list of wins, so the last entry is always settled by the
        // last free spin.
        OrdinarySpin(w, {.freeSpins = int(c.wins.size())});
        const float coins = p.coins;
        float series = 0;
        for (size_t i = 0; i < c.wins.size(); ++i) {
            FreeSpin(w, {.win = c.wins[i]});
            series += c.wins[i];
            // The last spin is left out because it credits the series. For 10, 0, 25 the collected
            // sum reads 10 and 10 here, and the full 35 is checked after the loop.
            if (i + 1 < c.wins.size()) {
                EXPECT_EQ(p.coins, coins) << "nothing reaches the balance during the series";
                EXPECT_EQ(p.totalFreeCoins, series);
                EXPECT_EQ(TotalWinText(w), series > 0 ? std::to_string(int(series)) : "");
            }
        }
        // The wins of each case add up to 35, so the credit must not depend on which spin won.
        EXPECT_EQ(p.coins, coins + 35);
        EXPECT_LT(p.fluxCoins, p.coins) << "the shown balance counts up";
        EXPECT_EQ(p.totalFreeCoins, 0);
        EXPECT_EQ(m.totalPayout, 35);
        EXPECT_EQ(TotalWinText(w), "35");
        EXPECT_TRUE(p.winDoubleBet);
        EXPECT_TRUE(m.buttonInfo[8].sprite->IsActiveSelf()) << "the double-up button blinks";
        // Time enough for the shown balance to catch up with the real one.
        w.h.StepSeconds(10);
        EXPECT_EQ(p.fluxCoins, p.coins);
    }
}

TEST(FreeSpins, TheLastSpinOfASeriesShowsNoBigWinBannerWhereAnEarlierOneDoes) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    UserData& p = w.profile();
    // Just above 200 times the bet per line, the size from which a win counts as big.
    const float big = 201 * m.BetPerLine();
    OrdinarySpin(w, {.freeSpins = 3});
    const float coins = p.coins;

    FreeSpin(w, {.win = big});
    EXPECT_TRUE(m.bigWin->IsActiveSelf()) << "a big win inside the series has its banner";
    FreeSpin(w, {});
    FreeSpin(w, {.win = big});
    EXPECT_FALSE(m.bigWin->IsActiveSelf());
    // The banner must not turn up late either, so it is checked again some frames after the stop.
    w.h.Step(30);
    EXPECT_FALSE(m.bigWin->IsActiveSelf());
    EXPECT_EQ(p.coins, coins + 2 * big);
}

TEST(FreeSpins, AFreeSpinThatStartsThePickBonusHoldsTheSeriesUntilTheChestsAreOpened) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    UserData& p = w.profile();
    p.bonusGame = 5;  // the next game in turn is the pick bonus
    OrdinarySpin(w, {.freeSpins = 3});
    const size_t scatterSounds = TimesPlayed(w, "free_spins_start");
    const size_t bonusSounds = TimesPlayed(w, "bonus_start");

    // The spin uses one of the three and wins three more, so five are left while the bonus game
    // runs.
    FreeSpin(w, {.freeSpins = 3, .bonusSymbols = 3, .win = 10});
    EXPECT_EQ(TimesPlayed(w, "free_spins_start"), scatterSounds) << "the bonus's own sound plays instead";
    EXPECT_EQ(TimesPlayed(w, "bonus_start"), bonusSounds + 1);
    EXPECT_TRUE(p.inBonusGame);
    EXPECT_EQ(p.scattersLeft, 5);

    // Far longer than the two seconds between spins, so a series that wasn't held would have gone
    // on by now.
    w.h.StepSeconds(8);
    EXPECT_FALSE(m.spinning) << "the series waits";
    EXPECT_EQ(p.scattersLeft, 5);
    const float coins = p.coins;
    float prizes = 0;
    for (const char* chest : {"Chest 2", "Chest 5", "Chest 9"}) {
        // The prize is read from each chest before it is clicked, so the sum can be compared with
        // the credit at the end of the bonus game.
        prizes += w.h.Find(chest)->GetComponent<machine::BonusObjectValue>()->Value;
        ASSERT_TRUE(test::ClickObject(w.h, chest));
    }
    EXPECT_EQ(m.picks, 0);
    ASSERT_TRUE(w.h.StepUntil([&] { return !p.inBonusGame; }, 60 * 10));
    EXPECT_EQ(p.coins, coins + prizes) << "the bonus is credited at once, not with the series";
    // The 10 won by the free spin stays in the series' own sum, apart from the chests' prizes.
    EXPECT_EQ(p.totalFreeCoins, 10);

    FreeSpin(w, {});
    EXPECT_EQ(p.scattersLeft, 4) << "the series goes on";
}

TEST(FreeSpins, ASeriesCarriedAcrossASceneLoadResumesWithItsLookFromTheProfilesCounters) {
    MachineWorld w;
    UserData& p = w.profile();
    OrdinarySpin(w, {.freeSpins = 3});
    FreeSpin(w, {.win = 40});
    ASSERT_EQ(p.scattersLeft, 2);

    // as a return from another scene does
    ASSERT_TRUE(w.h.LoadScene(std::string(kPlumtideScene)));
    w.h.Step();
    // Fetched only after the load, which builds a new machine; a reference taken before it would
    // no longer be valid. The profile's reference `p` stays usable.
    OlvarSlots& m = w.slots();
    ASSERT_EQ(&p, &w.profile()) << "the profile outlives the scene";
    EXPECT_EQ(BackgroundPicture(w), m.freeSpinBackgroundImage);
    EXPECT_EQ(m.backgroundSpinAudio->clip, m.freeSpinAudioClip);
    // The 40 won before the load is not yet in this balance, so the last spin must add 40 + 5 =
    // 45.
    const float coins = p.coins;

    FreeSpin(w, {});
    FreeSpin(w, {.win = 5});
    EXPECT_EQ(p.scattersLeft, 0);
    EXPECT_EQ(p.coins, coins + 45) << "the wins from before the load are credited too";
    EXPECT_NE(BackgroundPicture(w), m.freeSpinBackgroundImage);
}

}  // namespace
}  // namespace sundral
