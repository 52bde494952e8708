// `sundral-sim exact`: the machine's figures enumerated from the draw weights, not sampled.
//
// Why the cells are independent: every cell of a strip is its own weighted draw, and the three
// cells a new strip carries over from the last result (cells 0 to 2) never reach the window,
// because the loader refuses strips shorter than six cells and the window shows the strip's
// last three. So the 15 visible symbols are independent draws with the same distribution
// (symbol d with weight 1/(f(d)+1), the last entry never), whatever the previous spin showed.
// A payline takes one cell per reel, so its five symbols are independent too, and every
// payline has the same win distribution; only features that span lines (the bonus trigger)
// depend on how the lines overlap.
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "tools/sim/commands.h"
#include "tools/sim/prepared_machine.h"

namespace sundral::sim {
namespace {

double Binomial(int n, int k, double p) {
    double c = 1;
    for (int i = 0; i < k; ++i) c = c * (n - i) / (i + 1);
    return c * std::pow(p, k) * std::pow(1 - p, n - k);
}

// Probability that a drawn cell is of `type`.
double TypeProbability(const PreparedMachine& m, IconType type) {
    double p = 0;
    for (int s = 0; s < m.draw.SymbolCount(); ++s)
        if (m.pays.Type(s) == type) p += m.draw.Probability(s);
    return p;
}

// Expected win of one payline at a bet of 1, by walking the line's cells in paying order and
// stopping as soon as the cells drawn so far settle the line (the run has ended, its symbol is
// known); the settled line is then evaluated by the game's own EvaluateLine.
class LineEnumerator {
public:
    LineEnumerator(const PreparedMachine& m, Rules rules)
        : m_(m), options_{.rules = rules, .payoutOrder = m.config.payoutOrder, .betPerLine = 1} {
        line_ = MakePayline(LineNumbersInfo{});
    }

    double Expected() {
        sum_ = 0;
        Walk(0, 1.0);
        return sum_;
    }

private:
    bool Settled(int depth) const {
        if (depth == kReelCount) return true;
        const PayTable& t = m_.pays;
        int id = -1;
        if (t.Type(p_[0]) != IconType::Wild) {
            id = p_[0];
        } else {
            for (int j = 1; j < depth && id < 0; ++j) {
                const IconType ty = t.Type(p_[j]);
                if (ty == IconType::Normal) id = p_[j];
                else if (ty == IconType::Scatter || (ty == IconType::Bonus && options_.rules == Rules::Main))
                    id = p_[0];
            }
            if (id < 0) return false;
        }
        int run = 1;
        while (run < depth && (p_[run] == id || t.Type(p_[run]) == IconType::Wild)) ++run;
        return run < depth;
    }

    void Walk(int depth, double probability) {
        if (depth > 0 && Settled(depth)) {
            Board face{};
            for (int j = 0; j < kReelCount; ++j)
                face[line_.face[PayingReel(options_.payoutOrder, j)]] = j < depth ? p_[j] : p_[0];
            sum_ += probability * double(EvaluateLine(m_.pays, face, line_, options_).winningValue);
            return;
        }
        for (int s = 0; s < m_.draw.SymbolCount(); ++s) {
            const double ps = m_.draw.Probability(s);
            if (ps == 0) continue;
            p_[depth] = s;
            Walk(depth + 1, probability * ps);
        }
    }

