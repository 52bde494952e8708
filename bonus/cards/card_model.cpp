// The card records' checks, the deck's reset, shuffle and draw, and the standard deck.
#include "bonus/cards/card_model.h"

#include <algorithm>
#include <utility>

#include "core/log.h"
#include "core/random.h"

namespace sundral::cards {

// Turns a deck's composition into a draw pile, and holds the lookups and checks its cards rest on.
// StandardDeckItems makes a composition, Reset expands it into m_cards, Shuffle reorders that pile
// in place and Pop takes from its back. A changed composition therefore reaches the pile only at
// the next Reset. Pile and composition share the same card definitions through shared pointers, so
// copies of a card are one object.
const CardShape* CardAtlasModel::FindById(std::string_view id) const {
    if (id.empty()) return nullptr;
    for (const CardShape& shape : ShapeList)
        if (shape.Id == id) return &shape;
    return nullptr;
}

std::optional<std::string> AtlasDesc::Validate() const {
    if (!Atlas) return std::string("Atlas property is not set.");
    if (List.empty()) return std::string("List of shapes is empty.");
    return std::nullopt;
}

void CardStockModel::Validate(Log& log) {
    if (Smooth < 0) Smooth = 0;
    if (Size.x < MinSize) Size.x = MinSize;
    if (Size.y < MinSize) Size.y = MinSize;
    // Taken after Size is raised to its minimum, because the limit depends on it: a 2 by 3 card
    // allows 0.25 * 2 = 0.5, so a corner of 0.6 becomes 0.5.
    const float largestCorner = 0.25f * std::min(Size.x, Size.y);
    if (CornerSize > largestCorner) CornerSize = largestCorner;
    // a corner too small to see is built straight
    if (CornerSize < 0.01f * std::max(Size.x, Size.y)) Smooth = 0;
    if (Paper.empty()) log.Error("Paper must be set to a valid shape from your atlas.");
    if (TwoSided && Back.empty()) log.Error("Back must be set to a valid shape from your atlas.");
}

void CardDeckModel::Reset() {
    m_cards.clear();
    // An item whose Count is zero or negative adds no cards.
    for (const DeckItem& item : m_itemList)
        for (int i = 0; i < item.Count; ++i) m_cards.push_back(item.Card);
}

void CardDeckModel::Shuffle(const std::function<int(int, int)>& range) {
    const int n = int(m_cards.size());
    for (int i = 0; i < n; ++i) {
        const int j = range(0, n);
        // a generator that answers outside the pile is ignored rather than trusted
        if (j < 0 || j >= n) continue;
        if (j != i) std::swap(m_cards[size_t(i)], m_cards[size_t(j)]);
    }
}

void CardDeckModel::Shuffle(Random& random) {
    Shuffle([&random](int min, int max) { return random.Range(min, max); });
}

std::shared_ptr<const CardDef> CardDeckModel::Pop() {
    if (m_cards.empty()) return nullptr;
    // Moved out before pop_back destroys the slot, so the pile's reference passes to the caller.
    std::shared_ptr<const CardDef> top = std::move(m_cards.back());
    m_cards.pop_back();
    return top;
}

std::vector<DeckItem> StandardDeckItems(const std::shared_ptr<CardAtlasModel>& atlas,
                                        const std::shared_ptr<CardStockModel>& stock, Log& log) {
    log.Info("Atlas = " + (atlas ? atlas->name : std::string()));
    std::vector<DeckItem> items;
    items.reserve(52);
    for (int suit = 0; suit < 4; ++suit) {
        const std::string symbol(kStandardSuits[suit]);
        const std::string prefix(kCourtPrefixes[suit]);
        for (int rank = 0; rank < 13; ++rank) {
            // the ace is pattern 1, the numbers their own value, the court cards 0
            const int pattern = rank < 10 ? rank + 1 : 0;
            // Rank 0 gives "A" with pattern 1 and rank 9 gives "10" with pattern 10; rank 10 gives
            // "J" with pattern 0 and, for hearts, the picture "H-Jack".
            auto def = std::make_shared<CardDef>(atlas, stock, std::string(kStandardRanks[rank]), symbol, pattern);
            if (rank == 10) def->Image = prefix + "Jack";
            if (rank == 11) def->Image = prefix + "Queen";
            if (rank == 12) def->Image = prefix + "King";
            items.push_back({1, std::move(def)});
        }
    }
    return items;
}

}  // namespace sundral::cards
