// Logic: the open cards, the count of a turned card's kind, the winning triple and the end of
// the game (input off, reveal, prize in the carrier, the end text told).
#include <cassert>

#include "bonus/memory/memory_game.h"
#include "core/engine.h"
#include "core/log.h"

namespace sundral {

const CallTable* Logic::Calls() const {
    static const CallTable table = CallTable::Of<Logic>({
        {"GameEnd", &Logic::GameEnd},
    }, Behaviour::Calls());
    return &table;
}

void Logic::Awake() {
    if (!memoryScore) memoryScore = std::make_unique<MemoryScore>(engine().runState);
}

void Logic::CheckCards(MemoryCard& mc) {
    if (cardsOpen < 0 || cardsOpen >= kOpenCardRoom) {
        // Only scene data with more kinds than the loader allows gets here: twenty open cards
        // without a triple. The record is never written past its end.
        assert(!"the open-card record is full: the scene deals more kinds than a game can hold");
        log().Error("MEMORY: the open-card record is full (" + std::to_string(kOpenCardRoom) +
                    " cards); the turn of card " + std::to_string(mc.cardnumber) + " is ignored");
        return;
    }
    cards[size_t(cardsOpen)] = mc;
    CountCards(mc);
    cardsOpen += 1;
    log().Info("Broj karata koje se poklapaju: " + std::to_string(numMatchedCards));
    nroftries += 1;
    if (numMatchedCards == 3) {
        SetWinners(mc);
        winScore = mc.cardValue;
        GameEnd();
    }
}

void Logic::CountCards(MemoryCard& mc) {
    numMatchedCards = 0;
    for (int j = 0; j <= cardsOpen && j < kOpenCardRoom; ++j)
        if (const MemoryCard* open = cards[size_t(j)].Get(); open && open->cardnumber == mc.cardnumber) ++numMatchedCards;
}

void Logic::SetWinners(MemoryCard& mc) {
    for (int j = 0; j < cardsOpen && j < kOpenCardRoom; ++j)
        if (MemoryCard* open = cards[size_t(j)].Get(); open && open->cardnumber == mc.cardnumber) open->winner = true;
}

void Logic::GameEnd() {
    GameObject* camera = engine().Find(kMemoryCameraName);
    if (camera)
        if (auto* clicks = camera->GetComponent<ClickController>()) clicks->SetEnabled(false);
    if (camera)
        if (auto* shuffle = camera->GetComponent<Shuffle>()) shuffle->StartSequence("ShowAllMemoryCard");
    log().Info("Game has ended, number of tries: " + std::to_string(nroftries));
    if (!memoryScore) memoryScore = std::make_unique<MemoryScore>(engine().runState);
    memoryScore->setCoins(float(winScore));
    log().Info("dobili ste: " + std::to_string(winScore));
    if (GameObject* ui = engine().Find(kMemoryUiRootName)) ui->BroadcastMessage("GameFinished");
}

}  // namespace sundral
