// The pick bonus and the rotation: picks counted down as chests are pressed, the shuffled prizes,
// the reveal and credit, the bonus-spin offer, the next game in turn, the chests' values in the
// GUI pass, and the double-up button's blink around a bonus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/camera.h"
#include "core/gui.h"
#include "core/input.h"
#include "core/physics3d.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
#include "tests/slot/main/machine_world.h"
#include "tests/support/press_object.h"

namespace sundral {
namespace {

using test::MachineWorld;

// Replaces the drawn result of the spin under way: `bonusSymbols` on a line, `win` coins.
void Rig(OlvarSlots& m, int bonusSymbols, float win) {
    // Works because the spin's result is already drawn when Spin returns, while settling reads
    // these fields when the reels have stopped. All earlier findings are reset, so that no drawn
    // scatter, five of a kind or line win mixes with the rigged result.
    m.tempScatter = 0;
    m.tempBonusState = bonusSymbols;
    m.ifFiveOfKind = false;
    for (LineInfo& line : m.linesInfo.lineInfo) {
        line.winningValue = 0;
        line.winner = false;
    }
    // The win is carried by the value alone; the line's winner flag stays down.
    m.linesInfo.lineInfo[0].winningValue = win;
}

// A spin that triggers the next game in turn, with the rotation standing at `rotation`.
void TriggeringSpin(MachineWorld& w, int bonusSymbols, float win = 0, int rotation = 5) {
    OlvarSlots& m = w.slots();
    // The rotation is stored in the profile and moves on by one when a bonus triggers, so the
    // default of 5 wraps round to game 1, the pick bonus.
    w.profile().bonusGame = rotation;
    m.Spin(float(m.lineCount) * m.BetPerLine());
    // A fatal failure in a helper leaves the helper alone; the calling test carries on.
    ASSERT_TRUE(m.spinning);
    // Has to stand between Spin, which would overwrite the rigged values with its own draw, and
    // FinishSpin, which settles them.
    Rig(m, bonusSymbols, win);
    ASSERT_TRUE(w.FinishSpin());
}

// Lets the announcement (3.1 s) and the opening run until the chests take presses: the slot
// view fades out over a second first.
void OpenChests(MachineWorld& w) { w.h.StepSeconds(4.2); }

// Chests are named from 1, so chest 1 goes with entry 0 of `winningAmounts`. The chest must be in
// the scene, as the lookup is dereferenced directly.
machine::BonusObjectValue& ChestValue(MachineWorld& w, int chest) {
    return *w.h.Find("Chest " + std::to_string(chest))->GetComponent<machine::BonusObjectValue>();
}

std::string Text(MachineWorld& w, const char* object) { return w.h.Find(object)->GetComponent<TextMesh>()->text; }

// The fade changes the camera's alpha and leaves it enabled; this turns false when the camera is
// switched off at the end of the fade.
bool SlotViewDrawn(MachineWorld& w) { return w.h.Find("SlotCamera")->GetComponent<Camera>()->IsEnabled(); }

TEST(PickBonus, FourBonusSymbolsGrantFourPicksThenEveryValueShowsAndTheOpenedChestsAreCredited) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    UserData& p = w.profile();
    TriggeringSpin(w, 4, 30);
    EXPECT_EQ(p.bonusGame, 1);
    EXPECT_TRUE(p.inBonusGame);
    EXPECT_EQ(Text(w, "PicksLeftText"), "4");
    EXPECT_TRUE(SlotViewDrawn(w)) << "the announcement shows over the reels";
    // Read after the spin has settled, so the spin's own 30 coins are already in it and the bonus
    // alone is added later.
    const float coins = p.coins;

    OpenChests(w);
    EXPECT_FALSE(SlotViewDrawn(w));
    EXPECT_FALSE(m.reelInfo[0].reel->IsActiveSelf());
    float opened = 0;
    std::vector<std::string> counts;
    for (int chest : {3, 1, 8, 10}) {
        // The value is fixed before the press, so it can be summed up first and compared with what
        // the machine collected.
        opened += ChestValue(w, chest).Value;
        ASSERT_TRUE(test::ClickObject(w.h, "Chest " + std::to_string(chest)));
        counts.push_back(Text(w, "PicksLeftText"));
        EXPECT_TRUE(ChestValue(w, chest).displayValue);
    }
    EXPECT_EQ(counts, (std::vector<std::string>{"3", "2", "1", "0"}));
    EXPECT_EQ(m.bonusWinnings, opened);

