// The vector path's AVX2 code, called only where VectorSpins::CpuSupported(), so the program
// still runs on a processor without AVX2. No FMA: every float step is the scalar path's, to the
// bit.
#include <immintrin.h>

#include <bit>

#include "tools/sim/vector_spins.h"

// Only the functions below are built for AVX2, POPCNT and BMI1. The headers' inline functions
// stay built for the base processor: a copy of one compiled here with AVX2 (as -mavx2 on the
// whole file would make in a build that does not inline it) could be the one the linker keeps
// for the scalar path too.
#pragma GCC target("avx2,popcnt,bmi")

namespace sundral::sim::avx2 {
namespace {

constexpr uint32_t kWindowMask = (1u << kFaceCount) - 1;
constexpr uint32_t kSliceMask = (1u << WindowDraw::kBits) - 1;

// A slice above the window table's whole repetitions draws again from the draw table, as
// WindowDraw does. Inline (and rare): a generator whose address reached a call would live in
// memory for the whole loop.
[[gnu::always_inline]] inline uint64_t Cell(const VectorTables& t, uint32_t slice, Random& rng) {
    const uint8_t code = t.slice[slice & kSliceMask];
    if (code == VectorTables::kRedraw) [[unlikely]]
        return t.entry[rng.Below(t.totalWeight)];
    return code;
}

// The window's 15 codes by face position, byte 15 zero; the generator is read exactly as
// WindowDraw::Draw reads it (three slices of each number, low first, redraws in between).
// Cells are gathered in two 64-bit registers: byte stores read back as one vector would wait
// for the stores to retire.
[[gnu::always_inline]] inline __m128i DrawCodes(const VectorTables& t, Random& rng) {
    uint64_t half[2] = {0, 0};
#pragma GCC unroll 5
    for (int n = 0; n < kFaceCount; n += 3) {
        const uint32_t x = rng.Next();
        half[n / 8] |= Cell(t, x, rng) << (8 * (n % 8));
        half[(n + 1) / 8] |= Cell(t, x >> WindowDraw::kBits, rng) << (8 * ((n + 1) % 8));
        half[(n + 2) / 8] |= Cell(t, x >> (2 * WindowDraw::kBits), rng) << (8 * ((n + 2) % 8));
    }
    return _mm_set_epi64x(int64_t(half[1]), int64_t(half[0]));
}

[[gnu::always_inline]] inline __m256i Set(int8_t v) { return _mm256_set1_epi8(v); }

// The spin's result from the window's codes: the scalar EvaluateSpin's steps lane by lane, on
// kBlocks blocks of 32 lines (t.blocks; a constant, so the loop unrolls).
template <int kBlocks>
[[gnu::always_inline]] inline SpinResult EvaluateCodes(const VectorTables& t, __m128i window) {
    SpinResult spin;
    // Scatters lie from payEnd to below scatterEnd, bonus symbols from scatterEnd on.
    const __m128i belowPay = _mm_cmpgt_epi8(_mm_set1_epi8(t.payEnd), window);
    const __m128i belowScatter = _mm_cmpgt_epi8(_mm_set1_epi8(t.scatterEnd), window);
    const uint32_t scatterCells = uint32_t(_mm_movemask_epi8(_mm_andnot_si128(belowPay, belowScatter))) & kWindowMask;
    const uint32_t bonusCells = ~uint32_t(_mm_movemask_epi8(belowScatter)) & kWindowMask;
    spin.scatters = std::popcount(scatterCells);
    spin.freeSpins = FreeSpinsForScatters(spin.scatters);
    // A line holds no more bonus symbols than the window: only a window with three or more
    // needs the count per line (the last line with three or more sets it).
    if (std::popcount(bonusCells) >= 3) [[unlikely]]
        for (int j = 0; j < t.activeLines; ++j) {
            const int c = std::popcount(bonusCells & t.lineCells[j]);
            spin.bonusSymbols = c >= 3 ? c : spin.bonusSymbols;
        }

    const __m256i board = _mm256_broadcastsi128_si256(window);
    const __m256i wildEnd = Set(t.wildEnd), payEnd = Set(t.payEnd), twoEnd = Set(t.twoEnd),
                  twoFrom = Set(int8_t(t.twoBegin - 1));
    float total = 0;
    uint32_t fives = 0;
    for (int k = 0; k < kBlocks; ++k) {
        // 1. Each lane's five cells in paying order, and which of them are wild.
        __m256i s[kReelCount], wild[kReelCount];
#pragma GCC unroll 5
        for (int p = 0; p < kReelCount; ++p) {
            s[p] = _mm256_shuffle_epi8(board, _mm256_load_si256(reinterpret_cast<const __m256i*>(t.cells[k][p].data())));
            wild[p] = _mm256_cmpgt_epi8(wildEnd, s[p]);
        }
        // 2. Line symbol: the first cell, or after leading wilds the first normal symbol; a
        //    scatter or bonus symbol met first leaves the line to the wild.
        __m256i id = s[0], open = wild[0];
#pragma GCC unroll 4
        for (int p = 1; p < kReelCount; ++p) {
            const __m256i normal = _mm256_andnot_si256(wild[p], _mm256_cmpgt_epi8(payEnd, s[p]));
            id = _mm256_blendv_epi8(id, s[p], _mm256_and_si256(open, normal));
            open = _mm256_and_si256(open, wild[p]);
        }
        // 3. Run: the cells after the first showing the line symbol or a wild, no gaps; rN
        //    marks the lanes whose run is N or longer.
        auto match = [&](int p) { return _mm256_or_si256(_mm256_cmpeq_epi8(s[p], id), wild[p]); };
        const __m256i r2 = match(1);
        const __m256i r3 = _mm256_and_si256(r2, match(2));
        const __m256i r4 = _mm256_and_si256(r3, match(3));
        const __m256i r5 = _mm256_and_si256(r4, match(4));
        const uint32_t lanes = t.activeLanes[k];
        fives |= uint32_t(_mm256_movemask_epi8(r5)) & lanes;
        // 4. Pays: a wild or normal symbol with a run of three or more, or of two where its
        //    multiplier for two is above 0.
        const __m256i paysLong = _mm256_cmpgt_epi8(payEnd, id);
        const __m256i paysTwo = _mm256_and_si256(_mm256_cmpgt_epi8(twoEnd, id), _mm256_cmpgt_epi8(id, twoFrom));
        const __m256i paying = _mm256_or_si256(_mm256_and_si256(r3, paysLong),
                                               _mm256_and_si256(_mm256_andnot_si256(r3, r2), paysTwo));
        uint32_t bits = uint32_t(_mm256_movemask_epi8(paying)) & lanes;
        // 5. The paying lanes' wins, summed in line order as the scalar evaluation does. Half
        //    the spins win nothing and most of the rest on one or two lines, so the first two
        //    are taken without a branch: an empty mask gives lane 32, whose zero bytes stand for
        //    a win of 0, and adding 0 leaves a sum as it is. A third paying line takes the loop.
        const __m256i run = _mm256_sub_epi8(
            _mm256_sub_epi8(_mm256_sub_epi8(_mm256_sub_epi8(Set(1), r2), r3), r4), r5);
        alignas(32) uint8_t ids[2 * VectorTables::kLanes], runs[2 * VectorTables::kLanes];
        _mm256_store_si256(reinterpret_cast<__m256i*>(ids), id);
        _mm256_store_si256(reinterpret_cast<__m256i*>(ids + VectorTables::kLanes), _mm256_setzero_si256());
        _mm256_store_si256(reinterpret_cast<__m256i*>(runs), run);
        _mm256_store_si256(reinterpret_cast<__m256i*>(runs + VectorTables::kLanes), _mm256_setzero_si256());
        auto win = [&](uint32_t j) { return t.value[size_t(ids[j]) * 8 + runs[j]]; };
        // tzcnt gives 32 for an empty mask
        const uint32_t first = _tzcnt_u32(bits);
        bits &= bits - 1;
        const uint32_t second = _tzcnt_u32(bits);
        bits &= bits - 1;
        total += win(first);
        total += win(second);
        for (; bits; bits &= bits - 1) [[unlikely]]
            total += win(_tzcnt_u32(bits));
    }
    spin.total = total;
    spin.fiveOfKind = fives != 0;
    spin.bigWin = IsBigWin(total, t.betPerLine);
    return spin;
}

}  // namespace

void Draw(const VectorTables& t, Random& rng, uint8_t* codes16) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(codes16), DrawCodes(t, rng));
}

