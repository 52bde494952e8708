// The weighted draw tables, strip building and the payline evaluation of both slot machines.
#include "slot/rules/evaluation.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

WindowDraw::WindowDraw(const DrawTable& table) : table_(table) {
    symbolAt_.fill(kRedraw);
    // Only whole repetitions of the look-up: a partial one would favour its first symbols.
    const uint32_t total = table.TotalWeight();
    if (total == 0 || total > symbolAt_.size()) return;
    std::array<uint8_t, kMaxSymbols * 12> once{};
    uint32_t at = 0;
    for (int d = 0; d < table.SymbolCount(); ++d)
        for (uint32_t i = 0; i < table.Weight(d); ++i) once[at++] = static_cast<uint8_t>(d);
    const uint32_t whole = static_cast<uint32_t>(symbolAt_.size()) / total * total;
    for (uint32_t v = 0; v < whole; ++v) symbolAt_[v] = once[v % total];
}

int WindowDraw::Redraw(Random& rng) const { return table_.Draw(rng); }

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
        const int type = int(icon.iconType);
        if (type >= 0 && type < int(t.ofType_.size()))
            t.ofType_[type][t.ofTypeCount_[type]++] = static_cast<uint8_t>(s);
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
        for (int j = 0; j < kReelCount; ++j)
            for (uint32_t rowBits = 0; rowBits < (1u << kRowCount); ++rowBits)
                if ((rowBits >> line.rows[PayingReel(order, j)]) & 1u)
                    crossings_[int(order)][j][rowBits] |= bit;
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

// Set bits of a window mask (15 bits); the generic x86-64 target has no popcount instruction.
constexpr int CountCells(uint32_t m) {
    m = m - ((m >> 1) & 0x5555u);
    m = (m & 0x3333u) + ((m >> 2) & 0x3333u);
    m = (m + (m >> 4)) & 0x0F0Fu;
    return int((m + (m >> 8)) & 0x1Fu);
}

// The window as one byte per face position, for masks of the cells showing a symbol (bit f for
// face position f).
class WindowBytes {
public:
    explicit WindowBytes(const Board& face) {
#if defined(__SSE2__)
        // Symbols are below 64, so the saturating packs keep them as they are. The last load
        // ends at cell 14 (the board's end) and is shifted down by one cell; the 16th byte is
        // then 0, and every mask leaves it out.
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(face.data()));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(face.data() + 4));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(face.data() + 8));
        const __m128i d = _mm_srli_si128(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(face.data() + 11)), 4);
        bytes_ = _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
#else
        for (int f = 0; f < kFaceCount; ++f) bytes_[f] = static_cast<uint8_t>(face[f]);
#endif
    }

    uint32_t Showing(int symbol) const {
#if defined(__SSE2__)
        const __m128i eq = _mm_cmpeq_epi8(bytes_, _mm_set1_epi8(static_cast<char>(symbol)));
        return uint32_t(_mm_movemask_epi8(eq)) & kWindowMask;
#else
        uint32_t m = 0;
        for (int f = 0; f < kFaceCount; ++f) m |= uint32_t(bytes_[f] == symbol) << f;
        return m;
#endif
    }

    uint32_t ShowingType(const PayTable& table, IconType type) const {
        uint32_t m = 0;
        for (uint8_t s : table.SymbolsOfType(type)) m |= Showing(s);
        return m;
    }

    static constexpr uint32_t kWindowMask = (1u << kFaceCount) - 1;

private:
#if defined(__SSE2__)
    __m128i bytes_;
#else
    std::array<uint8_t, kFaceCount> bytes_{};
#endif
};

