// The slot rules as pure code: the weighted symbol draw, reel strips and the result window,
// and the payline evaluation of a spin. The reel machine, the cascade machine, sundral-sim and
// the tests all call these functions, so a figure from the simulator is a figure of the game.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/random.h"
#include "slot/rules/records.h"

namespace sundral {

// The symbols shown in the 15-cell window, by face position 3·r + k (k 0 top, 1 middle,
// 2 bottom).
using Board = std::array<int, kFaceCount>;

// The draw of an empty (or one-entry) table yields no symbol.
inline constexpr int kNoSymbol = -1;

// ---------------------------------------------------------------------------------------------
// The weighted draw
// ---------------------------------------------------------------------------------------------

// Relative draw weight of a frequency class, in twelfths: 1, 1/2, 1/3, 1/4 → 12, 6, 4, 3.
constexpr uint32_t FrequencyWeight(Frequency f) {
    return 12u / (static_cast<uint32_t>(f) + 1u);
}

// Cumulative draw weights of a symbol table. The draw picks symbol d (any but the last entry)
// with probability proportional to 1/(f(d)+1). Picking d uniformly and accepting it with
// chance 1/(f+1) gives the same distribution; one look-up in a table of integer weights gives
// it with one random number and exact rational probabilities, which the exact figures of
// sundral-sim rely on. A boost that changes a symbol's frequency rebuilds the table.
class DrawTable {
public:
    DrawTable() = default;
    static DrawTable FromIcons(std::span<const IconInfo> icons);
    static DrawTable FromFrequencies(std::span<const Frequency> frequencies);

    // Entries of the symbol table, the never-drawn last one included.
    int SymbolCount() const { return count_; }
    uint32_t TotalWeight() const { return total_; }
    uint32_t Weight(int symbol) const { return symbol >= 0 && symbol < count_ ? weight_[symbol] : 0; }
    double Probability(int symbol) const { return total_ ? double(Weight(symbol)) / total_ : 0.0; }

    int Draw(Random& rng) const {
        if (total_ == 0) return kNoSymbol;
        return symbolAt_[rng.Below(total_)];
    }

private:
    std::array<uint8_t, kMaxSymbols * 12> symbolAt_{};
    std::array<uint8_t, kMaxSymbols> weight_{};
    uint32_t total_ = 0;
    int count_ = 0;
};

// Fills the window with independent draws.
inline void DrawWindow(const DrawTable& table, Random& rng, Board& face) {
    for (int& cell : face) cell = table.Draw(rng);
}

// Whole windows for bulk play (sundral-sim): every cell has exactly the distribution of
// DrawTable::Draw and the cells are independent, but one 32-bit random number serves three
// cells. Each 10-bit slice v of it is uniform below 1024; the table repeats the draw table's
// look-up as often as it fits whole (v below k × total weight picks entry v mod total, every
// symbol in proportion to its weight), and the few slices above that are replaced by a draw of
// their own from the draw table. The generator's sequence differs from DrawWindow's, the
// distribution does not.
class WindowDraw {
public:
    static constexpr int kBits = 10;
    static constexpr int kCellsPerNumber = 32 / kBits;

    WindowDraw() = default;
    explicit WindowDraw(const DrawTable& table);

    // The symbol a 10-bit slice stands for, or kNoSymbol for a slice that draws again.
    int Symbol(uint32_t slice) const {
        return symbolAt_[slice & kMask] == kRedraw ? kNoSymbol : symbolAt_[slice & kMask];
    }

    void Draw(Random& rng, Board& face) const {
        static_assert(kCellsPerNumber == 3 && kFaceCount % 3 == 0);
        for (int n = 0; n < kFaceCount; n += 3) {
            const uint32_t x = rng.Next();
            face[n] = Cell(x, rng);
            face[n + 1] = Cell(x >> kBits, rng);
            face[n + 2] = Cell(x >> (2 * kBits), rng);
        }
    }

private:
    static constexpr uint32_t kMask = (1u << kBits) - 1;
    static constexpr uint8_t kRedraw = 0xFF;

