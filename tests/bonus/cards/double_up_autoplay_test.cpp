// The double-up autoplay: it takes an offered double-up by the slot machine's button only as
// often as asked, and at the table bets through the buttons and comes back within the slot
// driver's patience.
#include <gtest/gtest.h>

#include "bonus/cards/double_up_autoplay.h"
#include "core/physics3d.h"
#include "core/sprite.h"
#include "tests/bonus/cards/blackjack_world.h"

namespace sundral::test {
namespace {

// A stand-in for the slot machine's double-up button: pressing it enters the game with the
// stake, as the machine's Double does.
class DoubleButtonProbe : public Behaviour {
public:
    int presses = 0;
    void OnMouseDown() override {
        ++presses;
        UserData& profile = EnsureUserData(engine());
        profile.winDoubleBet = false;
        profile.coins -= 40;
        BetScore::Class(engine().runState).coins = 40;
        engine().LoadScene(cards::kBlackjackScene);
    }
};

struct OfferWorld {
    BlackjackWorld w;
    Ref<DoubleButtonProbe> probe;

    // a slot scene whose double-up button is on offer
    void Offer() {
        w.h.engine().scenes.Register("Offer", [this](Scene& s) {
            GameObject& cam = s.CreateObject("Main Camera");
            cam.tag = "MainCamera";
            cam.transform.localPosition = {0, 0, -10};
            cam.AddComponent<Camera>().aspect = 0.5859375f;
            GameObject& button = s.CreateObject("Double");
            button.AddComponent<BoxCollider>().size = {1, 1, 0.2f};
            probe = button.AddComponent<DoubleButtonProbe>();
        });
        EnsureUserData(w.h.engine()).winDoubleBet = true;
        ASSERT_TRUE(w.h.LoadScene("Offer"));
    }
};

TEST(DoubleUpAutoplay, TakesAnOfferOnlyAsOftenAsAsked) {
    for (float take : {0.0f, 1.0f}) {
        OfferWorld o;
        const auto& counts = cards::StartDoubleUpAutoplay(o.w.h.engine(), {.takeOffer = take});
        o.Offer();
        const bool entered = o.w.h.StepUntil([&] { return o.w.h.engine().scene().name() == cards::kBlackjackScene; }, 120);
        EXPECT_EQ(entered, take > 0) << take << ": the button pressed through the pointer";
        EXPECT_EQ(counts.offersSeen, 1) << take << ": one offer, decided once";
        EXPECT_EQ(counts.offersTaken, take > 0 ? 1 : 0) << take;
        if (take == 0) {
            EXPECT_EQ(o.probe->presses, 0);
        }
    }
}

TEST(DoubleUpAutoplay, PlaysTheTableThroughItsButtonsAndComesBackWithTheResult) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        BlackjackWorld w({.seed = seed});
        const auto& counts = cards::StartDoubleUpAutoplay(w.h.engine());
        w.Enter(40);
        ASSERT_TRUE(w.h.StepUntil([&] { return !w.slotSceneLoads.empty(); }, 60 * 20)) << "back within the slot driver's 20 s";
        EXPECT_EQ(counts.collects, 1) << seed;
        EXPECT_GE(counts.bets, 1) << seed;
        EXPECT_LE(counts.bets, 8) << seed;
        EXPECT_EQ(w.h.log().Count("OnButton = "), size_t(counts.bets + counts.collects)) << "every press reached the table";
        const float back = w.slotSceneLoads[0];
        // a loss brings 0; right guesses multiply by 2 and 4
        float rest = back / 40;
        while (rest >= 2 && std::fmod(rest, 2.0f) == 0) rest /= 2;
        EXPECT_TRUE(back == 0 || rest == 1) << seed << ": " << back;
    }
}

}  // namespace
}  // namespace sundral::test
