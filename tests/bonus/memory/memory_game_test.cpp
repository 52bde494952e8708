// The memory game as played through the pointer: the deal and its layout, turning cards, the
// triple that ends a game, the reveal, the end text, the log lines and the way back.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "bonus/memory/memory_autoplay.h"
#include "bonus/memory/memory_game.h"
#include "core/animation.h"
#include "core/material.h"
#include "core/ui.h"
#include "flow/scene_names.h"
#include "profile/user_data.h"
#include "tests/bonus/memory/memory_world.h"

namespace sundral {
namespace {

using test::MemoryWorld;

Color PictureColor(const MemoryCard& card) { return card.PictureMaterial()->color; }
// An exact comparison with half grey at half alpha, so a card with another tint or part-way to
// this one does not count as dimmed.
bool Dimmed(const MemoryCard& card) { return PictureColor(card) == Color(0.5f, 0.5f, 0.5f, 0.5f); }
// True while the clip plays and false again once it has ended, so a test must look during the
// turn. A card without an Animation counts as not flipping.
bool Flipping(const MemoryCard& card) {
    auto* animation = card.gameObject().GetComponent<Animation>();
    return animation && animation->IsPlaying("Flip_show");
}

// Three cards for each of six pictures make 18, laid out three to a row. The seed decides which
// picture lies where, so the checks are on positions, on each card's value and on the count per
// kind.
TEST(MemoryDeal, SixPicturesLieInSixRowsOfThreeAtTheLayoutPositions) {
    MemoryWorld w;
    const auto cards = w.Cards();
    ASSERT_EQ(cards.size(), 18u);
    EXPECT_EQ(w.logic().setsofcards, 6);
    std::map<int, int> perKind;
    for (size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE("card " + std::to_string(i));
        // The index runs along a row first: card 7 is column 1, row 2.
        const float col = float(i % 3), row = float(i / 3);
        const Vec3 p = cards[i]->transform().position();
        // The three columns come to x = -1.18, -0.01 and 1.16.
        EXPECT_NEAR(p.x, ((col + col * 0.17f) - 1.5f) + 0.17f + 0.15f, 1e-5f);
        EXPECT_NEAR(p.y, 0, 1e-5f);
        // The 6 is the number of rows, which shifts the grid back by half its length: row 0 lies
        // at z = -3.03 and row 5 at 2.82.
        EXPECT_NEAR(p.z, (((row + row * 0.17f) - 6 * 0.5f) + 0.17f) - 0.2f, 1e-5f);
        // The first card of a row is skipped, because the card before it in the list lies at the
        // end of the previous row.
        if (i % 3) {
            EXPECT_NEAR(p.x - cards[i - 1]->transform().position().x, 1.17f, 1e-5f);
        }
        if (i >= 3) {
            EXPECT_NEAR(p.z - cards[i - 3]->transform().position().z, 1.17f, 1e-5f);
        }
        EXPECT_EQ(cards[i]->cardValue, 10 * (cards[i]->cardnumber + 1)) << "value follows the picture";
        EXPECT_FALSE(cards[i]->selected);
        ++perKind[cards[i]->cardnumber];
    }
    for (int kind = 0; kind < 6; ++kind) EXPECT_EQ(perKind[kind], 3) << "kind " << kind;
    EXPECT_EQ(Camera::Main(w.h.engine())->aspect, kPortraitAspect);
}

// The reveal marks losing cards through the colour of their picture material. Were it shared
// between cards, dimming a loser would dim a winner with it. The texture, in contrast, is the same
// for cards of one kind.
TEST(MemoryDeal, EveryCardHasItsOwnPictureMaterial) {
    MemoryWorld w;
    const auto cards = w.Cards();
    Material* first = cards[0]->PictureMaterial();
    ASSERT_NE(first, nullptr);
    for (size_t i = 1; i < cards.size(); ++i) EXPECT_NE(cards[i]->PictureMaterial(), first);
    // Checked before the comparison below, which two missing textures would also satisfy.
    for (MemoryCard* c : cards) ASSERT_TRUE(c->PictureMaterial()->mainTexture);
    // cards of one kind show one picture
    EXPECT_EQ(w.OfKind(2)[0]->PictureMaterial()->mainTexture, w.OfKind(2)[1]->PictureMaterial()->mainTexture);
    EXPECT_NE(w.OfKind(2)[0]->PictureMaterial()->mainTexture, w.OfKind(3)[0]->PictureMaterial()->mainTexture);
}

TEST(MemoryDeal, TheShuffleTakesTheScriptedDrawsOneByOneFromWhatIsLeft) {
    // the records before the shuffle are 0 0 0 1 1 1 (two kinds); the draws take indices of
    // what is left: 4 → 1, then 0 → 0, 3 → 1, 0 → 0, 1 → 1, 0 → 0
    const std::vector<int> draws{4, 0, 3, 0, 1, 0};
    // Declared before the world because the draw hook refers to them and runs while the world is
    // being constructed, when the scene deals its cards.
    std::vector<int> asked;
    size_t next = 0;
    MemoryWorld w({.memoryJson = test::MemoryFile(2), .tweak = [&](Scene& s) {
                       // Set from the tweak, which runs before Awake, so the script is in place
                       // for the first draw. It holds one index per record; a seventh draw would
                       // read past its end.
                       s.Find(kMemoryCameraName)->GetComponent<Shuffle>()->drawIndex = [&](int remaining) {
                           asked.push_back(remaining);
                           return draws[next++];
                       };
                   }});
    EXPECT_EQ(asked, (std::vector<int>{6, 5, 4, 3, 2, 1})) << "one draw over what remains, each time";
    std::vector<int> dealt, laidOut;
    // The records after the shuffle, compared with the cards on the table to show that the layout
    // keeps their order.
    for (const auto& record : w.shuffle().cardslist) dealt.push_back(record.number);
    for (MemoryCard* c : w.Cards()) laidOut.push_back(c->cardnumber);
    EXPECT_EQ(dealt, (std::vector<int>{1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(laidOut, dealt);

    // the rule itself, on distinct items
    const std::vector<int> script{3, 0, 3, 1, 1, 0};
    // Traced: index 3 takes 3 and leaves 0 1 2 4 5; index 0 takes 0; index 3 of 1 2 4 5 takes 5;
    // index 1 of 1 2 4 takes 2; index 1 of 1 4 takes 4; 1 is left. Removal keeps the order of the
    // rest, which these results depend on.
    size_t k = 0;
    EXPECT_EQ(DrawAndRemove<int>({0, 1, 2, 3, 4, 5}, [&](int) { return script[k++]; }),
              (std::vector<int>{3, 0, 5, 2, 4, 1}));
}

TEST(MemoryTurns, AnOpenCardTurnedAgainChangesNothing) {
    MemoryWorld w;
    MemoryCard& card = *w.Cards()[4];
    w.Turn(card);
    ASSERT_TRUE(card.selected);
    EXPECT_EQ(w.logic().nroftries, 1);
    EXPECT_EQ(w.logic().cardsOpen, 1);
    // Lets the first turn's clip end. Otherwise Flipping could still report that one after the
    // second press.
    w.h.StepSeconds(1);
    w.Turn(card);
    EXPECT_EQ(w.logic().nroftries, 1);
    EXPECT_EQ(w.logic().cardsOpen, 1);
    EXPECT_FALSE(Flipping(card)) << "no second turn";
    // The line is logged per counted turn, so a single entry shows that the second press was not
    // taken as a turn.
    EXPECT_EQ(w.h.log().Count("Broj karata koje se poklapaju: "), 1u);
}

// With six kinds, twelve cards can lie open as six pairs, and a thirteenth must complete a triple
// whatever is picked.
TEST(MemoryTurns, TwoOfEveryKindThenAThirdEndsOnTheThirteenthTurn) {
    MemoryWorld w;
    for (int kind = 0; kind < 6; ++kind)
        for (int i = 0; i < 2; ++i) w.Turn(*w.OfKind(kind)[size_t(i)]);
    EXPECT_EQ(w.logic().nroftries, 12);
    // The count belongs to the kind turned last: the second card of kind 5 was the twelfth turn.
    EXPECT_EQ(w.logic().numMatchedCards, 2);
    EXPECT_FALSE(w.h.Find("EndText")) << "no end after twelve turns without a triple";
    w.Turn(*w.OfKind(3)[2]);
    EXPECT_EQ(w.logic().nroftries, 13);
    // Kind 3 is valued 10 * (3 + 1) = 40.
    EXPECT_EQ(w.logic().winScore, 40);
    EXPECT_TRUE(w.h.Find("EndText"));
}

TEST(MemoryEnd, TheThirdOfAKindEndsTheGameAndTheRevealFollows) {
    MemoryWorld w;
    // two of kinds 0 and 1 open, then all three of kind 4 (a triple while pairs lie open)
    std::vector<MemoryCard*> turned = {w.OfKind(0)[0], w.OfKind(0)[1], w.OfKind(1)[0], w.OfKind(1)[1],
                                       w.OfKind(4)[0], w.OfKind(4)[1]};
    for (MemoryCard* c : turned) w.Turn(*c);
    // Pairs pay nothing, so the carrier is still at zero one turn before the end.
    EXPECT_EQ(w.MemoryCoins(), 0);
    w.Turn(*w.OfKind(4)[2]);
    // The end of the game as the test sees it, taken right after the click; the delays of the
    // reveal are measured from here.
    const double endedAt = w.h.engine().time.time;

    EXPECT_EQ(w.logic().winScore, 50);
    EXPECT_EQ(w.MemoryCoins(), 50) << "the carrier holds the picture's value";
    const auto winners = w.OfKind(4);
    // The mark goes to the three cards of the winning kind, while the open pairs of kinds 0 and 1
    // stay unmarked.
    for (MemoryCard* c : w.Cards()) EXPECT_EQ(c->winner, c->cardnumber == 4);
    ASSERT_TRUE(w.h.Find("EndText"));
    EXPECT_EQ(w.h.Find("YouWinText")->GetComponent<UIText>()->text, "50 coins");

    // the presses do nothing any more
    std::vector<MemoryCard*> closed;
    // Cards() is in layout order, so this list is also the order in which the reveal turns the
    // closed cards. 18 cards less 7 turned leave 11.
    for (MemoryCard* c : w.Cards())
        if (!c->selected) closed.push_back(c);
    ASSERT_EQ(closed.size(), 11u);
    w.Turn(*closed[0]);
    EXPECT_FALSE(closed[0]->selected);
    EXPECT_EQ(w.logic().nroftries, 7);

    // nothing dimmed before the reveal's first second
    w.h.StepUntil([&] { return w.h.engine().time.time >= endedAt + 0.95; });
    for (MemoryCard* c : w.Cards()) EXPECT_FALSE(Dimmed(*c));
    EXPECT_FALSE(Flipping(*closed[0]));
    // at 1 s: every card but the three winners dimmed, open or not, and the first closed card turns
    w.h.StepUntil([&] { return Flipping(*closed[0]); }, 30);
    const double revealAt = w.h.engine().time.time;
    EXPECT_NEAR(revealAt - endedAt, 1.0, 0.02);
    for (MemoryCard* c : w.Cards()) EXPECT_EQ(Dimmed(*c), c->cardnumber != 4) << "card of kind " << c->cardnumber;
    // then each further closed card, in layout order, 0.3 s after the one before
    for (size_t i = 1; i < closed.size(); ++i) {
        // Waiting for one card at a time also checks the order. Times are taken from the start of
        // the reveal, not from the previous card, so small errors do not add up: the eleventh card
        // is due at 3.0 s.
        ASSERT_TRUE(w.h.StepUntil([&] { return Flipping(*closed[i]); }, 60)) << "closed card " << i;
        EXPECT_NEAR(w.h.engine().time.time - revealAt, 0.3 * double(i), 0.02) << "closed card " << i;
    }
    for (MemoryCard* c : turned) EXPECT_FALSE(Flipping(*c)) << "open cards are not turned again";
}

TEST(MemoryEnd, TheLogTellsEachTurnTheEndAndThePrizeInOrder) {
    MemoryWorld w;
    // Drops what loading the scene logged, so the lines collected below come from the four turns.
    w.h.log().Clear();
    w.Turn(*w.OfKind(2)[0]);
    w.Turn(*w.OfKind(5)[0]);
    w.Turn(*w.OfKind(2)[1]);
    w.Turn(*w.OfKind(2)[2]);
    std::vector<std::string> lines;
    for (const auto& line : w.h.log().Lines())
        if (line.text.starts_with("Broj") || line.text.starts_with("Game has") || line.text.starts_with("dobili"))
            lines.push_back(line.text);
    // Each number counts the open cards of the kind just turned. Turning kinds 2, 5, 2, 2
    // therefore gives 1, 1, 2, 3, and the odd card of kind 5 still counts among the four tries.
    // Kind 2 pays 30.
    EXPECT_EQ(lines, (std::vector<std::string>{"Broj karata koje se poklapaju: 1", "Broj karata koje se poklapaju: 1",
                                               "Broj karata koje se poklapaju: 2", "Broj karata koje se poklapaju: 3",
                                               "Game has ended, number of tries: 4", "dobili ste: 30"}));
}

// "Plumtide" stood in by a probe that notes the carried amount when it is built.
struct Landing {
    bool arrived = false;
    // Starts at -1 because 0 is an amount a test expects; a landing that never happened cannot
    // pass for one that carried nothing.
    float carried = -1;
};
// The amount is read inside the builder, at the moment the next scene is built, which shows that
// it survived the change of scene. Both arguments are held by reference and must outlive that
// load.
void RegisterProbeSlotScene(MemoryWorld& w, Landing& landing) {
    w.h.engine().scenes.Register(std::string(DefData::mainScene), [&w, &landing](Scene&) {
        landing.arrived = true;
        landing.carried = w.MemoryCoins();
    });
}
// The button's rectangle is measured from the top of the screen and the pointer from the bottom,
// so y is turned over: on a screen 800 high, a button at y 20 and 40 high is pressed at 760.
Vec2 BackButton(MemoryWorld& w) {
    const Rect r = w.h.Find("Back")->GetComponent<UIButton>()->ScreenRect();
    return {r.x + r.width / 2, float(w.h.engine().screen.height) - (r.y + r.height / 2)};
}

// Two of kind 1 are open, so a game is under way but no prize has been set.
TEST(MemoryExit, BackBeforeATripleCarriesTheZeroTheSlotMachineLeft) {
    MemoryWorld w;
    Landing landing;
    RegisterProbeSlotScene(w, landing);
    w.Turn(*w.OfKind(1)[0]);
    w.Turn(*w.OfKind(1)[1]);
    w.h.ClickAt(BackButton(w));
    w.h.Step();
    EXPECT_TRUE(landing.arrived);
    EXPECT_EQ(landing.carried, 0);
}

TEST(MemoryExit, BackAfterTheEndCarriesThePrizeEvenDuringTheReveal) {
    MemoryWorld w;
    Landing landing;
    RegisterProbeSlotScene(w, landing);
    for (MemoryCard* c : w.OfKind(5)) w.Turn(*c);
    // Falls inside the reveal: 15 cards are closed, the first turns at 1 s and the last would turn
    // at 1 + 14 * 0.3 = 5.2 s. The prize of 60 was already carried when the triple fell.
    w.h.StepSeconds(1.5);
    w.h.ClickAt(BackButton(w));
    w.h.Step();
    EXPECT_TRUE(landing.arrived);
    EXPECT_EQ(landing.carried, 60);
}

TEST(MemoryExit, TheProfileDisplaysTheSceneHidWhenAloneAreShownAgainOnLeaving) {
    MemoryWorld w;
    Landing landing;
    RegisterProbeSlotScene(w, landing);
    UserData& profile = *w.h.engine().FindObjectOfType<UserData>();
    ASSERT_TRUE(profile.objCoinInfo);
    EXPECT_FALSE(profile.objCoinInfo->IsActiveSelf()) << "the scene draws its own screen";
    w.h.ClickAt(BackButton(w));
    w.h.Step();
    ASSERT_TRUE(landing.arrived);
    // Get() yields plain pointers for the loop. The coin, experience and level groups must each be
    // active again, though only the first is checked as hidden above.
    for (GameObject* group : {profile.objCoinInfo.Get(), profile.objExpInfo.Get(), profile.objLevelInfo.Get()})
        EXPECT_TRUE(group->IsActiveSelf()) << group->name;
}

// Play cannot reach this state: nine kinds allow 18 open cards without a triple and the 19th ends
// the game, so the count is set by hand.
TEST(MemoryRecord, ATurnPastTheOpenCardRecordIsRefusedNotWritten) {
    // scene data that bypasses the loader: the record already full and no triple among it
    MemoryWorld w;
    Logic& logic = w.logic();
    logic.cardsOpen = Logic::kOpenCardRoom;
    MemoryCard& card = *w.Cards()[0];
    // In a debug build the call runs in a child process that dies, leaving this process unchanged.
    // In a release build it runs right here and returns, which is why its effects are checked
    // under NDEBUG.
    EXPECT_DEBUG_DEATH(logic.CheckCards(card), "open-card record is full");
#ifdef NDEBUG
    EXPECT_TRUE(w.h.log().Contains("MEMORY: the open-card record is full (20 cards)"));
    EXPECT_EQ(logic.cardsOpen, Logic::kOpenCardRoom);
    EXPECT_EQ(logic.nroftries, 0) << "the turn is not counted";
#endif
}

// Cutting the values to four before Awake leaves two pictures unpriced. The four that remain are
// dealt three times each, giving 12 cards.
TEST(MemoryRecord, PicturesWithoutAValueAreNotDealt) {
    MemoryWorld w({.tweak = [](Scene& s) { s.Find(kMemoryCameraName)->GetComponent<Shuffle>()->value.resize(4); }});
    EXPECT_EQ(w.Cards().size(), 12u);
    EXPECT_EQ(w.logic().setsofcards, 4);
    EXPECT_TRUE(w.h.log().Contains("MEMORY: 6 pictures but 4 values"));
}

TEST(MemoryAutoplay, PlaysToATripleWaitsForTheRevealAndGoesBack) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        MemoryWorld w({.memoryJson = test::MemoryFile(9), .seed = seed});
        Landing landing;
        RegisterProbeSlotScene(w, landing);
        StartMemoryAutoplay(w.h.engine());
        // Negative means that no end has been seen yet, so the end is recorded once, on the first
        // check that finds a prize.
        double endedAt = -1;
        int closedAtEnd = 0;
        ASSERT_TRUE(w.h.StepUntil([&] {
            // Must come first: after the landing the memory scene's camera is gone, and logic()
            // would dereference nothing.
            if (landing.arrived) return true;
            if (endedAt < 0 && w.logic().winScore > 0) {
                endedAt = w.h.engine().time.time;
                // Counted at the end of the game, because the reveal's length depends on how many
                // cards are still closed then.
                for (MemoryCard* c : w.Cards()) closedAtEnd += c->selected ? 0 : 1;
            }
            return false;
        }, 60 * 40));
        ASSERT_GE(endedAt, 0);
        // The first closed card turns 1 s after the end and the others at 0.3 s steps, with 0.45 s
        // more after the last. With 8 of the 27 cards closed that is 1 + 2.1 + 0.45 = 3.55 s.
        EXPECT_GE(w.h.engine().time.time - endedAt, 1.0 + 0.3 * (closedAtEnd - 1) + 0.45) << "the reveal played out";
        EXPECT_GT(landing.carried, 0) << "back was pressed after a triple";
        // Nine kinds give at most 18 open cards in pairs, so the next turn must complete a triple.
        EXPECT_LE(w.h.log().Count("Broj karata koje se poklapaju: "), 19u) << "a triple by the 19th turn";
    }
}

}  // namespace
}  // namespace sundral
