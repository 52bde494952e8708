// The double-up game: the scripted game of the rules, a loss and the way back, collecting,
// the deck's use over a visit, card placement and flight, fractional stakes, messages and
// the buttons.
#include <gtest/gtest.h>

#include <set>

#include "bonus/cards/game_button.h"
#include "core/audio.h"
#include "core/camera.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
#include "core/ui.h"
#include "tests/bonus/cards/blackjack_world.h"
#include "tests/support/press_object.h"

namespace sundral::test {
namespace {

using cards::Card;
using cards::CardGame;

// Plays the double-up table inside a loaded scene and checks what the player sees and carries
// away. A test enters with a stake, scripts the shuffle, then bets either by clicking a button
// object or by calling a bet method directly; the two paths differ once the stake is lost. Bets
// change coins and the row of dealt cards, while leaving the table shows up in slotSceneLoads, one
// carried stake for each load. The shuffle has to be scripted before the first bet, because that
// bet is what shuffles the deck.
constexpr int kHeart = 0, kSpade = 1, kDiamond = 2, kClub = 3;

// Gives a placeholder when the text object is absent, so a comparison fails with a readable value
// instead of following a null reference.
std::string StakeText(CardGame& g) { return g.WinCoinsText ? g.WinCoinsText->text : "<none>"; }

// A right colour multiplies the stake by two and a right suit by four, each applied to what the
// last bet left: 100 * 2 = 200, then 200 * 4 = 800.
TEST(DoubleUp, RedOnTheFiveOfDiamondsDoublesThenTrefOnAClubQuadruplesAndCollectCarriesIt) {
    BlackjackWorld w;
    w.Enter(100);
    CardGame& g = w.game();
    EXPECT_EQ(StakeText(g), "100");
    // the five of diamonds comes up first, the queen of clubs under it
    w.ScriptShuffle(BlackjackWorld::StandardIndex(kDiamond, 4));
    ASSERT_TRUE(ClickObject(w.h, "red"));
    ASSERT_TRUE(g.lastCard);
    EXPECT_EQ(g.lastCard->Definition->Text, "5");
    EXPECT_EQ(g.lastCard->Definition->Symbol, "Diamond");
    EXPECT_FLOAT_EQ(g.coins, 200);
    EXPECT_EQ(StakeText(g), "200");
    EXPECT_FALSE(g.lose);
    EXPECT_EQ(g.m_state, cards::GameState::Started);

    ASSERT_TRUE(ClickObject(w.h, "tref"));
    EXPECT_EQ(g.lastCard->Definition->Symbol, "Club");
    EXPECT_FLOAT_EQ(g.coins, 800);
    EXPECT_EQ(StakeText(g), "800");
    EXPECT_EQ(g.m_dealer.size(), 2u);
    EXPECT_EQ(w.calls, 52) << "one shuffle of the whole deck, at the first bet only";

    ASSERT_TRUE(ClickObject(w.h, "collect"));
    ASSERT_EQ(w.slotSceneLoads.size(), 1u);
    EXPECT_FLOAT_EQ(w.slotSceneLoads[0], 800) << "BetScore carries the stake to the slot machine";
    // The stake of 100 already left the balance on entry, so 900 stays here while the 800 travels
    // separately. Adding the winnings at the table as well would pay them twice.
    EXPECT_FLOAT_EQ(w.profile().coins, 900) << "the game itself leaves the balance alone; the slot scene credits";
    EXPECT_TRUE(w.profile().isDoubleWinScene);
    EXPECT_TRUE(w.h.log().Contains("OnButton = red"));
    EXPECT_TRUE(w.h.log().Contains("OnButton = collect"));
}

TEST(DoubleUp, AWrongGuessLosesTheStakeShowsTheDealerAndReturnsTwoSecondsLater) {
    BlackjackWorld w;
    w.Enter(40, 1000);
    CardGame& g = w.game();
    auto* music = g.gameObject().GetComponent<AudioSource>();
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->isPlaying()) << "the table music plays from the start";
    // Ranks count from 0 for the ace, so 6 is the seven. A red card is needed on top for the black
    // bet to lose.
    w.ScriptShuffle(BlackjackWorld::StandardIndex(kHeart, 6));
    ASSERT_TRUE(ClickObject(w.h, "black"));
    EXPECT_EQ(g.lastCard->Definition->Symbol, "Heart");
    EXPECT_TRUE(g.lose);
    EXPECT_FLOAT_EQ(g.coins, 0);
    EXPECT_EQ(StakeText(g), "0");
    EXPECT_TRUE(g.WinDealerText->gameObject().IsActiveSelf()) << "the dealer's text shows";
    EXPECT_FALSE(g.WinCoinsText->gameObject().IsActiveSelf());
    EXPECT_FALSE(music->isPlaying()) << "the music stops";
    auto* sting = g.DealerWins->GetComponent<AudioSource>();
    ASSERT_TRUE(sting);
    // A source without a clip has nothing to play, so that also passes.
    EXPECT_TRUE(sting->isPlaying() || !sting->clip) << "the losing sound";

