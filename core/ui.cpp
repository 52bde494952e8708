// The retained UI toolkit: layout, drawing and pointer routing.
//
// [SECTION] Layout
// [SECTION] Elements
// [SECTION] Pointer routing and drawing
#include "core/ui.h"

#include <algorithm>
#include <cmath>

#include "core/engine.h"
#include "core/sprite.h"

namespace sundral {

// [SECTION] Layout ---------------------------------------------------------------------------------

Canvas* UIElement::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

// Resolves the rectangle by recursion: the nearest ancestor element supplies the origin and any
// missing side. Under a parent at (40, 100), a rect of {10, 20, 0, 50} ends up at (50, 120), as
// wide as the parent and 50 high.
Rect UIElement::ReferenceRect() const {
    // an element without a rectangle of its own shares the one of another element on its object
    // (a button takes its image's)
    if (rect.width <= 0 && rect.height <= 0 && rect.x == 0 && rect.y == 0) {
        // The other element must have a positive side. It therefore skips this branch in its own
        // call, and two empty elements cannot call each other without end.
        for (UIElement* other : gameObject().GetComponents<UIElement>())
            if (other != this && (other->rect.width > 0 || other->rect.height > 0)) return other->ReferenceRect();
    }
    Rect parent{0, 0, 480, 800};
    if (Canvas* c = canvas()) parent = {0, 0, c->referenceResolution.x, c->referenceResolution.y};
    // The element is looked for before the canvas, so one on the canvas's own object still serves
    // as the parent.
    for (GameObject* o = gameObject().parent(); o; o = o->parent()) {
        if (auto* e = o->GetComponent<UIElement>()) {
            parent = e->ReferenceRect();
            break;
        }
        if (o->GetComponent<Canvas>()) break;
    }
    return {parent.x + rect.x, parent.y + rect.y, rect.width > 0 ? rect.width : parent.width,
            rect.height > 0 ? rect.height : parent.height};
}

// The offset is already in screen pixels, so it is added after scaling. A 480 by 800 canvas on a
// 1600 by 800 screen has scale 1 and offset 560, which takes x 10 to 570.
Rect UIElement::ScreenRect() const {
    Rect r = ReferenceRect();
    const Canvas* c = canvas();
    const Vec2 s = c ? c->ScaleFactor() : Vec2{1, 1};
    const Vec2 o = c ? c->Offset() : Vec2{};
    return {o.x + r.x * s.x, o.y + r.y * s.y, r.width * s.x, r.height * s.y};
}

Vec2 Canvas::ScaleFactor() const {
    const Screen& sc = engine().screen;
    // Guards the divisions below against a zero resolution.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return {1, 1};
    // a portrait screen scales each axis to fit, as on a phone; a landscape one keeps the column
    if (sc.width <= sc.height || referenceResolution.x > referenceResolution.y)
        return {float(sc.width) / referenceResolution.x, float(sc.height) / referenceResolution.y};
    // The smaller ratio lets both axes fit: at 1280 by 720 the default canvas gets min(2.67, 0.9)
    // = 0.9, a column 432 pixels wide with 424 on each side.
    const float s = std::min(float(sc.width) / referenceResolution.x, float(sc.height) / referenceResolution.y);
    return {s, s};
}

// Halves the space the scaled canvas leaves on each axis. Where each axis has its own scale
// nothing is left, so the offset is zero apart from rounding.
Vec2 Canvas::Offset() const {
    const Screen& sc = engine().screen;
    const Vec2 s = ScaleFactor();
    return {(float(sc.width) - referenceResolution.x * s.x) * 0.5f, (float(sc.height) - referenceResolution.y * s.y) * 0.5f};
}

void Canvas::Awake() { engine().Module<UISystem>(); }

void Canvas::Update(float deltaTime) {
    (void)deltaTime;
    engine().Module<UISystem>().ProcessPointer();
}

// [SECTION] Elements -------------------------------------------------------------------------------

namespace {
// Sizes with a single dimension, such as fonts, corners and padding, follow the vertical scale
// when the two axes differ.
float FontScale(const UIElement& e) { return e.canvas() ? e.canvas()->ScaleFactor().y : 1.0f; }
}  // namespace

void UIText::Draw(DrawList& out) const {
    if (text.empty()) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.rect = ScreenRect();
    c.text = text;
    c.color = color;
    // Rounded, but at least 1, so a very small screen never yields a font size of zero.
    c.fontSize = std::max(1, int(std::lround(float(fontSize) * FontScale(*this))));
    c.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    c.alignment = alignment;
    c.richText = richText;
    c.wordWrap = wordWrap;
    out.push_back(std::move(c));
}

void UIImage::Draw(DrawList& out) const {
    Rect r = ScreenRect();
    Color tint = color;
    // A button has no Draw of its own; its state shows through the image beside it.
    if (auto* button = gameObject().GetComponent<UIButton>()) tint = tint * button->CurrentTint();
    float amount = fillMethod == FillMethod::None ? 1.0f : Clamp01(fillAmount);
    if (amount <= 0) return;
    std::shared_ptr<Texture> tex = sprite ? sprite->texture : nullptr;
    // A full circle falls through to the ordinary path below, where it is one whole rectangle
    // instead of a fan.
    if (fillMethod == FillMethod::Radial360 && amount < 1) {
        // a fan clockwise from the top centre, one triangle per step of at most 10 degrees
        DrawCommand c;
        c.kind = DrawCommand::Kind::Triangles;
        c.texture = tex;
        Vec2 centre = r.center();
        // Angle 0 points up because screen y grows downward. The nearer of the side and the top or
        // bottom edge is where the ray leaves; 1e9 rules out an edge the ray runs parallel to. In
        // a 100 by 50 rectangle angle 0 gives min(1e9, 25), the middle of the top edge.
        auto at = [&](float angle) {
            // the point where a ray from the centre leaves the rectangle
            float dx = std::sin(angle), dy = -std::cos(angle);
            float tx = std::fabs(dx) > 1e-6f ? (r.width * 0.5f) / std::fabs(dx) : 1e9f;
            float ty = std::fabs(dy) > 1e-6f ? (r.height * 0.5f) / std::fabs(dy) : 1e9f;
            float t = std::min(tx, ty);
            Vec2 p{centre.x + dx * t, centre.y + dy * t};
            return DrawVertex{p, tint, {(p.x - r.x) / r.width, (p.y - r.y) / r.height}};
        };
        float end = amount * 2 * kPi;
        // An amount of 0.24 sweeps 86.4 degrees, which makes 9 steps of 9.6 degrees.
        int steps = std::max(1, int(std::ceil(end / (10 * kDegToRad))));
        DrawVertex mid{centre, tint, {0.5f, 0.5f}};
        for (int i = 0; i < steps; ++i) {
            // Each triangle repeats the centre, and its last angle is the first of the next one,
            // so the fan has no gaps.
            c.vertices.push_back(mid);
            c.vertices.push_back(at(end * float(i) / float(steps)));
            c.vertices.push_back(at(end * float(i + 1) / float(steps)));
        }
        out.push_back(std::move(c));
        return;
    }
    DrawCommand c;
    c.rect = r;
    c.color = tint;
    // The rectangle and the uv shrink by the same share, so the picture is uncovered, not
    // squeezed. At 0.25 a 200 wide image draws 50 pixels with a uv width of 0.25; from the right,
    // x moves by 150 and the uv starts at 0.75.
    if (fillMethod == FillMethod::Horizontal) {
        c.rect.width = r.width * amount;
        c.uv = {0, 0, amount, 1};
        if (fillOrigin == 1) {
            c.rect.x = r.xMax() - c.rect.width;
            c.uv.x = 1 - amount;
        }
    } else if (fillMethod == FillMethod::Vertical) {
        c.rect.height = r.height * amount;
        // The uv origin is at the top, so filling from the bottom shows the lowest part of the
        // picture: 0.25 starts at 0.75.
        c.uv = {0, 1 - amount, 1, amount};
        c.rect.y = r.yMax() - c.rect.height;
        if (fillOrigin == 1) {
            c.rect.y = r.y;
            c.uv.y = 0;
        }
    }
    // A sprite without a texture is drawn as a plain rectangle too.
    if (tex) {
        c.kind = DrawCommand::Kind::Picture;
        c.texture = tex;
        c.scaleMode = preserveAspect ? ScaleMode::ScaleToFit : ScaleMode::StretchToFill;
    } else {
        c.kind = DrawCommand::Kind::Rect;
        c.cornerRadius = cornerRadius * FontScale(*this);
    }
    out.push_back(std::move(c));
}

void UIButton::Click() {
    if (interactable) onClick.Invoke();
}

Color UIButton::CurrentTint() const {
    // Disabled wins over pressed, so a button switched off while held changes colour at once.
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void UIDropdown::SetValue(int newValue) {
    // Clamped before the comparison: with 3 options and value 2, a call with 9 becomes 2 and no
    // listener hears of it. The field is set before the listeners run, so they read the new value.
    int clamped = options.empty() ? 0 : std::clamp(newValue, 0, int(options.size()) - 1);
    if (clamped == value) return;
    value = clamped;
    onValueChanged.Invoke(value);
}

// Rows as tall as the box stack downward from its lower edge: a box at y 100, 40 high, has option
// 2 at y 220. Drawing and hit testing both use this, so they stay in step.
Rect UIDropdown::OptionScreenRect(int index) const {
    Rect r = ScreenRect();
    return {r.x, r.yMax() + float(index) * r.height, r.width, r.height};
}

void UIDropdown::Draw(DrawList& out) const {
    Rect r = ScreenRect();
    float scale = FontScale(*this);
    DrawCommand box;
    box.kind = DrawCommand::Kind::Rect;
    box.rect = r;
    box.color = interactable ? color : Color{color.r, color.g, color.b, color.a * 0.5f};
    box.outline = {0.93f, 0.74f, 0.28f, 1};
    box.cornerRadius = 4 * scale;
    out.push_back(box);
    DrawCommand caption;
    caption.kind = DrawCommand::Kind::Text;
    // The 36 taken off the width are 8 of left padding and 28 for the arrow, so the caption ends
    // where the arrow's area begins.
    caption.rect = {r.x + 8 * scale, r.y, r.width - 36 * scale, r.height};
    // The value and the options are public and can change without SetValue, so the index is
    // clamped again here.
    caption.text = options.empty() ? std::string() : options[size_t(std::clamp(value, 0, int(options.size()) - 1))];
    caption.color = textColor;
    caption.fontSize = std::max(1, int(std::lround(float(fontSize) * scale)));
    caption.alignment = TextAnchor::MiddleLeft;
    out.push_back(caption);
    DrawCommand arrow = caption;
    arrow.rect = {r.xMax() - 28 * scale, r.y, 20 * scale, r.height};
    arrow.text = expanded_ ? "\xe2\x96\xb2" : "\xe2\x96\xbc";  // up / down triangle
    arrow.alignment = TextAnchor::MiddleCenter;
    out.push_back(arrow);
}

// Kept apart from Draw so that BuildDrawList can put the list above elements that come later in
// the tree.
void UIDropdown::DrawOptions(DrawList& out) const {
    float scale = FontScale(*this);
    for (int i = 0; i < int(options.size()); ++i) {
        Rect o = OptionScreenRect(i);
        DrawCommand item;
        item.kind = DrawCommand::Kind::Rect;
        item.rect = o;
        item.color = i == value ? Color{0.35f, 0.2f, 0.5f, 0.98f} : Color{0.08f, 0.06f, 0.14f, 0.98f};
        item.outline = {0.4f, 0.35f, 0.5f, 1};
        out.push_back(item);
        DrawCommand label;
        label.kind = DrawCommand::Kind::Text;
        label.rect = {o.x + 8 * scale, o.y, o.width - 16 * scale, o.height};
        label.text = options[size_t(i)];
        label.color = textColor;
        label.fontSize = std::max(1, int(std::lround(float(fontSize) * scale)));
        label.alignment = TextAnchor::MiddleLeft;
        out.push_back(label);
    }
}

// [SECTION] Pointer routing and drawing ------------------------------------------------------------

UISystem::UISystem(Engine& engine) : engine_(engine) {
    // The lambda captures this object, so the system must stay at its address for as long as the
    // engine calls its blockers.
    engine_.pointerBlockers.push_back([this](Vec2 p) { return HitTest(p) != nullptr; });
}

std::vector<Canvas*> UISystem::Canvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : engine_.FindObjectsOfType<Canvas>())
        if (c->IsLive()) out.push_back(c);
    // Stable, so canvases of equal order keep the order in which they were found. Drawing walks
    // this list forward and HitAt walks it backward, so what is drawn last is hit first.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

UIDropdown* UISystem::OpenDropdown() const {
    for (Canvas* c : Canvases())
        for (UIDropdown* d : c->gameObject().GetComponentsInChildren<UIDropdown>())
            if (d->isExpanded() && d->IsLive()) return d;
    return nullptr;
}

// Takes a point with its origin at the top left. The open list is tested first because its rows
// lie over other elements and outside the drop-down's own rectangle. An option of -1 means an
// element was hit, not a row.
UISystem::Hit UISystem::HitAt(Vec2 p) const {
    if (UIDropdown* open = OpenDropdown()) {
        for (int i = 0; i < int(open->options.size()); ++i)
            if (open->OptionScreenRect(i).Contains(p)) return {open, open, i};
    }
    auto canvases = Canvases();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        auto elements = (*c)->gameObject().GetComponentsInChildren<UIElement>();
        for (auto e = elements.rbegin(); e != elements.rend(); ++e)
            if ((*e)->IsLive() && (*e)->raycastTarget && (*e)->ScreenRect().Contains(p)) return {*e, nullptr, -1};
    }
    return {};
}

