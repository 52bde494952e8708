// Shuffle: the deal (three records a picture, shuffled by draw-and-remove), the layout of the
// cards in three columns, and the reveal that closes a game.
#include <cmath>

#include "bonus/memory/memory_game.h"
#include "core/animation.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/material.h"
#include "core/random.h"

namespace sundral {

const CallTable* Shuffle::Calls() const {
    static const CallTable table = CallTable::Of<Shuffle>({
        {"ShuffleCards", &Shuffle::ShuffleCards},
        {"SpawnCards", &Shuffle::SpawnCards},
        {"ShowAllMemoryCard", &Shuffle::ShowAllMemoryCard},
    }, Behaviour::Calls());
    return &table;
}

void Shuffle::Awake() {
    // A picture without a value would be dealt with a value read from nowhere: it is left out
    // (the loader refuses such a file; this guards scene data made without it).
    size_t kinds = cards.size();
    if (value.size() < kinds) {
        log().Error("MEMORY: " + std::to_string(cards.size()) + " pictures but " + std::to_string(value.size()) +
                    " values; the pictures without a value are not dealt");
        kinds = value.size();
    }
    // The three records of a kind share the number i, which Logic compares to find a triple. Two
    // kinds give the numbers 0, 0, 0, 1, 1, 1 before the shuffle.
    for (size_t i = 0; i < kinds; ++i)
        for (int copy = 0; copy < 3; ++copy) cardslist.emplace_back(int(i), cards[i], value[i]);
    if (kinds > 0) ShuffleCards();
}

// Awake calls this once per deal. SpawnCards appends to allMemoryCard and clears nothing, so a
// second call would lay another set of cards over the first.
void Shuffle::ShuffleCards() {
    const size_t kinds = cardslist.size() / 3;
    if (GameObject* camera = engine().Find(kMemoryCameraName))
        if (auto* logic = camera->GetComponent<Logic>()) logic->setsofcards = int(kinds);
    std::function<int(int)> draw = drawIndex;
    if (!draw) draw = [this](int remaining) { return random().Range(0, remaining); };
    cardslist = DrawAndRemove(std::move(cardslist), draw);
    SpawnCards();
}

// The row count rounds up: 27 cards give 9 rows and 4 cards give 2. For card 4 of 27, col and row
// are both 1, so x = 1.17 - 1.5 + 0.32 = -0.01 and z = 1.17 - 4.5 + 0.17 - 0.2 = -3.36. Later rows
// have a larger z and so lie higher on the screen.
Vec3 Shuffle::CardPosition(int index, int count) {
    const int rows = (count + 2) / 3;
    const float col = float(index % 3), row = float(index / 3);
    const float x = ((col + col * 0.17f) - 1.5f) + 0.17f + 0.15f;
    const float z = (((row + row * 0.17f) - float(rows) * 0.5f) + 0.17f) - 0.2f;
    return {x, 0, z};
}

void Shuffle::SpawnCards() {
    const int n = int(cardslist.size());
    for (int i = 0; i < n; ++i) {
        GameObject& copy = engine().Instantiate(memorycard, CardPosition(i, n), memorycardRotation);
        MemoryCard* card = copy.GetComponentInChildren<MemoryCard>(true);
        if (!card) {
            log().ErrorOnce("MEMORY:template", "MEMORY: the card template " + memorycard.name + " has no MemoryCard");
            // The position of a skipped card stays reserved, since places come from i and not from
            // the number of cards made.
            continue;
        }
        const Card& record = cardslist[size_t(i)];
        card->SetMemorycard(record.texture, record.number, record.cardValue);
        allMemoryCard.push_back(*card);
    }
}

Sequence Shuffle::ShowAllMemoryCard() {
    co_await Wait(1.0f);
    // Closed cards are dimmed too, so their pictures are already dim when they turn up. The winner
    // flags are set before GameEnd starts this sequence.
    for (const Ref<MemoryCard>& ref : allMemoryCard)
        if (MemoryCard* card = ref.Get(); card && !card->winner)
            if (Material* picture = card->PictureMaterial()) picture->color = {0.5f, 0.5f, 0.5f, 0.5f};
    for (const Ref<MemoryCard>& ref : allMemoryCard) {
        // Looked up again after each wait, as a card may have gone in the meantime.
        MemoryCard* card = ref.Get();
        if (!card || card->selected) continue;
        // The clip is played directly instead of through Show, which would pass the card to
        // CheckCards and count it as a player's turn.
        if (auto* animation = card->gameObject().GetComponent<Animation>()) animation->Play("Flip_show");
        // Shorter than the 0.45 s flip, so neighbouring turns overlap. With 17 cards still closed,
        // this part takes 17 × 0.3 = 5.1 s.
        co_await Wait(0.3f);
    }
}

}  // namespace sundral
