// OlvarSlots' payout: CalculatePayout evaluates the window with the rules' evaluation (the code
// the simulator runs) into the payline records; settling totals the wins when the reels stop,
// marks the paying cells and credits the win. AddCoins and AddExperience reach the profile.
#include "slot/main/olvar_slots.h"

#include <algorithm>
#include <array>
#include <span>

#include "core/prefs.h"
#include "profile/user_data.h"

namespace sundral {

// ---------------------------------------------------------------------------------------------
// CalculatePayout
// ---------------------------------------------------------------------------------------------

void OlvarSlots::CalculatePayout() {
    // 1.
    tempBonusState = 0;
    ifFiveOfKind = false;

    // 2. Every payline, active or not, starts the spin hidden and without a win.
    machine::ResetPaylines(lineParentObjects_, linesInfo.lineInfo);

    // The tables may have changed since the last spin (a boost, a test); they are small.
    payTable_ = sundral::PayTable::FromIcons(iconInfo);
    paylines_ = Paylines(linesInfo.lineInfo);
    // A window with a blank cell (an empty symbol table) wins nothing.
    for (int symbol : faceIcons)
        if (symbol < 0 || symbol >= payTable_.SymbolCount()) return;

    const int active = std::clamp(lineCount, 0, paylines_.Count());
    std::array<LineResult, kMaxPaylines> results{};
    const EvaluationOptions options{
        .rules = Rules::Main,
        .payoutOrder = payoutOrder,
        .betPerLine = BetPerLine(),
        .doublePayout = userData && userData->doubleWinPayout,
    };
    const SpinResult spin = EvaluateSpin(payTable_, faceIcons, paylines_, active, options,
                                         std::span<LineResult>(results.data(), size_t(active)));

    // 3. Scatters anywhere in the window: c × (c − 2) free spins for three or more; with fewer
    //    an award still pending stays.
    if (spin.scatters > 2) tempScatter = spin.freeSpins;

    // 4. The active lines' wins, bonus trigger and five of a kind (the boost's doubling included).
    for (int j = 0; j < active; ++j) StoreLineResult(results[size_t(j)], linesInfo.lineInfo[size_t(j)]);
    tempBonusState = spin.bonusSymbols;
    ifFiveOfKind = spin.fiveOfKind;
}

// ---------------------------------------------------------------------------------------------
// Settling the spin
// ---------------------------------------------------------------------------------------------

double OlvarSlots::SpinTotal() const {
    double total = 0;
    for (const LineInfo& line : linesInfo.lineInfo)
        if (line.winningValue > 0) total += double(line.winningValue);
    return ExactCoins(total);
}

double OlvarSlots::TotalAndMarkWins() {
    const double total = SpinTotal();
    for (const LineInfo& line : linesInfo.lineInfo) {
        if (!line.winner) continue;
        for (size_t j = 0; j < line.winningIconIDs.size(); ++j) {
            const int r = PayingReel(payoutOrder, int(j));
            if (r < 0 || r >= int(reelInfo.size())) continue;
            auto& strip = reelInfo[size_t(r)].slotOrder;
            // the cell in that row of the visible window
            const int cell = int(strip.size()) - 1 - line.winningIconIDs[j];
            if (cell >= 0 && cell < int(strip.size())) strip[size_t(cell)].canAnimate = true;
        }
    }
    return total;
}

void OlvarSlots::CreditWin(double total) {
    // 4. Big win: more than 200 times the bet per line.
    if (IsBigWin(float(total), BetPerLine())) displayWinningEffects = true;

    // 5.
    if (total > 0) {
        if (userData && userData->scatterSpinning) {
            // Free-spin wins are collected and credited when the series ends.
            userData->totalFreeCoins = ExactCoins(userData->totalFreeCoins + total);
            userData->Ledger().won += total;
            totalPayout = userData->totalFreeCoins;
        } else {
            // Counted up visibly for a big win, at once otherwise; totalPayout becomes the win.
            if (userData) userData->AddWin(total, displayWinningEffects, BetStep());
            totalPayout += total;
        }
        OfferDoubleUp();
        displayWinningLine = true;
        StartSequence(ChangeWiningLine());
    } else if (userData) {
        userData->winDoubleBet = false;
    }
}

// ---------------------------------------------------------------------------------------------
// The profile
// ---------------------------------------------------------------------------------------------

void OlvarSlots::AddCoins(double amount, bool increment) {
    if (userData) userData->AddCoins(amount, increment, BetStep());
    totalPayout += amount;
}

void OlvarSlots::AddExperience(double amount) {
    if (userData) userData->AddExperience(amount);
}

namespace {
// the dice game's turn in the bonus rotation (bonus_rotation.cpp): it reports through the memory
// game's carrier and flag, so the turn tells the two apart
constexpr int kDiceInRotation = 4;
}  // namespace

void OlvarSlots::CreditHandOver() {
    if (!userData) {
        CreditExternalGameResult();
        return;
    }
    UserData& profile = *userData;
    PrefsTransaction credited(profile.Store(), true);
    const double before = profile.coins;
    const CreditKind kind = profile.isDoubleWinScene ? CreditKind::DoubleUp
                            : profile.isWheelScene   ? CreditKind::Wheel
                            : profile.isMemoryScene  ? (profile.bonusGame == kDiceInRotation ? CreditKind::Dice : CreditKind::Memory)
                            : profile.isHorceRace    ? CreditKind::HorseRace
                                                     : CreditKind::Other;
    CreditExternalGameResult();
    // the hand-over record goes with the credit
    profile.StoreChanges();
    if (profile.coins != before) profile.Credited(kind, profile.coins - before);
}

}  // namespace sundral
