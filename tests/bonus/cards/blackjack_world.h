// The double-up scene for tests: "Blackjack" built from the shipped data, with a stand-in for
// the slot machine's scene "Plumtide" that records what the carrier held when it was loaded,
// and a deck whose shuffle can be scripted.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "bonus/cards/blackjack_scene.h"
#include "bonus/cards/card_game.h"
#include "core/engine.h"
#include "profile/carriers.h"
#include "profile/user_data.h"
#include "profile/user_data_template.h"
#include "tests/support/scene_harness.h"

namespace sundral::test {

struct BlackjackWorld {
    SceneHarness h;
    // BetScore.coins each time the slot scene was loaded
    std::vector<float> slotSceneLoads;

    explicit BlackjackWorld(HarnessOptions options = {}) : h(options) {
        h.engine().scenes.Register(std::string(cards::kBlackjackScene), cards::BuildBlackjack);
        h.engine().scenes.Register(std::string(scenes::kPlumtide), [this](Scene& s) {
            slotSceneLoads.push_back(BetScore::Class(s.engine().runState).coins);
            s.CreateObject("Slot machine stand-in");
        });
    }

    // Enters the double-up game as the slot machine does: the win is taken off the balance and
    // carried in BetScore.
    void Enter(float stake, float balance = 1000) {
        UserData& profile = EnsureUserData(h.engine());
        profile.coins = balance - stake;
        profile.isDoubleWinScene = true;
        BetScore::Class(h.engine().runState).coins = stake;
        ASSERT_TRUE(h.LoadScene(std::string(cards::kBlackjackScene)));
        h.Step();
    }

    cards::CardGame& game() { return *h.FindBehaviour<cards::CardGame>("Table"); }
    cards::CardDeck& deck() { return *game().Deck; }
    UserData& profile() { return EnsureUserData(h.engine()); }

    // The next shuffle leaves the standard order (king of clubs on top) except that the card at
    // `bring` swaps with the top one; every call of the generator is counted.
    void ScriptShuffle(int bring = -1) {
        calls = 0;
        deck().shuffleRange = [this, bring](int, int max) {
            const int i = calls++ % max;
            return i == bring ? max - 1 : i;
        };
    }
    int calls = 0;

    // Index of a card in the standard order: suits Heart, Spade, Diamond, Club; ranks A..K.
    static int StandardIndex(int suit, int rank) { return suit * 13 + rank; }
};

}  // namespace sundral::test
