// Settling a spin through the machine: the big-win threshold and its counted-up credit, the
// double payout, the paying cells marked in their rows, and the TotalWin display.
#include <gtest/gtest.h>

#include "core/text_mesh.h"
#include "tests/slot/main/machine_world.h"

namespace sundral {
namespace {

using test::MachineWorld;
using test::OneSymbolTable;

// Every cell shows the one drawable symbol; on the single active line (the middle row) that is
// five of a kind, worth xFive × the bet per line.
struct FiveOfAKindWorld : MachineWorld {
    explicit FiveOfAKindWorld(float xFive, int lines = 1) {
        slots().iconInfo = OneSymbolTable(xFive);
        slots().lineCount = lines;
        profile().currentBet = 1;  // 2 coins a line
    }
};

TEST(Payout, AWinAboveTwoHundredTimesTheBetPerLineIsABigWinCountedUp) {
    const struct {
        float xFive;
        float win;
        bool big;
    } cases[] = {{200, 400, false}, {201, 402, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.win);
        FiveOfAKindWorld w(c.xFive);
        UserData& p = w.profile();
        const float before = p.coins;
        ASSERT_TRUE(w.SpinAndStop());
        EXPECT_EQ(w.slots().SpinTotal(), c.win);
        EXPECT_TRUE(w.slots().ifFiveOfKind);
        EXPECT_EQ(w.slots().displayWinningEffects, c.big);
        EXPECT_EQ(p.coins, before - 2 + c.win);
        // a big win counts the shown balance up; any other win shows at once
        EXPECT_EQ(p.fluxCoins < p.coins, c.big);
        EXPECT_FLOAT_EQ(w.slots().totalPayout, c.win);
    }
}

TEST(Payout, TheDoublePayoutBoostDoublesEveryLineWin) {
    for (bool boost : {false, true}) {
        SCOPED_TRACE(boost);
        FiveOfAKindWorld w(5, 3);
        w.profile().doubleWinPayout = boost;
        const float before = w.profile().coins;
        ASSERT_TRUE(w.SpinAndStop());
        const float perLine = 5 * 2 * (boost ? 2.0f : 1.0f);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(w.slots().linesInfo.lineInfo[size_t(j)].winningValue, perLine);
        EXPECT_EQ(w.slots().linesInfo.lineInfo[3].winningValue, 0) << "an inactive line never wins";
        EXPECT_EQ(w.profile().coins, before - 3 * 2 + 3 * perLine);
    }
}

TEST(Payout, ThePayingCellsAreMarkedInTheirRowsAndNoOthers) {
    FiveOfAKindWorld w(5, 1);
    OlvarSlots& m = w.slots();
    ASSERT_TRUE(w.SpinAndStop());
    for (int r = 0; r < 5; ++r) {
        const auto& strip = m.reelInfo[size_t(r)].slotOrder;
        const size_t middle = strip.size() - 2;
        for (size_t i = 0; i < strip.size(); ++i)
            EXPECT_EQ(strip[i].canAnimate, i == middle) << "reel " << r << ", cell " << i;
    }
}

TEST(Payout, ALinePayingFromTheRightMarksItsCellsFromTheLastReel) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    ASSERT_TRUE(w.SpinAndStop());
    for (auto& reel : m.reelInfo)
        for (auto& cell : reel.slotOrder) cell.canAnimate = false;
    // a run of three paying from the right: top on reel 4, middle on reel 3, bottom on reel 2
    m.payoutOrder = PayoutOrder::fromRight;
    for (auto& line : m.linesInfo.lineInfo) {
        line.winner = false;
        line.winningValue = 0;
    }
    m.linesInfo.lineInfo[5].winner = true;
    m.linesInfo.lineInfo[5].winningIconIDs = {0, 1, 2};
    m.StopReel(4);

    auto marked = [&](int r, int row) {
        const auto& strip = m.reelInfo[size_t(r)].slotOrder;
        return strip[strip.size() - 1 - size_t(row)].canAnimate;
    };
    EXPECT_TRUE(marked(4, 0));
    EXPECT_TRUE(marked(3, 1));
    EXPECT_TRUE(marked(2, 2));
    int count = 0;
    for (auto& reel : m.reelInfo)
        for (auto& cell : reel.slotOrder) count += cell.canAnimate;
    EXPECT_EQ(count, 3);
}

TEST(Payout, TheTotalWinDisplayAndTheInfoLineShowTheWinOrTheDefaultText) {
    FiveOfAKindWorld w(75, 1);
    OlvarSlots& m = w.slots();
    TextMesh* totalWin = w.h.Find("TotalWinText")->GetComponent<TextMesh>();
    TextMesh* info = m.infoWord->GetComponent<TextMesh>();
    EXPECT_EQ(totalWin->text, "");
    EXPECT_EQ(info->text, "Playing 20 lines.Good Luck!!!");
    ASSERT_TRUE(w.SpinAndStop());
    EXPECT_EQ(totalWin->text, "150");
    EXPECT_EQ(info->text, "Spin Pays: 150");

    // a spin that wins nothing clears both
    m.iconInfo = OneSymbolTable(0, IconType::Scatter);
    ASSERT_TRUE(w.SpinAndStop());
    EXPECT_EQ(totalWin->text, "");
    EXPECT_EQ(info->text, "Playing 20 lines.Good Luck!!!");
    EXPECT_FALSE(w.profile().winDoubleBet);
}

}  // namespace
}  // namespace sundral