    // Together with the 0.2 s below this brackets the reveal, which comes about one second after
    // the last pick: at 0.9 s the unopened chests are still blank, at 1.1 s they show their
    // values.
    w.h.StepSeconds(0.9);
    EXPECT_FALSE(ChestValue(w, 2).displayValue) << "an unopened chest's value waits for the reveal";
    w.h.StepSeconds(0.2);
    for (int chest = 1; chest <= 10; ++chest) EXPECT_TRUE(ChestValue(w, chest).displayValue) << chest;
    EXPECT_FALSE(m.bonusInfo.bonusInfoParent->IsActiveSelf());
    // Now 2.9 s after the last pick and just short of the end at about 3 s. The wait below allows
    // 60 more frames for the game to close.
    w.h.StepSeconds(1.8);
    EXPECT_TRUE(p.inBonusGame) << "the values show for two seconds";
    ASSERT_TRUE(w.h.StepUntil([&] { return !p.inBonusGame; }, 60));

    EXPECT_TRUE(SlotViewDrawn(w));
    EXPECT_TRUE(m.reelInfo[0].reel->IsActiveSelf());
    EXPECT_EQ(p.coins, coins + opened);
    EXPECT_LT(p.fluxCoins, p.coins) << "the balance counts up";
    // The shown total joins the spin's win and the bonus, while the balance check above counts the
    // bonus alone.
    EXPECT_EQ(m.totalPayout, 30 + opened);
    EXPECT_EQ(Text(w, "TotalWinText"), std::to_string(int(30 + opened)));
    EXPECT_FALSE(p.winDoubleBet) << "a bonus win is not offered for doubling";
    EXPECT_EQ(m.bonusWinnings, 0);
    for (int chest = 1; chest <= 10; ++chest) {
        SpriteRenderer* picture = w.h.Find("Chest " + std::to_string(chest))->GetComponent<SpriteRenderer>();
        EXPECT_NE(picture->sprite, m.openChest) << "every chest is closed for the next game";
    }
    w.h.StepSeconds(1);
    EXPECT_FALSE(m.buttonInfo[8].sprite->IsActiveSelf()) << "the spin's double-up offer was withdrawn";
}

TEST(PickBonus, TheSlotViewCrossFadesToTheChestsAndAPressBeforeTheyShowIsIgnored) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    TriggeringSpin(w, 3, 30);
    Camera& view = *w.h.Find("SlotCamera")->GetComponent<Camera>();
    // A tenth of a second into the fade. With the steps of 0.4 s and 0.6 s below, the total is 4.2
    // s, the same moment at which OpenChests hands over.
    w.h.StepSeconds(3.1 + 0.1);
    ASSERT_EQ(m.picks, 3);
    EXPECT_LT(view.alpha, 1.0f) << "the slot view has begun to fade";
    EXPECT_GT(view.alpha, 0.5f);
    // The return value is left unchecked here; what counts is that the number of picks does not
    // change.
    test::ClickObject(w.h, "Chest 1");
    EXPECT_EQ(m.picks, 3) << "a chest pressed while the slot view still covers it stays shut";
    w.h.StepSeconds(0.4);
    EXPECT_GT(view.alpha, 0.0f);
    EXPECT_LT(view.alpha, 0.6f);
    EXPECT_TRUE(view.IsEnabled());
    w.h.StepSeconds(0.6);
    EXPECT_FALSE(view.IsEnabled()) << "switched off once it has faded out";
    ASSERT_TRUE(test::ClickObject(w.h, "Chest 1"));
    EXPECT_EQ(m.picks, 2);
}

TEST(PickBonus, AChestOpensOnceAndAPressBesideTheChestsCostsNoPick) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    TriggeringSpin(w, 3);
    OpenChests(w);
    ASSERT_TRUE(test::ClickObject(w.h, "Chest 4"));
    // Taken after the first chest has opened, so a second credit for the same chest would show as
    // a difference.
    const float won = m.bonusWinnings;
    ASSERT_EQ(m.picks, 2);

    // Opened, the chest takes no press; beside the chests there is nothing to press.
    const auto point = test::ScreenPointOf(w.h, "Chest 4");
    ASSERT_TRUE(point);
    w.h.ClickAt(*point);
    // A point near the corner of the screen, away from the chests.
    w.h.ClickAt({12, 12});
    EXPECT_EQ(m.picks, 2);
    EXPECT_EQ(m.bonusWinnings, won);
    EXPECT_EQ(w.h.Find("Chest 4")->GetComponent<SpriteRenderer>()->sprite, m.openChest);
}

