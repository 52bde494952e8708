// OlvarSlots' paylines: the anchor points of the reels' cells, every line's material and face
// positions, the drawing from the number box through one cell of every reel, the number boxes
// of the GUI pass, outlined GUI text, and the authoring aid that makes an empty drawing.
#include "slot/main/paylines.h"

#include <algorithm>
#include <string>

#include "core/camera.h"
#include "core/engine.h"
#include "core/gui.h"
#include "core/line_renderer.h"
#include "core/resources.h"
#include "core/scene.h"
#include "core/sprite.h"
#include "slot/main/olvar_slots.h"

namespace sundral {

namespace {

// Anchors sit this far in front of the cells, so a line is drawn over the symbols.
constexpr Vec3 kAnchorLift{0, 0, -0.5f};
// the lead-in starts this far from the number box's centre, towards the reels and the viewer
constexpr float kBoxOffset = 0.5f;
// the last segment runs this far past the outermost reel
constexpr float kRunOff = 5;
// the number's rectangle, in pixels
constexpr float kNumberRect = 50;

// The GUI of the pass under way, for the static outlined text (the GUI pass is the only user).
Gui* guiOfThePass = nullptr;

void DrawPiece(LineRenderer* piece, Vec3 from, Vec3 to, float width, const std::shared_ptr<Material>& material) {
    if (!piece) return;
    piece->useWorldSpace = true;
    piece->SetWidth(width, width);
    piece->SetPositionCount(2);
    piece->SetPosition(0, from);
    piece->SetPosition(1, to);
    if (material) piece->SetSharedMaterial(material);
}

}  // namespace

GameObject& MakeLineDrawing(Scene& scene, std::string name, GameObject* parent) {
    GameObject& drawing = scene.CreateObject(std::move(name), parent);
    drawing.AddComponent<LineRenderer>();
    for (int k = 0; k < kLineSegmentCount; ++k)
        scene.CreateObject("Segment " + std::to_string(k), &drawing).AddComponent<LineRenderer>();
    drawing.SetActive(false);
    return drawing;
}

LineRenderer* LineDrawingPiece(GameObject& drawing, int piece) {
    if (piece == kLeadIn) return drawing.GetComponent<LineRenderer>();
    if (piece < 0 || size_t(piece) >= drawing.transform.childCount()) return nullptr;
    return drawing.transform.GetChild(size_t(piece)).gameObject().GetComponent<LineRenderer>();
}

// ---------------------------------------------------------------------------------------------
// Anchors, materials and drawings
// ---------------------------------------------------------------------------------------------

void OlvarSlots::GenerateLineInfo() {
    // 1. The visible cells of the reels at rest (at a spin's start: the previous spin's reels,
    //    whose rows lie where the new ones will stop). A reel that is missing keeps its anchors.
    for (int r = 0; r < kReelCount && r < int(reelInfo.size()); ++r) {
        const auto& strip = reelInfo[size_t(r)].slotOrder;
        for (int j = 0; j < kRowCount; ++j) {
            const int cell = int(strip.size()) - 1 - j;
            if (cell < 0 || !strip[size_t(cell)].sprite) continue;
            linePositions[size_t(kRowCount * r + j)] = strip[size_t(cell)].sprite->transform.position() + kAnchorLift;
        }
    }

    // 2. Every line with a drawing; one without is skipped whole.
    for (size_t i = 0; i < linesInfo.lineInfo.size(); ++i) {
        GameObject* drawing = i < lineParentObjects_.size() ? lineParentObjects_[i].Get() : nullptr;
        if (!drawing) continue;
        LineInfo& line = linesInfo.lineInfo[i];
        drawing->SetActive(false);
        if (LineRenderer* leadIn = LineDrawingPiece(*drawing, kLeadIn)) {
            auto material = Material::Create(linesInfo.lineShader);
            material->color = line.thisColor;
            leadIn->SetSharedMaterial(std::move(material));
        }
        line.lineNumbers = LineFacePositions(line.LineNumbers);
        if (line.lineBoxPosition.x > 0)
            ReverseLineVisuals(int(i));
        else
            LineVisuals(int(i));
    }
}

namespace {

// The anchor of a line on reel k, P(k); a face position outside the window reads as the
// nearest one.
Vec3 Anchor(const std::array<Vec3, kFaceCount>& positions, const LineInfo& line, int k) {
    return positions[size_t(std::clamp(line.lineNumbers[size_t(k)], 0, kFaceCount - 1))];
}

}  // namespace

void OlvarSlots::LineVisuals(int ID) {
    if (ID < 0 || ID >= int(linesInfo.lineInfo.size()) || ID >= int(lineParentObjects_.size())) return;
    GameObject* drawing = lineParentObjects_[size_t(ID)].Get();
    if (!drawing) return;
    const LineInfo& line = linesInfo.lineInfo[size_t(ID)];
    const float w = linesInfo.lineWidth;
    LineRenderer* leadIn = LineDrawingPiece(*drawing, kLeadIn);
    const auto material = leadIn && !leadIn->sharedMaterials.empty() ? leadIn->sharedMaterials[0] : nullptr;

    DrawPiece(leadIn, line.lineBoxPosition + Vec3{kBoxOffset, 0, -kBoxOffset}, Anchor(linePositions, line, 0), w, material);
    for (int k = 0; k < kReelCount - 1; ++k)
        DrawPiece(LineDrawingPiece(*drawing, k), Anchor(linePositions, line, k), Anchor(linePositions, line, k + 1), w,
                  material);
    const Vec3 last = Anchor(linePositions, line, kReelCount - 1);
    DrawPiece(LineDrawingPiece(*drawing, kReelCount - 1), last, last + Vec3{kRunOff, 0, 0}, w, material);
}

void OlvarSlots::ReverseLineVisuals(int ID) {
    if (ID < 0 || ID >= int(linesInfo.lineInfo.size()) || ID >= int(lineParentObjects_.size())) return;
    GameObject* drawing = lineParentObjects_[size_t(ID)].Get();
    if (!drawing) return;
    const LineInfo& line = linesInfo.lineInfo[size_t(ID)];
    const float w = linesInfo.lineWidth;
    LineRenderer* leadIn = LineDrawingPiece(*drawing, kLeadIn);
    const auto material = leadIn && !leadIn->sharedMaterials.empty() ? leadIn->sharedMaterials[0] : nullptr;

    DrawPiece(leadIn, line.lineBoxPosition - Vec3{kBoxOffset, 0, kBoxOffset}, Anchor(linePositions, line, kReelCount - 1),
              w, material);
    for (int k = kReelCount - 1; k >= 1; --k)
        DrawPiece(LineDrawingPiece(*drawing, k), Anchor(linePositions, line, k), Anchor(linePositions, line, k - 1), w,
                  material);
    const Vec3 first = Anchor(linePositions, line, 0);
    DrawPiece(LineDrawingPiece(*drawing, 0), first, first - Vec3{kRunOff, 0, 0}, w, material);
}

// ---------------------------------------------------------------------------------------------
// The GUI pass: number boxes, the pick bonus's chest values
// ---------------------------------------------------------------------------------------------

void OlvarSlots::OnGUI() {
    Gui& gui = engine().Module<Gui>();
    guiOfThePass = &gui;

    Camera* camera = gameObject().GetComponent<Camera>();
    if (!camera && slotCamera) camera = slotCamera->GetComponent<Camera>();
    if (camera && !linesInfo.lineInfo.empty()) {
        if (!lineBlockSprite || lineBlockPath != linesInfo.lineBlock) {
            lineBlockPath = linesInfo.lineBlock;
            lineBlockSprite = !lineBlockPath.empty() && engine().ResolveAsset(lineBlockPath)
                                  ? engine().Module<Resources>().LoadSprite(lineBlockPath)
                                  : nullptr;
        }
        const auto block = lineBlockSprite ? lineBlockSprite->texture : nullptr;

        // The box fills its rectangle; the number is centred in its own, larger one. Without
        // its picture the box is a plain rounded one, so every number still shows its colour.
        GUIStyle boxStyle = gui.CurrentSkin().label;
        boxStyle.alignment = TextAnchor::MiddleLeft;
        boxStyle.padding = {};
        GUIStyle plainBox = GUIStyle::None();
        plainBox.normal.fill = Color::White();
        plainBox.cornerRadius = 4;
        GUIStyle numberStyle = gui.CurrentSkin().label;
        numberStyle.alignment = TextAnchor::MiddleCenter;
        numberStyle.fontSize = int(linesInfo.lineNumberSize);
        const Vec2 size = linesInfo.lineBoxSize;
        const float screenHeight = float(engine().screen.height);

        for (size_t i = 0; i < linesInfo.lineInfo.size(); ++i) {
            const LineInfo& line = linesInfo.lineInfo[i];
            const Vec3 point = camera->WorldToScreenPoint(line.lineBoxPosition);
            const float x = point.x, y = screenHeight - point.y;
            gui.SetColor(line.thisColor);
            const Rect box{x - size.x / 2, y - size.y / 2, size.x, size.y};
            if (block)
                gui.Label(box, block, &boxStyle);
            else
                gui.Box(box, "", plainBox);
            gui.SetColor(Color::Black());
            gui.Label({x - kNumberRect / 2, y - kNumberRect / 2, kNumberRect, kNumberRect}, std::to_string(i + 1),
                      numberStyle);
        }
    }

    DrawChestValues();
    gui.SetColor(Color::White());
    guiOfThePass = nullptr;
}

void OlvarSlots::DrawOutline(Rect position, std::string_view text, Color outColor) {
    Gui* gui = guiOfThePass;
    if (!gui) return;
    GUIStyle style = gui->CurrentSkin().label;
    style.alignment = TextAnchor::MiddleCenter;
    const Color remembered = gui->color();
    gui->SetColor(outColor);
    for (Vec2 d : {Vec2{-1, 0}, Vec2{1, 0}, Vec2{0, -1}, Vec2{0, 1}})
        gui->Label({position.x + d.x, position.y + d.y, position.width, position.height}, text, style);
    gui->SetColor(remembered);
    gui->Label(position, text, style);
}

// ---------------------------------------------------------------------------------------------
// Authoring aid: an empty drawing of the right shape
// ---------------------------------------------------------------------------------------------

void OlvarSlots::CreateLine() { generatingLine = true; }

void OlvarSlots::GenerateNewLine() {
    if (!lines) lines = scene().CreateObject("LineManager");
    MakeLineDrawing(scene(), "NewLine", lines.Get());
    generatingLine = false;
}

}  // namespace sundral