SpinResult Evaluate(const VectorTables& t, const uint8_t* codes16) {
    const __m128i window = _mm_loadu_si128(reinterpret_cast<const __m128i*>(codes16));
    switch (t.blocks) {
        case 0: return EvaluateCodes<0>(t, window);
        case 1: return EvaluateCodes<1>(t, window);
        default: return EvaluateCodes<2>(t, window);
    }
}

namespace {

template <int kBlocks>
void PlayBlocks(const VectorTables& t, Random& rngInOut, uint64_t spins, Tally& tallyInOut,
                ChunkWins& chunkInOut) {
    // Locals, so the loop keeps them in registers.
    Random rng = rngInOut;
    Tally tally = tallyInOut;
    ChunkWins chunk = chunkInOut;
    // Two spins at a time: the second's draw and evaluation overlap the first's (each spin is
    // mostly one chain of steps), and they are counted in order.
    uint64_t i = 0;
    for (; i + 2 <= spins; i += 2) {
        const __m128i first = DrawCodes(t, rng);
        const __m128i second = DrawCodes(t, rng);
        const SpinResult a = EvaluateCodes<kBlocks>(t, first);
        const SpinResult b = EvaluateCodes<kBlocks>(t, second);
        CountSpin(a, tally, chunk);
        CountSpin(b, tally, chunk);
    }
    if (i < spins) CountSpin(EvaluateCodes<kBlocks>(t, DrawCodes(t, rng)), tally, chunk);
    rngInOut = rng;
    tallyInOut = tally;
    chunkInOut = chunk;
}

}  // namespace

void Play(const VectorTables& t, Random& rng, uint64_t spins, Tally& tally, ChunkWins& chunk) {
    switch (t.blocks) {
        case 0: return PlayBlocks<0>(t, rng, spins, tally, chunk);
        case 1: return PlayBlocks<1>(t, rng, spins, tally, chunk);
        default: return PlayBlocks<2>(t, rng, spins, tally, chunk);
    }
}

}  // namespace sundral::sim::avx2