TEST(PickBonus, ThePrizesAreTheMultipliersTimesTheBetPerLineAndEachGameMovesEveryMultiplier) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    UserData& p = w.profile();
    p.currentBet = 1;
    ASSERT_EQ(m.BetPerLine(), 2);
    // five prizes for the scene's ten chests: the chests without one are not offered
    m.bonusInfo.winningAmounts = {5, 10, 20, 50, 100};
    // The shuffle works on `winningAmounts` itself, so the order one game leaves behind is where
    // the next one starts. A copy is kept to compare against.
    std::vector<float> previous = m.bonusInfo.winningAmounts;
    for (int game = 0; game < 4; ++game) {
        SCOPED_TRACE(game);
        TriggeringSpin(w, 3);
        OpenChests(w);
        std::multiset<float> prizes;
        for (int chest = 1; chest <= 5; ++chest) {
            const float value = ChestValue(w, chest).Value;
            prizes.insert(value);
            // The multipliers all differ, so an unchanged value would mean that the chest kept its
            // place. The factor 2 is the bet per line.
            EXPECT_NE(value, previous[size_t(chest - 1)] * 2) << "chest " << chest << " kept its multiplier";
        }
        // The same five multipliers times 2, in whatever order: 5 becomes 10 and 100 becomes 200.
        // A multiset would also show a prize that was lost or handed out twice.
        EXPECT_EQ(prizes, (std::multiset<float>{10, 20, 40, 100, 200}));
        // Chests beyond the list are worth nothing and have their colliders off, so a press cannot
        // spend a pick on them.
        for (int chest = 6; chest <= 10; ++chest) {
            EXPECT_EQ(ChestValue(w, chest).Value, 0);
            EXPECT_FALSE(w.h.Find("Chest " + std::to_string(chest))->GetComponent<Collider>()->IsEnabled());
        }
        previous = m.bonusInfo.winningAmounts;
        // Three bonus symbols gave three picks. All are used up, because the game does not move on
        // to its reveal before the count reaches 0.
        for (int chest : {1, 2, 3}) ASSERT_TRUE(test::ClickObject(w.h, "Chest " + std::to_string(chest)));
        ASSERT_TRUE(w.h.StepUntil([&] { return !p.inBonusGame; }, 60 * 5));
    }
}

TEST(PickBonus, TheShuffleLeavesNoValueInItsPlaceAndLosesNone) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    // The small sizes are the edge cases: with 0 or 1 values no other place exists and the call
    // just has to return, and with 2 the swap is the one valid result.
    for (size_t n : {0u, 1u, 2u, 3u, 5u, 10u}) {
        SCOPED_TRACE(n);
        std::vector<float> original(n);
        // Distinct ascending values serve both checks: an equal value at an index means an unmoved
        // one, and sorting a complete shuffle gives the original back.
        for (size_t i = 0; i < n; ++i) original[i] = float(i + 1);
        for (int draw = 0; draw < 200; ++draw) {
            std::vector<float> values = original;
            m.RandomArrangement(values);
            if (n > 1) {
                for (size_t i = 0; i < n; ++i) ASSERT_NE(values[i], original[i]) << "place " << i;
            }
            std::sort(values.begin(), values.end());
            ASSERT_EQ(values, original);
        }
    }
}

TEST(PickBonus, MorePicksThanChestsStillLetTheGameEnd) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    UserData& p = w.profile();
    m.bonusInfo.winningAmounts = {5, 10};
    TriggeringSpin(w, 5);
    // Five symbols would grant five picks, but two prizes allow two. With the surplus the count
    // could not reach 0 and the game would wait for presses that no chest can take.
    EXPECT_EQ(m.picks, 2) << "as many picks as chests with a prize";
    OpenChests(w);
    ASSERT_TRUE(test::ClickObject(w.h, "Chest 1"));
    ASSERT_TRUE(test::ClickObject(w.h, "Chest 2"));
    EXPECT_TRUE(w.h.StepUntil([&] { return !p.inBonusGame; }, 60 * 5));
}

