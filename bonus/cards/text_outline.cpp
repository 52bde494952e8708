// The text outline: eight copies of a label behind it.
#include "bonus/cards/text_outline.h"

#include "core/camera.h"
#include "core/engine.h"
#include "core/text_mesh.h"

namespace sundral::cards {

namespace {
// Keeps eight copies of a TextMesh around it as its outline. Awake makes the child objects and
// remembers the label; LateUpdate rewrites their text, settings and places from it. The offset is
// applied in screen space, so it keeps its pixel width at whatever depth the label lies.
// LateUpdate finds the copies by the child name "outline", so a renamed child no longer follows
// the label.
constexpr int kCopies = 8;
}

Vec3 TextOutline::Offset(int i) {
    static constexpr Vec3 kOffsets[kCopies] = {{0, 1, 0},  {1, 1, 0},   {1, 0, 0},  {1, -1, 0},
                                               {0, -1, 0}, {-1, -1, 0}, {-1, 0, 0}, {-1, 1, 0}};
    // The double modulo also brings negative indices into 0 to 7: -1 % 8 is -1, and adding 8 gives
    // 7, the up-left entry.
    return kOffsets[((i % kCopies) + kCopies) % kCopies];
}

void TextOutline::Awake() {
    TextMesh* text = gameObject().GetComponent<TextMesh>();
    text_ = text;
    if (!text) return;
    for (int i = 0; i < kCopies; ++i) {
        GameObject& child = gameObject().CreateChild("outline");
        child.transform.localScale = {1, 1, 1};
        auto& copy = child.AddComponent<TextMesh>();
        if (const Material* m = text->sharedMaterial()) copy.SetSharedMaterial(Material::CopyOf(*m));
        copy.castShadows = false;
        copy.receiveShadows = false;
        copy.SetSortingLayerID(text->sortingLayerID());
        copy.SetSortingLayerName(text->sortingLayerName());
        // behind the label it outlines: the copies lie at the label's own depth
        copy.sortingOrder = text->sortingOrder - 1;
    }
}

void TextOutline::LateUpdate() {
    TextMesh* text = text_.Get();
    Camera* camera = Camera::Main(engine());
    if (!text || !camera) return;
    const Vec3 screenPoint = camera->WorldToScreenPoint(transform().position());
    Color color = outlineColor;
    // The squared alpha fades the outline faster than the label: 0.5 becomes 0.25. The alpha set
    // in outlineColor is overwritten.
    color.a = text->color.a * text->color.a;
    const Screen& screen = engine().screen;
    float pixels = pixelSize;
    // One side above the limit is enough: with the default 1024, a 1280x720 screen doubles the
    // offset and 1024x768 does not.
    if (resolutionDependant && (screen.width > doubleResolution || screen.height > doubleResolution)) pixels *= 2;
    int i = 0;
    for (const auto& child : gameObject().children()) {
        if (child->name != "outline") continue;
        auto* copy = child->GetComponent<TextMesh>();
        if (!copy) continue;
        copy->color = color;
        copy->text = text->text;
        copy->alignment = text->alignment;
        copy->anchor = text->anchor;
        copy->characterSize = text->characterSize;
        copy->font = text->font;
        copy->fontSize = text->fontSize;
        copy->fontStyle = text->fontStyle;
        copy->richText = text->richText;
        copy->tabSize = text->tabSize;
        copy->lineSpacing = text->lineSpacing;
        copy->offsetZ = text->offsetZ;
        child->transform.SetPosition(camera->ScreenToWorldPoint(screenPoint + Offset(i) * pixels));
        copy->SetSortingLayerID(text->sortingLayerID());
        copy->SetSortingLayerName(text->sortingLayerName());
        // Counts only the copies, so other children of the label do not shift the directions.
        ++i;
    }
}

}  // namespace sundral::cards
