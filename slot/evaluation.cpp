// The weighted draw tables, strip building and the payline evaluation of both slot machines.
#include "slot/evaluation.h"

#include <algorithm>
#include <bit>

namespace sundral {

// ---------------------------------------------------------------------------------------------
// Draw
// ---------------------------------------------------------------------------------------------

DrawTable DrawTable::FromFrequencies(std::span<const Frequency> frequencies) {
    DrawTable t;
    t.count_ = static_cast<int>(std::min<size_t>(frequencies.size(), kMaxSymbols));
    // The last entry of the table is never drawn.
    for (int d = 0; d + 1 < t.count_; ++d) {
        const uint32_t w = FrequencyWeight(frequencies[d]);
        t.weight_[d] = static_cast<uint8_t>(w);
        for (uint32_t i = 0; i < w; ++i) t.symbolAt_[t.total_ + i] = static_cast<uint8_t>(d);
        t.total_ += w;
    }
    return t;
}

DrawTable DrawTable::FromIcons(std::span<const IconInfo> icons) {
    std::array<Frequency, kMaxSymbols> f{};
    const size_t n = std::min<size_t>(icons.size(), kMaxSymbols);
    for (size_t i = 0; i < n; ++i) f[i] = icons[i].frequency;
    return FromFrequencies(std::span<const Frequency>(f.data(), n));
}

void BuildStrip(std::span<int> strip, int reel, const DrawTable& table, Random& rng,
                const Board* previousFace) {
    for (size_t i = 0; i < strip.size(); ++i) {
        // Drawn for every cell, carried-over ones included, as the game's reel building does.
        const int d = table.Draw(rng);
        if (previousFace && i < size_t(kRowCount))
            strip[i] = (*previousFace)[kRowCount * reel + 2 - int(i)];
        else
            strip[i] = d;
    }
}

void FaceFromStrip(std::span<const int> strip, int reel, Board& face) {
    const int n = static_cast<int>(strip.size());
    for (int k = 0; k < kRowCount; ++k)
        face[kRowCount * reel + k] = n - 1 - k >= 0 ? strip[n - 1 - k] : kNoSymbol;
}

// ---------------------------------------------------------------------------------------------
// Pay data and paylines
// ---------------------------------------------------------------------------------------------

PayTable PayTable::FromIcons(std::span<const IconInfo> icons) {
    PayTable t;
    t.count_ = static_cast<int>(std::min<size_t>(icons.size(), kMaxSymbols));
    for (int s = 0; s < t.count_; ++s) {
        const IconInfo& icon = icons[s];
        t.type_[s] = icon.iconType;
        t.pay_[s] = {0, 0, icon.xTwo, icon.xThree, icon.xFour, icon.xFive};
        const bool symbolPays = icon.iconType == IconType::Normal || icon.iconType == IconType::Wild;
        for (int run = 2; run <= kReelCount; ++run) {
            t.pays_[s][run] = symbolPays && (run >= 3 || icon.xTwo > 0);
            t.paid_[s][run] = t.pays_[s][run] ? t.pay_[s][run] : 0.0f;
        }
    }
    return t;
}

Payline MakePayline(const LineNumbersInfo& rows) {
    Payline line{LineFacePositions(rows), rows.Rows(), 0, {}};
    for (int f : line.face) line.cells |= 1u << f;
    for (PayoutOrder order : {PayoutOrder::fromLeft, PayoutOrder::fromRight})
        for (int j = 0; j < kReelCount; ++j)
            line.paying[int(order)][j] = static_cast<uint8_t>(line.face[PayingReel(order, j)]);
    return line;
}

Paylines::Paylines(std::span<const LineInfo> lines) {
    for (const LineInfo& line : lines) Add(line.LineNumbers);
}

void Paylines::Add(const LineNumbersInfo& rows) {
    if (Count() >= kMaxPaylines) return;
    const Payline line = MakePayline(rows);
    const uint64_t bit = 1ull << Count();
    for (PayoutOrder order : {PayoutOrder::fromLeft, PayoutOrder::fromRight}) {
        const int r0 = line.rows[PayingReel(order, 0)], r1 = line.rows[PayingReel(order, 1)];
        openings_[int(order)][kRowCount * r0 + r1] |= bit;
    }
    lines_.push_back(line);
}

// ---------------------------------------------------------------------------------------------
// Evaluation
// ---------------------------------------------------------------------------------------------

namespace {

// The window's wild and bonus cells (a bit per face position) and its scatters, looked up
// once per spin.
struct Window {
    uint32_t wild = 0, bonus = 0;
    int scatters = 0, bonusCells = 0;