TEST(PickBonus, TheOpenedChestsValuesAreDrawnOutlinedOnTheirLidsInTheGuiPass) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    // a prize no payline number shares
    m.bonusInfo.winningAmounts.assign(10, 37);
    TriggeringSpin(w, 3);
    OpenChests(w);
    ASSERT_TRUE(test::ClickObject(w.h, "Chest 6"));
    w.h.StepSeconds(0.5);
    const std::string value = std::to_string(int(ChestValue(w, 6).Value));
    const Vec3 chest = m.bonusInfo.bonusCamera->WorldToScreenPoint(w.h.Find("Chest 6")->transform.position());
    // a won prize stands on the open lid, 22 pixels above the chest's middle
    const Vec2 centre{chest.x, 800 - chest.y - 22};

    const DrawList* list = w.h.engine().Module<Gui>().FrameDrawList();
    ASSERT_NE(list, nullptr);
    int dark = 0, labels = 0;
    for (const DrawCommand& c : *list) {
        if (c.kind != DrawCommand::Kind::Text || c.text != value) continue;
        const Vec2 at{c.rect.x + c.rect.width / 2, c.rect.y + c.rect.height / 2};
        // The tolerance leaves room for the outline copies, which are drawn slightly off the
        // label's centre.
        EXPECT_LE(std::fabs(at.x - centre.x), 2.01f);
        EXPECT_LE(std::fabs(at.y - centre.y), 2.01f);
        EXPECT_EQ(c.fontSize, 30);
        // Pure black marks an outline copy. Commands are drawn in list order, so a black one after
        // the label would paint over it.
        if (c.color.r == 0 && c.color.g == 0 && c.color.b == 0) {
            EXPECT_EQ(labels, 0) << "the outline goes under the label";
            ++dark;
        } else {
            ++labels;
            EXPECT_GT(c.color.r, 0.9f) << "a won prize in gold";
            EXPECT_LT(c.color.b, 0.5f);
        }
    }
    EXPECT_EQ(dark, 24) << "a ring a pixel out in eight directions";
    // Unopened chests hold the same prize, so a single label also shows that their values are not
    // drawn yet.
    EXPECT_EQ(labels, 1);
}

TEST(PickBonus, TheRevealKeepsTheChestsInSightWithTheMissedOnesDimmed) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    TriggeringSpin(w, 3);
    OpenChests(w);
    for (int chest : {1, 2, 3}) ASSERT_TRUE(test::ClickObject(w.h, "Chest " + std::to_string(chest)));
    // Just past the reveal at about one second and well before the game closes, so the dimmed
    // chests can still be seen.
    w.h.StepSeconds(1.2);
    for (int chest = 1; chest <= 10; ++chest) {
        SCOPED_TRACE(chest);
        const SpriteRenderer* picture = w.h.Find("Chest " + std::to_string(chest))->GetComponent<SpriteRenderer>();
        EXPECT_TRUE(picture->IsEnabled()) << "seen under its value";
        if (chest <= 3) {
            EXPECT_EQ(picture->sprite, m.openChest);
            EXPECT_EQ(picture->color, Color::White());
        } else {
            EXPECT_LT(picture->color.r, 0.6f) << "a missed chest is dimmed";
        }
    }
}

