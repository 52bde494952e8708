// The memory game's scene scripts: every picture dealt three times face down, cards turned one
// at a time and left open, and the first three of a kind win that picture's value, carried back
// to the slot machine in MemoryScore.
//
//   Shuffle          on "Main Camera": deals and lays out the cards, reveals them at the end
//   Logic            on "Main Camera": the rules (open cards, tries, the triple, the end)
//   ClickController  on "Main Camera": a pointer press becomes a card turn
//   MemoryCard       on every card
//   MemoryScoreInfo  under "UI Root": the end text
//   LoadLevelButton  on the back button
//
// Sources: memory_deal.cpp (Shuffle), memory_rules.cpp (Logic), memory_card.cpp (MemoryCard,
// ClickController), memory_end.cpp (MemoryScoreInfo, LoadLevelButton).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/behaviour.h"
#include "core/scene.h"
#include "profile/carriers.h"

namespace sundral {

class Material;
class UIText;
struct Texture;

class Logic;
class MemoryCard;

// The object that holds Shuffle, Logic and ClickController, and the camera the cards fix.
inline constexpr std::string_view kMemoryCameraName = "Main Camera";
// Receives "GameFinished" with all its descendants.
inline constexpr std::string_view kMemoryUiRootName = "UI Root";

// The deal, the layout and the closing reveal.
class Shuffle : public Behaviour {
public:
    struct Card {
        Card(int n, std::shared_ptr<Texture> t, int value) : number(n), texture(std::move(t)), cardValue(value) {}
        // the picture's index
        int number;
        std::shared_ptr<Texture> texture;
        int cardValue;
    };

    // copied for every card; the copy holds a MemoryCard on itself or a descendant
    ObjectTemplate memorycard;
    // rotation of the template's copies
    Quat memorycardRotation;
    // the pictures, one per kind; their number is the number of kinds
    std::vector<std::shared_ptr<Texture>> cards;
    // the coin value of each picture, same index as cards
    std::vector<int> value;
    // the deal, in play order once shuffled
    std::vector<Card> cardslist;
    // the cards made, in layout order
    std::vector<Ref<MemoryCard>> allMemoryCard;
    // the shared generator's draw of an index 0 … remaining − 1; tests script it
    std::function<int(int remaining)> drawIndex;

    // Deals: three records per picture in index order, then, with at least one picture, the
    // shuffle and the layout.
    void Awake() override;
    virtual void ShuffleCards();
    virtual void SpawnCards();
    // Timed: after 1 s every non-winning card is dimmed, then the closed cards turn 0.3 s apart.
    virtual Sequence ShowAllMemoryCard();

    // World position of card i of n: three columns 1.17 apart, rows 1.17 apart, centred.
    static Vec3 CardPosition(int index, int count);

    const CallTable* Calls() const override;
    std::string_view ClassName() const override { return "Shuffle"; }
};

// The draw-and-remove shuffle: repeatedly takes element draw(remaining) of what is left, until
// nothing is left. A draw outside 0 … remaining − 1 is clamped into it.
template <class T>
std::vector<T> DrawAndRemove(std::vector<T> items, const std::function<int(int remaining)>& draw) {
    std::vector<T> out;
    out.reserve(items.size());
    while (!items.empty()) {
        const int remaining = int(items.size());
        int k = draw(remaining);
        k = k < 0 ? 0 : (k >= remaining ? remaining - 1 : k);
        out.push_back(std::move(items[size_t(k)]));
        items.erase(items.begin() + k);
    }
    return out;
}

// The rules.
class Logic : public Behaviour {
public:
    // the room of the open-card record
    static constexpr int kOpenCardRoom = 20;

    // the open cards, in the order they were turned
    std::array<Ref<MemoryCard>, kOpenCardRoom> cards;
    // number of picture kinds, set by the deal
    int setsofcards = 0;
    // cards turned
    int nroftries = 0;
    // entries used in cards
    int cardsOpen = 0;
    // open cards that show the picture of the card just turned, itself included
    int numMatchedCards = 0;
    int winScore = 0;
    // this game's own carrier; it shares the run's MemoryScore amount
    std::unique_ptr<MemoryScore> memoryScore;

    void Awake() override;
    // Records a turned card; the third of its kind ends the game. A turn with the record full is
    // a scene fault: asserted in a debug build, ignored and logged otherwise.
    virtual void CheckCards(MemoryCard& mc);
    virtual void CountCards(MemoryCard& mc);
    virtual void SetWinners(MemoryCard& mc);
    // Input off, the reveal started, the prize in the carrier, "GameFinished" to "UI Root".
    virtual void GameEnd();

    const CallTable* Calls() const override;
    std::string_view ClassName() const override { return "Logic"; }
};

// Turns a press of the primary pointer on a card into that card's Show.
class ClickController : public Behaviour {
public:
    // reach of the ray from the main camera
    static constexpr float kReach = 100;
    void Update(float deltaTime) override;
    std::string_view ClassName() const override { return "ClickController"; }
};

class MemoryCard : public Behaviour {
public:
    // the picture's index
    int cardnumber = 0;
    Ref<Logic> logic;
    // the card is open
    bool selected = false;
    // one of the winning three
    bool winner = false;
    int cardValue = 0;

    // Finds the rules on the main camera and fixes the camera's aspect.
    void Awake() override;
    // The picture (material 1's texture), the value and the picture's index.
    virtual void SetMemorycard(std::shared_ptr<Texture> t, int number, int value);
    // Turns the card: nothing when it is open already.
    virtual void Show();

    // Material 1 of the card's renderer (it or a descendant): this card's own copy.
    Material* PictureMaterial() const;

    const CallTable* Calls() const override;
    std::string_view ClassName() const override { return "MemoryCard"; }
};

// The end text under "UI Root".
class MemoryScoreInfo : public Behaviour {
public:
    Ref<UIText> youWinText;
    // shown at the end
    Ref<GameObject> endtexton;
    Ref<Logic> logic;

    // The jingle, the end text shown, youWinText = the prize + " coins".
    virtual void GameFinished();

    const CallTable* Calls() const override;
    std::string_view ClassName() const override { return "MemoryScoreInfo"; }
};

// The back button: loads LevelName, in every state of the game.
class LoadLevelButton : public Behaviour {
public:
    std::string LevelName;
    virtual void Back();

    const CallTable* Calls() const override;
    std::string_view ClassName() const override { return "LoadLevelButton"; }
};

}  // namespace sundral