    int Cell(uint32_t slice, Random& rng) const {
        const int s = symbolAt_[slice & kMask];
        if (s == kRedraw) [[unlikely]]
            return Redraw(rng);
        return s;
    }
    // Out of line, so the hot loop keeps the generator in registers.
    [[gnu::noinline, gnu::cold]] int Redraw(Random& rng) const;

    DrawTable table_;
    std::array<uint8_t, 1u << kBits> symbolAt_{};
};

// ---------------------------------------------------------------------------------------------
// Reel strips
// ---------------------------------------------------------------------------------------------

// Cells on reel r's strip: iconsPerReel + r × iconsPerReelDifference.
constexpr int StripLength(int reel, int iconsPerReel, int iconsPerReelDifference) {
    return iconsPerReel + reel * iconsPerReelDifference;
}

// Builds reel `reel`'s strip (cell 0 at the bottom) into `strip`, which holds the strip's
// length. Every cell is drawn; with a previous result, cells 0, 1, 2 then repeat its bottom,
// middle and top row so the spin starts from the symbols that were showing.
void BuildStrip(std::span<int> strip, int reel, const DrawTable& table, Random& rng,
                const Board* previousFace);

// The visible window of a strip: face 3·r + k holds cell L − 1 − k.
void FaceFromStrip(std::span<const int> strip, int reel, Board& face);

// ---------------------------------------------------------------------------------------------
// Payline evaluation
// ---------------------------------------------------------------------------------------------

// The reel machine's rule, or the cascade machine's variant: after a leading wild the cascade
// passes over a bonus symbol instead of ending the search, and it has no bonus count, no
// five-of-a-kind flag, no double payout and no big-win test.
enum class Rules { Main, Cascade };

// The pay data of a symbol table, packed for the evaluation's hot loop.
class PayTable {
public:
    PayTable() = default;
    static PayTable FromIcons(std::span<const IconInfo> icons);

    int SymbolCount() const { return count_; }
    IconType Type(int symbol) const { return type_[symbol]; }
    // Multiplier of a run of `run` (1 to 5) symbols; 0 for a single symbol.
    float Multiplier(int symbol, int run) const { return pay_[symbol][run]; }
    // The run pays: the symbol is normal or wild, and the run is 3 to 5 long, or 2 long with
    // a multiplier above 0.
    bool RunPays(int symbol, int run) const { return pays_[symbol][run]; }
    // The multiplier a run is credited with: Multiplier() if the run pays, else 0.
    float PaidMultiplier(int symbol, int run) const { return paid_[symbol][run]; }
    // The symbols of one type, in table order.
    std::span<const uint8_t> SymbolsOfType(IconType type) const {
        return {ofType_[int(type)].data(), ofTypeCount_[int(type)]};
    }

private:
    std::array<std::array<uint8_t, kMaxSymbols>, 4> ofType_{};
    std::array<uint8_t, 4> ofTypeCount_{};
    std::array<IconType, kMaxSymbols> type_{};
    std::array<std::array<float, kReelCount + 1>, kMaxSymbols> pay_{};
    std::array<std::array<float, kReelCount + 1>, kMaxSymbols> paid_{};
    std::array<std::array<bool, kReelCount + 1>, kMaxSymbols> pays_{};
    int count_ = 0;
};

// A payline ready for evaluation: its cell on each reel and the authored rows.
struct Payline {
    std::array<int, kReelCount> face{};
    std::array<int, kReelCount> rows{};
    // bit f set for each face position f of the line
    uint32_t cells = 0;
    // the line's face positions in paying order: [fromLeft], [fromRight]
    std::array<std::array<uint8_t, kReelCount>, 2> paying{};
};

Payline MakePayline(const LineNumbersInfo& rows);

// A machine's paylines, in table order, with indexes of which lines open on which rows of the
// first two paying reels and which lines cross which rows of each reel (the evaluation without
// per-line results works on line sets from them).
class Paylines {
public:
    Paylines() = default;
    explicit Paylines(std::span<const LineInfo> lines);