    Window(const PayTable& table, const Board& face) {
        for (int f = 0; f < kFaceCount; ++f) {
            const IconType t = table.Type(face[f]);
            wild |= uint32_t(t == IconType::Wild) << f;
            bonus |= uint32_t(t == IconType::Bonus) << f;
            bonusCells += t == IconType::Bonus;
            scatters += t == IconType::Scatter;
        }
    }
};

// One payline. kDetail adds what the machine's records need (paying rows, the winner flag);
// the simulator's hot loop leaves it out. Both follow the same steps:
template <bool kDetail>
[[gnu::always_inline]] inline LineResult EvaluateLineIn(const PayTable& table, const Board& face,
                                                        const Window& w, const Payline& line,
                                                        const EvaluationOptions& options) {
    LineResult r;
    const bool main = options.rules == Rules::Main;

    // 1. The line's cells (face positions) in paying order, p0 … p4.
    const std::array<uint8_t, kReelCount>& c = line.paying[int(options.payoutOrder)];

    // 2. Bonus symbols anywhere on the line (reel machine): three or more make it a winner.
    //    (Counted only when the window holds three: a line can hold no more than the window.)
    if (main && (kDetail || w.bonusCells >= 3)) r.bonusCount = std::popcount(w.bonus & line.cells);

    // 3. Line symbol: p0, or after a leading wild the first normal symbol. A scatter met first
    //    (and on the reel machine a bonus symbol) leaves the line to the wild itself; the
    //    cascade machine passes over bonus symbols.
    int id = face[c[0]];
    if ((w.wild >> c[0]) & 1u) {
        for (int j = 1; j < kReelCount; ++j) {
            const IconType t = table.Type(face[c[j]]);
            if (t == IconType::Normal) {
                id = face[c[j]];
                break;
            }
            if (t == IconType::Scatter || (t == IconType::Bonus && main)) break;
        }
    }

    // 4. Run: p0 always counts; then every cell showing the line symbol or a wild, no gaps.
    uint32_t matches = 0;
    for (int j = 1; j < kReelCount; ++j)
        matches |= (uint32_t(face[c[j]] == id) | ((w.wild >> c[j]) & 1u)) << (j - 1);
    const int amount = 1 + std::countr_one(matches);

    // 5. Pay: multiplier × B for a paying run (a run of two only with a multiplier above 0),
    //    doubled by the double-payout boost.
    r.winningValue = table.PaidMultiplier(id, amount) * options.betPerLine;
    if (main && options.doublePayout) r.winningValue = r.winningValue * 2.0f;
    r.fiveOfKind = main && amount == kReelCount;
    r.amount = amount;
    if constexpr (kDetail) {
        r.ID = id;
        r.pays = table.RunPays(id, amount);
        r.winner = r.pays || r.bonusCount >= 3;
        if (r.pays) {
            r.rowCount = amount;
            for (int j = 0; j < amount; ++j) r.rows[j] = line.rows[PayingReel(options.payoutOrder, j)];
        }
    }
    return r;
}

// The lines that can win anything: a line whose first cell (in paying order) is not wild
// and whose second cell neither repeats it nor is wild has a run of one, which pays nothing
// and is no five of a kind. Found from the 3 × 3 openings of the first two paying reels, this
// leaves about a quarter of the lines for the full evaluation. Bonus symbols are counted on
// every line, so a window with three or more of them takes every line.
uint64_t LinesThatCanWin(const Board& face, const Window& w, const Paylines& lines, int active,
                         PayoutOrder order) {
    const uint64_t all = active >= 64 ? ~0ull : (1ull << active) - 1;
    if (w.bonusCells >= 3) return all;
    const int first = kRowCount * PayingReel(order, 0), second = kRowCount * PayingReel(order, 1);
    uint64_t alive = 0;
    for (int r0 = 0; r0 < kRowCount; ++r0)
        for (int r1 = 0; r1 < kRowCount; ++r1) {
            const int a = first + r0, b = second + r1;
            const bool opens = (face[a] == face[b]) | ((w.wild >> a) & 1u) | ((w.wild >> b) & 1u);
            alive |= lines.Opening(order, kRowCount * r0 + r1) & (0 - uint64_t(opens));
        }
    return alive & all;
}

template <bool kDetail>
SpinResult EvaluateSpinIn(const PayTable& table, const Board& face, const Paylines& lines,
                          int lineCount, const EvaluationOptions& options,
                          std::span<LineResult> lineResults) {
    const Window w(table, face);
    SpinResult spin;
    spin.scatters = w.scatters;
    spin.freeSpins = FreeSpinsForScatters(spin.scatters);

    auto add = [&](const LineResult& r) {
        spin.bonusSymbols = r.bonusCount >= 3 ? r.bonusCount : spin.bonusSymbols;
        spin.fiveOfKind |= r.fiveOfKind;
        // Only values above 0 are summed, in line order; adding +0 instead leaves the float
        // sum exactly as it is and spares a branch.
        spin.total += r.winningValue > 0 ? r.winningValue : 0.0f;
    };
    const int active = std::clamp(lineCount, 0, lines.Count());
    if constexpr (kDetail) {
        for (int j = 0; j < active; ++j) {
            const LineResult r = EvaluateLineIn<true>(table, face, w, lines[j], options);
            add(r);
            if (size_t(j) < lineResults.size()) lineResults[j] = r;
        }
    } else {
        // Lines left out pay 0 and raise no flag, so the sum and its order are unchanged.
        for (uint64_t alive = LinesThatCanWin(face, w, lines, active, options.payoutOrder); alive;
             alive &= alive - 1)
            add(EvaluateLineIn<false>(table, face, w, lines[std::countr_zero(alive)], options));
    }
    if (options.rules == Rules::Main) spin.bigWin = IsBigWin(spin.total, options.betPerLine);
    return spin;
}

}  // namespace

LineResult EvaluateLine(const PayTable& table, const Board& face, const Payline& line,
                        const EvaluationOptions& options) {
    return EvaluateLineIn<true>(table, face, Window(table, face), line, options);
}

SpinResult EvaluateSpin(const PayTable& table, const Board& face, const Paylines& lines,
                        int lineCount, const EvaluationOptions& options,
                        std::span<LineResult> lineResults) {
    if (lineResults.empty()) return EvaluateSpinIn<false>(table, face, lines, lineCount, options, {});
    return EvaluateSpinIn<true>(table, face, lines, lineCount, options, lineResults);
}

void StoreLineResult(const LineResult& result, LineInfo& line) {
    line.winningValue = result.winningValue;
    line.winner = result.winner;
    line.winningIconIDs.assign(result.rows.begin(), result.rows.begin() + result.rowCount);
}

}  // namespace sundral
