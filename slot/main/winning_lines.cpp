// OlvarSlots' winning-line display: the cycle that shows each winning line for a second and its
// blink, the highlight squares on the paying cells, the line cut back to the squares' borders,
// and the dimmed window with the paying symbols animated.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/engine.h"
#include "core/line_renderer.h"
#include "core/resources.h"
#include "core/scene.h"
#include "core/sprite.h"
#include "slot/main/olvar_slots.h"
#include "slot/main/paylines.h"

namespace sundral {

namespace {

// A winning line shows for this long of each second, then goes dark until the next one.
constexpr float kLineShownSeconds = 0.75f;
constexpr float kBlinkPeriod = 1;
constexpr float kSecondsPerLine = 1;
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
        const int count = int(linesInfo.lineInfo.size());
        if (winningLineCount < 0 || winningLineCount >= count) winningLineCount = 0;
        int tested = 0;
        while (tested < count && !linesInfo.lineInfo[size_t(winningLineCount)].winner) {
            IncWinningLineCount();
            ++tested;
        }
        if (tested == count) co_return;

        HideAllLines();
        effectsTimer = 0;
        AnimateLineIcons();

        co_await sundral::Wait(kSecondsPerLine);
        if (cycle != winningLineCycle) co_return;
        IncWinningLineCount();
    }
}

void OlvarSlots::IncWinningLineCount() {
    winningLineCount += 1;
    if (winningLineCount > int(linesInfo.lineInfo.size()) - 1) winningLineCount = 0;
}

void OlvarSlots::HideAllLines() {
    for (auto& drawing : lineParentObjects_)
        if (drawing) drawing->SetActive(false);
    HideSquares();
}

void OlvarSlots::BlinkWinningLine(float deltaTime) {
    if (!displayWinningLine) return;
    effectsTimer += deltaTime;
    GameObject* drawing = winningLineCount >= 0 && winningLineCount < int(lineParentObjects_.size())
                              ? lineParentObjects_[size_t(winningLineCount)].Get()
                              : nullptr;
    if (effectsTimer < kLineShownSeconds) {
        if (drawing) drawing->SetActive(true);
    } else {
        if (drawing) drawing->SetActive(false);
        HideSquares();
    }
    if (effectsTimer >= kBlinkPeriod) effectsTimer = 0;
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
        const int face = std::clamp(line.lineNumbers[size_t(std::min(r, kReelCount - 1))], 0, kFaceCount - 1);
        const Vec3 anchor = linePositions[size_t(face)];
        square[size_t(r)].position({anchor.x, anchor.y});
        square[size_t(r)].setColor(line.thisColor);
        square[size_t(r)].setActive(true);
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
        const std::string& frame = icon.spriteAnimation[i];
        if (cellObject && !frame.empty() && engine().ResolveAsset(frame))
            if (auto* picture = cellObject->GetComponent<SpriteRenderer>())
                if (auto sprite = engine().Module<Resources>().LoadSprite(frame, iconPixelsPerUnit)) picture->sprite = sprite;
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
    const LineInfo& line = linesInfo.lineInfo[size_t(winningLineCount)];

    // 1. Half the size of the reel's top visible cell.
    const float hx = strip.back().size.x / 2, hy = strip.back().size.y / 2;
    auto anchor = [&](int k) { return linePositions[size_t(std::clamp(line.lineNumbers[size_t(k)], 0, kFaceCount - 1))]; };
    const Vec3 p = anchor(r);

    // 2. Where the ways to the neighbouring anchors leave the square.
    const Vec3 towardsPrevious = r == 0 ? Vec3{-hx, 0, 0} : CutSize(p, anchor(r - 1), hx, hy);
    const Vec3 towardsNext = r == kReelCount - 1 ? Vec3{hx, 0, 0} : CutSize(p, anchor(r + 1), hx, hy);

    // 3, 4. The piece arriving at the anchor ends at the border, the one leaving starts there.
    const bool fromTheLeft = line.lineBoxPosition.x <= 0;
    const int arriving = fromTheLeft ? (r == 0 ? kLeadIn : r - 1) : (r == kReelCount - 1 ? kLeadIn : r + 1);
    if (LineRenderer* piece = LineDrawingPiece(*drawing, arriving); piece && piece->positionCount() >= 2)
        piece->SetPosition(1, p + (fromTheLeft ? towardsPrevious : towardsNext));
    if (LineRenderer* piece = LineDrawingPiece(*drawing, r); piece && piece->positionCount() >= 2)
        piece->SetPosition(0, p + (fromTheLeft ? towardsNext : towardsPrevious));
}

Vec3 OlvarSlots::CutSize(Vec3 center, Vec3 end, float x, float y) {
    const Vec3 v = end - center;
    const float ax = std::fabs(v.x), ay = std::fabs(v.y);
    // The same anchor twice has no direction to cut along: the point stays where it is.
    if (ax == 0 && ay == 0) return {};
    // |v.x| / |v.y| ≥ x / y, multiplied out so a horizontal or vertical way never divides by 0
    if (ax * y >= x * ay) return ax > 0 ? v * (x / ax) : Vec3{};
    return v * (y / ay);
}

// ---------------------------------------------------------------------------------------------
// Highlight squares
// ---------------------------------------------------------------------------------------------

void OlvarSlots::MakeSquares() {
    // made again (a call by name): the old squares go first
    for (Square& old : square)
        if (old.object) engine().DestroyImmediate(*old.object);
    square.clear();
    for (int n = 0; n < kReelCount; ++n) {
        square.emplace_back(scene(), "Square " + std::to_string(n));
        MakeSquareLines(n);
        square[size_t(n)].setSize(spriteSize, spriteSizeY);
    }
}

void OlvarSlots::MakeSquareLines(int n) {
    if (n < 0 || n >= int(square.size())) return;
    Square& sq = square[size_t(n)];
    for (size_t i = 0; i < sq.lineObject.size(); ++i) {
        machine::Line edge = machine::Line::Make(scene(), "LineObject " + std::to_string(i));
        if (edge.object && sq.object) edge.object->SetParent(sq.object.Get(), false);
        LineRenderer* drawer = edge.object ? edge.object->GetComponent<LineRenderer>() : nullptr;
        if (drawer) {
            drawer->SetSharedMaterial(Material::Create(linesInfo.lineShader));
            drawer->sortingOrder = kHighlightOrder;
        }
        sq.lineObject[i] = edge;
        sq.line[i] = drawer;
    }
}

void OlvarSlots::HideSquares() {
    for (Square& sq : square) sq.setActive(false);
}

}  // namespace sundral
