// The presentation of winning lines shared by both slot machines (see winning_lines.h).
#include "slot/shared/winning_lines.h"

#include "core/engine.h"
#include "core/line_renderer.h"
#include "core/resources.h"
#include "core/scene.h"
#include "core/sprite.h"

namespace sundral::machine {

// ---------------------------------------------------------------------------------------------
// Highlight squares
// ---------------------------------------------------------------------------------------------

Square MakeSquare(Scene& scene, int n) { return Square(scene, "Square " + std::to_string(n)); }

// Fills both parallel arrays of the square, which setSize and setColor then walk by index. Run it
// before either of them, as they pass over edges without a drawer.
void MakeSquareEdges(Scene& scene, Square& square, const std::string& shader, int sortingOrder) {
    for (size_t i = 0; i < square.lineObject.size(); ++i) {
        Line edge = Line::Make(scene, "LineObject " + std::to_string(i));
        if (edge.object && square.object) edge.object->SetParent(square.object.Get(), false);
        LineRenderer* drawer = edge.object ? edge.object->GetComponent<LineRenderer>() : nullptr;
        if (drawer) {
            // One material per edge, because setColor writes into the drawer's first shared
            // material.
            drawer->SetSharedMaterial(Material::Create(shader));
            drawer->sortingOrder = sortingOrder;
        }
        square.lineObject[i] = edge;
        square.line[i] = drawer;
    }
}

void DestroySquares(Engine& engine, std::vector<Square>& squares) {
    // The objects go before the list is cleared, while the records still refer to them.
    for (Square& old : squares)
        if (old.object) engine.DestroyImmediate(*old.object);
    squares.clear();
}

void HideSquares(std::span<Square> squares) {
    for (Square& sq : squares) sq.setActive(false);
}

void PlaceSquare(Square& square, Vec3 anchor, Color colour) {
    // Only x and y come from the anchor; depth stays the square's own `z`. The size is left as
    // last set, and `winner` is not touched.
    square.position({anchor.x, anchor.y});
    square.setColor(colour);
    square.setActive(true);
}

// ---------------------------------------------------------------------------------------------
// The blink and the cycle
// ---------------------------------------------------------------------------------------------

bool AdvanceBlink(float& effectsTimer, float deltaTime) {
    effectsTimer += deltaTime;
    // Judged before the reset, so the step that completes the period still reports dark. From
    // 0.98, a step of 0.05 gives 1.03: the result is false and the clock returns to 0, dropping
    // the extra 0.03.
    const bool lit = effectsTimer < kLineShownSeconds;
    if (effectsTimer >= kBlinkPeriod) effectsTimer = 0;
    return lit;
}

// With 5 lines, 3 leads to 4 and 4 leads to 0. An empty table also gives 0, which is then no valid
// index.
int NextLineIndex(int current, int count) { return current + 1 > count - 1 ? 0 : current + 1; }

int FindWinningLine(std::span<const LineInfo> lines, int from) {
    const int count = int(lines.size());
    int at = from < 0 || from >= count ? 0 : from;
    for (int tested = 0; tested < count; ++tested) {
        if (lines[size_t(at)].winner) return at;
        at = NextLineIndex(at, count);
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Animation frames
// ---------------------------------------------------------------------------------------------

bool ShowIconFrame(Engine& engine, GameObject* cell, const std::string& frame, float pixelsPerUnit, Vec2 pivot) {
    // Every check comes before the picture is changed, so a failure at any stage leaves the old
    // sprite showing.
    if (!cell || frame.empty() || !engine.ResolveAsset(frame)) return false;
    auto* picture = cell->GetComponent<SpriteRenderer>();
    if (!picture) return false;
    auto texture = engine.Module<Resources>().LoadTexture(frame);
    if (!texture) return false;
    // A new sprite is made on each successful call, even when the same frame is shown again.
    picture->sprite = Sprite::Create(texture, pixelsPerUnit, pivot);
    return true;
}

}  // namespace sundral::machine
