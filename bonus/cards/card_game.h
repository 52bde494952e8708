// The double-up game's controller: the player names a colour (pays 2) or a suit (pays 4), a
// card is dealt from the deck and flies face up onto the table, and the stake carried in from
// the slot machine doubles, quadruples or is lost. Collecting, or a loss, carries the amount
// back to the slot machine in BetScore.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bonus/cards/card.h"
#include "bonus/cards/card_scripts.h"
#include "core/behaviour.h"
#include "core/enum_names.h"

namespace sundral {
class AudioSource;
class UIText;
}  // namespace sundral

namespace sundral::cards {

// Only Invalid (no card on the table) and Started (a round under way) are ever entered.
enum class GameState { Invalid = 0, Started = 1, PlayerBusted = 2, Resolving = 3, DealerWins = 4, PlayerWins = 5, NobodyWins = 6 };

// "red" for hearts and diamonds, "black" for the rest.
std::string_view CardColor(std::string_view symbol);

class CardGame : public Behaviour {
public:
    // seconds a dealt card flies
    static constexpr float FlyTime = 0.5f;
    // declared with the game, used by nothing
    static constexpr float DealTime = 0.35f;

    // the scene's deck; dealt cards become children of its object
    Ref<CardDeck> Deck;
    // the cards dealt in this visit, in order
    std::vector<Ref<Card>> m_dealer;
    // a second hand the double-up game never fills; emptied with the first
    std::vector<Ref<Card>> m_player;
    // the children "MessagePlayerWins" (a 3D text label), "MessageDealerWins" (with the losing
    // sound), "MessageTie", "DefOkvir" (the frame sprite drawn on every dealt card) and
    // "Deck-Plane" (where cards start, and the scale they take)
    Ref<GameObject> PlayerWins;
    Ref<GameObject> DealerWins;
    Ref<GameObject> NobodyWins;
    Ref<GameObject> DefOkvir;
    Ref<GameObject> deckPlane;
    // the most recently dealt card: every bet is decided on it
    Ref<Card> lastCard;
    std::string selectedColor;
    std::string selectedSymbol;
    // the stake, and the text shown once the player has lost
    Ref<UIText> WinCoinsText;
    Ref<UIText> WinDealerText;
    Ref<AudioSource> winSound;
    // played as each card leaves the deck (the table's own addition)
    Ref<AudioSource> dealSound;
    // the draw order of dealt cards and their frames (among themselves they sort by depth)
    int cardSortingOrder = 0;
    GameState m_state = GameState::Invalid;
    // the player has lost: every further button message means collect
    bool lose = false;
    // the stake, a float like every coin amount
    float coins = 0;
    // what "MessagePlayerWins" said when the scene started; the stake is appended to it
    std::string winsText;

    // Set-up: the deck's composition, the children, the hidden messages, the stake from
    // BetScore, the texts, the table music and the portrait camera.
    void Awake() override;

    void ShowMessage(std::string_view msg);
    void UpdateText();
    // Deals the card a bet is decided on; the first bet of the visit refills and shuffles the deck.
    virtual void OnHitMe();
    virtual void Clear();
    virtual void HitDealer();
    virtual void CheckColor();
    virtual void CheckSymbol();
    // The entry of the table's buttons: after a loss every message collects.
    virtual void OnButton(std::string_view msg);
    // Bets for UI buttons; unlike OnButton they do not look at `lose`.
    void RedButton();
    void BlackButton();
    void PikButton();
    void HercButton();
    void KaroButton();
    void TrefButton();
    // Collect: the stake goes into BetScore and the slot machine's scene loads.
    virtual void Back();
    // Two seconds after a loss, Back.
    Sequence OnStop();

    const CallTable* Calls() const override;
    std::string_view ClassName() const override { return "CardGame"; }

private:
    void Win(float multiplier);
    void Lose();
};

}  // namespace sundral::cards

namespace sundral {
template <>
struct EnumNames<cards::GameState> {
    static constexpr std::pair<cards::GameState, std::string_view> entries[] = {
        {cards::GameState::Invalid, "Invalid"},       {cards::GameState::Started, "Started"},
        {cards::GameState::PlayerBusted, "PlayerBusted"}, {cards::GameState::Resolving, "Resolving"},
        {cards::GameState::DealerWins, "DealerWins"}, {cards::GameState::PlayerWins, "PlayerWins"},
        {cards::GameState::NobodyWins, "NobodyWins"},
    };
};
}  // namespace sundral