// The spin without per-line results, for the simulator: the same figures as the per-line
// evaluation, found for groups of lines at once. The lines whose first paying cell shows the
// same symbol s (not a wild) share their line symbol s; for them the rows of each further reel
// that show s or a wild give, from the crossing table, the set of lines whose run reaches that
// reel, and four ANDs give every run length of the group. Lines that open on a wild take their
// symbol from the second paying cell when it settles it (a normal symbol names the line, a
// scatter, or on the reel machine a bonus symbol, leaves it to the wild); the rest (a second
// wild, the cascade machine passing over a bonus symbol) are evaluated line by line. Only
// paying lines are visited, and their wins are summed in line order as the per-line evaluation
// does, so the float total is the same to the bit.
template <PayoutOrder kOrder, Rules kRules>
SpinResult EvaluateSpinGrouped(const PayTable& table, const Board& face, const Paylines& lines,
                               int lineCount, const EvaluationOptions& options) {
    constexpr bool kMain = kRules == Rules::Main;
    constexpr int kShift[kReelCount] = {
        kRowCount * PayingReel(kOrder, 0), kRowCount * PayingReel(kOrder, 1),
        kRowCount * PayingReel(kOrder, 2), kRowCount * PayingReel(kOrder, 3),
        kRowCount * PayingReel(kOrder, 4)};
    const float bet = options.betPerLine;
    const bool doubled = kMain && options.doublePayout;
    const WindowBytes window(face);
    const uint32_t wild = window.ShowingType(table, IconType::Wild);

    SpinResult spin;
    spin.scatters = CountCells(window.ShowingType(table, IconType::Scatter));
    spin.freeSpins = FreeSpinsForScatters(spin.scatters);
    const int active = std::clamp(lineCount, 0, lines.Count());
    if (active == 0) return spin;
    const uint64_t all = active >= 64 ? ~0ull : (1ull << active) - 1;

    // Bonus symbols anywhere on a line: a line can hold no more than the window, so only a
    // window with three or more needs the count per line.
    if constexpr (kMain) {
        const uint32_t bonus = window.ShowingType(table, IconType::Bonus);
        if (CountCells(bonus) >= 3) [[unlikely]]
            for (int j = 0; j < active; ++j) {
                const int c = CountCells(bonus & lines[j].cells);
                spin.bonusSymbols = c >= 3 ? c : spin.bonusSymbols;
            }
    }

    std::array<float, kMaxPaylines> win;
    uint64_t winners = 0, fives = 0;

    // The lines of `group`, all with line symbol `id` and their second paying cell showing id
    // or a wild or (then the run is one) neither.
    auto runs = [&](uint64_t group, int id) {
        const uint32_t m = window.Showing(id) | wild;
        const uint64_t r2 = group & lines.Crossing(kOrder, 1, m >> kShift[1]);
        const uint64_t r3 = r2 & lines.Crossing(kOrder, 2, m >> kShift[2]);
        const uint64_t r4 = r3 & lines.Crossing(kOrder, 3, m >> kShift[3]);
        const uint64_t r5 = r4 & lines.Crossing(kOrder, 4, m >> kShift[4]);
        fives |= r5;
        const uint64_t paying = (r3 & (0 - uint64_t(table.RunPays(id, 3)))) |
                                (r2 & ~r3 & (0 - uint64_t(table.RunPays(id, 2))));
        for (uint64_t b = paying; b; b &= b - 1) {
            const int j = std::countr_zero(b);
            const int amount = 2 + int((r3 >> j) & 1u) + int((r4 >> j) & 1u) + int((r5 >> j) & 1u);
            // the same float steps as the line by line evaluation
            float v = table.PaidMultiplier(id, amount) * bet;
            if (doubled) v = v * 2.0f;
            win[j] = v;
        }
        winners |= paying;
    };
    auto oneByOne = [&](uint64_t group) {
        const Window w(table, face);
        for (uint64_t b = group; b; b &= b - 1) {
            const int j = std::countr_zero(b);
            const LineResult r = EvaluateLineIn<false>(table, face, w, lines[j], options);
            win[j] = r.winningValue;
            fives |= uint64_t(r.fiveOfKind) << j;
        }
        winners |= group;
    };

    for (int k0 = 0; k0 < kRowCount; ++k0) {
        const int f0 = kShift[0] + k0;
        const uint64_t group = lines.Crossing(kOrder, 0, 1u << k0) & all;
        if (!((wild >> f0) & 1u)) [[likely]] {
            runs(group, face[f0]);
            continue;
        }
        for (int k1 = 0; k1 < kRowCount; ++k1) {
            const uint64_t sub = group & lines.Crossing(kOrder, 1, 1u << k1);
            if (!sub) continue;
            const int s1 = face[kShift[1] + k1];
            const IconType t1 = table.Type(s1);
            if (t1 == IconType::Normal)
                runs(sub, s1);
            else if (t1 == IconType::Scatter || (t1 == IconType::Bonus && kMain))
                runs(sub, face[f0]);
            else
                oneByOne(sub);
        }
    }

    float total = 0;
    for (uint64_t b = winners; b; b &= b - 1) {
        const float v = win[std::countr_zero(b)];
        total += v > 0 ? v : 0.0f;
    }
    spin.total = total;
    if constexpr (kMain) {
        spin.fiveOfKind = fives != 0;
        spin.bigWin = IsBigWin(total, bet);
    }
    return spin;
}

// The spin line by line, with the records' detail: the game's path.
SpinResult EvaluateSpinByLine(const PayTable& table, const Board& face, const Paylines& lines,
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
    for (int j = 0; j < active; ++j) {
        const LineResult r = EvaluateLineIn<true>(table, face, w, lines[j], options);
        add(r);
        if (size_t(j) < lineResults.size()) lineResults[j] = r;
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
    if (lineResults.empty()) {
        constexpr auto L = PayoutOrder::fromLeft, R = PayoutOrder::fromRight;
        const bool right = options.payoutOrder == R, main = options.rules == Rules::Main;
        if (main)
            return right ? EvaluateSpinGrouped<R, Rules::Main>(table, face, lines, lineCount, options)
                         : EvaluateSpinGrouped<L, Rules::Main>(table, face, lines, lineCount, options);
        return right ? EvaluateSpinGrouped<R, Rules::Cascade>(table, face, lines, lineCount, options)
                     : EvaluateSpinGrouped<L, Rules::Cascade>(table, face, lines, lineCount, options);
    }
    return EvaluateSpinByLine(table, face, lines, lineCount, options, lineResults);
}

void StoreLineResult(const LineResult& result, LineInfo& line) {
    line.winningValue = result.winningValue;
    line.winner = result.winner;
    line.winningIconIDs.assign(result.rows.begin(), result.rows.begin() + result.rowCount);
}

}  // namespace sundral