UIElement* UISystem::HitTest(Vec2 screenPoint) const {
    // Flips y to the layout's origin: on a screen 800 high, 700 from the bottom is 100 from the
    // top.
    Vec2 p{screenPoint.x, float(engine_.screen.height) - screenPoint.y};
    return HitAt(p).element;
}

namespace {
// The button or drop-down that answers a click on this element: itself or its nearest ancestor.
UIElement* ClickTarget(UIElement* e) {
    for (GameObject* o = &e->gameObject(); o; o = o->parent()) {
        if (auto* b = o->GetComponent<UIButton>()) return b;
        if (auto* d = o->GetComponent<UIDropdown>()) return d;
    }
    return nullptr;
}
}  // namespace

// A click spans two events: the press stores its target and row, and the release must resolve to
// the same ones. The press is handled first, so both in one frame still make a click.
void UISystem::ProcessPointer() {
    // Frames count from 1 and processedFrame_ starts at 0, so the first frame is not skipped.
    if (processedFrame_ == engine_.time.frameCount) return;
    processedFrame_ = engine_.time.frameCount;
    const Input& in = engine_.input;
    Vec2 p{in.mousePosition().x, float(engine_.screen.height) - in.mousePosition().y};
    if (in.GetMouseButtonDown()) {
        Hit hit = HitAt(p);
        UIDropdown* open = OpenDropdown();
        // A press elsewhere closes the open list. The drop-down's own box is left out because its
        // release toggles the list; closing here would make that release open it again.
        if (open && hit.list != open && (!hit.element || ClickTarget(hit.element) != open)) open->Hide();
        // A row's target is the drop-down itself. Other hits go up to the nearest button or
        // drop-down, and with neither above them the press has no target.
        pressed_ = hit.element ? (hit.list ? hit.list : ClickTarget(hit.element)) : nullptr;
        pressedOption_ = hit.option;
        if (auto* b = dynamic_cast<UIButton*>(pressed_.Get())) b->pressed_ = b->interactable;
    }
    if (in.GetMouseButtonUp()) {
        UIElement* target = pressed_.Get();
        int option = pressedOption_;
        // Cleared before the early return and before any listener runs, so no old press stays
        // behind.
        pressed_.Reset();
        pressedOption_ = -1;
        // A null target gives a null cast. The flag is cleared before the live check, so a button
        // hidden while held does not stay pressed.
        if (auto* b = dynamic_cast<UIButton*>(target)) b->pressed_ = false;
        if (!target || !target->IsLive()) return;
        Hit hit = HitAt(p);
        if (auto* d = dynamic_cast<UIDropdown*>(target)) {
            if (option >= 0 && hit.list == d && hit.option == option) {
                // Hidden before the value is set, so a listener finds the list closed and may open
                // it again.
                d->Hide();
                d->SetValue(option);
            } else if (option < 0 && hit.element && ClickTarget(hit.element) == d && d->interactable) {
                if (d->isExpanded())
                    d->Hide();
                else
                    d->Show();
            }
        } else if (auto* b = dynamic_cast<UIButton*>(target)) {
            // Targets are compared, not the elements hit, so pressing a button's image and
            // releasing on a child image still clicks it.
            if (hit.element && ClickTarget(hit.element) == b) b->Click();
        }
    }
}

void UISystem::BuildDrawList(DrawList& out) const {
    const UIDropdown* open = nullptr;
    for (Canvas* c : Canvases()) {
        for (UIElement* e : c->gameObject().GetComponentsInChildren<UIElement>()) {
            // Passing over hidden elements also keeps the list of a hidden open drop-down from
            // being drawn at the end.
            if (!e->IsLive()) continue;
            e->Draw(out);
            if (auto* d = dynamic_cast<UIDropdown*>(e); d && d->isExpanded()) open = d;
        }
    }
    if (open) open->DrawOptions(out);
}

}  // namespace sundral
