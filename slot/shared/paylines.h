// Payline drawing shared by both slot machines: the shape of a payline's drawing (a lead-in on
// the root and five segment children, every piece a two-point line drawer), its material and
// face positions, the polyline from the number box through one anchor per reel, the line cut
// back to a highlight square's border, and the numbered boxes of the GUI pass.
//
// The machines differ only in where the anchors come from (the reel machine measures its
// cells, the cascade machine has them as data) and in the depths of the lead-in and run-off,
// which each machine gives as its PaylineShape.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/math.h"
#include "core/object.h"
#include "slot/rules/records.h"

namespace sundral {

class Camera;
class Engine;
class Gui;
class LineRenderer;
class Scene;
struct Sprite;

namespace machine {

// segments of a drawing, one from each reel's anchor
inline constexpr int kLineSegmentCount = 5;
// A piece of a drawing: the lead-in for kLeadIn, else segment 0 … 4.
inline constexpr int kLeadIn = -1;

// Makes `name` with its lead-in drawer and the children "Segment 0" … "Segment 4", each with its
// own drawer, under `parent` (or at the root), hidden.
GameObject& MakeLineDrawing(Scene& scene, std::string name, GameObject* parent = nullptr);

// A piece of a drawing; nullptr when the drawing lacks it.
LineRenderer* LineDrawingPiece(GameObject& drawing, int piece);

// The drawings the payline table names, by line index (empty where the scene has none).
std::vector<Ref<GameObject>> FindLineDrawings(Scene& scene, std::span<const LineInfo> lines);

// The anchor point of each face position, 3·r + k.
using LineAnchors = std::array<Vec3, kFaceCount>;

// The anchor of a line on reel k, P(k); a face position outside the window reads as the
// nearest one.
Vec3 LineAnchor(const LineAnchors& anchors, const LineInfo& line, int k);

// Offsets of a drawing's open ends. Drawn from the left, the lead-in starts at the number box
// + `leadInFromLeft` and the last segment runs from P(4) to P(4) + `runOffRight`; drawn from
// the right, the lead-in starts at the box + `leadInFromRight` and segment 0 runs from P(0) to
// P(0) + `runOffLeft`.
struct PaylineShape {
    Vec3 leadInFromLeft;
    Vec3 leadInFromRight;
    Vec3 runOffRight;
    Vec3 runOffLeft;
};

// A line whose number box lies left of or on x = 0 is drawn from the left.
constexpr bool DrawnFromTheLeft(const LineInfo& line) { return line.lineBoxPosition.x <= 0; }

// Readies one line for drawing: hides its drawing, gives the lead-in a new material made with
// `shader` in the line's colour, and derives the line's face positions.
void PreparePayline(GameObject& drawing, LineInfo& line, const std::string& shader);

// Draws the line through its anchors, from the side its number box is on, every piece `width`
// wide at both ends and in the lead-in's material.
void DrawPayline(GameObject& drawing, const LineInfo& line, const LineAnchors& anchors, float width,
                 bool fromTheLeft, const PaylineShape& shape);

// Readies every line that has a drawing (PreparePayline) and has it drawn by `draw(i, fromTheLeft)`
// (the machine's LineVisuals / ReverseLineVisuals); a line without a drawing is skipped whole.
void PrepareAndDrawPaylines(std::span<const Ref<GameObject>> drawings, LinesInfo& lines,
                            const std::function<void(int, bool)>& draw);
// Draws line `id` if the table has it and its drawing exists.
void DrawPaylineAt(std::span<const Ref<GameObject>> drawings, const LinesInfo& lines, int id, const LineAnchors& anchors,
                   bool fromTheLeft, const PaylineShape& shape);
// The start of an evaluation: every payline of the table hidden, without a win.
void ResetPaylines(std::span<const Ref<GameObject>> drawings, std::vector<LineInfo>& lines);
// A hidden drawing, named as the line names it and drawn at `sortingOrder`, for every line of
// the table whose drawing the scene does not have yet, under a root object `rootName`.
void MakeLineDrawings(Scene& scene, std::span<const LineInfo> lines, std::string rootName, int sortingOrder);

// Shows the drawings of lines 0 … lineCount − 1 and hides the others.
void ShowActivePaylines(std::span<const Ref<GameObject>> drawings, int lineCount);
void HidePaylines(std::span<const Ref<GameObject>> drawings);

// The point, relative to `center`, where the way towards `end` leaves the rectangle of
// half-sizes x and y; the same anchor twice has no direction and gives the centre.
Vec3 CutSize(Vec3 center, Vec3 end, float x, float y);

// Shortens the pieces of a line's drawing that meet at anchor P(r) to the border of a square of
// half-sizes `half` around it, so the line does not cross the square.
void CutPaylineAtSquare(GameObject& drawing, const LineInfo& line, const LineAnchors& anchors, int r, Vec2 half);

// The numbered boxes of the paylines, drawn in every GUI pass for every line of the table,
// active or not: the box picture (`lineBlock`) in the line's colour, `lineBoxSize` pixels,
// centred on the number box's projected point, and the line's number in black over it.
// The number boxes as part of a machine's view: for every line of the table, active or not, an
// object "Line Box <n>" under `parent` at `lineBoxPosition` showing `lineBlock` tinted in the
// line's colour, `lineBoxSize` pixels at `pixelsPerUnit`, with its number in black at
// `lineNumberSize`. Drawn by the machine's camera, they scale and fade with its view and stay
// under any panel drawn above `sortingOrder`.
void BuildNumberBoxes(Scene& scene, GameObject& parent, const LinesInfo& lines, float pixelsPerUnit, int sortingOrder);

// Half the width of a number box in world units, where a line's lead-in begins.
inline float NumberBoxHalfWidth(const LinesInfo& lines, float pixelsPerUnit) {
    return pixelsPerUnit > 0 ? lines.lineBoxSize.x / 2 / pixelsPerUnit : 0.0f;
}

class NumberBoxes {
public:
    // `numberRect`: the square the number is centred in, pixels; unset, the box's rectangle.
    explicit NumberBoxes(std::optional<float> numberRect = std::nullopt) : numberRect_(numberRect) {}

    void Draw(Engine& engine, Gui& gui, const Camera& camera, const LinesInfo& lines);

private:
    std::optional<float> numberRect_;
    // the box picture, loaded on first use, and the path it came from
    std::shared_ptr<Sprite> block_;
    std::string blockPath_;
};

}  // namespace machine
}  // namespace sundral
