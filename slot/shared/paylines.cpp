// Payline drawing shared by both slot machines (see paylines.h).
#include "slot/shared/paylines.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/assert.h"
#include "core/camera.h"
#include "core/engine.h"
#include "core/gui.h"
#include "core/line_renderer.h"
#include "core/resources.h"
#include "core/scene.h"
#include "core/sprite.h"
#include "core/text_mesh.h"

namespace sundral::machine {

namespace {

// Draws each payline as a chain of two-point pieces, cuts it open around a square, and marks the
// lines with numbered boxes. A drawing is one object carrying the lead-in, with a child for each
// further piece, and drawings and lines are matched by index. PreparePayline has to come first: it
// puts the line's material on the lead-in, from where DrawPayline takes it for the other pieces,
// and it makes the face positions by which anchors are looked up. CutPaylineAtSquare moves ends of
// pieces already drawn, so drawing the line again closes the gap.
void DrawPiece(LineRenderer* piece, Vec3 from, Vec3 to, float width, const std::shared_ptr<Material>& material) {
    if (!piece) return;
    // The anchors are world positions, so the drawing object's own transform must not be applied
    // to them.
    piece->useWorldSpace = true;
    piece->SetWidth(width, width);
    piece->SetPositionCount(2);
    // Point 0 is where the piece starts and point 1 where it ends; CutPaylineAtSquare relies on
    // this order.
    piece->SetPosition(0, from);
    piece->SetPosition(1, to);
    if (material) piece->SetSharedMaterial(material);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The drawing's shape
// ---------------------------------------------------------------------------------------------

GameObject& MakeLineDrawing(Scene& scene, std::string name, GameObject* parent) {
    GameObject& drawing = scene.CreateObject(std::move(name), parent);
    drawing.AddComponent<LineRenderer>();
    // Creation order matters: LineDrawingPiece takes child k as piece k, so a child put in front
    // of these would shift the pieces.
    for (int k = 0; k < kLineSegmentCount; ++k)
        scene.CreateObject("Segment " + std::to_string(k), &drawing).AddComponent<LineRenderer>();
    drawing.SetActive(false);
    return drawing;
}

LineRenderer* LineDrawingPiece(GameObject& drawing, int piece) {
    // The lead-in sits on the drawing itself, not on a child, so it is answered before the child
    // range is tested.
    if (piece == kLeadIn) return drawing.GetComponent<LineRenderer>();
    if (piece < 0 || size_t(piece) >= drawing.transform.childCount()) return nullptr;
    return drawing.transform.GetChild(size_t(piece)).gameObject().GetComponent<LineRenderer>();
}

std::vector<Ref<GameObject>> FindLineDrawings(Scene& scene, std::span<const LineInfo> lines) {
    std::vector<Ref<GameObject>> drawings;
    // A line without a drawing still gets an empty entry, which keeps entry i belonging to line i.
    for (const LineInfo& line : lines)
        drawings.emplace_back(line.lineParent.empty() ? nullptr : scene.FindIncludingInactive(line.lineParent));
    return drawings;
}

// ---------------------------------------------------------------------------------------------
// Materials, face positions and the polyline
// ---------------------------------------------------------------------------------------------

Vec3 LineAnchor(const LineAnchors& anchors, const LineInfo& line, int k) {
    // An index beyond either end is taken as the nearest reel, so the array access stays in range.
    const int reel = std::clamp(k, 0, kReelCount - 1);
    // a line's face positions are made from its rows (LineFacePositions): one outside the
    // window is a fault of the code, not of the machine's file
    return TableAt(anchors, size_t(line.lineNumbers[size_t(reel)]));
}

void PreparePayline(GameObject& drawing, LineInfo& line, const std::string& shader) {
    drawing.SetActive(false);
    if (LineRenderer* leadIn = LineDrawingPiece(drawing, kLeadIn)) {
        // Each line gets a material of its own, so its colour does not spread to the other lines.
        auto material = Material::Create(shader);
        material->color = line.thisColor;
        leadIn->SetSharedMaterial(std::move(material));
    }
    // The two fields differ only in case: LineNumbers holds the rows, lineNumbers the face
    // positions made from them. They are made even when the drawing has no lead-in.
    line.lineNumbers = LineFacePositions(line.LineNumbers);
}

// Piece k starts at anchor k in both directions. With five reels drawn from the left, the lead-in
// reaches anchor 0, pieces 0 to 3 join each anchor to the next, and piece 4 runs off to the right.
// Drawn from the right, the lead-in reaches anchor 4, pieces 4 to 1 each go one reel back, and
// piece 0 runs off to the left.
void DrawPayline(GameObject& drawing, const LineInfo& line, const LineAnchors& anchors, float width,
                 bool fromTheLeft, const PaylineShape& shape) {
    LineRenderer* leadIn = LineDrawingPiece(drawing, kLeadIn);
    // Null when the lead-in has no material; the pieces then keep whatever they already have.
    const auto material = leadIn && !leadIn->sharedMaterials.empty() ? leadIn->sharedMaterials[0] : nullptr;
    auto P = [&](int k) { return LineAnchor(anchors, line, k); };
    constexpr int last = kReelCount - 1;

    if (fromTheLeft) {
        DrawPiece(leadIn, line.lineBoxPosition + shape.leadInFromLeft, P(0), width, material);
        for (int k = 0; k < last; ++k) DrawPiece(LineDrawingPiece(drawing, k), P(k), P(k + 1), width, material);
        DrawPiece(LineDrawingPiece(drawing, last), P(last), P(last) + shape.runOffRight, width, material);
    } else {
        DrawPiece(leadIn, line.lineBoxPosition + shape.leadInFromRight, P(last), width, material);
        for (int k = last; k >= 1; --k) DrawPiece(LineDrawingPiece(drawing, k), P(k), P(k - 1), width, material);
        DrawPiece(LineDrawingPiece(drawing, 0), P(0), P(0) + shape.runOffLeft, width, material);
    }
}

void PrepareAndDrawPaylines(std::span<const Ref<GameObject>> drawings, LinesInfo& lines,
                            const std::function<void(int, bool)>& draw) {
    for (size_t i = 0; i < lines.lineInfo.size(); ++i) {
        GameObject* drawing = i < drawings.size() ? drawings[i].Get() : nullptr;
        // A line without a drawing is not prepared either, so its lineNumbers stay as they were.
        if (!drawing) continue;
        LineInfo& line = lines.lineInfo[i];
        PreparePayline(*drawing, line, lines.lineShader);
        // Called after the preparation, because drawing needs the material and the face positions
        // set there.
        draw(int(i), DrawnFromTheLeft(line));
    }
}

void DrawPaylineAt(std::span<const Ref<GameObject>> drawings, const LinesInfo& lines, int id, const LineAnchors& anchors,
                   bool fromTheLeft, const PaylineShape& shape) {
    if (id < 0 || id >= int(lines.lineInfo.size()) || id >= int(drawings.size())) return;
    if (GameObject* drawing = drawings[size_t(id)].Get())
        DrawPayline(*drawing, lines.lineInfo[size_t(id)], anchors, lines.lineWidth, fromTheLeft, shape);
}

void ResetPaylines(std::span<const Ref<GameObject>> drawings, std::vector<LineInfo>& lines) {
    for (size_t j = 0; j < lines.size(); ++j) {
        if (j < drawings.size() && drawings[j]) drawings[j]->SetActive(false);
        // The results are cleared for every line, including those that have no drawing to hide.
        lines[j].winningValue = 0;
        lines[j].winner = false;
    }
}

void MakeLineDrawings(Scene& scene, std::span<const LineInfo> lines, std::string rootName, int sortingOrder) {
    GameObject& root = scene.CreateObject(std::move(rootName));
    for (const LineInfo& line : lines) {
        // An object that already has the name is kept. Two lines naming the same lineParent
        // therefore share one drawing, as the second finds the one just made; the search must
        // include inactive objects because MakeLineDrawing leaves it hidden.
        if (line.lineParent.empty() || scene.FindIncludingInactive(line.lineParent)) continue;
        GameObject& drawing = MakeLineDrawing(scene, line.lineParent, &root);
        for (int piece = kLeadIn; piece < kLineSegmentCount; ++piece)
            if (LineRenderer* drawer = LineDrawingPiece(drawing, piece)) drawer->sortingOrder = sortingOrder;
    }
}

void ShowActivePaylines(std::span<const Ref<GameObject>> drawings, int lineCount) {
    // A lineCount of 3 shows drawings 0, 1 and 2 and hides the rest; 0 hides them all.
    for (int i = 0; i < int(drawings.size()); ++i)
        if (GameObject* drawing = drawings[size_t(i)].Get()) drawing->SetActive(i < lineCount);
}

void HidePaylines(std::span<const Ref<GameObject>> drawings) {
    for (const auto& drawing : drawings)
        if (drawing) drawing->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Cutting the line at a square
// ---------------------------------------------------------------------------------------------

Vec3 CutSize(Vec3 center, Vec3 end, float x, float y) {
    // The way to `end` is shortened until it meets the border of a box with half sizes x and y.
    // With both 1, a way of (4, 2) leaves through the side at (1, 0.5), and (1, 4) leaves through
    // the top at (0.25, 1).
    const Vec3 v = end - center;
    const float ax = std::fabs(v.x), ay = std::fabs(v.y);
    if (ax == 0 && ay == 0) return {};
    // |v.x| / |v.y| ≥ x / y, multiplied out so a horizontal or vertical way never divides by 0
    if (ax * y >= x * ay) return ax > 0 ? v * (x / ax) : Vec3{};
    // For half sizes that are not negative, ay is above 0 here, since x * ay was greater than ax *
    // y.
    return v * (y / ay);
}

// The line must have been drawn in the direction DrawnFromTheLeft gives, since that decides which
// pieces meet at reel r. Only their ends at this anchor move, so calls for several reels can open
// several squares in one line.
void CutPaylineAtSquare(GameObject& drawing, const LineInfo& line, const LineAnchors& anchors, int r, Vec2 half) {
    if (r < 0 || r >= kReelCount) return;
    constexpr int last = kReelCount - 1;
    auto P = [&](int k) { return LineAnchor(anchors, line, k); };
    const Vec3 p = P(r);

    // Where the ways to the neighbouring anchors leave the square.
    const Vec3 towardsPrevious = r == 0 ? Vec3{-half.x, 0, 0} : CutSize(p, P(r - 1), half.x, half.y);
    // The last reel has no next anchor, so the cut lies straight to the right at half.x; the first
    // reel is treated likewise on its left.
    const Vec3 towardsNext = r == last ? Vec3{half.x, 0, 0} : CutSize(p, P(r + 1), half.x, half.y);

    // The piece arriving at the anchor ends at the border, the one leaving starts there.
    const bool fromTheLeft = DrawnFromTheLeft(line);
    // For r = 2, piece 1 arrives when drawn from the left and piece 3 when drawn from the right.
    // At the reel where the drawing begins it is the lead-in.
    const int arriving = fromTheLeft ? (r == 0 ? kLeadIn : r - 1) : (r == last ? kLeadIn : r + 1);
    // A piece that has not been drawn has no two points to move and is left alone.
    if (LineRenderer* piece = LineDrawingPiece(drawing, arriving); piece && piece->positionCount() >= 2)
        piece->SetPosition(1, p + (fromTheLeft ? towardsPrevious : towardsNext));
    if (LineRenderer* piece = LineDrawingPiece(drawing, r); piece && piece->positionCount() >= 2)
        piece->SetPosition(0, p + (fromTheLeft ? towardsNext : towardsPrevious));
}

// ---------------------------------------------------------------------------------------------
// Number boxes
// ---------------------------------------------------------------------------------------------

void BuildNumberBoxes(Scene& scene, GameObject& parent, const LinesInfo& lines, float pixelsPerUnit, int sortingOrder) {
    if (pixelsPerUnit <= 0) return;
    Resources& res = scene.engine().Module<Resources>();
    std::shared_ptr<Sprite> block;
    if (!lines.lineBlock.empty() && scene.engine().ResolveAsset(lines.lineBlock)) block = res.LoadSprite(lines.lineBlock);
    // Pixels become world units: a box 40 pixels wide at 100 pixels per unit is 0.4 wide.
    const Vec2 size = lines.lineBoxSize / pixelsPerUnit;
    for (size_t i = 0; i < lines.lineInfo.size(); ++i) {
        const LineInfo& line = lines.lineInfo[i];
        GameObject& box = scene.CreateObject("Line Box " + std::to_string(i + 1), &parent);
        box.transform.localPosition = line.lineBoxPosition;
        auto& picture = box.AddComponent<SpriteRenderer>();
        // without its picture the box is a plain one, so every number still shows its colour
        picture.sprite = block ? block : Sprite::Create(nullptr, 100);
        const Vec2 natural = picture.sprite->worldSize();
        // A picture 0.8 units wide that must fill 0.4 is scaled by 0.5; a side without size keeps
        // scale 1 instead of dividing by 0.
        box.transform.localScale = {natural.x > 0 ? size.x / natural.x : 1, natural.y > 0 ? size.y / natural.y : 1, 1};
        picture.color = line.thisColor;
        picture.sortingOrder = sortingOrder;

        // The number is a sibling of the box, not its child, so the box's scale does not stretch
        // the digits.
        GameObject& number = scene.CreateObject("Number", &parent);
        number.transform.localPosition = line.lineBoxPosition + Vec3{0, 0, -0.01f};
        auto& text = number.AddComponent<TextMesh>();
        text.text = std::to_string(i + 1);
        // an em of lineNumberSize pixels
        text.characterSize = 10 / pixelsPerUnit;
        // The size is cut to a whole number, so 0.6 would become 0; it is held at 1 or more.
        text.fontSize = std::max(1, int(lines.lineNumberSize));
        text.anchor = TextAnchor::MiddleCenter;
        text.alignment = TextAlignment::Center;
        text.color = Color::Black();
        text.font = "DejaVuSans-Bold";
        text.sortingOrder = sortingOrder + 1;
    }
}

void NumberBoxes::Draw(Engine& engine, Gui& gui, const Camera& camera, const LinesInfo& lines) {
    if (lines.lineInfo.empty()) return;
    // The picture is kept between calls and looked up again when the path changes. While there is
    // none, each call tries again.
    if (!block_ || blockPath_ != lines.lineBlock) {
        blockPath_ = lines.lineBlock;
        block_ = !blockPath_.empty() && engine.ResolveAsset(blockPath_) ? engine.Module<Resources>().LoadSprite(blockPath_)
                                                                        : nullptr;
    }
    const auto block = block_ ? block_->texture : nullptr;

    // The box fills its rectangle. Without its picture the box is a plain rounded one, so every
    // number still shows its colour.
    GUIStyle boxStyle = gui.CurrentSkin().label;
    // The style is a copy of the skin's label, so these settings do not reach other labels.
    boxStyle.alignment = TextAnchor::MiddleLeft;
    boxStyle.padding = {};
    GUIStyle plainBox = GUIStyle::None();
    // Filled white so that the colour set for each line shows unchanged through the tint.
    plainBox.normal.fill = Color::White();
    plainBox.cornerRadius = 4;
    GUIStyle numberStyle = gui.CurrentSkin().label;
    numberStyle.alignment = TextAnchor::MiddleCenter;
    numberStyle.fontSize = int(lines.lineNumberSize);
    const Vec2 size = lines.lineBoxSize;
    const float screenHeight = float(engine.screen.height);

    for (size_t i = 0; i < lines.lineInfo.size(); ++i) {
        const LineInfo& line = lines.lineInfo[i];
        const Vec3 point = camera.WorldToScreenPoint(line.lineBoxPosition);
        // Screen points count up from the bottom and the GUI down from the top: at a height of
        // 600, a point at 450 is drawn at 150.
        const float x = point.x, y = screenHeight - point.y;
        gui.SetColor(line.thisColor);
        const Rect box{x - size.x / 2, y - size.y / 2, size.x, size.y};
        if (block)
            gui.Label(box, block, &boxStyle);
        else
            gui.Box(box, "", plainBox);
        // The line's colour would otherwise tint the digits as well. Black is still set when the
        // loop ends, so whatever is drawn next has to set its own colour.
        gui.SetColor(Color::Black());
        // numberRect_, when set, is the side of a square centred on the box, giving the digits
        // room independent of the box's size.
        const Rect number = numberRect_ ? Rect{x - *numberRect_ / 2, y - *numberRect_ / 2, *numberRect_, *numberRect_} : box;
        gui.Label(number, std::to_string(i + 1), numberStyle);
    }
}

}  // namespace sundral::machine