    // Lines past kMaxPaylines are not taken.
    void Add(const LineNumbersInfo& rows);
    int Count() const { return static_cast<int>(lines_.size()); }
    const Payline& operator[](int j) const { return lines_[j]; }

    // Bit j set for each line j whose first two cells in paying order lie in rows
    // (row0, row1), given as 3 · row0 + row1.
    uint64_t Opening(PayoutOrder order, int rows) const { return openings_[int(order)][rows]; }
    // Bit j set for each line j whose cell at paying position `position` (0 to 4) lies in one
    // of the rows set in `rowBits` (bit 0 top, 1 middle, 2 bottom).
    uint64_t Crossing(PayoutOrder order, int position, uint32_t rowBits) const {
        return crossings_[int(order)][position][rowBits & 7u];
    }

private:
    std::vector<Payline> lines_;
    std::array<std::array<std::array<uint64_t, 1u << kRowCount>, kReelCount>, 2> crossings_{};
    std::array<std::array<uint64_t, kRowCount * kRowCount>, 2> openings_{};
};

struct EvaluationOptions {
    Rules rules = Rules::Main;
    PayoutOrder payoutOrder = PayoutOrder::fromLeft;
    // coins bet per line, B
    float betPerLine = 1;
    // the double-payout boost runs
    bool doublePayout = false;
};

struct LineResult {
    // coins won on the line: multiplier × B, doubled by the boost
    float winningValue = 0;
    // the line pays, or (reel machine) holds three or more bonus symbols
    bool winner = false;
    // the run pays; `rows` then holds its cells
    bool pays = false;
    // the line symbol and the run length (1 to 5)
    int ID = 0;
    int amount = 0;
    // bonus symbols anywhere on the line (reel machine only)
    int bonusCount = 0;
    // a run of five (reel machine only)
    bool fiveOfKind = false;
    // rows (0 top, 1 middle, 2 bottom) of the paying cells in paying order; rowCount of them
    std::array<int, kReelCount> rows{};
    int rowCount = 0;
};

struct SpinResult {
    // W: the sum of the line wins above 0, in line order
    float total = 0;
    // scatter symbols anywhere in the window
    int scatters = 0;
    // free spins the scatters award: c × (c − 2) for c ≥ 3, else 0
    int freeSpins = 0;
    // bonus symbols of the last active line holding three or more; 0 when none does
    int bonusSymbols = 0;
    // some active line has a run of five (of any symbol, paying or not)
    bool fiveOfKind = false;
    // W / B > 200
    bool bigWin = false;
};

// Free spins awarded for c scatters.
constexpr int FreeSpinsForScatters(int c) { return c > 2 ? c * (c - 2) : 0; }

// The big-win test of the settled spin: more than 200 times the bet per line.
constexpr bool IsBigWin(float total, float betPerLine) { return total / betPerLine > 200.0f; }

// The reel (0 to 4) of the j-th cell in paying order.
constexpr int PayingReel(PayoutOrder order, int j) {
    return order == PayoutOrder::fromLeft ? j : kReelCount - 1 - j;
}

// Every face entry must be a symbol of the table (0 … SymbolCount() − 1).
LineResult EvaluateLine(const PayTable& table, const Board& face, const Payline& line,
                        const EvaluationOptions& options);

// Evaluates paylines 0 … lineCount − 1 of `lines` (the others are inactive and win nothing)
// and the scatters. `lineResults`, if not empty, receives one result per active line.
SpinResult EvaluateSpin(const PayTable& table, const Board& face, const Paylines& lines,
                        int lineCount, const EvaluationOptions& options,
                        std::span<LineResult> lineResults = {});

// Writes a line's result into the machine's payline record. A line that does not pay this
// spin is left with no paying rows, so no row of an earlier spin is highlighted again.
void StoreLineResult(const LineResult& result, LineInfo& line);

}  // namespace sundral
