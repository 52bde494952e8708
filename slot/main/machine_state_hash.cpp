// The machine's part of the game's state hash: its figures, the strips and where the reels stand.
#include "core/state_hash.h"
#include "slot/main/olvar_slots.h"

namespace sundral {

void OlvarSlots::HashState(StateHash& hash) const {
    for (int value : {lineCount, tempScatter, tempBonusState, picks, winningLineCount, winningLineCycle, prevIconCount})
        hash.Mix(value);
    for (bool value : {spinning, iconsSet, ifFiveOfKind, displayWinningLine, displayWinningEffects, generatingLine})
        hash.Mix(value);
    for (double value : {totalPayout, bonusWinnings}) hash.Mix(value);
    for (float value : {curSpinSpeed, scatterTimer, effectsTimer, fadeValue}) hash.Mix(value);
    for (const auto& icon : faceIcons) hash.Mix(int(icon));
    for (const auto& reel : reelInfo) {
        hash.Mix(uint64_t(reel.slotOrder.size()));
        for (const auto& cell : reel.slotOrder) hash.Mix(int(cell.ID));
        hash.Mix(reel.spinning);
        hash.Mix(reel.targetPosition);
    }
}

}  // namespace sundral
