// OlvarSlots' winning-line display: the cycle that shows each winning line for a second and its
// blink, the highlight squares on the paying cells, the line cut back to the squares' borders,
// and the dimmed window with the paying symbols animated. The squares, the blink, the search for
// the next winning line and the cut are the shared parts (slot/shared/).
#include <algorithm>
#include <cmath>
#include <string>

#include "core/engine.h"
#include "core/line_renderer.h"
#include "core/resources.h"
#include "core/scene.h"
#include "core/sprite.h"
#include "slot/main/olvar_slots.h"
#include "slot/shared/paylines.h"
#include "slot/shared/winning_lines.h"

namespace sundral {

namespace {

// opacity of the visible symbols while a winning line is presented
constexpr float kDimmedAlpha = 0.5f;
// highlight squares are drawn over the reel frame, like the paylines
constexpr int kHighlightOrder = 15;

// Sets the opacity of the three visible cells of every reel, keeping their colour.
void SetWindowAlpha(std::vector<machine::ReelInfo>& reels, float alpha) {
    for (auto& reel : reels) {
        const int length = int(reel.slotOrder.size());
        for (int cell = length - 1; cell >= length - kRowCount && cell >= 0; --cell) {
            GameObject* o = reel.slotOrder[size_t(cell)].sprite.Get();
            SpriteRenderer* picture = o ? o->GetComponent<SpriteRenderer>() : nullptr;
            if (!picture) continue;
            Color c = picture->material().color;
            c.a = alpha;
            picture->material().color = c;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The cycle and its blink
// ---------------------------------------------------------------------------------------------

Sequence OlvarSlots::ChangeWiningLine() {
    // Only the newest cycle runs: one started while an older one still waits ends the older.
    const int cycle = ++winningLineCycle;
    winningLineCount = 0;
    while (displayWinningLine && cycle == winningLineCycle) {
        // The current line is tested first. A table without a winner ends the cycle rather than
        // searching for ever.
        const int found = machine::FindWinningLine(linesInfo.lineInfo, winningLineCount);
        if (found < 0) co_return;
        winningLineCount = found;

        HideAllLines();
        effectsTimer = 0;
        AnimateLineIcons();

        co_await sundral::Wait(machine::kSecondsPerLine);
        if (cycle != winningLineCycle) co_return;
        IncWinningLineCount();
    }
}

void OlvarSlots::IncWinningLineCount() {
    winningLineCount = machine::NextLineIndex(winningLineCount, int(linesInfo.lineInfo.size()));
}

void OlvarSlots::HideAllLines() {
    machine::HidePaylines(lineParentObjects_);
    HideSquares();
}

void OlvarSlots::BlinkWinningLine(float deltaTime) {
    if (!displayWinningLine) return;
    GameObject* drawing = winningLineCount >= 0 && winningLineCount < int(lineParentObjects_.size())
                              ? lineParentObjects_[size_t(winningLineCount)].Get()
                              : nullptr;
    if (machine::AdvanceBlink(effectsTimer, deltaTime)) {
        if (drawing) drawing->SetActive(true);
    } else {
        if (drawing) drawing->SetActive(false);
        HideSquares();
    }
}

// ---------------------------------------------------------------------------------------------
// Dimming and the paying symbols
// ---------------------------------------------------------------------------------------------

void OlvarSlots::AnimateLineIcons() {
    if (winningLineCount < 0 || winningLineCount >= int(linesInfo.lineInfo.size())) return;
    const LineInfo& line = linesInfo.lineInfo[size_t(winningLineCount)];
    log().Info(std::to_string(winningLineCount));
    DarkIcons();
    for (size_t i = 0; i < line.winningIconIDs.size(); ++i) {
        const int r = PayingReel(payoutOrder, int(i));
        if (r < 0 || r >= int(reelInfo.size())) continue;
        const int s = int(reelInfo[size_t(r)].slotOrder.size()) - 1 - line.winningIconIDs[i];
        StartSequence(AnimateIcon(r, s));
    }
}

void OlvarSlots::DarkIcons() { SetWindowAlpha(reelInfo, kDimmedAlpha); }

void OlvarSlots::LightIcons() { SetWindowAlpha(reelInfo, 1); }

Sequence OlvarSlots::AnimateIcon(int r, int s) {
    if (r < 0 || r >= int(reelInfo.size()) || s < 0 || s >= int(reelInfo[size_t(r)].slotOrder.size())) co_return;
    const SlotInfo& cell = reelInfo[size_t(r)].slotOrder[size_t(s)];
    // 1. A cell that did not pay stays as it is.
    if (!cell.canAnimate) co_return;
    // The cell's object, not its place: a spin replaces the strips while frames still run.
    const Ref<GameObject> cellObject = cell.sprite;
    const int symbol = cell.ID;
    const int N = winningLineCount;

    // 2. The square around the cell, in the line's colour; the line stops at its border.
    if (N >= 0 && N < int(linesInfo.lineInfo.size()) && r < int(square.size())) {
        const LineInfo& line = linesInfo.lineInfo[size_t(N)];
        machine::PlaceSquare(square[size_t(r)], machine::LineAnchor(linePositions, line, r), line.thisColor);
        CutLine(r);
    }
    if (cellObject)
        if (auto* picture = cellObject->GetComponent<SpriteRenderer>()) picture->material().color = Color::White();

    // 3.
    if (symbol < 0 || symbol >= int(iconInfo.size())) co_return;
    // a copy: the table may change while the frames run
    const IconInfo icon = iconInfo[size_t(symbol)];
    if (icon.spriteAnimation.empty()) co_return;
    const float wait = std::isfinite(icon.animatedFramesPerSecond) ? std::max(0.0f, icon.animatedFramesPerSecond) : 0.0f;

    // 4. Frame by frame, each held for the symbol's wait; a spin hurries through the rest.
    for (size_t i = 0; i < icon.spriteAnimation.size(); ++i) {
        machine::ShowIconFrame(engine(), cellObject.Get(), icon.spriteAnimation[i], iconPixelsPerUnit);
        if (spinning) continue;
        co_await sundral::Wait(wait);
        if (!spinning && i + 1 == icon.spriteAnimation.size() && cellObject)
            if (auto* picture = cellObject->GetComponent<SpriteRenderer>()) picture->sprite = IconSprite(symbol);
    }
}

void OlvarSlots::CheckForAnimatedIcons(int r, int s) {
    if (r < 0 || r >= int(reelInfo.size()) || s < 0 || s >= int(reelInfo[size_t(r)].slotOrder.size())) return;
    if (reelInfo[size_t(r)].slotOrder[size_t(s)].canAnimate) StartSequence(AnimateIcon(r, s));
}

// ---------------------------------------------------------------------------------------------
// Cutting the line at the squares
// ---------------------------------------------------------------------------------------------

void OlvarSlots::CutLine(int r) {
    if (r < 0 || r >= kReelCount || r >= int(reelInfo.size())) return;
    if (winningLineCount < 0 || winningLineCount >= int(linesInfo.lineInfo.size()) ||
        winningLineCount >= int(lineParentObjects_.size()))
        return;
    GameObject* drawing = lineParentObjects_[size_t(winningLineCount)].Get();
    const auto& strip = reelInfo[size_t(r)].slotOrder;
    if (!drawing || strip.empty()) return;
    // the square around the reel's cell is as large as its top visible cell
    machine::CutPaylineAtSquare(*drawing, linesInfo.lineInfo[size_t(winningLineCount)], linePositions, r,
                                strip.back().size / 2);
}

Vec3 OlvarSlots::CutSize(Vec3 center, Vec3 end, float x, float y) { return machine::CutSize(center, end, x, y); }

// ---------------------------------------------------------------------------------------------
// Highlight squares
// ---------------------------------------------------------------------------------------------

void OlvarSlots::MakeSquares() {
    // made again (a call by name): the old squares go first
    machine::DestroySquares(engine(), square);
    for (int n = 0; n < machine::kSquareCount; ++n) {
        square.push_back(machine::MakeSquare(scene(), n));
        MakeSquareLines(n);
        square[size_t(n)].setSize(spriteSize, spriteSizeY);
    }
}

void OlvarSlots::MakeSquareLines(int n) {
    if (n < 0 || n >= int(square.size())) return;
    machine::MakeSquareEdges(scene(), square[size_t(n)], linesInfo.lineShader, kHighlightOrder);
}

void OlvarSlots::HideSquares() { machine::HideSquares(square); }

}  // namespace sundral
