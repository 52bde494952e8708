// The card records and the deck: stock repairs and messages, shape look-up, the atlas
// description's check, the standard deck's order, reset, draw and the shuffle rule.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "bonus/cards/card_model.h"
#include "core/random.h"
#include "tests/bonus/cards/card_fixture.h"

namespace sundral::test {
namespace {

using cards::CardAtlasModel;
using cards::CardDeckModel;
using cards::CardDef;
using cards::CardShape;
using cards::CardStockModel;

// Each row starts from a fresh fixture and changes three numbers, so a row shows how one repair
// feeds the next. Sizes are raised to 0.01 first, then the corner is limited to a quarter of the
// short side, then the arcs are decided. In the second row 0.005 becomes 0.01 and the corner
// 0.0025, which is below 1 % of the long side (0.02), so Smooth drops to 0. Judged before the
// limit, the corner of 0.1 would have kept its arcs.
TEST(CardStock, ValidateRepairsTheNumbersInItsOrder) {
    const struct {
        const char* what;
        int smooth;
        Vec2 size;
        float corner;
        int wantSmooth;
        Vec2 wantSize;
        float wantCorner;
    } cases[] = {
        {"a zero size becomes the smallest, and the corner a quarter of it", 2, {0, 0}, 1, 2, {0.01f, 0.01f}, 0.0025f},
        {"the short side bounds the corner, the long one decides on its arcs", 3, {2, 0.005f}, 0.1f, 0, {2, 0.01f}, 0.0025f},
        {"a zero corner builds straight whatever Smooth was", 7, {2.5f, 3.5f}, 0, 0, {2.5f, 3.5f}, 0},
        {"a corner below 1 % of the long side builds straight", 4, {2.5f, 3.5f}, 0.034f, 0, {2.5f, 3.5f}, 0.034f},
        {"a corner just above 1 % of the long side keeps its arcs", 4, {2.5f, 3.5f}, 0.036f, 4, {2.5f, 3.5f}, 0.036f},
        {"a negative Smooth becomes 0", -3, {2.5f, 3.5f}, 0.25f, 0, {2.5f, 3.5f}, 0.25f},
        {"a sound stock is left alone", 2, {2.5f, 3.5f}, 0.25f, 2, {2.5f, 3.5f}, 0.25f},
    };
    for (const auto& c : cases) {
        CardFixture f;
        CardStockModel& s = *f.stock;
        s.Smooth = c.smooth;
        s.Size = c.size;
        s.CornerSize = c.corner;
        s.Validate(f.log);
        EXPECT_EQ(s.Smooth, c.wantSmooth) << c.what;
        // The repaired values come from float arithmetic such as 0.01 / 4, so they are compared
        // within a few units in the last place rather than bit for bit.
        EXPECT_FLOAT_EQ(s.Size.x, c.wantSize.x) << c.what;
        EXPECT_FLOAT_EQ(s.Size.y, c.wantSize.y) << c.what;
        EXPECT_FLOAT_EQ(s.CornerSize, c.wantCorner) << c.what;
        // This count also relies on the fixture's stock naming a paper and a back, because
        // Validate logs an error when a needed name is empty.
        EXPECT_EQ(f.Errors(), 0u) << c.what << ": repairs are silent";
    }
}

// Paper is needed by either kind of stock, Back by a two-sided one. Both are checked in one call,
// Paper first, so a missing paper does not hide a missing back.
TEST(CardStock, ValidateLogsAMissingPaperAndAMissingBackOfATwoSidedStock) {
    const struct {
        const char* paper;
        const char* back;
        bool twoSided;
        std::vector<std::string> errors;
    } cases[] = {
        {"Paper", "Back", true, {}},
        {"", "Back", true, {"Paper must be set to a valid shape from your atlas."}},
        {"Paper", "", true, {"Back must be set to a valid shape from your atlas."}},
        {"Paper", "", false, {}},
        {"", "", true,
         {"Paper must be set to a valid shape from your atlas.", "Back must be set to a valid shape from your atlas."}},
    };
    for (const auto& c : cases) {
        CardFixture f;
        f.stock->Paper = c.paper;
        f.stock->Back = c.back;
        f.stock->TwoSided = c.twoSided;
        f.stock->Validate(f.log);
        std::vector<std::string> errors;
        for (const auto& l : f.log.Lines())
            if (l.level == LogLevel::Error) errors.push_back(l.text);
        // Comparing whole lists pins the number of errors and their order as well as their text.
        EXPECT_EQ(errors, c.errors) << "paper '" << c.paper << "', back '" << c.back << "'";
    }
}

TEST(CardAtlas, FindByIdTakesTheFirstExactMatchAndNothingForAnEmptyId) {
    CardAtlasModel atlas;
    // The list holds a duplicate id, an empty id and one that differs in case alone, so each
    // look-up below has a wrong candidate it could return.
    atlas.ShapeList = {{"Heart", nullptr, {0, 0}, {0.1f, 0.1f}},
                       {"", nullptr, {0.2f, 0}, {0.3f, 0.1f}},
                       {"heart", nullptr, {0.4f, 0}, {0.5f, 0.1f}},
                       {"Heart", nullptr, {0.6f, 0}, {0.7f, 0.1f}}};
    ASSERT_NE(atlas.FindById("Heart"), nullptr);
    // The address is compared because two shapes carry this id. FindById points into ShapeList
    // itself, so its result lasts no longer than the vector's current storage.
    EXPECT_EQ(atlas.FindById("Heart"), &atlas.ShapeList[0]) << "the earlier of two equal ids";
    EXPECT_EQ(atlas.FindById("heart"), &atlas.ShapeList[2]) << "ids compare exactly, case included";
    EXPECT_EQ(atlas.FindById(""), nullptr) << "an empty id names nothing, even with an unnamed shape";
    EXPECT_EQ(atlas.FindById("Heart "), nullptr);
    EXPECT_EQ(atlas.FindById("Spade"), nullptr);

    // The last shape spans (0.6, 0) to (0.7, 0.1). The top corners take the larger y, so TL pairs
    // the smaller x with the larger y: (0.6, 0.1).
    const CardShape& s = atlas.ShapeList[3];
    EXPECT_EQ(s.TL(), Vec2(0.6f, 0.1f));
    EXPECT_EQ(s.TR(), Vec2(0.7f, 0.1f));
    EXPECT_EQ(s.BR(), Vec2(0.7f, 0.0f));
    EXPECT_EQ(s.BL(), Vec2(0.6f, 0.0f));
}

// Validate returns the message for the first gap it meets, or nullopt when the description is
// usable. The steps fill one gap at a time, which shows that the atlas is checked before the list.
TEST(AtlasDesc, ValidateNamesTheFirstMissingPart) {
    cards::AtlasDesc desc;
    EXPECT_EQ(desc.Validate(), "Atlas property is not set.");
    desc.Atlas = std::make_shared<CardAtlasModel>();
    EXPECT_EQ(desc.Validate(), "List of shapes is empty.");
    // No shape was added to the atlas, yet this entry is accepted: Validate asks for a non-empty
    // list and does not look its names up.
    desc.List.push_back({"Heart", nullptr, 2});
    EXPECT_EQ(desc.Validate(), std::nullopt);
}

TEST(StandardDeck, HoldsTheFiftyTwoCardsInSuitAndRankOrder) {
    CardFixture f;
    CardDeckModel deck;
    deck.m_itemList = cards::StandardDeckItems(f.atlas, f.stock, f.log);
    EXPECT_TRUE(f.log.Contains("Atlas = TestAtlas"));
    ASSERT_EQ(deck.m_itemList.size(), 52u);
    const char* suits[] = {"Heart", "Spade", "Diamond", "Club"};
    // Runs parallel to suits: the same index s picks the suit's symbol and the prefix of its court
    // images, so the two arrays must keep one order.
    const char* prefixes[] = {"H-", "S-", "D-", "C-"};
    const char* ranks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    for (int s = 0; s < 4; ++s)
        for (int r = 0; r < 13; ++r) {
            // Suits are blocks of 13. The queen of spades has s = 1 and r = 11, so she is item 24
            // and her image is S-Queen.
            const auto& item = deck.m_itemList[size_t(s * 13 + r)];
            ASSERT_TRUE(item.Card);
            const CardDef& d = *item.Card;
            const std::string where = std::string(ranks[r]) + " of " + suits[s];
            EXPECT_EQ(item.Count, 1) << where;
            EXPECT_EQ(d.Symbol, suits[s]) << where;
            EXPECT_EQ(d.Text, ranks[r]) << where;
            // The ace to the ten have r from 0 to 9 and get patterns 1 to 10. Courts get pattern 0
            // and a picture instead, so a card has one or the other.
            EXPECT_EQ(d.Pattern, r < 10 ? r + 1 : 0) << where;
            const char* courts[] = {"Jack", "Queen", "King"};
            EXPECT_EQ(d.Image, r < 10 ? std::string() : std::string(prefixes[s]) + courts[r - 10]) << where;
            EXPECT_FALSE(d.FullImage) << where;
            // Pointer equality: the definitions share the caller's atlas and stock and do not copy
            // them.
            EXPECT_EQ(d.Atlas, f.atlas) << where;
            EXPECT_EQ(d.Stock, f.stock) << where;
        }
}

// The top of the pile is the back of m_cards and Pop takes from there, so cards come out in the
// reverse of the composition's order, and an empty pile gives null.
TEST(StandardDeck, ResetFillsThePileWithTheKingOfClubsOnTopAndPopEmptiesIt) {
    CardFixture f;
    CardDeckModel deck;
    deck.m_itemList = cards::StandardDeckItems(f.atlas, f.stock, f.log);
    EXPECT_EQ(deck.Pop(), nullptr) << "the pile is empty until the first Reset";
    deck.Reset();
    ASSERT_EQ(deck.m_cards.size(), 52u);
    EXPECT_EQ(deck.m_cards.back()->Text, "K");
    EXPECT_EQ(deck.m_cards.back()->Symbol, "Club");
    std::vector<std::shared_ptr<const CardDef>> drawn;
    for (int i = 0; i < 52; ++i) drawn.push_back(deck.Pop());
    EXPECT_EQ(drawn.front()->Image, "C-King");
    EXPECT_EQ(drawn.back()->Text, "A");
    EXPECT_EQ(drawn.back()->Symbol, "Heart");
    EXPECT_EQ(deck.Pop(), nullptr) << "the 53rd draw";

    // a second Initialize brings new definitions and leaves the pile as it is
    deck.Reset();
    // This copy also keeps the old definition alive, so a new one cannot reuse its address and
    // spoil the pointer comparison at the end.
    const auto topBefore = deck.m_cards.back();
    deck.m_itemList = cards::StandardDeckItems(f.atlas, f.stock, f.log);
    EXPECT_EQ(deck.m_cards.size(), 52u);
    EXPECT_EQ(deck.m_cards.back(), topBefore);
    EXPECT_NE(deck.m_itemList.back().Card, topBefore) << "the composition holds fresh definitions";
}

TEST(CardDeck, ResetAppendsEachItemCountTimes) {
    CardFixture f;
    CardDeckModel deck;
    auto a = f.Def("A", "Heart", 1), b = f.Def("2", "Spade", 2), c = f.Def("3", "Club", 3);
    // A count of 0 leaves b out and 3 repeats c, so the pile must be a, c, c, c.
    deck.m_itemList = {{1, a}, {0, b}, {3, c}};
    deck.Reset();
    ASSERT_EQ(deck.m_cards.size(), 4u);
    EXPECT_EQ(deck.m_cards[0], a);
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(deck.m_cards[i], c) << "three references to one definition";
    // Nothing was drawn in between, so a Reset that only appended would leave 8 cards here.
    deck.Reset();
    EXPECT_EQ(deck.m_cards.size(), 4u) << "a reset starts from an empty pile";
}

TEST(CardDeck, ShuffleDrawsEveryPositionOverTheWholePile) {
    CardFixture f;
    CardDeckModel deck;
    auto a = f.Def("A", "Heart", 1), b = f.Def("2", "Heart", 2), c = f.Def("3", "Heart", 3), d = f.Def("4", "Heart", 4);
    deck.m_itemList = {{1, a}, {1, b}, {1, c}, {1, d}};
    deck.Reset();
    // i=0 j=2: c b a d; i=1 j=0: b c a d; i=2 j=3: b c d a; i=3 j=3: no swap
    std::vector<int> script = {2, 0, 3, 3};
    std::vector<std::pair<int, int>> asked;
    size_t next = 0;
    // The scripted generator records the bounds of each request and answers from a list of four.
    // Shuffle must therefore draw exactly once per card, since a fifth draw would read past the
    // script.
    deck.Shuffle([&](int min, int max) {
        asked.emplace_back(min, max);
        return script[next++];
    });
    // A shuffle that narrowed its range would ask for (1, 4) on the second draw. Such a change
    // would also alter the order that a given seed produces.
    const std::vector<std::pair<int, int>> whole(4, {0, 4});
    EXPECT_EQ(asked, whole) << "each of the four draws is over the whole pile, upper bound excluded";
    EXPECT_EQ(deck.m_cards, (std::vector<std::shared_ptr<const CardDef>>{b, c, d, a}));
}

TEST(CardDeck, ShuffleWithTheSharedGeneratorKeepsTheCardsAndMixesThem) {
    CardFixture f;
    CardDeckModel deck;
    deck.m_itemList = cards::StandardDeckItems(f.atlas, f.stock, f.log);
    deck.Reset();
    const auto before = deck.m_cards;
    // The fixed seed makes the run repeatable, so the check that the order changed cannot fail by
    // chance.
    Random random(99);
    deck.Shuffle(random);
    ASSERT_EQ(deck.m_cards.size(), 52u);
    std::map<const CardDef*, int> seen;
    for (const auto& card : deck.m_cards) ++seen[card.get()];
    // Among 52 cards, 52 different addresses leave no room for a duplicate or a lost card.
    EXPECT_EQ(seen.size(), 52u) << "a permutation: every card once";
    EXPECT_NE(deck.m_cards, before);
}

}  // namespace
}  // namespace sundral::test