TEST(BonusSpinOffer, TheBackKeyOrTheOffersButtonStartsTheNextBonusGameAndRelightsTheButtons) {
    struct Case {
        const char* name;
        std::function<void(MachineWorld&)> take;
    };
    const Case cases[] = {
        {"the back key", [](MachineWorld& w) { w.h.PressKey(Key::Escape); w.h.Step(); }},
        {"its own button", [](MachineWorld& w) { ASSERT_TRUE(test::ClickObject(w.h, "BonusSpinButton")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MachineWorld w;
        OlvarSlots& m = w.slots();
        UserData& p = w.profile();
        // Puts the counter at its threshold. The spin that follows has neither bonus symbols nor a
        // win, so the offer is the one thing it can lead to.
        p.counterBonus = p.nextBonus;
        TriggeringSpin(w, 0);
        ASSERT_TRUE(m.BonusSpinPanel->IsActiveSelf()) << "a losing spin after enough spins shows the offer";
        EXPECT_FALSE(p.inBonusGame);

        c.take(w);
        EXPECT_FALSE(m.BonusSpinPanel->IsActiveSelf());
        EXPECT_EQ(p.counterBonus, 0);
        EXPECT_TRUE(p.inBonusGame);
        EXPECT_EQ(p.bonusGame, 1);
        EXPECT_EQ(m.picks, 3);
        // The offer darkens the machine's buttons while it is open, and taking it has to restore
        // them to plain white.
        EXPECT_EQ(m.buttonInfo[0].sprite->GetComponent<SpriteRenderer>()->material().color, Color::White());
    }
}

TEST(BonusRotation, EachTriggerStartsTheNextOfTheFiveGamesWrappingFromTheHorseRaceToThePickBonus) {
    struct Case {
        int before;
        int after;
    };
    // 0 is a new profile's; 17 and -3 are damaged stored values
    const Case cases[] = {{5, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {0, 1}, {17, 1}, {-3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        MachineWorld w;
        OlvarSlots& m = w.slots();
        UserData& p = w.profile();
        TriggeringSpin(w, 4, 0, c.before);
        // Values from 1 to 4 move on by one; 5 and whatever lies outside 1 to 5 lead to game 1, so
        // a bad stored number cannot select a game that does not exist.
        EXPECT_EQ(p.bonusGame, c.after);
        // For games 2 to 5 the rotation moves on, but no bonus state is entered and no picks are
        // granted.
        EXPECT_EQ(p.inBonusGame, c.after == 1) << "only the pick bonus plays in this scene";
        EXPECT_EQ(m.picks, c.after == 1 ? 4 : 0);
    }
}

TEST(DoubleUpOffer, TheButtonBlinksUntilTheNextSpinAndKeepsItsOwnLookAfterABonusEndedTheOffer) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    UserData& p = w.profile();
    machine::ButtonInfo& button = m.buttonInfo[8];
    // Kept from before the first blink, because blinking exchanges `buttonUp` itself. It is the
    // reference for the checks that the look was put back.
    const auto own = button.buttonUp;
    ASSERT_NE(own, m.winBetButtonUpLight);
    // Steps 60 frames and gathers the different pictures the button showed. The sprites are
    // compared by pointer, so the two looks must be separate objects, as asserted above.
    auto looksOverASecond = [&] {
        std::set<Sprite*> seen;
        for (int frame = 0; frame < 60; ++frame) {
            w.h.Step();
            seen.insert(button.sprite->GetComponent<SpriteRenderer>()->sprite.get());
        }
        return seen;
    };

    // A win with a pick bonus: the bonus ends the offer while the blink may show its lit look.
    TriggeringSpin(w, 3, 30);
    EXPECT_TRUE(button.sprite->IsActiveSelf());
    OpenChests(w);
    for (int chest : {1, 2, 3}) ASSERT_TRUE(test::ClickObject(w.h, "Chest " + std::to_string(chest)));
    ASSERT_TRUE(w.h.StepUntil([&] { return !p.inBonusGame; }, 60 * 5));
    w.h.StepSeconds(0.5);
    EXPECT_FALSE(button.sprite->IsActiveSelf());
    // If the blink stopped in its lit phase without restoring this, the lit picture would become
    // the button's own look and the next blink would switch between two equal pictures.
    EXPECT_EQ(button.buttonUp, own);

    // The next win blinks between the button's own look and the lit one.
    TriggeringSpin(w, 0, 30);
    EXPECT_TRUE(p.winDoubleBet);
    // The set must match exactly: a button that stands still gives one entry, and a third picture
    // would fail as well.
    EXPECT_EQ(looksOverASecond(), (std::set<Sprite*>{own.get(), m.winBetButtonUpLight.get()}));

    // The next spin withdraws it.
    m.Spin(float(m.lineCount) * m.BetPerLine());
    // The offer and the look are reset within Spin itself, while the button object is given 0.4 s
    // to disappear.
    EXPECT_FALSE(p.winDoubleBet);
    EXPECT_EQ(button.buttonUp, own);
    w.h.StepSeconds(0.4);
    EXPECT_FALSE(button.sprite->IsActiveSelf());
}

}  // namespace
}  // namespace sundral