    const PreparedMachine& m_;
    EvaluationOptions options_;
    Payline line_;
    std::array<int, kReelCount> p_{};
    double sum_ = 0;
};

struct BonusFigures {
    double pTrigger = 0;
    // expected picks granted per spin (tempBonusState of a triggering spin, else 0)
    double expectedPicks = 0;
};

// Over every pattern of bonus / not-bonus cells of the window: a spin triggers when some active
// line holds three or more; the picks granted are the count of the last such line.
BonusFigures EnumerateBonus(const PreparedMachine& m, int lineCount, double q) {
    std::vector<uint32_t> masks;
    for (int j = 0; j < lineCount; ++j) {
        uint32_t mask = 0;
        for (int f : m.lines[j].face) mask |= 1u << f;
        masks.push_back(mask);
    }
    std::array<double, kFaceCount + 1> weight{};
    for (int k = 0; k <= kFaceCount; ++k) weight[k] = std::pow(q, k) * std::pow(1 - q, kFaceCount - k);
    BonusFigures out;
    for (uint32_t cells = 0; cells < (1u << kFaceCount); ++cells) {
        int picks = 0;
        for (uint32_t mask : masks) {
            const int c = std::popcount(cells & mask);
            if (c >= 3) picks = c;
        }
        if (picks == 0) continue;
        const double w = weight[std::popcount(cells)];
        out.pTrigger += w;
        out.expectedPicks += w * picks;
    }
    return out;
}

}  // namespace

int RunExact(const ExactArgs& args) {
    auto machine = LoadPreparedMachine(args.machine);
    if (!machine) return kBadInput;
    const auto lineCount = ResolveLineCount(*machine, args.lines);
    if (!lineCount) return kBadInput;
    const auto start = std::chrono::steady_clock::now();

    const double perLine = LineEnumerator(*machine, Rules::Main).Expected();
    const double perSpin = perLine * *lineCount;

    const double qScatter = TypeProbability(*machine, IconType::Scatter);
    double pScatter3 = 0, freeSpins = 0;
    for (int c = 3; c <= kFaceCount; ++c) {
        const double p = Binomial(kFaceCount, c, qScatter);
        pScatter3 += p;
        freeSpins += p * FreeSpinsForScatters(c);
    }
    const double qBonus = TypeProbability(*machine, IconType::Bonus);
    double pLineBonus3 = 0;
    for (int c = 3; c <= kReelCount; ++c) pLineBonus3 += Binomial(kReelCount, c, qBonus);
    const BonusFigures bonus = EnumerateBonus(*machine, *lineCount, qBonus);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    if (args.json) {
        std::printf("{\"expectedLineWinPerSpin\":%s,\"expectedLineWinPerLine\":%s,"
                    "\"pScatter3Plus\":%s,\"expectedFreeSpinsPerSpin\":%s,\"pBonusTrigger\":%s,"
                    "\"pLineBonus3Plus\":%s}\n",
                    Number(perSpin).c_str(), Number(perLine).c_str(), Number(pScatter3).c_str(),
                    Number(freeSpins).c_str(), Number(bonus.pTrigger).c_str(),
                    Number(pLineBonus3).c_str());
        return 0;
    }

    const std::string name = machine->name.empty() ? args.machine : machine->name;
    std::printf("%s: exact figures, %d lines (%.1f ms)\n\n", name.c_str(), *lineCount, seconds * 1e3);
    std::printf("  expected line win per spin   %.9f  (per unit of bet per line)\n", perSpin);
    std::printf("  return of line wins          %.9f  (per coin staked on the lines)\n", perLine);
    std::printf("  3+ scatters                  %.9f  (1 in %.1f spins)\n", pScatter3, 1 / pScatter3);
    std::printf("  free spins per spin          %.9f\n", freeSpins);
    std::printf("  pick-bonus trigger           %.9f  (1 in %.1f spins)\n", bonus.pTrigger,
                1 / bonus.pTrigger);
    std::printf("  3+ bonus symbols on one line %.9f\n", pLineBonus3);

    // Free spins play like paid spins and can retrigger: each paid spin brings 1/(1 − f)
    // spins in all. One trigger in five plays the pick bonus (the other games of the rotation
    // pay amounts unrelated to the bet); its picks open distinct chests, each worth the mean
    // prize on average.
    if (freeSpins < 1) {
        const double spinsPerPaid = 1 / (1 - freeSpins);
        double meanPrize = 0;
        for (float a : machine->pickPrizes) meanPrize += a;
        meanPrize /= double(machine->pickPrizes.size());
        const double pick = bonus.expectedPicks * meanPrize / 5 / *lineCount;
        std::printf("\n  return of line wins with free spins           %.6f\n", perLine * spinsPerPaid);
        std::printf("  pick-bonus share (1 trigger in 5, free spins incl.) %.6f\n", pick * spinsPerPaid);
        std::printf("  line wins + free spins + pick bonus           %.6f\n",
                    (perLine + pick) * spinsPerPaid);
    }
    return 0;
}

}  // namespace sundral::sim