    // The two steps bracket the delay: 1.9 s leaves the return pending, and 0.15 s more makes 2.05
    // s, just past it.
    w.h.StepSeconds(1.9);
    EXPECT_TRUE(w.slotSceneLoads.empty()) << "not before two seconds";
    w.h.StepSeconds(0.15);
    ASSERT_EQ(w.slotSceneLoads.size(), 1u);
    EXPECT_FLOAT_EQ(w.slotSceneLoads[0], 0);
    EXPECT_FLOAT_EQ(w.profile().coins, 960) << "the balance as it was after the stake was taken";
}

TEST(DoubleUp, CollectBeforeAnyBetReturnsTheStakeUnchanged) {
    BlackjackWorld w;
    w.Enter(250);
    // No bet means no card on the table, so collecting must not depend on lastCard being set.
    EXPECT_TRUE(w.game().m_dealer.empty());
    ASSERT_TRUE(ClickObject(w.h, "collect"));
    ASSERT_EQ(w.slotSceneLoads.size(), 1u);
    EXPECT_FLOAT_EQ(w.slotSceneLoads[0], 250);
}

TEST(DoubleUp, AfterALossEveryButtonCollectsAtOnceWhileTheUiBetsStillDeal) {
    BlackjackWorld w;
    w.Enter(40);
    CardGame& g = w.game();
    w.ScriptShuffle(BlackjackWorld::StandardIndex(kSpade, 0));
    // Calling the method directly skips the click path, which is where a lost game turns a press
    // into a collect. The ace of spades is black, so this red bet loses.
    g.RedButton();
    ASSERT_TRUE(g.lose);
    g.RedButton();
    g.TrefButton();
    EXPECT_EQ(g.m_dealer.size(), 3u) << "a UI bet does not look at the loss";
    // Further bets multiply a stake of 0, so dealing on after a loss cannot win anything back,
    // whichever cards come up.
    EXPECT_FLOAT_EQ(g.coins, 0);
    w.h.Step();
    ASSERT_TRUE(ClickObject(w.h, "karon"));
    ASSERT_EQ(w.slotSceneLoads.size(), 1u) << "the diamond button collects, long before the two seconds";
    EXPECT_FLOAT_EQ(w.slotSceneLoads[0], 0);
    EXPECT_TRUE(w.h.log().Contains("OnButton = karon"));
}

TEST(DoubleUp, TheDeckIsFilledAndShuffledOnceAVisitAndRunsOutAfterFiftyTwoCards) {
    BlackjackWorld w;
    w.Enter(1);
    CardGame& g = w.game();
    EXPECT_TRUE(w.deck().deck.m_cards.empty()) << "the set-up composes the deck but leaves the pile empty";
    EXPECT_EQ(w.deck().deck.m_itemList.size(), 52u);
    w.ScriptShuffle();
    std::set<const cards::CardDef*> drawn;
    // No step runs inside the loop, so the timed return that follows a lost bet cannot end the
    // visit before the pile is used up.
    for (int i = 0; i < 52; ++i) {
        g.BlackButton();
        drawn.insert(g.lastCard->Definition.get());
    }
    EXPECT_EQ(drawn.size(), 52u) << "52 bets draw 52 different cards";
    EXPECT_EQ(w.calls, 52) << "shuffled once";
    const Card* last = g.lastCard.Get();
    g.BlackButton();
    EXPECT_EQ(g.m_dealer.size(), 52u) << "the 53rd bet deals nothing";
    EXPECT_EQ(g.lastCard.Get(), last) << "and is decided on the 52nd card";
    // the last card of the standard order is the ace of hearts, red: a black bet loses
    EXPECT_EQ(last->Definition->Symbol, "Heart");
    EXPECT_FLOAT_EQ(g.coins, 0);
}

TEST(DoubleUp, EachCardFliesHalfASecondFromTheDeckPlaneToItsPlaceInTheRow) {
    for (float scale : {0.5f, 1.0f}) {
        BlackjackWorld w;
        w.Enter(10);
        CardGame& g = w.game();
        g.deckPlane->transform.localScale = {scale, scale, 1};
        w.ScriptShuffle();
        const Vec3 plane = g.deckPlane->transform.position();
        // The standard order deals the king, queen, jack and ten of clubs, so black wins all four
        // bets. That matters because the loop runs for 4 * 0.55 = 2.2 s, and a loss on the first
        // card would leave the table after two.
        for (int n = 0; n < 4; ++n) {
            g.BlackButton();
            Card& card = *g.m_dealer.back();
            EXPECT_EQ(card.gameObject().name, "Card");
            EXPECT_EQ(card.gameObject().parent(), &g.Deck->gameObject()) << "dealt cards sit under the deck";
            EXPECT_EQ(card.transform().position(), plane);
            EXPECT_EQ(card.transform().localScale, Vec3(scale, scale, 1));
            EXPECT_TRUE(card.m_built) << "built at once";
            // The plane's scale shrinks the spacing but not the start of the row at x = -2. Card 3
            // goes to 0.5 * 1.5 - 2 = -1.25 at scale 0.5 and to -0.5 at scale 1. Each card also
            // moves 0.01 in z from the one before, so overlapping cards do not share a plane.
            const Vec3 target{scale * (float(n) * 0.5f) - 2, 2.5f, float(n) * -0.01f};
            EXPECT_EQ(card.m_flyTarget, target) << "scale " << scale << ", card " << n;
            EXPECT_EQ(card.m_flySource, plane);
            EXPECT_FLOAT_EQ(card.m_flyDuration, 0.5f);
            Transform* frame = card.transform().Find("Okvir");
            ASSERT_TRUE(frame);
            // Half of the 0.01 step between neighbours, which puts the frame between its own
            // card's plane and the next card's.
            EXPECT_EQ(frame->localPosition, Vec3(0, 0, -0.005f));
            EXPECT_EQ(frame->localScale, Vec3(1, 1, 1));
            auto* picture = frame->gameObject().GetComponent<SpriteRenderer>();
            ASSERT_TRUE(picture && picture->sprite);
            EXPECT_EQ(picture->sprite, g.DefOkvir->GetComponent<SpriteRenderer>()->sprite);
            // 0.3 s falls inside the half-second flight and 0.55 s is past its end, so the card is
            // seen once under way and once landed.
            w.h.StepSeconds(0.3);
            EXPECT_TRUE(card.m_flying);
            w.h.StepSeconds(0.25);
            EXPECT_FALSE(card.m_flying);
            EXPECT_EQ(card.transform().position(), target);
            EXPECT_EQ(card.transform().rotation(), Quat::Identity()) << "face up";
        }
    }
}

TEST(DoubleUp, AFractionalStakeStaysAFloatAndShowsRounded) {
    const struct {
        float stake;
        const char* shown;
        float doubled;
        const char* shownDoubled;
    } cases[] = {{12.5f, "13", 25, "25"}, {12.25f, "12", 24.5f, "25"}, {0.4f, "0", 0.8f, "1"}};
    // Halves round up: 12.5 shows as 13 and 24.5 as 25, where rounding to even would give 12 and
    // 24. In the last case doubling the shown 0 would stay 0, so 0.8 proves that the bet works on
    // the float and not on the text.
    for (const auto& c : cases) {
        BlackjackWorld w;
        w.Enter(c.stake);
        CardGame& g = w.game();
        EXPECT_EQ(StakeText(g), c.shown) << c.stake;
        w.ScriptShuffle();  // the king of clubs: black
        g.BlackButton();
        EXPECT_EQ(StakeText(g), c.shownDoubled) << c.stake;
        g.Back();
        w.h.Step();
        ASSERT_EQ(w.slotSceneLoads.size(), 1u);
        // The strict comparison holds because doubling a float of this size changes only its
        // exponent and rounds nothing.
        EXPECT_EQ(w.slotSceneLoads[0], c.doubled) << "exactly, as a float";
    }
}

TEST(DoubleUp, SetUpHidesTheMessagesMutesTheWinSoundAndFixesThePortraitCamera) {
    BlackjackWorld w;
    w.Enter(75);
    CardGame& g = w.game();
    EXPECT_EQ(g.m_state, cards::GameState::Invalid);
    ASSERT_TRUE(g.PlayerWins && g.DealerWins && g.NobodyWins && g.DefOkvir && g.deckPlane);
    EXPECT_FALSE(g.PlayerWins->IsActiveSelf());
    EXPECT_FALSE(g.DealerWins->IsActiveSelf());
    EXPECT_FALSE(g.NobodyWins->IsActiveSelf());
    EXPECT_FALSE(g.WinDealerText->gameObject().IsActiveSelf());
    EXPECT_TRUE(g.WinCoinsText->gameObject().IsActiveSelf());
    EXPECT_TRUE(g.winSound->mute);
    EXPECT_EQ(g.winsText, "YOU WIN ");
    // The text is winsText followed by the stake. It is kept up to date even while its object is
    // inactive, as the 150 after the winning bet shows.
    EXPECT_EQ(g.PlayerWins->GetComponent<TextMesh>()->text, "YOU WIN 75");
    EXPECT_FLOAT_EQ(Camera::Main(w.h.engine())->aspect, 0.5859375f);
    EXPECT_EQ(Camera::Main(w.h.engine())->transparencySortMode, TransparencySortMode::Orthographic);

    // a right guess unmutes the jingle; nothing shows PlayerWins again
    w.ScriptShuffle();
    g.BlackButton();
    EXPECT_FALSE(g.winSound->mute);
    EXPECT_TRUE(g.winSound->isPlaying() || !g.winSound->clip);
    EXPECT_FALSE(g.PlayerWins->IsActiveSelf());
    EXPECT_EQ(g.PlayerWins->GetComponent<TextMesh>()->text, "YOU WIN 150");
}

TEST(DoubleUp, ShowMessageShowsAndHidesByItsCases) {
    BlackjackWorld w;
    w.Enter(5);
    CardGame& g = w.game();
    // every case starts with everything shown, so what a case leaves alone stays shown
    const struct {
        const char* msg;
        bool player, dealer, nobody, dealerText, stake;
    } cases[] = {
        {"Player", true, false, false, true, true},
        {"Dealer", false, true, false, true, false},
        {"Nobody", false, false, true, true, true},
        {"", false, false, false, true, true},
        {"Tie", false, false, false, true, true},
    };
    for (const auto& c : cases) {
        for (GameObject* o : {g.PlayerWins.Get(), g.DealerWins.Get(), g.NobodyWins.Get(), &g.WinDealerText->gameObject(),
                              &g.WinCoinsText->gameObject()})
            o->SetActive(true);
        // An unknown message such as "Tie" acts like the empty one: the three result objects are
        // hidden and both texts are left alone.
        g.ShowMessage(c.msg);
        EXPECT_EQ(g.PlayerWins->IsActiveSelf(), c.player) << "'" << c.msg << "'";
        EXPECT_EQ(g.DealerWins->IsActiveSelf(), c.dealer) << "'" << c.msg << "'";
        EXPECT_EQ(g.NobodyWins->IsActiveSelf(), c.nobody) << "'" << c.msg << "'";
        // No case here hides the dealer's text, so outside "Dealer" a true means it was left as it
        // stood. The stake is hidden by "Dealer" alone.
        EXPECT_EQ(g.WinDealerText->gameObject().IsActiveSelf(), c.dealerText) << "'" << c.msg << "'";
        EXPECT_EQ(g.WinCoinsText->gameObject().IsActiveSelf(), c.stake) << "'" << c.msg << "'";
    }
}

TEST(DoubleUp, OnButtonActsByItsTable) {
    const struct {
        const char* msg;
        bool deals;
        bool collects;
    } cases[] = {
        {"collect", false, true}, {"lose", false, false}, {"red", true, false},  {"black", true, false},
        {"pik", true, false},     {"herc", true, false},  {"karon", true, false}, {"tref", true, false},
        {"Red", false, false},    {"", false, false},
    };
    // Each case needs a fresh world, since a bet or a collect changes what the next press does.
    // Names are matched with their case, so "Red" is logged but neither deals nor collects.
    for (const auto& c : cases) {
        BlackjackWorld w;
        w.Enter(8);
        w.ScriptShuffle();
        Ref<CardGame> game = w.game();
        game->OnButton(c.msg);
        // Read before the step, because a collect may replace the scene, and the table with it,
        // once the engine moves on. A bet has already dealt by the time OnButton returns.
        const size_t dealt = game->m_dealer.size();
        w.h.Step();
        EXPECT_EQ(dealt, c.deals ? 1u : 0u) << c.msg;
        EXPECT_EQ(w.slotSceneLoads.size(), c.collects ? 1u : 0u) << c.msg;
        EXPECT_TRUE(w.h.log().Contains("OnButton = " + std::string(c.msg))) << c.msg;
    }
    // the suits: the king of clubs wins "tref" only
    for (const auto& [msg, wins] : std::vector<std::pair<const char*, bool>>{{"pik", false}, {"herc", false}, {"karon", false}, {"tref", true}}) {
        BlackjackWorld w;
        w.Enter(8);
        w.ScriptShuffle();
        w.game().OnButton(msg);
        // The right suit pays 8 * 4 = 32; each of the other three costs the whole stake.
        EXPECT_FLOAT_EQ(w.game().coins, wins ? 32 : 0) << msg;
    }
}

TEST(DoubleUp, AButtonShowsItsPressedLookWhileHeldAndOneWithoutATableIsLoggedOnce) {
    BlackjackWorld w;
    w.Enter(8);
    GameObject* red = w.h.Find("red");
    ASSERT_TRUE(red);
    auto* button = red->GetComponent<cards::GameButton>();
    auto* picture = red->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(button && picture && button->downLook);
    w.ScriptShuffle();
    ASSERT_TRUE(PressObject(w.h, "red"));
    // The sprite is sampled after a step on both sides of the release, so the look has to follow
    // the held state.
    w.h.Step();
    EXPECT_EQ(picture->sprite, button->downLook);
    ASSERT_TRUE(ReleaseObject(w.h, "red"));
    w.h.Step();
    EXPECT_EQ(picture->sprite, button->upLook);

    // a button moved off the table
    red->SetParent(nullptr);
    w.h.Step();
    ASSERT_TRUE(ClickObject(w.h, "red"));
    ASSERT_TRUE(ClickObject(w.h, "red"));
    // The button looks for its table on its parent and finds none after SetParent(nullptr). Both
    // presses fail, but the message is written for the first one only.
    EXPECT_EQ(w.h.log().Count("has no CardGame on its parent"), 1u);
    EXPECT_EQ(w.game().m_dealer.size(), 1u) << "only the press made on the table dealt";
}

TEST(DoubleUp, RunAloneTheSceneMakesThePlayersProfile) {
    BlackjackWorld w;
    ASSERT_TRUE(w.h.LoadScene(std::string(cards::kBlackjackScene)));
    w.h.Step(3);
    EXPECT_TRUE(w.h.engine().FindWithTag("Player")) << "the profile, made from its template";
    // With no slot scene before it there is no stake to take over, so the table opens at zero, and
    // that must not be logged as an error.
    EXPECT_FLOAT_EQ(w.game().coins, 0);
    EXPECT_EQ(w.h.log().ErrorCount(), 0u);
}

}  // namespace
}  // namespace sundral::test
